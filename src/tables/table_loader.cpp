// Loading one table: the header record's mark names a directory entry, the
// entry says where the table lies in the file.

#include <cstddef>

#include "platform/file_services.h"
#include "platform/memory_services.h"
#include "tables/header_cache.h"
#include "tables/name_fields.h"
#include "tables/tlb_layout.h"

namespace xostr::tables {
namespace {

using platform::xotFILEHandle;

// The table number after the "#" of a record, read from at most `room`
// bytes; 0 when there is no digit or the number exceeds `limit`.
std::uint32_t table_number(const unsigned char *digits, std::size_t room,
                           std::uint32_t limit) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < room && digits[i] >= '0' && digits[i] <= '9';
       ++i) {
    number = number * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    if (number > limit) return 0;
  }
  return number;
}

// Whether pHeader lies inside the header array but not at a record's start,
// where a record's size would not bound the reading of its mark.
bool is_inside_a_record(const void *pHeader, const HeaderArray &headers) {
  const auto at = reinterpret_cast<std::uintptr_t>(pHeader);
  const auto begin = reinterpret_cast<std::uintptr_t>(headers.records);
  const std::uintptr_t end =
      begin + std::uintptr_t{headers.count} * headers.record_size;
  return at > begin && at < end && (at - begin) % headers.record_size != 0;
}

// The smallest table of its class: the common header, and for a
// translation table the second character set's name and CSID after it,
// which the header accessors read.
std::uint32_t smallest_size_of(const void *table) {
  return field_u16(table, kClassAt) == kTranslationClass
             ? kXlateCsidAt + 2
             : kCommonHeaderSize;
}

// Reads the table whose directory entry lies at entry_at in an open
// library.
xotSTATUS read_table(xotFILEHandle file, std::uint32_t entry_at,
                     void **table) {
  unsigned char entry[kDirectoryEntrySize];
  std::uint16_t got = 0;
  if (platform::xoFILESeek(file, &entry_at, 0) != 0 ||
      platform::xoFILERead(file, entry, sizeof entry, &got) != 0)
    return XOSTR_ERR_TABLE;

  // The offset is stored signed; a table lies past the library header and
  // holds at least its common header in a block below 64 KiB.
  const auto offset = static_cast<std::int32_t>(load_u32(entry));
  const std::uint32_t size = load_u32(entry + 4);
  if (offset < static_cast<std::int32_t>(kLibraryHeaderSize) ||
      size < kCommonHeaderSize || size > platform::kMaxBlockSize)
    return XOSTR_ERR_TABLE;
  const auto table_at = static_cast<std::uint32_t>(offset);
  if (platform::xoFILESeek(file, &table_at, 0) != 0) return XOSTR_ERR_TABLE;

  void *block = nullptr;
  if (platform::xoMEMPtrAllocate(size, 0, &block) != 0) return XOSTR_ERR_TABLE;
  if (platform::xoFILERead(file, block, static_cast<std::uint16_t>(size),
                           &got) != 0 ||
      !is_signature(load_u16(block)) || size < smallest_size_of(block)) {
    platform::xoMEMPtrFree(block);
    return XOSTR_ERR_TABLE;
  }
  terminate_names(static_cast<unsigned char *>(block));
  *table = block;
  return XOSTR_OK;
}

}  // namespace

std::uint32_t table_number_of(const HeaderArray &headers, const void *pHeader) {
  if (pHeader == nullptr || headers.records == nullptr) return 0;
  const auto *record = static_cast<const unsigned char *>(pHeader);
  if (record[kTableMarkAt] != '#') return 0;
  // A record is read no further than the cache's record size, which holds
  // at least the mark and one digit.
  if (is_inside_a_record(pHeader, headers)) return 0;
  return table_number(record + kTableMarkAt + 1,
                      headers.record_size - (kTableMarkAt + 1), headers.count);
}

xotSTATUS read_numbered_table(const HeaderArray &headers, std::uint32_t number,
                              LibraryFile &file, void **table) {
  *table = nullptr;
  const std::uint32_t entry_at =
      kHeaderArrayAt + std::uint32_t{headers.count} * headers.record_size +
      (number - 1) * kDirectoryEntrySize;
  xotFILEHandle handle = nullptr;
  if (file.get(&handle) != XOSTR_OK) return XOSTR_ERR_NO_LIBRARY;
  return read_table(handle, entry_at, table);
}

xotSTATUS load_table(const HeaderArray &headers, const void *pHeader,
                     LibraryFile &file, void **ppTable) {
  if (ppTable != nullptr) *ppTable = nullptr;
  const std::uint32_t number = table_number_of(headers, pHeader);
  if (number == 0) return XOSTR_ERR_TABLE;
  void *table = nullptr;
  const xotSTATUS status = read_numbered_table(headers, number, file, &table);
  if (status == XOSTR_OK && ppTable != nullptr)
    *ppTable = table;
  else
    platform::xoMEMPtrFree(table);
  return status;
}

xotSTATUS xoSTRILoadTable(const void *pHeader, void **ppTable) {
  if (ppTable != nullptr) *ppTable = nullptr;
  if (pHeader == nullptr) return XOSTR_ERR_TABLE;
  const auto *record = static_cast<const unsigned char *>(pHeader);
  if (record[kTableMarkAt] != '#') return XOSTR_ERR_TABLE;

  LibraryFile file;
  HeaderHold hold;
  const xotSTATUS cache = hold_header_cache(hold, file);
  if (cache != XOSTR_OK) return cache;
  return load_table(hold.array(), pHeader, file, ppTable);
}

}  // namespace xostr::tables
