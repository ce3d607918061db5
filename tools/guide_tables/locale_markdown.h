// The user guide's tables of the countries, languages and code pages that
// sessions accept, written from the library's own locale tables.
#pragma once

#include <set>
#include <string>

namespace xostr::guide {

// The character sets that the default table library has tables for, from
// the "charset <csid> ..." lines of its manifest text.
std::set<int> manifest_charsets(const std::string &manifest);

// The tables as Markdown. A code page whose CSID is in `with_tables` is
// marked as served by the default table library.
std::string locale_markdown(const std::set<int> &with_tables);

}  // namespace xostr::guide
