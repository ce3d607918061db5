// The header cache: the header array of the table library, read on first
// need and kept, for every session and caller alike, until it is released.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::tables {

// Delivers the header array, its record count and its record size
// (HeaderSize + PadSize), reading the library first when the cache is
// absent. Each reference is optional. XOSTR_OK, XOSTR_ERR_NO_LIBRARY or
// XOSTR_ERR_TABLE; a failure leaves no cache.
xotSTATUS xoSTRIGetTableHeaders(const void **ppTableHeaders,
                                std::uint16_t *pNumHeaders,
                                std::uint16_t *pHeaderSize);

// The cache as its users take it.
struct HeaderArray {
  const void *records = nullptr;
  std::uint16_t count = 0;
  std::uint16_t record_size = 0;
};

// xoSTRIGetTableHeaders into one HeaderArray.
inline xotSTATUS get_header_array(HeaderArray &headers) {
  return xoSTRIGetTableHeaders(&headers.records, &headers.count,
                               &headers.record_size);
}

// Releases the cache if present. Always XOSTR_OK.
xotSTATUS xoSTRIFreeTableHeaders();

// Reads the table that the header record pHeader (a record of the cache)
// names into a new block of the memory services, whose size the block keeps.
// ppTable is optional. XOSTR_OK, XOSTR_ERR_NO_LIBRARY or XOSTR_ERR_TABLE; on
// failure no table and the cache as it was, or as reading it left it.
xotSTATUS xoSTRILoadTable(const void *pHeader, void **ppTable);

}  // namespace xostr::tables
