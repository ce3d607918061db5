// The constant tables that translate the platform's locale vocabulary
// (MS-DOS country codes, Windows language abbreviations, code pages) into
// the library's own (ISO country and language codes, CSIDs).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::platform {

struct xotSTRIMSDOSCtry2ISOtag {
  uint16_t MSDOSCountryCode;
  char ISOCountryCode[3];  // two characters and a terminator
};

struct xotSTRIWinLang2ISOtag {
  char WinLangStr[4];  // three letters and a terminator
  char ISOLangStr[3];  // two letters and a terminator
};

struct xotSTRIDosCPToCsidtag {
  uint16_t DosCP;  // 0 ends the table
  xotSTRCharSet CSID;
};

// The order of the language table, and the comparison its search uses:
// ASCII letters compare without regard to case, every other byte by its
// unsigned value. Negative, 0 or positive as `a` sorts before, with or after
// `b`. Reads neither string past its terminator.
constexpr int compare_ignoring_case(const char *a, const char *b) {
  const auto fold = [](char c) -> int {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u - 'A' + 'a' : u;
  };
  for (;; ++a, ++b) {
    const int diff = fold(*a) - fold(*b);
    if (diff != 0 || *a == '\0') return diff;
  }
}

namespace detail {

// Countries with tables of their own, each with its ISO 3166 code.
inline constexpr xotSTRIMSDOSCtry2ISOtag kCountriesWithOwnCode[] = {
    {1, "US"},   {2, "CA"},   {27, "GB"},  {31, "NL"},  {33, "FR"},
    {34, "ES"},  {44, "GB"},  {45, "DK"},  {46, "SE"},  {47, "NO"},
    {49, "DE"},  {52, "ES"},  {53, "US"},  {54, "ES"},  {55, "PT"},
    {56, "ES"},  {57, "ES"},  {58, "ES"},  {61, "GB"},  {81, "JP"},
    {351, "PT"}, {353, "GB"}, {354, "IS"}, {358, "FI"}, {504, "ES"},
    {505, "ES"}, {506, "ES"}, {507, "ES"}, {509, "ES"}, {591, "ES"},
    {592, "ES"}, {593, "ES"}, {595, "ES"}, {596, "ES"}, {598, "ES"},
    {684, "US"},
};

// Countries that are known but served by the generic tables, labelled "**".
inline constexpr uint16_t kCountriesServedGenerically[] = {
    20,  30,  32,  36,  38,  39,  40,  41,  42,  43,  48,  51,  60,
    62,  63,  64,  65,  66,  82,  90,  91,  92,  94,  98,  212, 213,
    216, 218, 221, 225, 231, 234, 237, 241, 251, 254, 264, 265, 297,
    352, 357, 501, 502, 503, 597, 599, 670, 671, 675, 679, 687, 689,
    852, 886, 962, 964, 965, 966, 967, 968, 971, 972, 973, 974,
};

constexpr auto make_country_table() {
  std::array<xotSTRIMSDOSCtry2ISOtag,
             std::size(kCountriesWithOwnCode) +
                 std::size(kCountriesServedGenerically)>
      rows{};
  std::size_t n = 0;
  for (const auto &row : kCountriesWithOwnCode) rows[n++] = row;
  for (const uint16_t code : kCountriesServedGenerically)
    rows[n++] = {code, "**"};
  std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) {
    return x.MSDOSCountryCode < y.MSDOSCountryCode;
  });
  return rows;
}

// Windows language abbreviations with their ISO 639 codes, grouped by
// language; the table sorts them.
inline constexpr xotSTRIWinLang2ISOtag kLanguages[] = {
    {"dan", "da"}, {"deu", "de"}, {"ger", "de"}, {"eng", "en"}, {"enu", "en"},
    {"usa", "en"}, {"esn", "es"}, {"esp", "es"}, {"spa", "es"}, {"fin", "fi"},
    {"fcf", "fr"}, {"fra", "fr"}, {"frc", "fr"}, {"frn", "fr"}, {"ice", "is"},
    {"isl", "is"}, {"ita", "it"}, {"itn", "it"}, {"jpn", "ja"}, {"dut", "nl"},
    {"nld", "nl"}, {"nor", "no"}, {"por", "pt"}, {"ptg", "pt"}, {"sve", "sv"},
    {"swe", "sv"},
};

constexpr auto make_language_table() {
  std::array<xotSTRIWinLang2ISOtag, std::size(kLanguages)> rows{};
  std::copy(std::begin(kLanguages), std::end(kLanguages), rows.begin());
  std::sort(rows.begin(), rows.end(), [](const auto &x, const auto &y) {
    return compare_ignoring_case(x.WinLangStr, y.WinLangStr) < 0;
  });
  return rows;
}

constexpr std::size_t length_of(const char *s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

}  // namespace detail

// Ordered by country code; every code absent from it has no mapping.
inline constexpr auto xogSTRIMSDOSCtry2ISO = detail::make_country_table();

// Ordered by abbreviation without regard to case.
inline constexpr auto xogSTRIWinLang2ISO = detail::make_language_table();

// Walked from the first row up to the row whose DosCP is 0.
inline constexpr xotSTRIDosCPToCsidtag xogSTRIDosCPToCsid[] = {
    {37, 64},   {273, 65},  {278, 66},  {280, 67},   {284, 68},  {285, 69},
    {290, 70},  {297, 71},  {437, 8},   {500, 72},   {850, 9},   {851, 1},
    {852, 2},   {853, 3},   {855, 10},  {857, 4},    {860, 11},  {861, 12},
    {862, 5},   {863, 13},  {864, 6},   {865, 14},   {866, 7},   {869, 15},
    {874, 16},  {891, 19},  {899, 17},  {930, 73},   {931, 74},  {932, 18},
    {936, 27},  {949, 24},  {950, 26},  {1200, 160}, {1250, 80}, {1251, 81},
    {1252, 82}, {1253, 83}, {1254, 84}, {1255, 85},  {1256, 86}, {0, 0},
};

// A binary search needs strictly ascending keys: ordered and no code twice.
static_assert(std::adjacent_find(xogSTRIMSDOSCtry2ISO.begin(),
                                 xogSTRIMSDOSCtry2ISO.end(),
                                 [](const auto &x, const auto &y) {
                                   return x.MSDOSCountryCode >=
                                          y.MSDOSCountryCode;
                                 }) == xogSTRIMSDOSCtry2ISO.end());
static_assert(xogSTRIMSDOSCtry2ISO.size() == 100);
static_assert(std::all_of(xogSTRIMSDOSCtry2ISO.begin(),
                          xogSTRIMSDOSCtry2ISO.end(), [](const auto &row) {
                            return detail::length_of(row.ISOCountryCode) == 2;
                          }));

static_assert(xogSTRIWinLang2ISO.size() == 26);
static_assert(std::adjacent_find(xogSTRIWinLang2ISO.begin(),
                                 xogSTRIWinLang2ISO.end(),
                                 [](const auto &x, const auto &y) {
                                   return compare_ignoring_case(
                                              x.WinLangStr, y.WinLangStr) >= 0;
                                 }) == xogSTRIWinLang2ISO.end());
static_assert(std::all_of(xogSTRIWinLang2ISO.begin(), xogSTRIWinLang2ISO.end(),
                          [](const auto &row) {
                            return detail::length_of(row.WinLangStr) == 3 &&
                                   detail::length_of(row.ISOLangStr) == 2;
                          }));

namespace detail {

// Each code page and each CSID occurs once before the end row, and no row
// but the last has the DosCP 0 that ends the walk.
constexpr bool code_page_rows_are_distinct() {
  constexpr std::size_t rows = std::size(xogSTRIDosCPToCsid) - 1;
  for (std::size_t i = 0; i < rows; ++i) {
    if (xogSTRIDosCPToCsid[i].DosCP == 0) return false;
    for (std::size_t j = i + 1; j < rows; ++j) {
      if (xogSTRIDosCPToCsid[i].DosCP == xogSTRIDosCPToCsid[j].DosCP ||
          xogSTRIDosCPToCsid[i].CSID == xogSTRIDosCPToCsid[j].CSID)
        return false;
    }
  }
  return true;
}

}  // namespace detail

static_assert(std::size(xogSTRIDosCPToCsid) == 41 + 1);
static_assert(xogSTRIDosCPToCsid[41].DosCP == 0);
static_assert(detail::code_page_rows_are_distinct());

}  // namespace xostr::platform
