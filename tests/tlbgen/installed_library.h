// A compiled table library, as a session of a test finds it: the library
// file is put into the test's own system data directory. The default
// library unless a further library's folder name (greek, ...) is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search_environment.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::testing {

class InstalledLibrary {
 public:
  explicit InstalledLibrary(const char *group = nullptr);

  const SearchEnvironment &environment() const { return environment_; }
  // Where the build put the further library of a group.
  static std::string group_folder(const char *group);

 private:
  SearchEnvironment environment_;
};

// A session that closes itself.
class Session {
 public:
  Session(std::uint16_t country, const char *language, xotSTRCharSet csid);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  xotSTRHStr handle() const { return handle_; }
  const QENInfo *info() const { return reinterpret_cast<const QENInfo *>(handle_); }
  const void *table(std::uint16_t table_id) const;

 private:
  xotSTRHStr handle_ = 0;
};

// The value the session's collation table gives the character that `text`
// begins with; 0xFFFFFFFF when it gives none.
std::uint32_t collation_value(const Session &session, const std::string &text);

// A string of the source session, copied into the target session with
// xoSTRCpyXlate, untranslatable characters left out: the bytes before the
// terminator; nothing when the call fails.
std::optional<std::string> translated_copy(const std::string &input, const Session &source,
                                           const Session &target);

// The name in a table's common header.
std::string table_name(const void *table);

}  // namespace xostr::testing
