// The names in a header are zero-terminated within their 128-byte fields;
// callers read them as C strings (a table list hands them out). A file may
// fill a field without a terminator, so the reader ends every name field
// with a zero where it keeps a header, and a name can never run on into the
// next field or past the block.
#pragma once

#include <cstddef>

#include "tables/tlb_layout.h"

namespace xostr::tables {

inline constexpr std::size_t kNameFieldSize = 128;

// Ends the name fields of the header at `header`: Name always, XlateName
// for a translation table. Every header the reader keeps holds both fields:
// a header record is at least 324 bytes, a loaded translation table at
// least 322.
inline void terminate_names(unsigned char *header) {
  header[kNameAt + kNameFieldSize - 1] = 0;
  if (field_u16(header, kClassAt) == kTranslationClass)
    header[kXlateNameAt + kNameFieldSize - 1] = 0;
}

}  // namespace xostr::tables
