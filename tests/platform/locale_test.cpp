/*
 * Checks the country, language and code page lookups against expected tables written out by hand
 * in the tests. Each area pairs a sweep over its table with inputs that must fail: unlisted
 * values, partial names and null references. Country and language results must also point into the
 * library's own constant tables, which points_into decides by address. The code page tests run
 * kCodePages in both directions through xoSTRCsidConv, where the flag picks the direction, and
 * preload the output with a marker value so that a store on failure would show. Further tests
 * place 16-bit values at odd addresses and call the conversion by its second name.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "platform/locale_lookup.h"
#include "platform/locale_tables.h"
#include "xostr/xostr.h"

// The second export name of the conversion, made by the library's alias.
extern "C" decltype(xoSTRCsidConv) XOSTRCSIDCONV;

namespace {

using xostr::platform::xoSTRIConvCSIDFromPlat;
using xostr::platform::xoSTRIConvCSIDToPlat;
using xostr::platform::xoSTRIPlatformCtry2ISO;
using xostr::platform::xoSTRIPlatformLang2ISO;

// True when the address lies inside the storage of a constant table, so a
// result is the library's own constant text and not a copy.
template <typename Table>
bool points_into(const char *p, const Table &table) {
  // Comparing raw bytes over the whole array accepts an address in the middle of a row, which is
  // where a text field sits. The text must therefore be stored inside the rows: a table of
  // pointers to string literals would fail this check, since the literals live elsewhere.
  const auto *begin = reinterpret_cast<const char *>(std::data(table));
  const auto *end =
      reinterpret_cast<const char *>(std::data(table) + std::size(table));
  return p >= begin && p < end;
}

// ---- Countries --------------------------------------------------------

// The whole country mapping, written out independently of the library.
const std::map<uint16_t, std::string> kCountryMapping = {
    {1, "US"},
    {2, "CA"},
    {27, "GB"},
    {31, "NL"},
    {33, "FR"},
    {34, "ES"},
    {44, "GB"},
    {45, "DK"},
    {46, "SE"},
    {47, "NO"},
    {49, "DE"},
    {52, "ES"},
    {53, "US"},
    {54, "ES"},
    {55, "PT"},
    {56, "ES"},
    {57, "ES"},
    {58, "ES"},
    {61, "GB"},
    {81, "JP"},
    {351, "PT"},
    {353, "GB"},
    {354, "IS"},
    {358, "FI"},
    {504, "ES"},
    {505, "ES"},
    {506, "ES"},
    {507, "ES"},
    {509, "ES"},
    {591, "ES"},
    {592, "ES"},
    {593, "ES"},
    {595, "ES"},
    {596, "ES"},
    {598, "ES"},
    {684, "US"},
    // Known countries served by the generic tables.
    {20, "**"},
    {30, "**"},
    {32, "**"},
    {36, "**"},
    {38, "**"},
    {39, "**"},
    {40, "**"},
    {41, "**"},
    {42, "**"},
    {43, "**"},
    {48, "**"},
    {51, "**"},
    {60, "**"},
    {62, "**"},
    {63, "**"},
    {64, "**"},
    {65, "**"},
    {66, "**"},
    {82, "**"},
    {90, "**"},
    {91, "**"},
    {92, "**"},
    {94, "**"},
    {98, "**"},
    {212, "**"},
    {213, "**"},
    {216, "**"},
    {218, "**"},
    {221, "**"},
    {225, "**"},
    {231, "**"},
    {234, "**"},
    {237, "**"},
    {241, "**"},
    {251, "**"},
    {254, "**"},
    {264, "**"},
    {265, "**"},
    {297, "**"},
    {352, "**"},
    {357, "**"},
    {501, "**"},
    {502, "**"},
    {503, "**"},
    {597, "**"},
    {599, "**"},
    {670, "**"},
    {671, "**"},
    {675, "**"},
    {679, "**"},
    {687, "**"},
    {689, "**"},
    {852, "**"},
    {886, "**"},
    {962, "**"},
    {964, "**"},
    {965, "**"},
    {966, "**"},
    {967, "**"},
    {968, "**"},
    {971, "**"},
    {972, "**"},
    {973, "**"},
    {974, "**"},
};

// A std::map silently drops a repeated key from its initializer, so the size check catches a
// country entered twice. Adding or removing a row means changing the 100 as well.
TEST(LocaleCountry, EveryMappedCodeYieldsItsIsoCodeFromTheTable) {
  ASSERT_EQ(kCountryMapping.size(), 100u);
  for (const auto &[code, iso] : kCountryMapping) {
    const char *result = xoSTRIPlatformCtry2ISO(&code);
    // The null check has to stop the test, because the next comparison builds on a std::string
    // operator that reads the pointer as text.
    ASSERT_NE(result, nullptr) << "country " << code;
    EXPECT_EQ(result, iso) << "country " << code;
    EXPECT_TRUE(points_into(result, xostr::platform::xogSTRIMSDOSCtry2ISO))
        << "country " << code;
  }
}

// Sweeps every 16-bit code, so 0, 3, 35 and 65535 and every gap between two
// rows are covered.
TEST(LocaleCountry, EveryOtherCodeHasNoMapping) {
  // The counter is wider than the code under test: a uint16_t would wrap from 65535 to 0 and the
  // loop would not end.
  for (uint32_t wide = 0; wide <= 0xFFFF; ++wide) {
    const auto code = static_cast<uint16_t>(wide);
    if (kCountryMapping.count(code) != 0) continue;
    EXPECT_EQ(xoSTRIPlatformCtry2ISO(&code), nullptr) << "country " << code;
  }
}

TEST(LocaleCountry, AbsentReferenceHasNoMapping) {
  EXPECT_EQ(xoSTRIPlatformCtry2ISO(nullptr), nullptr);
}

// The array starts at an even address, so bytes + 1 is odd for certain, and the two bytes of the
// code fill positions 1 and 2. A lookup that loads the value with an instruction needing alignment
// can trap here; a bytewise copy works.
TEST(LocaleCountry, CodeAtAnOddAddressIsRead) {
  alignas(2) unsigned char bytes[3] = {};
  const uint16_t code = 33;
  std::memcpy(bytes + 1, &code, sizeof code);
  EXPECT_STREQ(
      xoSTRIPlatformCtry2ISO(reinterpret_cast<const uint16_t *>(bytes + 1)),
      "FR");
}

// ---- Languages --------------------------------------------------------

struct LanguageRow {
  const char *abbreviation;
  const char *iso;
};

const LanguageRow kLanguageMapping[] = {
    {"dan", "da"}, {"deu", "de"}, {"dut", "nl"}, {"eng", "en"}, {"enu", "en"},
    {"esn", "es"}, {"esp", "es"}, {"fcf", "fr"}, {"fin", "fi"}, {"fra", "fr"},
    {"frc", "fr"}, {"frn", "fr"}, {"ger", "de"}, {"ice", "is"}, {"isl", "is"},
    {"ita", "it"}, {"itn", "it"}, {"jpn", "ja"}, {"nld", "nl"}, {"nor", "no"},
    {"por", "pt"}, {"ptg", "pt"}, {"spa", "es"}, {"sve", "sv"}, {"swe", "sv"},
    {"usa", "en"},
};

std::string upper(std::string s) {
  for (char &c : s) c = static_cast<char>(std::toupper(c));
  return s;
}

// Four spellings are built from each row. For "enu" they are "enu", "ENU", "Enu" and "EnU"; the
// last has a lower-case letter between capitals, so folding just the first letter or accepting
// uniform case is not enough.
TEST(LocaleLanguage, EveryAbbreviationMatchesInAnyCase) {
  for (const auto &row : kLanguageMapping) {
    const std::string lower = row.abbreviation;
    const std::string capitals = upper(lower);
    const std::string first_capital = capitals.substr(0, 1) + lower.substr(1);
    const std::string middle_lower =
        capitals.substr(0, 1) + lower.substr(1, 1) + capitals.substr(2);
    for (const std::string &spelling :
         {lower, capitals, first_capital, middle_lower}) {
      const char *result = xoSTRIPlatformLang2ISO(spelling.c_str());
      ASSERT_NE(result, nullptr) << spelling;
      EXPECT_STREQ(result, row.iso) << spelling;
      EXPECT_TRUE(points_into(result, xostr::platform::xogSTRIWinLang2ISO))
          << spelling;
    }
  }
}

// The list mixes prefixes ("da" of "dan"), extensions ("usaa"), blanks at either end, and bytes
// outside the ASCII letters. The last kind guards the case folding: "sw\xC5" would turn into "swE"
// and match "swe" if the top bit were dropped.
TEST(LocaleLanguage, OnlyAWholeAbbreviationMatches) {
  const char *const kNoMatch[] = {
      "",     "e",    "en",      "enux",   "ENUX",   "engl",
      "enu ", " enu", "english", "aaa",    "zzz",    "xyz",
      "da",   "usaa", "d\xE4n",  "\xC4NU", "en\x7F", "sw\xC5",
  };
  for (const char *language : kNoMatch) {
    EXPECT_EQ(xoSTRIPlatformLang2ISO(language), nullptr) << language;
  }
}

TEST(LocaleLanguage, AbsentReferenceHasNoMapping) {
  EXPECT_EQ(xoSTRIPlatformLang2ISO(nullptr), nullptr);
}

// ---- Code pages -------------------------------------------------------

struct CodePageRow {
  // One row serves both directions, so neither column may repeat a value. Two rows sharing a CSID
  // would make EveryCsidConvertsToItsCodePage expect two different code pages for the same input.
  uint16_t code_page;
  xotSTRCharSet csid;
};

const CodePageRow kCodePages[] = {
    {37, 64},   {273, 65},  {278, 66},  {280, 67},   {284, 68},  {285, 69},
    {290, 70},  {297, 71},  {437, 8},   {500, 72},   {850, 9},   {851, 1},
    {852, 2},   {853, 3},   {855, 10},  {857, 4},    {860, 11},  {861, 12},
    {862, 5},   {863, 13},  {864, 6},   {865, 14},   {866, 7},   {869, 15},
    {874, 16},  {891, 19},  {899, 17},  {930, 73},   {931, 74},  {932, 18},
    {936, 27},  {949, 24},  {950, 26},  {1200, 160}, {1250, 80}, {1251, 81},
    {1252, 82}, {1253, 83}, {1254, 84}, {1255, 85},  {1256, 86},
};

// Values that no conversion produces, so an untouched variable shows.
constexpr xotSTRCharSet kCsidBefore = 0x5A5A;
// This is 42405, which no row of kCodePages holds. A row added with that code page would make a
// successful store look like an untouched variable.
constexpr uint16_t kCodePageBefore = 0xA5A5;

// Every Flag but 2 converts a code page into a CSID, whatever its high byte.
constexpr uint16_t kFromPlatformFlags[] = {0, 1, 3, 0x0102, 0xFFFF};

TEST(LocaleCodePage, EveryCodePageConvertsToItsCsid) {
  for (const auto &row : kCodePages) {
    // The flags tell a comparison with the whole value 2 from shortcuts: 3 and 0xFFFF also have
    // the bit of 2 set, and 0x0102 has 2 as its low byte. Testing a bit or the low byte would send
    // these the wrong way.
    for (const uint16_t flag : kFromPlatformFlags) {
      xotSTRCharSet csid = kCsidBefore;
      uint16_t code_page = row.code_page;
      EXPECT_EQ(xoSTRCsidConv(&csid, &code_page, flag), XOSTR_OK)
          << "code page " << row.code_page << " flag " << flag;
      EXPECT_EQ(csid, row.csid)
          << "code page " << row.code_page << " flag " << flag;
      // The source variable is passed by address too, so this makes sure the conversion leaves its
      // input as it was.
      EXPECT_EQ(code_page, row.code_page);
    }
  }
}

TEST(LocaleCodePage, EveryCsidConvertsToItsCodePage) {
  for (const auto &row : kCodePages) {
    xotSTRCharSet csid = row.csid;
    uint16_t code_page = kCodePageBefore;
    EXPECT_EQ(xoSTRCsidConv(&csid, &code_page, XOSTR_CSIDCONV_TO_PLATFORM),
              XOSTR_OK)
        << "CSID " << row.csid;
    EXPECT_EQ(code_page, row.code_page) << "CSID " << row.csid;
    EXPECT_EQ(csid, row.csid);
  }
}

// A search that compared the closing row before noticing the end would report success for code
// page 0 and store that row's CSID.
TEST(LocaleCodePage, UnlistedCodePageIsNotFoundAndNothingStored) {
  // 0 ends the table; the others lie beside listed code pages.
  const uint16_t kUnlisted[] = {0, 1, 36, 38, 436, 438, 1201, 1257, 65535};
  for (const uint16_t unlisted : kUnlisted) {
    for (const uint16_t flag : kFromPlatformFlags) {
      // Both variables are set afresh for every flag, so a stray store in one pass cannot hide or
      // cause a failure in the next.
      xotSTRCharSet csid = kCsidBefore;
      uint16_t code_page = unlisted;
      EXPECT_EQ(xoSTRCsidConv(&csid, &code_page, flag), XOSTR_ERR_NOT_FOUND)
          << "code page " << unlisted << " flag " << flag;
      EXPECT_EQ(csid, kCsidBefore) << "code page " << unlisted;
    }
  }
}

// The small values sit next to listed CSIDs, such as 63 before 64, 87 after 86, and 159 and 161
// around 160. The negative ones show that a signed CSID is matched by value and not used as an
// index.
TEST(LocaleCodePage, CsidWithoutCodePageIsNotFoundAndNothingStored) {
  // 256 is VEXOR; 0 is the CSID of the row that ends the table.
  const xotSTRCharSet kUnlisted[] = {256, 0,   -1,  20,    25,    63,
                                     87,  159, 161, 32767, -32768};
  for (const xotSTRCharSet unlisted : kUnlisted) {
    xotSTRCharSet csid = unlisted;
    uint16_t code_page = kCodePageBefore;
    EXPECT_EQ(xoSTRCsidConv(&csid, &code_page, XOSTR_CSIDCONV_TO_PLATFORM),
              XOSTR_ERR_NOT_FOUND)
        << "CSID " << unlisted;
    EXPECT_EQ(code_page, kCodePageBefore) << "CSID " << unlisted;
  }
}

TEST(LocaleCodePage, AbsentReferenceFailsAndLeavesTheOtherVariable) {
  for (const uint16_t flag : {uint16_t{0}, uint16_t{1}, uint16_t{2}}) {
    // 160 and 1200 form a listed pair, so the failure can come from the null reference alone and
    // not from an unknown value. The status must be XOSTR_ERR_FAILED, distinct from
    // XOSTR_ERR_NOT_FOUND.
    xotSTRCharSet csid = 160;
    uint16_t code_page = 1200;
    EXPECT_EQ(xoSTRCsidConv(nullptr, &code_page, flag), XOSTR_ERR_FAILED)
        << "flag " << flag;
    EXPECT_EQ(code_page, 1200) << "flag " << flag;
    EXPECT_EQ(xoSTRCsidConv(&csid, nullptr, flag), XOSTR_ERR_FAILED)
        << "flag " << flag;
    EXPECT_EQ(csid, 160) << "flag " << flag;
    EXPECT_EQ(xoSTRCsidConv(nullptr, nullptr, flag), XOSTR_ERR_FAILED)
        << "flag " << flag;
  }

  // The two one-way functions are called directly as well, so they must reject null references
  // themselves, without relying on a check in xoSTRCsidConv.
  xotSTRCharSet csid = 82;
  uint16_t code_page = 1252;
  EXPECT_EQ(xoSTRIConvCSIDFromPlat(nullptr, &code_page), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRIConvCSIDFromPlat(&csid, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(csid, 82);
  EXPECT_EQ(xoSTRIConvCSIDToPlat(nullptr, &code_page), XOSTR_ERR_FAILED);
  EXPECT_EQ(code_page, 1252);
  EXPECT_EQ(xoSTRIConvCSIDToPlat(&csid, nullptr), XOSTR_ERR_FAILED);
}

TEST(LocaleCodePage, ValuesAtOddAddressesAreReadAndStored) {
  // The CSID takes bytes 1 and 2 and the code page bytes 3 and 4, so both start at odd addresses.
  // The layout depends on both types being two bytes wide.
  alignas(2) unsigned char bytes[5] = {};
  auto *csid = reinterpret_cast<xotSTRCharSet *>(bytes + 1);
  auto *code_page = reinterpret_cast<uint16_t *>(bytes + 3);
  const uint16_t ansi = 1252;
  std::memcpy(bytes + 3, &ansi, sizeof ansi);

  ASSERT_EQ(xoSTRCsidConv(csid, code_page, 0), XOSTR_OK);
  // The test copies the stored value out with memcpy because reading through the odd pointer would
  // itself be undefined.
  xotSTRCharSet stored_csid;
  std::memcpy(&stored_csid, bytes + 1, sizeof stored_csid);
  EXPECT_EQ(stored_csid, 82);

  // The code page bytes still hold 1252 here, so finding 1200 afterwards proves that the second
  // call stored its result.
  const xotSTRCharSet unicode = 160;
  std::memcpy(bytes + 1, &unicode, sizeof unicode);
  ASSERT_EQ(xoSTRCsidConv(csid, code_page, XOSTR_CSIDCONV_TO_PLATFORM),
            XOSTR_OK);
  uint16_t stored_code_page;
  std::memcpy(&stored_code_page, bytes + 3, sizeof stored_code_page);
  EXPECT_EQ(stored_code_page, 1200);
}

// Both directions and the not-found status go through the second name, so flag, pointers and
// return value must all arrive as they do under the first.
TEST(LocaleCodePage, UpperCaseExportNameIsTheSameCall) {
  xotSTRCharSet csid = 160;
  uint16_t code_page = kCodePageBefore;
  EXPECT_EQ(XOSTRCSIDCONV(&csid, &code_page, XOSTR_CSIDCONV_TO_PLATFORM),
            XOSTR_OK);
  EXPECT_EQ(code_page, 1200);
  EXPECT_EQ(XOSTRCSIDCONV(&csid, &code_page, 1), XOSTR_OK);
  EXPECT_EQ(csid, 160);
  code_page = 0;
  EXPECT_EQ(XOSTRCSIDCONV(&csid, &code_page, 1), XOSTR_ERR_NOT_FOUND);
}

}  // namespace
