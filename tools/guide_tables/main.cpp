// Keeps the user guide's locale tables equal to the library's:
//   xostr-guide-tables check GUIDE MANIFEST   fails when they differ
//   xostr-guide-tables update GUIDE MANIFEST  writes them into the guide
// The tables stand between two marker lines of the guide.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "locale_markdown.h"

namespace {

constexpr char kBegin[] = "<!-- generated locale tables begin -->\n";
constexpr char kEnd[] = "<!-- generated locale tables end -->\n";

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("cannot read " + path);
  return text.str();
}

}  // namespace

int main(int argc, char **argv) try {
  const std::string mode = argc == 4 ? argv[1] : "";
  if (mode != "check" && mode != "update") {
    std::cerr << "usage: xostr-guide-tables check|update GUIDE MANIFEST\n";
    return 2;
  }
  const std::string guide_path = argv[2];
  const std::string guide = read_file(guide_path);
  const std::size_t begin = guide.find(kBegin);
  const std::size_t end = guide.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    std::cerr << guide_path << ": no marker lines for the locale tables\n";
    return 1;
  }
  const std::size_t body = begin + sizeof kBegin - 1;
  const std::string tables = xostr::guide::locale_markdown(
      xostr::guide::manifest_charsets(read_file(argv[3])));
  if (guide.compare(body, end - body, tables) == 0) return 0;
  if (mode == "check") {
    std::cerr << guide_path << ": the locale tables differ from the library's;"
              << " build the target update_guide to write them\n";
    return 1;
  }
  std::ofstream(guide_path, std::ios::binary)
      << guide.substr(0, body) << tables << guide.substr(end);
  return 0;
} catch (const std::exception &error) {
  std::cerr << error.what() << '\n';
  return 1;
}
