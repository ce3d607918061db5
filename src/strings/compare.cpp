// Comparing session strings by code-unit value, without tables.
//
// Units are compared as unsigned numbers, so in a byte session 0xE9 sorts
// after 'z', and the answer is always exactly -1, 0 or 1.

#include <cstddef>
#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// Compares at most `limit` units; a walk stops at the first unequal pair or
// at a terminator, so neither string is read past its end or the limit.
template <class Units>
std::int16_t compare_units(const void *s1, const void *s2, std::size_t limit) {
  for (std::size_t i = 0; i < limit; ++i) {
    const std::uint16_t a = Units::load(s1, i);
    const std::uint16_t b = Units::load(s2, i);
    if (a != b || a == 0) return order_of(a, b);
  }
  return 0;
}

template <class Compare>
xotSTATUS compare_strings(xotSTRHStr hStr, const void *pString1, const void *pString2,
                          std::int16_t *pCmpValue, Compare compare) {
  const QENInfo *session = frame::record_of(hStr);
  if (session == nullptr || pString1 == nullptr || pString2 == nullptr || pCmpValue == nullptr) {
    return XOSTR_ERR_FAILED;
  }
  *pCmpValue = with_units(*session, compare);
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

using xostr::strings::compare_strings;
using xostr::strings::compare_units;

extern "C" {

xotSTATUS xoSTRCmp(xotSTRHStr hStr, xotSTRConstUniStr pString1, xotSTRConstUniStr pString2,
                   int16_t *pCmpValue) {
  return compare_strings(hStr, pString1, pString2, pCmpValue, [&](auto units) {
    return compare_units<decltype(units)>(pString1, pString2, SIZE_MAX);
  });
}

xotSTATUS xoSTRnCmp(xotSTRHStr hStr, xotSTRConstUniStr pString1, xotSTRConstUniStr pString2,
                    xotSTRSizeT uCount, int16_t *pCmpValue) {
  return compare_strings(hStr, pString1, pString2, pCmpValue, [&](auto units) {
    return compare_units<decltype(units)>(pString1, pString2, uCount);
  });
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRCmp, XOSTRCMP)
XOSTR_EXPORT_ALIAS(xoSTRnCmp, XOSTRNCMP)
