// Sessions over the default table library find their tables by character
// set, country and language alone; a further library is chosen through the
// search list.
#include <gtest/gtest.h>

#include "installed_library.h"

namespace xostr::testing {
namespace {

TEST(DefaultLibrarySession, SessionWithNoSetupHasItsCharacterTables) {
  const InstalledLibrary library;
  const Session session(1, "enu", 9);  // United States, English, code page 850
  EXPECT_EQ(table_name(session.table(QEN_TABLE_PROPERTY)), "Code page 850 properties");
  EXPECT_EQ(table_name(session.table(QEN_TABLE_TO_UPPERCASE)), "Code page 850 upper case");
  EXPECT_EQ(table_name(session.table(QEN_TABLE_TO_LOWERCASE)), "Code page 850 lower case");
  EXPECT_EQ(table_name(session.table(QEN_TABLE_STRIP_ACCENTS)), "Code page 850 accent stripping");
  EXPECT_EQ(table_name(session.table(QEN_TABLE_COLLATE)), "Code page 850 collation");
}

// The calls that read those tables now answer for characters beyond ASCII.
TEST(DefaultLibrarySession, StringCallsUseTheTables) {
  const InstalledLibrary library;
  const Session session(1, "enu", 9);
  const auto *e_acute = reinterpret_cast<xotSTRConstUniStr>("\x82");  // é in code page 850
  EXPECT_EQ(xoSTRIslower(session.handle(), e_acute), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIsalpha(session.handle(), e_acute), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIsupper(session.handle(), e_acute), XOSTR_OK);
  char text[] =
      "caf\x82 \x87"
      "a";  // café ça
  xoSTRIUpr(session.handle(), reinterpret_cast<xotSTRUniStr>(text));
  EXPECT_STREQ(text,
               "CAF\x90 \x80"
               "A");
  std::int16_t order = 9;
  xoSTREqual(session.handle(), reinterpret_cast<xotSTRConstUniStr>("\x82"),
             reinterpret_cast<xotSTRConstUniStr>("f"), 0, &order);
  EXPECT_EQ(order, -1);  // é sorts with e, before f
}

TEST(DefaultLibrarySession, LocaleChoosesItsCollation) {
  const InstalledLibrary library;
  struct Case {
    std::uint16_t country;
    const char *language;
    xotSTRCharSet csid;
    const char *collation;
  };
  const Case cases[] = {
      {46, "sve", 9, "Code page 850 Swedish and Finnish collation"},
      {358, "fin", 160, "Unicode Swedish and Finnish collation"},
      {45, "dan", 82, "Code page 1252 Danish and Norwegian collation"},
      {47, "nor", 9, "Code page 850 Danish and Norwegian collation"},
      {34, "esp", 160, "Unicode Spanish collation"},
      {49, "deu", 82, "Code page 1252 German collation"},
      {33, "fra", 82, "Code page 1252 collation"},
  };
  for (const Case &c : cases) {
    const Session session(c.country, c.language, c.csid);
    EXPECT_EQ(table_name(session.table(QEN_TABLE_COLLATE)), c.collation) << c.language;
  }
}

TEST(DefaultLibrarySession, DoubleByteSessionsCarryTheirLeadBytes) {
  const InstalledLibrary library;
  for (const xotSTRCharSet csid : {24, 26, 27}) {
    const Session session(1, "enu", csid);
    EXPECT_NE(session.table(QEN_TABLE_LEADBYTE), nullptr) << csid;
  }
}

// With the default library in the system data directory, the profile's
// "Common Directory", which the search list reads first, chooses a further
// library: a Turkish session then has its tables.
TEST(FurtherLibrarySession, IsChosenThroughTheProfile) {
  const InstalledLibrary library;
  {
    const Session turkish(1, "enu", 84);
    EXPECT_EQ(turkish.table(QEN_TABLE_PROPERTY), nullptr);  // the default has no 1254
  }
  library.environment().write_profile("[Korvo Applications]\nCommon Directory=" +
                                      InstalledLibrary::group_folder("turkish") + "\n");
  const Session turkish(1, "enu", 84);
  EXPECT_EQ(table_name(turkish.table(QEN_TABLE_PROPERTY)), "Code page 1254 properties");
  char text[] = "\xF0\xFD";  // ğ ı
  EXPECT_EQ(xoSTRIslower(turkish.handle(), reinterpret_cast<xotSTRConstUniStr>(text)), XOSTR_TRUE);
  xoSTRIUpr(turkish.handle(), reinterpret_cast<xotSTRUniStr>(text));
  EXPECT_STREQ(text, "\xD0I");  // Ğ I
}

}  // namespace
}  // namespace xostr::testing
