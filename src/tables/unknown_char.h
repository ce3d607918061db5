// The stand-ins for untranslatable characters that a new session points to:
// constant data of the library, never freed.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::tables {

// "?" as one 16-bit unit and its terminator, for Unicode sessions.
inline constexpr xotSTRUniChar kUnicodeUnknownChar[2] = {0x003F, 0};
// "?" as bytes, for every other session.
inline constexpr char kByteUnknownChar[2] = "?";

inline const void *unknown_char_for(std::uint16_t csid) {
  if (csid == XOSTR_CSID_UNICODE) return kUnicodeUnknownChar;
  return kByteUnknownChar;
}

}  // namespace xostr::tables
