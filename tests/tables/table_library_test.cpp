// Reading the table library: the library header, the header array and its
// cache, and the loading of single tables, against files from the writer.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/memory_services.h"
#include "tables/header_cache.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;
using xostr::tables::xoSTRIFreeTableHeaders;
using xostr::tables::xoSTRIGetTableHeaders;
using xostr::tables::xoSTRILoadTable;

// Tables are named from 1, as the marks count them, so the name of a loaded table tells which one
// was read. A record_size of 0 leaves the writer's own size in place.
tlb::Library library_of(unsigned count, std::uint16_t record_size = 0) {
  tlb::Library library;
  if (record_size != 0) library.record_size = record_size;
  for (unsigned k = 1; k <= count; ++k)
    library.tables.push_back(table_of(4, 9, "table " + std::to_string(k)));
  return library;
}

std::string name_of(const void *table) {
  const char *name = nullptr;
  // Only an EXPECT can stand here, since a fatal assertion needs a function returning void. A null
  // name becomes an empty string, so the caller's comparison fails instead of crashing.
  EXPECT_EQ(QEN_get_table_name(table, &name), QEN_OK);
  return name == nullptr ? "" : name;
}

// The header record of table `number` (1 for the first) in the cache.
const void *cached_record(unsigned number) {
  // Reads the library into the cache if it is not there yet. The pointer returned lies inside the
  // cache and is good only until xoSTRIFreeTableHeaders; record 12 starts 11 * size bytes in.
  const void *array = nullptr;
  std::uint16_t count = 0, size = 0;
  EXPECT_EQ(xoSTRIGetTableHeaders(&array, &count, &size), XOSTR_OK);
  return static_cast<const unsigned char *>(array) + (number - 1) * size;
}

// ---- library header and header array ----------------------------------

using HeaderCacheTest = LibraryTest;

TEST_F(HeaderCacheTest, DeliversTheHeaderArray) {
  tlb::Layout layout;
  const tlb::Bytes bytes = install(library_of(3), &layout);
  const void *array = nullptr;
  std::uint16_t count = 0, size = 0;
  ASSERT_EQ(xoSTRIGetTableHeaders(&array, &count, &size), XOSTR_OK);
  EXPECT_EQ(count, 3);
  // The record size is the step from one record to the next, so it includes the padding after the
  // header.
  EXPECT_EQ(size, layout.header_size + layout.pad_size);
  // The array follows the 40-byte library header and is cached byte for byte as it stands in the
  // file.
  EXPECT_EQ(std::memcmp(array, bytes.data() + 40, 3u * size), 0);
  // Every reference is optional.
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), XOSTR_OK);
}

TEST_F(HeaderCacheTest, HeaderArrayMayFill32200BytesAndNoMore) {
  struct Case {
    unsigned count;
    std::uint16_t record_size;
    xotSTATUS status;
  };
  // The limit is on count times record size: 50 * 644 is exactly 32200 and passes, while 13 * 2477
  // is 32201 and fails, as does a single record of that size.
  for (const Case &c : {Case{1, 32200, XOSTR_OK}, Case{50, 644, XOSTR_OK},
                        Case{1, 32201, XOSTR_ERR_TABLE},
                        Case{13, 2477, XOSTR_ERR_TABLE}}) {
    install(library_of(c.count, c.record_size));
    EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), c.status)
        << c.count << " records of " << c.record_size;
    // Without this release the next case would be answered from the cache and its file never read.
    xoSTRIFreeTableHeaders();
  }
}

TEST_F(HeaderCacheTest, AcceptsTheSwappedSignatureAndReadsLowByteFirst) {
  tlb::Library library = library_of(2, 400);
  library.signature = tlb::kSignature3T;
  const tlb::Bytes bytes = install(library);
  ASSERT_EQ(bytes[32], '3');
  ASSERT_EQ(bytes[33], 'T');
  std::uint16_t count = 0, size = 0;
  ASSERT_EQ(xoSTRIGetTableHeaders(nullptr, &count, &size), XOSTR_OK);
  EXPECT_EQ(count, 2);
  // 400 is 0x0190; read high byte first it would come out as 0x9001, or 36865. The swapped
  // signature therefore does not swap the numbers.
  EXPECT_EQ(size, 400);
}

TEST_F(HeaderCacheTest, RefusesMalformedLibraries) {
  const tlb::Bytes good = tlb::library_bytes(library_of(2));
  struct Case {
    const char *what;
    tlb::Bytes bytes;
  };
  std::vector<Case> cases;
  // One byte short of the 40 the library header takes.
  cases.push_back({"library header cut short", {good.begin(), good.begin() + 39}});
  // Two records of at least 324 bytes need 648 or more, so 400 bytes cannot hold the array.
  cases.push_back({"header array cut short", {good.begin(), good.begin() + 40 + 400}});
  tlb::Bytes bad_signature = good;
  bad_signature[32] = 'X';
  cases.push_back({"wrong signature", bad_signature});
  tlb::Library short_records = library_of(2, 323);
  cases.push_back({"records shorter than 324 bytes", tlb::library_bytes(short_records)});
  tlb::Bytes huge_records = tlb::library_bytes(library_of(0));
  // With no tables the array takes no bytes, so neither the 32200 limit nor the file length can
  // refuse this library; the record size has to be checked by itself.
  huge_records[36] = huge_records[37] = 0xFF;  // HeaderSize 65535
  cases.push_back({"records past 16 bits in an empty library", huge_records});

  for (const Case &c : cases) {
    install_bytes(c.bytes);
    // Starts out non-null, as the count starts out non-zero, so the checks below show that a
    // failed call clears both.
    const void *array = &c;
    std::uint16_t count = 7, size = 9;
    EXPECT_EQ(xoSTRIGetTableHeaders(&array, &count, &size), XOSTR_ERR_TABLE)
        << c.what;
    EXPECT_EQ(array, nullptr) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    // A failed read leaves no cache: the next call reads the file again.
    install_bytes(good);
    EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, &count, nullptr), XOSTR_OK)
        << c.what;
    EXPECT_EQ(count, 2);
    // The good library is cached now and would hide the next case's damaged file.
    xoSTRIFreeTableHeaders();
  }
}

TEST_F(HeaderCacheTest, MissingLibraryIsReported) {
  // Its own address serves as a non-null start value, so that the null below must come from the
  // call.
  const void *array = &array;
  std::uint16_t count = 5, size = 6;
  EXPECT_EQ(xoSTRIGetTableHeaders(&array, &count, &size), XOSTR_ERR_NO_LIBRARY);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(size, 6);  // the record size is left as it was
}

TEST_F(HeaderCacheTest, IsReadOnceAndAgainAfterRelease) {
  install(library_of(2));
  const void *first = nullptr;
  ASSERT_EQ(xoSTRIGetTableHeaders(&first, nullptr, nullptr), XOSTR_OK);
  // With the file gone the cache still answers: the file is not read again.
  remove_library();
  const void *second = nullptr;
  ASSERT_EQ(xoSTRIGetTableHeaders(&second, nullptr, nullptr), XOSTR_OK);
  EXPECT_EQ(first, second);
  // Released, it must be read again, and the file is not there any more.
  EXPECT_EQ(xoSTRIFreeTableHeaders(), XOSTR_OK);
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr),
            XOSTR_ERR_NO_LIBRARY);
  // Releasing when nothing is cached succeeds too.
  EXPECT_EQ(xoSTRIFreeTableHeaders(), XOSTR_OK);
}

// ---- loading tables -----------------------------------------------------

using TableLoadTest = LibraryTest;

TEST_F(TableLoadTest, LoadsTheTableItsMarkNames) {
  tlb::Layout layout;
  // Twelve tables make the last mark a two-digit number, so a reader that took only the first
  // digit would deliver table 1.
  const tlb::Bytes bytes = install(library_of(12), &layout);
  void *table = nullptr;
  ASSERT_EQ(xoSTRILoadTable(cached_record(12), &table), XOSTR_OK);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(name_of(table), "table 12");
  // The table is read whole, and its block keeps its size.
  ASSERT_EQ(xostr::platform::xoMEMPtrSize(table), layout.table_sizes[11]);
  // The layout counts from 0, so table 12 is entry 11. The size check before this is fatal because
  // the comparison reads that many bytes from the block.
  EXPECT_EQ(std::memcmp(table, bytes.data() + layout.table_offsets[11],
                        layout.table_sizes[11]),
            0);
  // A loaded table belongs to the caller and is freed apart from the header cache.
  xostr::platform::xoMEMPtrFree(table);
}

TEST_F(TableLoadTest, FollowsTheMarkNotThePosition) {
  tlb::Library library = library_of(3);
  // Record 1 now carries the mark of table 3, so position and mark disagree and the name shows
  // which one was followed.
  library.tables[0].mark = "#3";
  install(library);
  void *table = nullptr;
  ASSERT_EQ(xoSTRILoadTable(cached_record(1), &table), XOSTR_OK);
  EXPECT_EQ(name_of(table), "table 3");
  xostr::platform::xoMEMPtrFree(table);
}

TEST_F(TableLoadTest, ReadsAnAbsentCacheAndKeepsIt) {
  const tlb::Library library = library_of(2);
  install(library);
  // The record is built by hand because cached_record would fill the cache, which has to be absent
  // when the load starts.
  const tlb::Bytes record = tlb::header_record(library.tables[1], 2, 330);
  void *table = nullptr;
  ASSERT_EQ(xoSTRILoadTable(record.data(), &table), XOSTR_OK);
  EXPECT_EQ(name_of(table), "table 2");
  xostr::platform::xoMEMPtrFree(table);
  remove_library();
  // With the file gone, only a cache left behind by the load can answer.
  EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), XOSTR_OK);
}

TEST_F(TableLoadTest, MissingLibraryIsReported) {
  const tlb::Bytes record = tlb::header_record(table_of(4, 9, "t"), 1, 330);
  void *table = &table;
  EXPECT_EQ(xoSTRILoadTable(record.data(), &table), XOSTR_ERR_NO_LIBRARY);
  EXPECT_EQ(table, nullptr);
}

TEST_F(TableLoadTest, RefusesMalformedEntries) {
  // Each case damages table 2 of a library of three; the cache it was read
  // into stays, and no table is handed out.
  struct Case {
    const char *what;
    // Changes the table's description before the library is written, so the damage ends up in the
    // installed file. The cases without captures convert to this plain function pointer. Several
    // values sit just past a limit or would pass if cut to 16 bits: 65537 would become 1, a valid
    // table number, and a size of 65536 would become 0.
    void (*damage)(tlb::Table &);
  };
  const Case cases[] = {
      {"no mark", [](tlb::Table &t) { t.mark = "12"; }},
      {"mark without digits", [](tlb::Table &t) { t.mark = "#x"; }},
      {"table number 0", [](tlb::Table &t) { t.mark = "#0"; }},
      {"table number past the count", [](tlb::Table &t) { t.mark = "#4"; }},
      {"table number past 16 bits", [](tlb::Table &t) { t.mark = "#65537"; }},
      {"offset past the file", [](tlb::Table &t) { t.directory_offset = 1 << 20; }},
      {"negative offset", [](tlb::Table &t) { t.directory_offset = -1; }},
      {"offset inside the library header", [](tlb::Table &t) { t.directory_offset = 8; }},
      {"size past the file", [](tlb::Table &t) { t.directory_size = 60000; }},
      {"size of 64 KiB", [](tlb::Table &t) { t.directory_size = 65536; }},
      {"size below the common header", [](tlb::Table &t) { t.directory_size = 191; }},
      {"wrong table signature", [](tlb::Table &t) { t.header.signature = 0x3353; }},
      {"translation table without its second character set",
       [](tlb::Table &t) {
         // 321 bytes are more than the common header takes, so this size is refused only because a
         // class 1 table must also hold its second character set.
         t.header.table_class = 1;
         t.directory_size = 321;
       }},
  };
  for (const Case &c : cases) {
    tlb::Library library = library_of(3);
    c.damage(library.tables[1]);
    install(library);
    void *table = &table;
    // cached_record reads the header array first and succeeds, so the error comes from loading the
    // table and not from reading the library header.
    EXPECT_EQ(xoSTRILoadTable(cached_record(2), &table), XOSTR_ERR_TABLE)
        << c.what;
    EXPECT_EQ(table, nullptr) << c.what;
    // Still cached: it answers with the file gone.
    remove_library();
    EXPECT_EQ(xoSTRIGetTableHeaders(nullptr, nullptr, nullptr), XOSTR_OK)
        << c.what;
    // Each case installs its own library, which would not be read while this one is cached.
    xoSTRIFreeTableHeaders();
  }
}

TEST_F(TableLoadTest, ALibraryChangedUnderTheCacheIsCheckedAgain) {
  // The cache is never re-read, but each load reads the directory anew: a
  // library cut short after the cache was read gives no table.
  tlb::Layout layout;
  tlb::Bytes bytes = install(library_of(2), &layout);
  // Taken before the file is cut, and still valid afterwards because nothing releases the cache in
  // between.
  const void *record = cached_record(2);
  // Keeps the file up to the first ten bytes of table 2, so the size recorded for that table now
  // reaches past the end.
  bytes.resize(layout.table_offsets[1] + 10);
  install_bytes(bytes);
  void *table = &table;
  EXPECT_EQ(xoSTRILoadTable(record, &table), XOSTR_ERR_TABLE);
  EXPECT_EQ(table, nullptr);
}

}  // namespace
