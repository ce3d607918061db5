// The writer's bytes against the file format written out by hand: the
// reader's tests only show that reader and writer agree, these show that
// they agree with the format.

#include <gtest/gtest.h>

#include <cstdint>

#include "tablelib_writer.h"

namespace {

namespace tlb = xostr::tools::tlb;

std::uint32_t at32(const tlb::Bytes &b, std::size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 |
         static_cast<std::uint32_t>(b[i + 3]) << 24;
}

TEST(TablelibWriter, CommonHeaderFieldsLieWhereTheFormatPutsThem) {
  tlb::CommonHeader header;
  header.name = "upper";
  header.csid = 0x0109;
  header.table_class = 9;
  header.revision = 0x0203;
  header.countries = {"US", "CA"};
  header.languages = {"en", "fr"};
  header.data[0] = 0x77;
  const tlb::Bytes b = tlb::common_header(header);
  ASSERT_EQ(b.size(), 192u);
  EXPECT_EQ(b[0], 'T');
  EXPECT_EQ(b[1], '3');
  EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 8), std::string("upper\0", 6));
  EXPECT_EQ(b[130], 0x09);
  EXPECT_EQ(b[131], 0x01);
  EXPECT_EQ(b[132], 9);
  EXPECT_EQ(b[134], 0x03);
  EXPECT_EQ(b[135], 0x02);
  EXPECT_EQ(std::string(b.begin() + 136, b.begin() + 143), std::string("US,CA,\0", 7));
  EXPECT_EQ(std::string(b.begin() + 160, b.begin() + 167), std::string("en,fr,\0", 7));
  EXPECT_EQ(b[184], 0x77);
}

TEST(TablelibWriter, AFullListEndsOnItsLastSeparator) {
  tlb::CommonHeader header;
  header.countries = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH"};
  const tlb::Bytes b = tlb::common_header(header);
  EXPECT_EQ(b[136 + 21], 'H');
  EXPECT_EQ(b[136 + 22], 'H');
  EXPECT_EQ(b[136 + 23], 0);
}

TEST(TablelibWriter, LibraryHasHeaderRecordsDirectoryAndTables) {
  tlb::Table translation;
  translation.header.table_class = 1;
  translation.header.csid = 160;
  translation.xlate_name = "cp850";
  translation.xlate_csid = 9;
  translation.body = {0xAB, 0xCD};
  tlb::Library library;
  library.tables = {translation};
  library.record_size = 330;
  const tlb::Bytes b = tlb::library_bytes(library);

  // Library header: signature, one table, HeaderSize 325 ("#1" and its
  // terminator after offset 322), PadSize 5.
  EXPECT_EQ(b[32], 'T');
  EXPECT_EQ(b[33], '3');
  EXPECT_EQ(b[34], 1);
  EXPECT_EQ(b[36] | b[37] << 8, 325);
  EXPECT_EQ(b[38] | b[39] << 8, 5);
  // The record repeats the second character set and carries the mark.
  EXPECT_EQ(std::string(b.begin() + 40 + 192, b.begin() + 40 + 198),
            std::string("cp850\0", 6));
  EXPECT_EQ(b[40 + 320], 9);
  EXPECT_EQ(b[40 + 322], '#');
  EXPECT_EQ(b[40 + 323], '1');
  EXPECT_EQ(b[40 + 324], 0);
  // The directory follows the 330-byte record; the table follows it.
  const std::size_t directory = 40 + 330;
  EXPECT_EQ(at32(b, directory), directory + 8);
  EXPECT_EQ(at32(b, directory + 4), 322u + 2);
  EXPECT_EQ(b.size(), directory + 8 + 324);
  EXPECT_EQ(b[directory + 8 + 320], 9);
  EXPECT_EQ(b[directory + 8 + 322], 0xAB);
  EXPECT_EQ(b[directory + 8 + 323], 0xCD);
}

}  // namespace
