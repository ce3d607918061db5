/*
 * Checks the QENInfo session record on its own, without a library: the order of its fields, and
 * the calls that read and write them. Records are zeroed local variables, and the addresses of
 * small locals serve as tables, since these calls only store and return pointers. One list of
 * TableIDs and fields drives the slot test, which writes through a call and reads the field
 * directly, then the other way round through the get call. The rest covers refused arguments and
 * what they leave untouched.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "xostr/engine.h"

namespace {

// Each TableID with the field that holds its slot, written out as the record
// is documented, independently of the library's own mapping.
struct SlotCase {
  uint16_t table_id;
  // A pointer to member, so record.*field reaches any slot in a loop without a switch.
  void *QENInfo::*field;
};
// TableIDs do not follow the order of the record: id 1 is the third slot, and id 16 lies between
// ids 4 and 5. An offset computed from the id would hit the wrong field.
const SlotCase slot_cases[] = {
    {1, &QENInfo::TranslationTable},  {2, &QENInfo::LeadByteTable},
    {3, &QENInfo::UnicodeNSMTable},   {4, &QENInfo::CollateTable},
    {5, &QENInfo::Collate2to1Table},  {6, &QENInfo::ComposeTable},
    {7, &QENInfo::ToHalfPitchTable},  {8, &QENInfo::ToFullPitchTable},
    {9, &QENInfo::ToUpperCaseTable},  {10, &QENInfo::ToLowerCaseTable},
    {11, &QENInfo::PreToCompTable},   {12, &QENInfo::CompToPreTable},
    {13, &QENInfo::PropertyTable},    {14, &QENInfo::FallbackTable},
    {15, &QENInfo::StripAccentsTable}, {16, &QENInfo::Collate1to2Table},
    {17, &QENInfo::CSIDStr2ValTable}, {18, &QENInfo::CSIDVal2StrTable},
};

TEST(SessionRecord, FieldsLieInTheirOrder) {
  EXPECT_LT(offsetof(QENInfo, CSID), offsetof(QENInfo, OptimizationGroup));
  EXPECT_LT(offsetof(QENInfo, OptimizationGroup), offsetof(QENInfo, UserData));
  EXPECT_LT(offsetof(QENInfo, UserData), offsetof(QENInfo, Unkchar));
  EXPECT_LT(offsetof(QENInfo, Unkchar), offsetof(QENInfo, LeadByteTable));
  const std::size_t slots_in_record_order[] = {
      offsetof(QENInfo, LeadByteTable),    offsetof(QENInfo, UnicodeNSMTable),
      offsetof(QENInfo, TranslationTable), offsetof(QENInfo, CollateTable),
      offsetof(QENInfo, Collate1to2Table), offsetof(QENInfo, Collate2to1Table),
      offsetof(QENInfo, ComposeTable),     offsetof(QENInfo, ToHalfPitchTable),
      offsetof(QENInfo, ToFullPitchTable), offsetof(QENInfo, ToUpperCaseTable),
      offsetof(QENInfo, ToLowerCaseTable), offsetof(QENInfo, PreToCompTable),
      offsetof(QENInfo, CompToPreTable),   offsetof(QENInfo, PropertyTable),
      offsetof(QENInfo, FallbackTable),    offsetof(QENInfo, StripAccentsTable),
      offsetof(QENInfo, CSIDStr2ValTable), offsetof(QENInfo, CSIDVal2StrTable),
  };
  // The table slots must be adjacent pointers with no gap. The fields before them are held to
  // their order alone, as padding there may differ with the pointer size.
  for (std::size_t i = 1; i < std::size(slots_in_record_order); ++i)
    EXPECT_EQ(slots_in_record_order[i], slots_in_record_order[i - 1] + sizeof(void *));
}

TEST(SessionRecord, RevisionAndSize) {
  uint16_t revision = 0, size = 0;
  EXPECT_EQ(QEN_revision(&revision), QEN_OK);
  EXPECT_EQ(revision, 0x0100);
  EXPECT_EQ(QEN_get_info_size(&size), QEN_OK);
  // The size depends on the pointer width of the build, so it is compared with sizeof and not with
  // a number.
  EXPECT_EQ(size, sizeof(QENInfo));
  EXPECT_EQ(QEN_revision(nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_info_size(nullptr), QEN_ERR_BAD_ARG);
}

TEST(SessionRecord, EveryTableIdAddressesItsOwnSlot) {
  for (const SlotCase &c : slot_cases) {
    QENInfo record{};
    char table = 0;
    ASSERT_EQ(QEN_set_info_table(&record, c.table_id, &table), QEN_OK);
    EXPECT_EQ(record.*c.field, &table) << "TableID " << c.table_id;
    // No other slot was touched.
    for (const SlotCase &other : slot_cases) {
      // The record starts zeroed, so a stray write to another slot shows as a value other than
      // null.
      if (other.table_id == c.table_id) continue;
      EXPECT_EQ(record.*other.field, nullptr) << c.table_id << " hit " << other.table_id;
    }
    void *read = nullptr;
    EXPECT_EQ(QEN_get_info_table(&record, c.table_id, &read), QEN_OK);
    EXPECT_EQ(read, &table);
  }
}

TEST(SessionRecord, TableIdsOutsideTheSlotsAreRefused) {
  QENInfo record{};
  char table = 0;
  // One filled slot lets the comparison below notice a refused call that clears a table as well as
  // one that stores it.
  record.CollateTable = &table;
  const QENInfo before = record;
  // 0 and 19 lie just outside the valid ids 1 to 18; 0xFFFF is the largest id the type can hold.
  for (uint16_t id : {0, 19, 0xFFFF}) {
    // Starts out non-null so that the stored 0 can be seen.
    void *read = &table;
    EXPECT_EQ(QEN_get_info_table(&record, id, &read), QEN_ERR_BAD_ARG);
    EXPECT_EQ(read, nullptr) << "a refused TableID still stores 0";
    EXPECT_EQ(QEN_set_info_table(&record, id, &table), QEN_ERR_BAD_ARG);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  }
}

// Both tables are local variables, so freeing one would be an error. A caller that owns the old
// table must fetch it with QEN_get_info_table before setting a new one, or its address is lost.
TEST(SessionRecord, SettingASlotNeitherFreesNorReturnsTheOldTable) {
  QENInfo record{};
  char first = 0, second = 0;
  ASSERT_EQ(QEN_set_info_table(&record, QEN_TABLE_PROPERTY, &first), QEN_OK);
  ASSERT_EQ(QEN_set_info_table(&record, QEN_TABLE_PROPERTY, &second), QEN_OK);
  EXPECT_EQ(record.PropertyTable, &second);
  ASSERT_EQ(QEN_set_info_table(&record, QEN_TABLE_PROPERTY, nullptr), QEN_OK);
  EXPECT_EQ(record.PropertyTable, nullptr);
}

TEST(SessionRecord, ScalarFieldsRoundTrip) {
  QENInfo record{};
  static const char unknown[] = "?";
  // 256 needs more than one byte, and the user data below needs all 32 bits, so a narrowed field
  // would show.
  EXPECT_EQ(QEN_set_info_charset(&record, 256, 1), QEN_OK);
  EXPECT_EQ(QEN_set_info_user_data(&record, 0xDEADBEEF), QEN_OK);
  EXPECT_EQ(QEN_set_info_unkchar(&record, unknown), QEN_OK);

  uint16_t csid = 0;
  uint8_t group = 0;
  uint32_t user = 0;
  const void *unk = nullptr;
  EXPECT_EQ(QEN_get_info_charset(&record, &csid, &group), QEN_OK);
  EXPECT_EQ(csid, 256);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(QEN_get_info_user_data(&record, &user), QEN_OK);
  EXPECT_EQ(user, 0xDEADBEEFu);
  EXPECT_EQ(QEN_get_info_unkchar(&record, &unk), QEN_OK);
  // Compares addresses: the record keeps the pointer and not a copy, so the string has to live as
  // long as the record refers to it.
  EXPECT_EQ(unk, unknown);

  // An absent unknown character is stored too.
  EXPECT_EQ(QEN_set_info_unkchar(&record, nullptr), QEN_OK);
  EXPECT_EQ(record.Unkchar, nullptr);
}

TEST(SessionRecord, AbsentReferencesAreRefusedAndNothingIsStored) {
  QENInfo record{};
  record.CSID = 160;
  record.OptimizationGroup = 7;
  // The start values differ from the record's 160 and 7, so any store by a refused call shows.
  uint16_t csid = 1;
  uint8_t group = 2;
  uint32_t user = 3;
  const void *unk = &user;
  void *table = &user;

  EXPECT_EQ(QEN_get_info_charset(nullptr, &csid, &group), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_info_charset(&record, nullptr, &group), QEN_ERR_BAD_ARG);
  // The set's own pointer is valid here, yet csid must stay 1: both pointers are checked before
  // either value is stored.
  EXPECT_EQ(QEN_get_info_charset(&record, &csid, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(csid, 1);
  EXPECT_EQ(group, 2);
  EXPECT_EQ(QEN_get_info_user_data(nullptr, &user), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_info_user_data(&record, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(user, 3u);
  EXPECT_EQ(QEN_get_info_unkchar(nullptr, &unk), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_info_unkchar(&record, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(unk, &user);
  EXPECT_EQ(QEN_get_info_table(nullptr, 4, &table), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_info_table(&record, 4, nullptr), QEN_ERR_BAD_ARG);
  // A refusal for an absent record leaves the result alone, while a refused TableID stores 0 in
  // it.
  EXPECT_EQ(table, &user);

  EXPECT_EQ(QEN_set_info_charset(nullptr, 9, 0), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_set_info_user_data(nullptr, 9), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_set_info_unkchar(nullptr, "?"), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_set_info_table(nullptr, 4, &user), QEN_ERR_BAD_ARG);
}

}  // namespace
