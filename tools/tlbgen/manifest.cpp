/*
 * Turns manifest text into a Manifest, line by line, and stops with an exception at the first
 * mistake. parse_into reads the keyword of each line, checks the statement and appends its entries
 * to one shared Manifest; an include calls it again on another file with the same Manifest. Checks
 * see what was read so far, so a charset must be declared before the groups and tables that name
 * it. The tables keep the order of their statements.
 */
#include "manifest.h"

#include <fstream>
#include <utility>
#include <map>
#include <sstream>
#include <stdexcept>

namespace xostr::tools::tlbgen {
namespace {

// A table for every character set (the lead bytes of every group).
constexpr std::uint16_t kEveryCharset = 0xFFFE;

// A class that is not in this map is read as a number, so "collate" and "4" mean the same.
const std::map<std::string, std::uint16_t> kClassNames = {
    {"xlate", 1},   {"leadbyte", 2},    {"marks", 3},     {"collate", 4},
    {"compose", 6}, {"halfpitch", 7},   {"fullpitch", 8}, {"upper", 9},
    {"lower", 10},  {"properties", 13}, {"strip", 15},
};

// An empty part at the end is dropped, others are kept: "US," gives one part, ",US" gives two, and
// empty text gives none. Callers therefore check for an empty list.
std::vector<std::string> split(const std::string &text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// Takes what is left of the line, with inner spaces kept, so names and labels can have several
// words. Trimming '\r' lets files with CRLF line ends read the same. Gives an empty string when
// nothing is left.
std::string rest_of(std::istringstream &in) {
  std::string rest;
  std::getline(in >> std::ws, rest);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
    rest.pop_back();
  return rest;
}

// Carries the place of one line, so that each check made on it can report where the mistake is.
class LineParser {
 public:
  LineParser(const std::string &origin, int line) : origin_(origin), line_(line) {}

  [[noreturn]] void fail(const std::string &what) const {
    std::string message = origin_;
    message += ":";
    message += std::to_string(line_);
    message += ": ";
    message += what;
    throw std::runtime_error(message);
  }

  // Base 0 lets stoul take the base from the prefix: "932" is decimal, "0x3A4" the same value in
  // hex, and "010" is octal 8. Comparing `used` with the length refuses trailing characters as in
  // "12x". Words without digits and overflowing ones make stoul throw; the empty handler sends
  // them to the same message as values above 0xFFFF.
  std::uint16_t number(const std::string &word, const char *what) const {
    try {
      std::size_t used = 0;
      const unsigned long value = std::stoul(word, &used, 0);
      if (used == word.size() && value <= 0xFFFF) return static_cast<std::uint16_t>(value);
    } catch (const std::exception &) {
    }
    fail(std::string("bad ") + what + " '" + word + "'");
  }

  // An empty part between two commas, as in "US,,DE", is refused by the length check, so the k-th
  // code stays at the k-th place.
  std::vector<std::string> codes(const std::string &word) const {
    std::vector<std::string> list = split(word, ',');
    if (list.empty() || list.size() > 8) fail("1 to 8 codes expected: " + word);
    for (const auto &code : list)
      if (code.size() != 2) fail("a code has two characters: " + code);
    return list;
  }

 private:
  std::string origin_;
  int line_;
};

// Appends the new entry at the back of manifest.charsets, where the codepage statement picks it
// up.
void declare_charset(Manifest &manifest, const LineParser &parser, std::istringstream &in,
                     const char *usage) {
  std::string csid;
  CharsetEntry entry;
  if (!(in >> csid >> entry.converter)) parser.fail(usage);
  entry.csid = parser.number(csid, "CSID");
  entry.label = rest_of(in);
  // Lookups by CSID take the first match, so a second entry with the same number would never be
  // found.
  if (manifest.charset(entry.csid) != nullptr) parser.fail("charset declared twice: " + csid);
  manifest.charsets.push_back(entry);
}

// The tables every code page of a library has: its translation with
// Unicode, properties, case, accents and the generic collation, named after
// the code page's label.
void add_code_page_tables(Manifest &manifest, const CharsetEntry &code_page, int line) {
  const std::pair<std::uint16_t, const char *> kinds[] = {
      {1, ""},           {13, " properties"},       {9, " upper case"},
      {10, " lower case"}, {15, " accent stripping"}, {4, " collation"},
  };
  for (const auto &[table_class, suffix] : kinds) {
    TableEntry entry;
    entry.table_class = table_class;
    // The translation table has Unicode as its first set and the code page as its second: code
    // page 932 gives 160/932. The other kinds have the code page itself and no second set.
    entry.csid = table_class == 1 ? std::uint16_t{160} : code_page.csid;
    if (table_class == 1) entry.xlate_csid = code_page.csid;
    // One "**" in each list makes a single pair that stands for every country and language.
    entry.countries = entry.languages = {"**"};
    entry.data = "icu";
    entry.name = code_page.label + suffix;
    entry.line = line;
    manifest.tables.push_back(entry);
  }
}

// Declared ahead because include and parse_into call each other.
void parse_into(Manifest &manifest, const std::string &text, const std::string &origin,
                const std::filesystem::path &directory, int depth);

// Another manifest's statements, as if they stood here; a relative name is
// taken from the including manifest's folder.
void include(Manifest &manifest, const LineParser &parser, const std::string &name,
             const std::filesystem::path &directory, int depth) {
  // Includes nest a few deep at most; a deeper chain is a loop.
  if (depth >= 8) parser.fail("includes nest too deep: " + name);
  // An absolute name replaces the directory altogether, as operator/ defines it.
  const std::filesystem::path path = directory / name;
  std::ifstream in(path);
  if (!in) parser.fail("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  // The included file's own folder becomes the base for its includes. The first manifest has depth
  // 0, so files down to depth 8 are read and an include inside that last one fails.
  parse_into(manifest, text.str(), path.string(), path.parent_path(), depth + 1);
}

}  // namespace

// The pointer goes into the vector, so the next charset added may invalidate it; use it before
// then.
const CharsetEntry *Manifest::charset(std::uint16_t csid) const {
  for (const auto &entry : charsets)
    if (entry.csid == csid) return &entry;
  return nullptr;
}

// 0 can mean "none" because the parser refuses group 0. A code page has at most one group, so the
// first match is the right one.
std::uint8_t Manifest::group_of(std::uint16_t csid) const {
  for (const auto &entry : groups)
    if (entry.csid == csid) return entry.group;
  return 0;
}

namespace {

void parse_into(Manifest &manifest, const std::string &text, const std::string &origin,
                const std::filesystem::path &directory, int depth) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const LineParser parser(origin, number);
    std::istringstream in(line);
    std::string keyword;
    // '#' starts a comment when it is the first character after blanks; further along a line it
    // belongs to a name or label.
    if (!(in >> keyword) || keyword.front() == '#') continue;
    if (keyword == "library") {
      // A later library line replaces the name, also one in an included file.
      manifest.library_name = rest_of(in);
    } else if (keyword == "charset") {
      declare_charset(manifest, parser, in, "charset <csid> <converter> <label>");
    } else if (keyword == "codepage") {
      declare_charset(manifest, parser, in, "codepage <csid> <ICU converter> <label>");
      // The reference stays valid through add_code_page_tables, which adds to manifest.tables and
      // leaves charsets alone.
      const CharsetEntry &code_page = manifest.charsets.back();
      if (code_page.converter == "unicode" || code_page.converter == "vexor")
        parser.fail("a code page is read by an ICU converter, not " + code_page.converter);
      if (manifest.charset(160) == nullptr)
        parser.fail("a code page's tables translate with Unicode: declare charset 160 first");
      add_code_page_tables(manifest, code_page, number);
    } else if (keyword == "include") {
      const std::string name = rest_of(in);
      if (name.empty()) parser.fail("include <manifest>");
      include(manifest, parser, name, directory, depth);
    } else if (keyword == "group") {
      std::string group, csid;
      if (!(in >> group >> csid)) parser.fail("group <group> <csid>");
      // The range is checked on the number as written, before it is cut to
      // a byte.
      const std::uint16_t value = parser.number(group, "group");
      if (value == 0 || value > 0x1F || value == 0x0F)
        parser.fail("a code page's group is 1 to 31 but 15, which holds the controls");
      // The cast loses nothing, as the value is 1 to 31 here. Checked after the cut, 0x110 would
      // have passed as group 0x10.
      const GroupEntry entry{static_cast<std::uint8_t>(value), parser.number(csid, "CSID")};
      const CharsetEntry *charset = manifest.charset(entry.csid);
      if (charset == nullptr) parser.fail("undeclared charset " + csid);
      if (charset->converter == "unicode" || charset->converter == "vexor")
        parser.fail("a group holds a code page, not " + charset->converter);
      // Keeps groups and code pages one to one, which the lookups in both directions rely on.
      for (const GroupEntry &other : manifest.groups) {
        if (other.group == entry.group) parser.fail("group given twice: " + group);
        if (other.csid == entry.csid) parser.fail("code page in two groups: " + csid);
      }
      manifest.groups.push_back(entry);
    } else if (keyword == "table") {
      std::string table_class, csids, countries, languages, revision;
      TableEntry entry;
      entry.line = number;
      // These fields end at a blank, so the data field cannot contain one; the name comes last and
      // takes the rest of the line.
      if (!(in >> table_class >> csids >> countries >> languages >> revision >> entry.data))
        parser.fail(
            "table <class> <csid>[/<csid>] <countries> <languages> <revision> <data> <name>");
      const auto named = kClassNames.find(table_class);
      entry.table_class =
          named != kClassNames.end() ? named->second : parser.number(table_class, "class");
      const auto pair = split(csids, '/');
      if (pair.empty() || pair.size() > 2) parser.fail("bad character sets " + csids);
      entry.csid = parser.number(pair[0], "CSID");
      if (pair.size() == 2) entry.xlate_csid = parser.number(pair[1], "CSID");
      // Refuses both mistakes at once: class 1 with "160" lacks its second set, and class 4 with
      // "160/932" has one too many.
      if ((entry.table_class == 1) != entry.xlate_csid.has_value())
        parser.fail("a translation table, and only it, names two character sets");
      // Without a second set, value_or repeats the first, which is then simply checked twice.
      for (const std::uint16_t csid : {entry.csid, entry.xlate_csid.value_or(entry.csid)})
        if (csid != kEveryCharset && manifest.charset(csid) == nullptr)
          parser.fail("undeclared charset " + std::to_string(csid));
      entry.countries = parser.codes(countries);
      entry.languages = parser.codes(languages);
      if (entry.countries.size() != entry.languages.size())
        parser.fail("countries and languages form pairs: give as many of each");
      entry.revision = parser.number(revision, "revision");
      // rfind at position 0 tests for a prefix. What follows the colon is not checked here.
      if (entry.data != "icu" && entry.data.rfind("icu:", 0) != 0 &&
          entry.data.rfind("x11:", 0) != 0)
        parser.fail("data is 'icu', 'icu:<argument>' or 'x11:<file>': " + entry.data);
      entry.name = rest_of(in);
      if (entry.name.empty() || entry.name.size() > 127)
        parser.fail("a table name has 1 to 127 characters");
      manifest.tables.push_back(entry);
    } else {
      parser.fail("unknown keyword " + keyword);
    }
  }
}

}  // namespace

// The origin serves twice: it begins the error messages, and its folder is the base for relative
// includes. An origin without a folder makes them relative to the current directory.
Manifest parse_manifest(const std::string &text, const std::string &origin) {
  Manifest manifest;
  parse_into(manifest, text, origin, std::filesystem::path(origin).parent_path(), 0);
  return manifest;
}

Manifest read_manifest(const std::filesystem::path &path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return parse_manifest(text.str(), path.string());
}

}  // namespace xostr::tools::tlbgen
