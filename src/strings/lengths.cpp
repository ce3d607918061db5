// Lengths of session strings, counted in code units without tables: a
// multi-byte character counts as the bytes it has.
//
// Every count is handed back as a 16-bit number. A count that does not fit
// is refused with XOSTR_ERR_FAILED and nothing stored, rather than stored
// cut to its low 16 bits, which would pass for a short string; to find that
// out no walk looks at more than 65536 units. An absent session, string or
// result reference is refused the same way.

#include <cstddef>
#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

inline constexpr std::size_t kLargestCount = 0xFFFF;

// Stores through pLen what `count` gives for the session's unit form, when
// it fits in 16 bits.
template <class Count>
xotSTATUS store_count(xotSTRHStr hStr, const void *pString, xotSTRSizeT *pLen, Count count) {
  const QENInfo *record = frame::record_of(hStr);
  if (record == nullptr || pString == nullptr || pLen == nullptr) return XOSTR_ERR_FAILED;
  const std::size_t n = with_units(*record, count);
  if (n > kLargestCount) return XOSTR_ERR_FAILED;
  *pLen = static_cast<xotSTRSizeT>(n);
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

namespace strings = xostr::strings;
using strings::kLargestCount;

extern "C" {

xotSTATUS xoSTRLen(xotSTRHStr hStr, xotSTRConstUniStr pString, xotSTRSizeT *pLen) {
  return strings::store_count(hStr, pString, pLen, [&](auto units) {
    return strings::bounded_length<decltype(units)>(pString, kLargestCount + 1);
  });
}

xotSTATUS xoSTRLenBytes(xotSTRHStr hStr, xotSTRConstUniStr pString, xotSTRSizeT *pLen) {
  return strings::store_count(hStr, pString, pLen, [&](auto units) {
    using Units = decltype(units);
    return (strings::bounded_length<Units>(pString, kLargestCount) + 1) * Units::width;
  });
}

// min(length + 1, uCount) units: the terminator counts when it lies within
// the limit.
xotSTATUS xoSTRnLenBytes(xotSTRHStr hStr, xotSTRConstUniStr pString, xotSTRSizeT uCount,
                         xotSTRSizeT *pLen) {
  return strings::store_count(hStr, pString, pLen, [&](auto units) {
    using Units = decltype(units);
    std::size_t n = strings::bounded_length<Units>(pString, uCount);
    if (n < uCount) ++n;
    return n * Units::width;
  });
}

xotSTATUS xoSTRSizeofNull(xotSTRHStr hStr, xotSTRSizeT *pLen) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || pLen == nullptr) return XOSTR_ERR_FAILED;
  *pLen = strings::with_units(*record, [](auto units) {
    return static_cast<xotSTRSizeT>(decltype(units)::width);
  });
  return XOSTR_OK;
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRLen, XOSTRLEN)
XOSTR_EXPORT_ALIAS(xoSTRLenBytes, XOSTRLENBYTES)
XOSTR_EXPORT_ALIAS(xoSTRnLenBytes, XOSTRNLENBYTES)
XOSTR_EXPORT_ALIAS(xoSTRSizeofNull, XOSTRSIZEOFNULL)
