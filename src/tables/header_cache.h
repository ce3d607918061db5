// The header cache: the header array of the table library, read on first
// need and kept, for every session and caller alike, until it is released.
//
// Each reading of the array lives as long as somebody holds it: the cache
// itself, every operation that works on it, every open session (and every
// table shared among sessions) that came from it, every table list whose
// names point into it. Releasing the cache only lets go of the cache's own
// hold, so no thread ever loses an array it is reading, and the array stays
// cached while sessions use it.
#pragma once

#include <cstdint>

#include "tables/library_file.h"
#include "xostr/xostr.h"

namespace xostr::tables {

// Delivers the header array, its record count and its record size
// (HeaderSize + PadSize), reading the library first when the cache is
// absent. Each reference is optional. XOSTR_OK, XOSTR_ERR_NO_LIBRARY or
// XOSTR_ERR_TABLE; a failure leaves no cache. The array stays valid until the
// cache is released; code that may run beside other threads holds it instead
// (HeaderHold).
xotSTATUS xoSTRIGetTableHeaders(const void **ppTableHeaders,
                                std::uint16_t *pNumHeaders,
                                std::uint16_t *pHeaderSize);

// Releases the cache if present: the next need reads the library again,
// while the sessions and lists that hold the old reading keep it. Always
// XOSTR_OK.
xotSTATUS xoSTRIFreeTableHeaders();

// Lets go of the cache's own hold, as every session opening, translation
// attachment and freed table list does when it ends: the cache stays
// present while sessions or lists hold it, and goes with the last of them.
void release_header_cache();

// The cache as its users take it.
struct HeaderArray {
  const void *records = nullptr;
  std::uint16_t count = 0;
  std::uint16_t record_size = 0;
};

struct HeaderReading;

// A hold on one reading of the header array: the array stays allocated
// while the hold lives, whatever other threads release.
class HeaderHold {
 public:
  HeaderHold() = default;
  ~HeaderHold() { release(); }
  HeaderHold(HeaderHold &&other) noexcept;
  HeaderHold &operator=(HeaderHold &&other) noexcept;
  HeaderHold(const HeaderHold &) = delete;
  HeaderHold &operator=(const HeaderHold &) = delete;

  bool held() const { return reading_ != nullptr; }
  // All zero while nothing is held.
  const HeaderArray &array() const { return array_; }
  void release();

 private:
  friend xotSTATUS hold_header_cache(HeaderHold &, LibraryFile &);
  friend bool hold_reading_of(const void *, HeaderHold &);
  HeaderReading *reading_ = nullptr;
  HeaderArray array_;
};

// Holds the header cache, reading it through `file` when absent. The status
// of xoSTRIGetTableHeaders; nothing held on failure.
xotSTATUS hold_header_cache(HeaderHold &hold, LibraryFile &file);

// Holds the reading whose header array contains `address`, present or
// already released but still held; false when no reading does.
bool hold_reading_of(const void *address, HeaderHold &hold);

// Reads the table that the header record pHeader (a record of the cache)
// names into a new block of the memory services, whose size the block keeps.
// ppTable is optional. XOSTR_OK, XOSTR_ERR_NO_LIBRARY or XOSTR_ERR_TABLE; on
// failure no table and the cache as it was, or as reading it left it.
xotSTATUS xoSTRILoadTable(const void *pHeader, void **ppTable);

// The number that the record (of the array `headers`) gives its table, 1
// for the first directory entry; 0 when it names none.
std::uint32_t table_number_of(const HeaderArray &headers, const void *pHeader);

// Reads table `number` (1 to headers.count) of the library into a new block.
xotSTATUS read_numbered_table(const HeaderArray &headers, std::uint32_t number,
                              LibraryFile &file, void **table);

// xoSTRILoadTable for a record of a held reading, through an open of the
// library that the operation shares.
xotSTATUS load_table(const HeaderArray &headers, const void *pHeader,
                     LibraryFile &file, void **ppTable);

}  // namespace xostr::tables
