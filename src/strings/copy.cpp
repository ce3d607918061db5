// Copying and appending session strings, unit for unit, without tables.
//
// No call is told the destination's size: the caller provides room. The
// calls refuse an absent session or string reference with XOSTR_ERR_FAILED
// before writing anything. Source units are counted before they are moved,
// and moved with memmove, so overlapping strings cannot make a copy run on
// through its own output (the result of such a copy is still unspecified).

#include <cstring>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

template <class Units>
void move_units(void *dst, const void *src, std::size_t count) {
  std::memmove(dst, src, count * Units::width);
}

template <class Units>
void *unit_address(void *s, std::size_t index) {
  return static_cast<unsigned char *>(s) + index * Units::width;
}

template <class Units>
void copy(void *dst, const void *src) {
  move_units<Units>(dst, src, length<Units>(src) + 1);
}

template <class Units>
void copy_bounded(void *dst, const void *src, std::size_t count) {
  const std::size_t n = bounded_length<Units>(src, count);
  move_units<Units>(dst, src, n);
  std::memset(unit_address<Units>(dst, n), 0, (count - n) * Units::width);
}

template <class Units>
void append(void *dst, const void *src) {
  copy<Units>(unit_address<Units>(dst, length<Units>(dst)), src);
}

template <class Units>
void append_bounded(void *dst, const void *src, std::size_t count) {
  void *end = unit_address<Units>(dst, length<Units>(dst));
  const std::size_t n = bounded_length<Units>(src, count);
  move_units<Units>(end, src, n);
  Units::store(end, n, 0);
}

// Runs `op` with the session's unit form once the session and every string
// reference are present; XOSTR_ERR_FAILED, with nothing written, otherwise.
template <class Op, class... Strings>
xotSTATUS on_session_strings(xotSTRHStr hStr, Op op, Strings... strings) {
  const QENInfo *record = frame::record_of(hStr);
  if (record == nullptr || ((strings == nullptr) || ...)) return XOSTR_ERR_FAILED;
  with_units(*record, op);
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

using xostr::strings::on_session_strings;

extern "C" {

xotSTATUS xoSTRCpy(xotSTRHStr hStr, xotSTRUniStr pString1,
                   xotSTRConstUniStr pString2) {
  return on_session_strings(
      hStr,
      [&](auto units) { xostr::strings::copy<decltype(units)>(pString1, pString2); },
      pString1, pString2);
}

xotSTATUS xoSTRnCpy(xotSTRHStr hStr, xotSTRUniStr pString1,
                    xotSTRConstUniStr pString2, xotSTRSizeT uCount) {
  return on_session_strings(
      hStr,
      [&](auto units) {
        xostr::strings::copy_bounded<decltype(units)>(pString1, pString2, uCount);
      },
      pString1, pString2);
}

xotSTATUS xoSTRCat(xotSTRHStr hStr, xotSTRUniStr pString1,
                   xotSTRConstUniStr pString2) {
  return on_session_strings(
      hStr,
      [&](auto units) { xostr::strings::append<decltype(units)>(pString1, pString2); },
      pString1, pString2);
}

xotSTATUS xoSTRnCat(xotSTRHStr hStr, xotSTRUniStr pString1,
                    xotSTRConstUniStr pString2, xotSTRSizeT uCount) {
  return on_session_strings(
      hStr,
      [&](auto units) {
        xostr::strings::append_bounded<decltype(units)>(pString1, pString2, uCount);
      },
      pString1, pString2);
}

xotSTATUS xoSTRTerm(xotSTRHStr hStr, xotSTRUniStr pString) {
  return on_session_strings(
      hStr, [&](auto units) { decltype(units)::store(pString, 0, 0); }, pString);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRCpy, XOSTRCPY)
XOSTR_EXPORT_ALIAS(xoSTRnCpy, XOSTRNCPY)
XOSTR_EXPORT_ALIAS(xoSTRCat, XOSTRCAT)
XOSTR_EXPORT_ALIAS(xoSTRnCat, XOSTRNCAT)
XOSTR_EXPORT_ALIAS(xoSTRTerm, XOSTRTERM)
