// The header cache and the reading of the library header and header array.

#include "tables/header_cache.h"

#include "platform/file_services.h"
#include "platform/memory_services.h"
#include "platform/tlb_search_list.h"
#include "tables/name_fields.h"
#include "tables/tlb_layout.h"

namespace xostr::tables {
namespace {

// The one header cache of the library, shared by every session and caller;
// absent while array is nullptr.
struct HeaderCache {
  void *array = nullptr;
  std::uint16_t count = 0;
  std::uint16_t record_size = 0;
};

HeaderCache header_cache;

using platform::xoFILEClose;
using platform::xoFILERead;
using platform::xoMEMPtrAllocate;

// Reads the library header and the header array from an open library into
// the cache; on failure the cache stays absent.
xotSTATUS read_header_array(platform::xotFILEHandle file) {
  unsigned char header[kLibraryHeaderSize];
  std::uint16_t got = 0;
  if (xoFILERead(file, header, sizeof header, &got) != 0) return XOSTR_ERR_TABLE;
  if (!is_signature(load_u16(header + kLibrarySignatureAt)))
    return XOSTR_ERR_TABLE;

  const std::uint32_t count = load_u16(header + kNumTablesAt);
  const std::uint32_t record_size =
      std::uint32_t{load_u16(header + kHeaderSizeAt)} +
      load_u16(header + kPadSizeAt);
  // A record must hold the table-number mark, and one record, like the
  // whole header array, fits in 32200 bytes (even in a library of no
  // tables, whose record size is kept all the same).
  if (record_size < kMinHeaderRecordSize || record_size > kMaxHeaderArraySize)
    return XOSTR_ERR_TABLE;
  const std::uint32_t array_size = count * record_size;
  if (array_size > kMaxHeaderArraySize) return XOSTR_ERR_TABLE;

  void *array = nullptr;
  if (xoMEMPtrAllocate(array_size, 0, &array) != 0) return XOSTR_ERR_TABLE;
  if (xoFILERead(file, array, static_cast<std::uint16_t>(array_size), &got) !=
      0) {
    platform::xoMEMPtrFree(array);
    return XOSTR_ERR_TABLE;
  }
  for (std::uint32_t k = 0; k < count; ++k)
    terminate_names(static_cast<unsigned char *>(array) + k * record_size);
  header_cache = {array, static_cast<std::uint16_t>(count),
                  static_cast<std::uint16_t>(record_size)};
  return XOSTR_OK;
}

}  // namespace

xotSTATUS xoSTRIGetTableHeaders(const void **ppTableHeaders,
                                std::uint16_t *pNumHeaders,
                                std::uint16_t *pHeaderSize) {
  if (header_cache.array == nullptr) {
    if (ppTableHeaders != nullptr) *ppTableHeaders = nullptr;
    if (pNumHeaders != nullptr) *pNumHeaders = 0;

    platform::xotFILEHandle file = nullptr;
    if (platform::xoSTRIOpenTLB(&file) != XOSTR_OK) return XOSTR_ERR_NO_LIBRARY;
    const xotSTATUS status = read_header_array(file);
    xoFILEClose(file);
    if (status != XOSTR_OK) return status;
  }
  if (ppTableHeaders != nullptr) *ppTableHeaders = header_cache.array;
  if (pNumHeaders != nullptr) *pNumHeaders = header_cache.count;
  if (pHeaderSize != nullptr) *pHeaderSize = header_cache.record_size;
  return XOSTR_OK;
}

xotSTATUS xoSTRIFreeTableHeaders() {
  platform::xoMEMPtrFree(header_cache.array);
  header_cache = {};
  return XOSTR_OK;
}

}  // namespace xostr::tables
