// The session calls over libraries from the writer: opening and closing,
// table lists, choosing a table, and attaching translation tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/memory_services.h"
#include "tables/xlate_setup.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;
using xostr::tables::xoSTRIGetTableHeaders;

constexpr std::uint16_t kUnicode = 160;
constexpr std::uint16_t kVexor = 256;
constexpr std::uint16_t kCp850 = 9;  // any code-page CSID will do

// Builds a class 1 table between two sets. name belongs to csid and xlate_name to xlate_csid; the
// list calls choose one of the two to show.
tlb::Table translation(std::uint16_t csid, std::uint16_t xlate_csid,
                       const std::string &name, const std::string &xlate_name,
                       std::uint16_t revision = 1) {
  tlb::Table table = table_of(1, csid, name, revision);
  table.xlate_csid = xlate_csid;
  table.xlate_name = xlate_name;
  return table;
}

// A session handle is the address of its QENInfo, so a test can read the fields directly for as
// long as the session is open.
const QENInfo &record(xotSTRHStr handle) {
  return *reinterpret_cast<const QENInfo *>(handle);
}

// Hands out the pointer held in the slot, not a copy, so it must not be followed once the session
// has replaced that table.
void *slot(xotSTRHStr handle, std::uint16_t table_id) {
  void *table = nullptr;
  EXPECT_EQ(QEN_get_info_table(&record(handle), table_id, &table), QEN_OK);
  return table;
}

// A failed call gives "" so that the comparison in the test fails; a std::string must not be built
// from the null pointer name starts with.
std::string name_of(const void *table) {
  const char *name = nullptr;
  if (QEN_get_table_name(table, &name) != QEN_OK) return "";
  return name;
}

// The list is an array of pointers ended by a null one. The names are copied, so the result
// outlives xoSTRFreeTableList.
std::vector<std::string> names_of(const char **list) {
  std::vector<std::string> names;
  for (; *list != nullptr; ++list) names.emplace_back(*list);
  return names;
}

// ---- opening and closing ------------------------------------------------

TEST_F(SessionTest, OpensWithoutAnyLibrary) {
  // Opening succeeds with nothing to load. Group and unknown character then keep 0 for both sets,
  // unlike in the next test, where a library is present. Table ids run from 1 to QEN_TABLE_COUNT
  // inclusive.
  for (std::uint16_t csid : {kUnicode, kVexor}) {
    const xotSTRHStr handle = open(csid);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(record(handle).CSID, csid);
    EXPECT_EQ(record(handle).OptimizationGroup, 0);
    EXPECT_EQ(record(handle).Unkchar, nullptr);
    for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
      EXPECT_EQ(slot(handle, id), nullptr) << id;
  }
}

TEST_F(SessionTest, SetsGroupAndUnknownCharacterByCharacterSet) {
  // One collation table is enough: the group and the unknown character follow from the session's
  // set, not from a table found for it.
  install(library_with({table_of(4, QEN_CSID_ANY, "collation")}));
  const xotSTRHStr unicode = open(kUnicode);
  EXPECT_EQ(record(unicode).OptimizationGroup, 0);
  // For Unicode the unknown character is a 16-bit question mark with a 16-bit terminator.
  // Comparing all four bytes checks the width as well as the end; the other set gets a plain byte
  // string.
  const std::uint16_t question[2] = {0x003F, 0};
  EXPECT_EQ(std::memcmp(record(unicode).Unkchar, question, sizeof question), 0);

  const xotSTRHStr vexor = open(kVexor);
  EXPECT_EQ(record(vexor).OptimizationGroup, 1);
  EXPECT_STREQ(static_cast<const char *>(record(vexor).Unkchar), "?");
}

TEST_F(SessionTest, UnmappedLocaleOpensNothing) {
  const std::uint16_t unmapped_country = 3, us = 1;
  struct Case {
    const std::uint16_t *country;
    const char *language;
  };
  // Each row spoils one argument: a country without a mapping, a language without one, then each
  // pointer absent.
  for (const Case &c : {Case{&unmapped_country, "enu"}, Case{&us, "xyz"},
                        Case{nullptr, "enu"}, Case{&us, nullptr}}) {
    // A failed opening must leave the caller's handle as it was, so it starts from a value that
    // would show a store of 0.
    xotSTRHStr handle = 0x1234;
    EXPECT_EQ(xoSTROpenStrSession(&handle, c.country, c.language, 256),
              XOSTR_ERR_FAILED);
    EXPECT_EQ(handle, 0x1234u);
  }
  EXPECT_EQ(xoSTROpenStrSession(nullptr, &us, "enu", 256), XOSTR_ERR_FAILED);
}

TEST_F(SessionTest, FillsEverySlotWithALoadedTableOfItsClass) {
  tlb::Library library;
  // A translation table fills its slot at opening only when it is for
  // character set 0xFFFF on both sides, which the opening asks for.
  library.tables.push_back(translation(0xFFFF, 0xFFFF, "both", "both"));
  // Class c lands at index c - 1, which the size check below relies on.
  for (std::uint16_t c = 2; c <= QEN_TABLE_COUNT; ++c)
    library.tables.push_back(table_of(c, kVexor, "class " + std::to_string(c)));
  install(library);

  const xotSTRHStr handle = open(kVexor);
  const void *array = nullptr;
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
    void *table = slot(handle, id);
    ASSERT_NE(table, nullptr) << id;
    std::uint32_t table_class = 0;
    EXPECT_EQ(QEN_get_table_class(table, &table_class), QEN_OK);
    EXPECT_EQ(table_class, id);
    // A block of its own, not a record of the header array.
    EXPECT_EQ(xostr::platform::xoMEMPtrSize(table),
              tlb::table_bytes(library.tables[id - 1]).size());
  }
  // The header array stays cached while the session uses it, and goes with
  // it.
  remove_library();
  // The library is gone by now, so XOSTR_OK can only come from the cached header array. With the
  // library still there, the last call could read it anew and would prove nothing about the cache.
  EXPECT_EQ(xoSTRIGetTableHeaders(&array, nullptr, nullptr), XOSTR_OK);
  xostr::tables::release_header_cache();
  EXPECT_EQ(xoSTRCloseStrSession(handle), XOSTR_OK);
  EXPECT_EQ(xoSTRIGetTableHeaders(&array, nullptr, nullptr),
            XOSTR_ERR_NO_LIBRARY);
}

// Slot 9 takes the US/en table over the generic one. Slot 10 skips the table for kVexor and takes
// revision 2 over 1. No class 4 table exists, so that slot stays empty and the opening succeeds
// all the same.
TEST_F(SessionTest, ChoosesTablesForTheSessionsCharacterSetAndLocale) {
  tlb::Table us_english = table_of(9, kCp850, "upper US");
  us_english.header.countries = {"US"};
  us_english.header.languages = {"en"};
  install(library_with({table_of(9, kCp850, "upper generic"), us_english,
                      table_of(10, kVexor, "lower VEXOR"),
                      table_of(10, kCp850, "lower 850 old", 1),
                      table_of(10, kCp850, "lower 850 new", 2)}));
  const xotSTRHStr handle = open(kCp850);
  EXPECT_EQ(name_of(slot(handle, 9)), "upper US");
  EXPECT_EQ(name_of(slot(handle, 10)), "lower 850 new");
  EXPECT_EQ(slot(handle, 4), nullptr);
}

// Handle 0 is accepted here, while xoSTRSetTable refuses it.
TEST_F(SessionTest, CloseOfNoSessionIsHarmless) {
  EXPECT_EQ(xoSTRCloseStrSession(0), XOSTR_OK);
}

// ---- table lists ----------------------------------------------------------

class TableListTest : public SessionTest {
 protected:
  // Holds a lower revision that no list may show, a table for any set, and two translation tables
  // that have kCp850 on different sides, so both naming rules get used.
  void SetUp() override {
    install(library_with({
                 table_of(4, kCp850, "collate 850 old", 1),
                 table_of(4, kCp850, "collate 850", 2),
                 table_of(4, kVexor, "collate VEXOR", 2),
                 table_of(4, QEN_CSID_ANY, "collate any", 2),
                 translation(kUnicode, kCp850, "Unicode", "cp850"),
                 translation(kCp850, kVexor, "cp850", "VEXOR"),
             }));
  }
  std::vector<std::string> list(xotSTRHStr handle, std::uint16_t type) {
    const char **names = nullptr;
    EXPECT_EQ(xoSTRGetTableList(handle, type, &names), XOSTR_OK);
    // Without a list there is nothing to walk, and names_of would follow a null pointer.
    if (names == nullptr) return {};
    std::vector<std::string> result = names_of(names);
    EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
    return result;
  }
};

// Handle 0 lists the tables of every character set; a session narrows the list to its own set and
// the tables for any set. The revision 1 table is missing from both.
TEST_F(TableListTest, ListsCollationTablesOfTheNewestRevision) {
  using V = std::vector<std::string>;
  EXPECT_EQ(list(0, XOSTR_TABLELIST_COLLATION),
            (V{"collate 850", "collate VEXOR", "collate any"}));
  EXPECT_EQ(list(open(kCp850), XOSTR_TABLELIST_COLLATION),
            (V{"collate 850", "collate any"}));
}

TEST_F(TableListTest, ListsTranslationTablesByTheirOtherSide) {
  // A table whose first character set is Unicode is listed under its own
  // name, any other under the name of its second character set.
  using V = std::vector<std::string>;
  // The first table starts at Unicode and shows its own name; the second starts at kCp850 and
  // shows its second name. Only the second has kVexor on either side, so the kVexor session lists
  // it alone.
  EXPECT_EQ(list(0, XOSTR_TABLELIST_TRANSLATION), (V{"Unicode", "VEXOR"}));
  EXPECT_EQ(list(open(kVexor), XOSTR_TABLELIST_TRANSLATION), (V{"VEXOR"}));
}

TEST_F(TableListTest, RefusesUnknownTypesAndAbsentResults) {
  const char **names = nullptr;
  EXPECT_EQ(xoSTRGetTableList(0, 3, &names), XOSTR_ERR_TABLE);
  EXPECT_EQ(names, nullptr);
  // Type 2 is valid, as other tests show, so the refusal is due to the absent result pointer.
  EXPECT_EQ(xoSTRGetTableList(0, 2, nullptr), XOSTR_ERR_FAILED);
}

TEST_F(TableListTest, ReportsAMissingLibrary) {
  // Removed before this test reads any list, so no cached header array can answer in its place.
  remove_library();
  const char **names = nullptr;
  EXPECT_EQ(xoSTRGetTableList(0, 2, &names), XOSTR_ERR_NO_LIBRARY);
  EXPECT_EQ(names, nullptr);
}

// The list in hand keeps the header array cached. Freeing a null list must not give that up: the
// headers stay available without the library until the real list is freed.
TEST_F(TableListTest, FreeingNoListKeepsTheCache) {
  const char **names = nullptr;
  ASSERT_EQ(xoSTRGetTableList(0, 2, &names), XOSTR_OK);
  EXPECT_EQ(xoSTRFreeTableList(nullptr), XOSTR_OK);
  remove_library();
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), XOSTR_OK);
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr),
            XOSTR_ERR_NO_LIBRARY);
}

TEST_F(SessionTest, ListedNamesEndInsideTheirFields) {
  // A file may fill a 128-byte name field without its terminator; a listed
  // name still ends inside the field.
  tlb::Layout layout;
  tlb::Bytes bytes = tlb::library_bytes(
      library_with({table_of(4, kCp850, "collate"),
                    translation(kCp850, kVexor, "cp850", "VEXOR")}),
      &layout);
  // Records lie header plus padding apart, so the second starts one such step after the first.
  const std::size_t record_size = layout.header_size + layout.pad_size;
  const std::size_t second = layout.header_array_offset + record_size;
  // The first name follows the two signature bytes.
  std::fill_n(bytes.begin() + layout.header_array_offset + 2, 128, 'n');
  // The second name covers offsets 192 to 319 and leaves XlateCSID at 320 intact. This table does
  // not start at Unicode, so the second name is the one listed.
  std::fill_n(bytes.begin() + second + 192, 128, 'x');
  install_bytes(bytes);
  for (std::uint16_t type : {XOSTR_TABLELIST_COLLATION,
                             XOSTR_TABLELIST_TRANSLATION}) {
    const char **names = nullptr;
    ASSERT_EQ(xoSTRGetTableList(0, type, &names), XOSTR_OK);
    ASSERT_NE(names[0], nullptr);
    // The last of the 128 bytes gives way to the terminator, which leaves 127 characters.
    EXPECT_EQ(std::strlen(names[0]), 127u) << type;
    EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
  }
}

// ---- choosing a table -------------------------------------------------------

TEST_F(TableListTest, SetTableFillsTheSlotOfTheListsType) {
  const xotSTRHStr handle = open(kCp850);
  const char **names = nullptr;
  ASSERT_EQ(xoSTRGetTableList(handle, XOSTR_TABLELIST_TRANSLATION, &names),
            XOSTR_OK);
  ASSERT_NE(names[0], nullptr);
  // No table type is passed. The slot has to follow from the name itself: translation here,
  // collation further down.
  EXPECT_EQ(xoSTRSetTable(handle, names[0]), XOSTR_OK);
  EXPECT_EQ(name_of(slot(handle, QEN_TABLE_TRANSLATION)), "Unicode");
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);

  ASSERT_EQ(xoSTRGetTableList(handle, XOSTR_TABLELIST_COLLATION, &names),
            XOSTR_OK);
  // For this session the list is "collate 850", "collate any". The opening has already put the
  // first into the slot, so the second forces a real replacement.
  ASSERT_NE(names[1], nullptr);
  const void *before = slot(handle, QEN_TABLE_COLLATE);
  ASSERT_NE(before, nullptr);
  // The table there before is released (the leak check sees to that).
  EXPECT_EQ(xoSTRSetTable(handle, names[1]), XOSTR_OK);
  EXPECT_EQ(name_of(slot(handle, QEN_TABLE_COLLATE)), "collate any");
  // The cache stays present after both calls.
  remove_library();
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), XOSTR_OK);
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

// The foreign string has the same text as a listed name but another address, so names are
// recognised by pointer. An unknown name gives XOSTR_ERR_TABLE, an absent session or name
// XOSTR_ERR_FAILED, and the slot keeps its table each time.
TEST_F(TableListTest, SetTableRefusesWhatIsNoListedName) {
  const xotSTRHStr handle = open(kCp850);
  const char **names = nullptr;
  ASSERT_EQ(xoSTRGetTableList(handle, XOSTR_TABLELIST_COLLATION, &names),
            XOSTR_OK);
  const char foreign[] = "collate 850";
  EXPECT_EQ(xoSTRSetTable(handle, foreign), XOSTR_ERR_TABLE);
  EXPECT_EQ(xoSTRSetTable(0, names[0]), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSetTable(handle, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(name_of(slot(handle, QEN_TABLE_COLLATE)), "collate 850");
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

TEST_F(SessionTest, SetTableThatCannotLoadLeavesTheSession) {
  tlb::Library library;
  library.tables = {table_of(4, kCp850, "good"), table_of(4, kCp850, "bad")};
  // Makes just the second table fail to load; its header stays good enough to be listed.
  library.tables[1].directory_size = 65536;
  install(library);
  const xotSTRHStr handle = open(kCp850);
  const void *before = slot(handle, QEN_TABLE_COLLATE);
  const char **names = nullptr;
  ASSERT_EQ(xoSTRGetTableList(handle, XOSTR_TABLELIST_COLLATION, &names),
            XOSTR_OK);
  ASSERT_EQ(names_of(names), (std::vector<std::string>{"good", "bad"}));
  EXPECT_EQ(xoSTRSetTable(handle, names[1]), XOSTR_ERR_TABLE);
  // The same pointer shows that the old table is given up only after the new one has loaded.
  EXPECT_EQ(slot(handle, QEN_TABLE_COLLATE), before);
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

// ---- attaching translation tables --------------------------------------------

class XlateSetupTest : public SessionTest {
 protected:
  void SetUp() override { install_library(); }
  // Kept apart from SetUp because a test puts the library back after removing it.
  void install_library() {
    install(library_with({translation(kUnicode, kCp850, "Unicode", "cp850"),
                        translation(kVexor, kCp850, "VEXOR", "cp850")}));
  }
};

// The table goes into the target session's slot. Asking again for the same source keeps the very
// same block, even with the library gone; another source needs a table not yet loaded, so the
// library has to return first.
TEST_F(XlateSetupTest, AttachesOnceAndReplacesForAnotherSource) {
  const xotSTRHStr target = open(kCp850);
  const xotSTRHStr unicode = open(kUnicode);
  const xotSTRHStr vexor = open(kVexor);

  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_OK);
  void *first = slot(target, QEN_TABLE_TRANSLATION);
  EXPECT_EQ(name_of(first), "Unicode");
  // The same pair needs no library.
  remove_library();
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_OK);
  EXPECT_EQ(slot(target, QEN_TABLE_TRANSLATION), first);

  install_library();
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(vexor, target), XOSTR_OK);
  EXPECT_EQ(name_of(slot(target, QEN_TABLE_TRANSLATION)), "VEXOR");
}

// The VEXOR/cp850 table also serves the direction from cp850 to VEXOR, so the first call fills the
// slot. No table joins Unicode and VEXOR, and the failed call must empty the slot: the table left
// there would belong to another source.
TEST_F(XlateSetupTest, NoTableForThePairEmptiesTheSlot) {
  const xotSTRHStr target = open(kVexor);
  const xotSTRHStr unicode = open(kUnicode);
  const xotSTRHStr cp850 = open(kCp850);
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(cp850, target), XOSTR_OK);
  EXPECT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target),
            XOSTR_ERR_TABLE);
  EXPECT_EQ(slot(target, QEN_TABLE_TRANSLATION), nullptr);
}

TEST_F(XlateSetupTest, PassesOnAMissingLibraryAndRefusesAbsentSessions) {
  const xotSTRHStr target = open(kCp850);
  const xotSTRHStr unicode = open(kUnicode);
  // Both sessions were opened while the library was there, yet the call reports it missing:
  // neither had a table in use, so no header array stayed cached.
  remove_library();
  EXPECT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target),
            XOSTR_ERR_NO_LIBRARY);
  EXPECT_EQ(xostr::tables::xoSTRISetupXlateTables(0, target), XOSTR_ERR_FAILED);
  EXPECT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, 0), XOSTR_ERR_FAILED);
}

}  // namespace
