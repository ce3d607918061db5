// Searching session strings and stepping through them, unit by unit and
// without tables: a multi-byte character is neither found nor stepped over
// as one unit. Units are compared as unsigned values.
//
// A search that finds nothing stores the null address; the status stays
// XOSTR_OK. An absent session, position, string or character reference is
// refused with XOSTR_ERR_FAILED and nothing stored.

#include <cstring>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/unit_access.h"
#include "strings/unit_search.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// Runs `op` with the session's unit form once the session and every
// reference are present.
template <class Op, class... References>
xotSTATUS on_session(xotSTRHStr hStr, Op op, References... references) {
  const QENInfo *record = frame::record_of(hStr);
  if (record == nullptr || ((references == nullptr) || ...)) return XOSTR_ERR_FAILED;
  with_units(*record, op);
  return XOSTR_OK;
}

template <class Units>
void *first_of(void *s, typename Units::Unit c) {
  std::size_t i = 0;
  while (Units::load(s, i) != c && Units::load(s, i) != 0) ++i;
  return Units::load(s, i) == c ? unit_address<Units>(s, i) : nullptr;
}

template <class Units>
void *last_of(void *s, typename Units::Unit c) {
  std::size_t i = length<Units>(s);
  if (c == 0) return unit_address<Units>(s, i);
  while (i-- > 0)
    if (Units::load(s, i) == c) return unit_address<Units>(s, i);
  return nullptr;
}

template <class Units>
void *first_occurrence(void *s, const void *sought) {
  const std::size_t sought_units = length<Units>(sought);
  const std::size_t units = length<Units>(s);
  if (units < sought_units) return nullptr;
  const std::size_t bytes = sought_units * Units::width;
  for (std::size_t i = 0; i <= units - sought_units; ++i)
    if (std::memcmp(unit_address<Units>(s, i), sought, bytes) == 0) return unit_address<Units>(s, i);
  return nullptr;
}

// Stores a span count; one that does not fit in 16 bits is refused rather
// than stored cut to its low bits.
xotSTATUS store_span(std::size_t count, xotSTRSizeT *pIndex) {
  if (count > 0xFFFF) return XOSTR_ERR_FAILED;
  *pIndex = static_cast<xotSTRSizeT>(count);
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

namespace strings = xostr::strings;
using strings::on_session;

extern "C" {

// Searching for 0 finds the terminator.
xotSTATUS xoSTRChr(xotSTRHStr hStr, xotSTRUniStr *ppString, xotSTRConstUniStr pChar) {
  if (ppString == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        using Units = decltype(units);
        *ppString = strings::first_of<Units>(*ppString, Units::load(pChar, 0));
      },
      *ppString, pChar);
}

// Searching for 0 finds the terminator; otherwise only the units before it
// are examined, so an empty string gives null.
xotSTATUS xoSTRrChr(xotSTRHStr hStr, xotSTRUniStr *ppString, xotSTRConstUniStr pChar) {
  if (ppString == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        using Units = decltype(units);
        *ppString = strings::last_of<Units>(*ppString, Units::load(pChar, 0));
      },
      *ppString, pChar);
}

xotSTATUS xoSTRcSpn(xotSTRHStr hStr, xotSTRConstUniStr pString, xotSTRConstUniStr pChars,
                    xotSTRSizeT *pIndex) {
  std::size_t count = 0;
  const xotSTATUS status = on_session(
      hStr,
      [&](auto units) { count = strings::span_outside<decltype(units)>(pString, pChars); },
      pString, pChars, pIndex);
  return status == XOSTR_OK ? strings::store_span(count, pIndex) : status;
}

// An empty set gives 0.
xotSTATUS xoSTRSpn(xotSTRHStr hStr, xotSTRConstUniStr pString, xotSTRConstUniStr pChars,
                   xotSTRSizeT *ptIndex) {
  std::size_t count = 0;
  const xotSTATUS status = on_session(
      hStr, [&](auto units) { count = strings::span_in<decltype(units)>(pString, pChars); },
      pString, pChars, ptIndex);
  return status == XOSTR_OK ? strings::store_span(count, ptIndex) : status;
}

// The empty string occurs at the start: the position is left as it is.
xotSTATUS xoSTRStr(xotSTRHStr hStr, xotSTRUniStr *ppString1, xotSTRConstUniStr pString2) {
  if (ppString1 == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        using Units = decltype(units);
        if (Units::load(pString2, 0) != 0)
          *ppString1 = strings::first_occurrence<Units>(*ppString1, pString2);
      },
      *ppString1, pString2);
}

xotSTATUS xoSTRNext(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  if (ppString == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        using Units = decltype(units);
        if (Units::load(*ppString, 0) != 0) *ppString = strings::unit_address<Units>(*ppString, 1);
      },
      *ppString);
}

// The library cannot know where the caller's string begins: the position
// moves back one unit unchecked, and keeping it inside the string is the
// caller's part. The address is computed as a number, so that even a step
// before the start is no undefined pointer arithmetic here.
xotSTATUS xoSTRPrev(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  if (ppString == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        const auto at = reinterpret_cast<std::uintptr_t>(*ppString);
        *ppString = reinterpret_cast<void *>(at - decltype(units)::width);
      },
      *ppString);
}

xotSTATUS xoSTRPbrk(xotSTRHStr hStr, xotSTRUniStr *ppString, xotSTRConstUniStr pChars) {
  if (ppString == nullptr) return XOSTR_ERR_FAILED;
  return on_session(
      hStr,
      [&](auto units) {
        using Units = decltype(units);
        const std::size_t i = strings::span_outside<Units>(*ppString, pChars);
        *ppString = Units::load(*ppString, i) != 0 ? strings::unit_address<Units>(*ppString, i)
                                                   : nullptr;
      },
      *ppString, pChars);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRChr, XOSTRCHR)
XOSTR_EXPORT_ALIAS(xoSTRrChr, XOSTRRCHR)
XOSTR_EXPORT_ALIAS(xoSTRcSpn, XOSTRCSPN)
XOSTR_EXPORT_ALIAS(xoSTRSpn, XOSTRSPN)
XOSTR_EXPORT_ALIAS(xoSTRStr, XOSTRSTR)
XOSTR_EXPORT_ALIAS(xoSTRNext, XOSTRNEXT)
XOSTR_EXPORT_ALIAS(xoSTRPrev, XOSTRPREV)
XOSTR_EXPORT_ALIAS(xoSTRPbrk, XOSTRPBRK)
