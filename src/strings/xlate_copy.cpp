// Copying a string of one session into the character set of another.
//
// The target session is given a translation table for the source's
// character set on first use and keeps it. A translation must not write
// over source text it has still to read, so overlapping strings are refused
// before anything is written: translating through a scratch copy would hide
// a caller's mistake and cost a copy on every call.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/readers.h"
#include "engine/translation_bound.h"
#include "engine/xlate_string.h"
#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "tables/xlate_setup.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// Every translating copy offers the engine a target of this many bytes.
constexpr std::uint16_t kTargetSize = 0xFFFF;

// The units before the source's terminator among its first `limit` units;
// `limit` when none of them ends it. Reads no further than that.
std::size_t units_before_end(const std::uint8_t *s, std::size_t limit, std::size_t width) {
  if (width == 1) return strnlen(reinterpret_cast<const char *>(s), limit);
  const auto unit = [s](std::size_t i) {
    std::uint16_t u;
    std::memcpy(&u, s + 2 * i, sizeof u);
    return u;
  };
  // Four units a pass, each read only once the one before it is no
  // terminator.
  std::size_t i = 0;
  for (; i + 4 <= limit; i += 4) {
    if (unit(i) == 0) return i;
    if (unit(i + 1) == 0) return i + 1;
    if (unit(i + 2) == 0) return i + 2;
    if (unit(i + 3) == 0) return i + 3;
  }
  while (i < limit && unit(i) != 0) ++i;
  return i;
}

// The most bytes one source character of a session can occupy, where a
// count of characters bounds what a translation reads; 0 where it does not
// (VEXOR characters, Unicode characters with their marks, and the other
// Unicode forms, whose end the translation tests a unit at a time).
std::size_t widest_character(const QENInfo &source) {
  if (source.CSID == XOSTR_CSID_VEXOR || (source.CSID >= 160 && source.CSID <= 207)) return 0;
  return engine::is_platform_double_byte(source.CSID) ? 2 : 1;
}

// Whether the translation would write over source bytes it reads. First by
// arithmetic: the target takes no more than kTargetSize bytes, nor more than
// each source character's widest result (read from the tables) times the
// count or times the characters before the source's terminator; the source
// gives no more than the count times its widest character, nor more than its
// terminator holds. A scan for the terminator reads no more than the count
// surely leaves. Only what these bounds cannot settle is measured by walking
// the translation without writing.
bool overlapping(const std::uint8_t *source_text, std::uint16_t Len, const QENInfo &source,
                 const std::uint8_t *target_text, std::uint16_t ControlFlags,
                 const QENInfo &target) {
  const auto s = reinterpret_cast<std::uintptr_t>(source_text);
  const auto t = reinterpret_cast<std::uintptr_t>(target_text);
  const std::size_t width = frame::is_unicode(source) ? 2 : 1;
  // The terminator, of two bytes at most.
  constexpr std::size_t kEnd = 2;
  if (t < s) {
    const std::size_t gap = s - t;
    // Settled without reading a table when the whole target fits the gap.
    if (gap >= kTargetSize) return false;
    const std::size_t widest = engine::widest_translation(source, target);
    if (gap >= std::size_t{Len} * widest + kEnd) return false;
    // Padding follows the characters only when no terminator is due.
    const bool padded = (ControlFlags & QEN_XLATE_TERMINATE) == 0 && (ControlFlags & QEN_XLATE_PAD) != 0;
    if (!padded && gap >= kEnd) {
      const std::size_t enough = std::min<std::size_t>(Len, (gap - kEnd) / widest + 1);
      if (units_before_end(source_text, enough, width) < enough) return false;
    }
  } else {
    // The byte after the last character counted may be looked at too.
    if (const std::size_t widest = widest_character(source);
        widest != 0 && t - s >= std::size_t{Len} * widest + width)
      return false;
    const std::size_t surely_there = std::min<std::size_t>(t - s, std::size_t{Len} * width) / width;
    if (units_before_end(source_text, surely_there, width) < surely_there) return false;
  }
  const auto reach =
      engine::translation_reach(source_text, Len, source, kTargetSize, ControlFlags, target);
  // A call that fails before reading writes nothing either.
  if (!reach) return false;
  if (reach->source_bytes == 0 || reach->target_bytes == 0) return false;
  return t < s + reach->source_bytes && s < t + reach->target_bytes;
}

xotSTATUS copy_translated(xotSTRHStr hStr1, xotSTRHStr hStr2, void *pString1,
                          const void *pString2, std::uint16_t Len, std::uint16_t ControlFlags,
                          bool suppress_fallback) {
  if (pString1 == nullptr) return XOSTR_ERR_FAILED;
  // The translation reads a copy of the target's record, taken with its
  // table for this source, so that other threads may translate into the
  // same target at once; the fallback is suppressed in the copy alone.
  QENInfo target;
  const xotSTATUS attached = tables::translation_target(hStr2, hStr1, target);
  if (attached != XOSTR_OK) return attached;
  const QENInfo &source = *frame::record_of(hStr2);
  if (pString2 == nullptr) return XOSTR_ERR_FAILED;
  if (suppress_fallback) target.FallbackTable = nullptr;

  const auto *source_text = static_cast<const std::uint8_t *>(pString2);
  auto *target_text = static_cast<std::uint8_t *>(pString1);
  if (overlapping(source_text, Len, source, target_text, ControlFlags, target))
    return XOSTR_ERR_FAILED;
  std::uint16_t size = kTargetSize;
  std::uint16_t detail = 0;
  const QEN_STATUS status = QEN_xlate_string(source_text, Len, &source, target_text, &size,
                                             ControlFlags, &target, &detail);
  return status == QEN_OK ? XOSTR_OK : XOSTR_ERR_FAILED;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRCpyXlate(xotSTRHStr hStr1, xotSTRHStr hStr2, xotSTRUniStr pString1,
                        xotSTRConstUniStr pString2, uint16_t ControlFlags) {
  // The result is always terminated.
  return xostr::strings::copy_translated(hStr1, hStr2, pString1, pString2, 0xFFFF,
                                         ControlFlags | QEN_XLATE_TERMINATE,
                                         (ControlFlags & QEN_XLATE_PAD) != 0);
}

xotSTATUS xoSTRnCpyXlate(xotSTRHStr hStr1, xotSTRHStr hStr2, xotSTRUniStr pString1,
                         xotSTRConstUniStr pString2, xotSTRSizeT uCount, uint16_t ControlFlags) {
  // Padded to the count unless the caller asks for a terminator; the
  // fallback is suppressed only when the caller's own flags ask for padding.
  return xostr::strings::copy_translated(hStr1, hStr2, pString1, pString2, uCount,
                                         ControlFlags | QEN_XLATE_PAD,
                                         (ControlFlags & QEN_XLATE_PAD) != 0);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRCpyXlate, XOSTRCPYXLATE)
XOSTR_EXPORT_ALIAS(xoSTRnCpyXlate, XOSTRNCPYXLATE)
