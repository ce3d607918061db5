// A table library is a file anyone can write. Every byte of a small library
// is damaged in turn; whatever the damage, reading the headers, loading each
// table and opening a session must answer with a status, never read outside
// a block, and leave nothing allocated behind (the sanitizer run checks the
// last two).

#include <gtest/gtest.h>

#include <cstdint>

#include "library_fixture.h"
#include "platform/memory_services.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;
using xostr::tables::xoSTRIFreeTableHeaders;
using xostr::tables::xoSTRIGetTableHeaders;
using xostr::tables::xoSTRILoadTable;

tlb::Library small_library() {
  tlb::Table translation = table_of(1, 160, "to cp850");
  translation.xlate_csid = 9;
  translation.xlate_name = "cp850";
  tlb::Table upper = table_of(9, 0xFFFE, "upper");
  upper.header.countries = {"US", "**"};
  upper.header.languages = {"en", "**"};
  return library_with({translation, upper, table_of(4, 9, "collate")});
}

// Reads everything the damaged library offers, as the session calls do.
void read_everything() {
  const void *array = nullptr;
  std::uint16_t count = 0, size = 0;
  const xotSTATUS status = xoSTRIGetTableHeaders(&array, &count, &size);
  ASSERT_TRUE(status == XOSTR_OK || status == XOSTR_ERR_TABLE) << status;
  if (status == XOSTR_OK) {
    ASSERT_GE(size, 324);
    for (std::uint16_t k = 0; k < count; ++k) {
      void *table = nullptr;
      const auto *record = static_cast<const unsigned char *>(array) + k * size;
      if (xoSTRILoadTable(record, &table) != XOSTR_OK) {
        EXPECT_EQ(table, nullptr);
        continue;
      }
      std::uint32_t table_class = 0;
      EXPECT_NE(QEN_get_table_class(table, &table_class), QEN_ERR_BAD_TABLE);
      EXPECT_GE(xostr::platform::xoMEMPtrSize(table), 192u);
      xostr::platform::xoMEMPtrFree(table);
    }
  }
  xoSTRIFreeTableHeaders();

  const std::uint16_t country = 1;
  xotSTRHStr session = 0;
  ASSERT_EQ(xoSTROpenStrSession(&session, &country, "enu", 9), XOSTR_OK);
  EXPECT_EQ(xoSTRCloseStrSession(session), XOSTR_OK);
}

using CorruptLibraryTest = LibraryTest;

TEST_F(CorruptLibraryTest, EveryDamagedByteIsSurvived) {
  const tlb::Bytes good = tlb::library_bytes(small_library());
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (std::uint8_t value :
         {std::uint8_t{0x00}, std::uint8_t{0xFF},
          static_cast<std::uint8_t>(good[at] ^ 0x80)}) {
      if (value == good[at]) continue;
      tlb::Bytes bad = good;
      bad[at] = value;
      install_bytes(bad);
      SCOPED_TRACE(::testing::Message() << "byte " << at << " = " << int{value});
      read_everything();
    }
  }
}

TEST_F(CorruptLibraryTest, EveryCutIsSurvived) {
  const tlb::Bytes good = tlb::library_bytes(small_library());
  for (std::size_t size = 0; size < good.size(); ++size) {
    install_bytes(tlb::Bytes(good.begin(), good.begin() + size));
    SCOPED_TRACE(::testing::Message() << "cut at " << size);
    read_everything();
  }
}

}  // namespace
