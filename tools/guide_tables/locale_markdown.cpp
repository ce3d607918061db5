/*
 * Writes the guide's locale section as Markdown straight from the platform's static tables. A
 * caller first turns the manifest text into a set of CSIDs, then passes that set in; it affects
 * the code page part alone. Three writers run in a fixed order on one shared stream, and the first
 * two end with a blank line so that the next heading starts cleanly. The text depends on nothing
 * but the table rows and the set, so it can be compared whole with what the guide holds.
 */
#include "locale_markdown.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "platform/locale_tables.h"

namespace xostr::guide {

std::set<int> manifest_charsets(const std::string &manifest) {
  std::set<int> charsets;
  std::istringstream lines(manifest);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string keyword;
    int csid = 0;
    // The number is read only after the keyword matches. A blank line, another keyword or a
    // missing number adds nothing, and words after the number are ignored.
    if (words >> keyword && keyword == "charset" && words >> csid)
      charsets.insert(csid);
  }
  return charsets;
}

namespace {

// A comma list of the values, each written by `write`.
template <class Values, class Write>
void comma_list(std::ostream &out, const Values &values, Write write) {
  // The first separator is a bare space, so 1 and 2 come out as " 1, 2" and callers end their text
  // without a space. An empty list writes nothing.
  const char *separator = " ";
  for (const auto &value : values) {
    out << separator;
    write(value);
    separator = ", ";
  }
}

void countries(std::ostream &out) {
  out << "### Countries\n\n"
         "A country is given by its MS-DOS country code, which is its "
         "international telephone prefix. These codes choose tables made "
         "for a country, by its ISO code:\n\n"
         "| ISO 3166 code | Country codes |\n|:---|:---|\n";
  // In the order of each ISO code's first country code.
  std::vector<std::pair<std::string, std::vector<int>>> by_iso;
  std::vector<int> generic;
  for (const auto &row : platform::xogSTRIMSDOSCtry2ISO) {
    const std::string iso = row.ISOCountryCode;
    // Rows marked "**" name no single country; they are kept out of the table and listed in the
    // sentence after it.
    if (iso == "**") {
      generic.push_back(row.MSDOSCountryCode);
      continue;
    }
    auto group = std::find_if(by_iso.begin(), by_iso.end(),
                              [&](const auto &g) { return g.first == iso; });
    // Inserting may move the vector's elements, so the iterator is taken anew from the result
    // before it is used.
    if (group == by_iso.end()) group = by_iso.insert(by_iso.end(), {iso, {}});
    group->second.push_back(row.MSDOSCountryCode);
  }
  for (const auto &[iso, codes] : by_iso) {
    out << "| " << iso << " |";
    comma_list(out, codes, [&](int code) { out << code; });
    out << " |\n";
  }
  out << "\nThese codes are accepted too and served by the tables made for "
         "every country:";
  comma_list(out, generic, [&](int code) { out << code; });
  out << ".\n\nAny other code has no mapping: the session does not open "
         "(`XOSTR_ERR_FAILED`).\n\n";
}

void languages(std::ostream &out) {
  out << "### Languages\n\n"
         "A language is given by its three-letter Windows abbreviation, in "
         "upper or lower case:\n\n"
         "| ISO 639 code | Windows abbreviations |\n|:---|:---|\n";
  // The map sorts the rows by ISO code, while the abbreviations within a row keep the order of the
  // library's table.
  std::map<std::string, std::vector<std::string>> by_iso;
  for (const auto &row : platform::xogSTRIWinLang2ISO)
    by_iso[row.ISOLangStr].push_back(row.WinLangStr);
  for (const auto &[iso, abbreviations] : by_iso) {
    out << "| " << iso << " |";
    comma_list(out, abbreviations,
               [&](const std::string &name) { out << '`' << name << '`'; });
    out << " |\n";
  }
  out << "\nAny other abbreviation has no mapping: the session does not open "
         "(`XOSTR_ERR_FAILED`).\n\n";
}

void code_pages(std::ostream &out, const std::set<int> &with_tables) {
  out << "### Code pages and CSIDs\n\n"
         "A session's character set is a CSID. `xoSTRCsidConv` converts "
         "between these code pages and their CSIDs. The last column tells "
         "which the default table library has tables for; the others open "
         "sessions but get no tables from it.\n\n"
         "| Code page | CSID | Tables in the default library |\n"
         "|---:|---:|:---|\n";
  for (const auto &row : platform::xogSTRIDosCPToCsid) {
    // A zero code page ends the list; it is not a row to print.
    if (row.DosCP == 0) break;
    out << "| " << row.DosCP << " | " << row.CSID << " | "
        << (with_tables.count(row.CSID) != 0 ? "yes" : "") << " |\n";
  }
  // Unicode and VEXOR are described in prose, and the set decides whether the clause about VEXOR's
  // tables appears.
  out << "\nCSID " << XOSTR_CSID_UNICODE
      << " (code page 1200) is Unicode: its sessions hold 16-bit strings. "
         "CSID "
      << XOSTR_CSID_VEXOR << " is VEXOR, which has no code page"
      << (with_tables.count(XOSTR_CSID_VEXOR) != 0
              ? "; the default library has tables for it"
              : "")
      << ".\n";
}

}  // namespace

std::string locale_markdown(const std::set<int> &with_tables) {
  std::ostringstream out;
  countries(out);
  languages(out);
  code_pages(out, with_tables);
  return out.str();
}

}  // namespace xostr::guide
