// Translating one character between the character sets of two sessions.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::strings {

// The character at pStr2, in hStr2's character set, translated through
// hStr2's TranslationTable (which must already be there: this neither checks
// nor attaches it): the first two bytes of the translation as a 16-bit value,
// first byte low, or only the first byte when hStr1 is no Unicode session.
// 0 when the character has no translation; XOSTR_ERR_TABLE (0x060C) when the
// lookup fails (no table, a broken one) or a session or pStr2 is absent.
std::uint16_t xoSTRIXlateChar(xotSTRHStr hStr1, xotSTRHStr hStr2, const void *pStr2);

}  // namespace xostr::strings
