// The subcommands of xostr; each returns its exit status.
#pragma once

#include <string>
#include <vector>

namespace xostr::cli {

struct ConvertOptions {
  std::string from, to, output;
  // When empty, run_convert reads the single input "-".
  std::vector<std::string> inputs;
  bool drop = false;         // -c
  // Independent of drop: each sets its own translation flag, and both may be set.
  bool no_fallback = false;  // --no-fallback
};
// Returns 0 when every character was translated and kExitInput when some were not; the output is
// committed in both cases. An unknown character set name is thrown as a Failure.
int run_convert(const ConvertOptions &options);
int run_list();

struct LineOptions {
  std::string locale = "en";
  std::string charset = "utf-8";
  std::string output;
  std::vector<std::string> inputs;
  bool ignore_case = false, ignore_accents = false, digits_last = false;
  bool reverse = false, unique = false;
};
int run_sort(const LineOptions &options);

enum class LineMap { upper, lower, strip_accents };
int run_map(LineMap map, const LineOptions &options);

struct ExploreOptions {
  std::string text;
  std::string locale = "en";
  std::string charset = "utf-8";
};
int run_classify(const ExploreOptions &options);
int run_breaks(const ExploreOptions &options);

struct TablesOptions {
  std::string file;
  bool check = false;
};
int run_tables(const TablesOptions &options);

}  // namespace xostr::cli
