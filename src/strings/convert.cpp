// Converting a string within one session: pitch, case and accents.
//
// The pitch calls copy the string unchanged: they consult no pitch table,
// so that their result is the same whatever tables the session holds.

#include <cstddef>
#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/dense_case.h"
#include "strings/unit_access.h"
#include "strings/whole_characters.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// The copy the pitch calls make, terminator included; nothing for the same
// address. XOSTR_ERR_FAILED with nothing written when a reference is absent.
xotSTATUS pitch_copy(xotSTRHStr hStr, void *pString1, const void *pString2) {
  if (frame::record_of(hStr) == nullptr || pString1 == nullptr || pString2 == nullptr)
    return XOSTR_ERR_FAILED;
  if (pString1 == pString2) return XOSTR_OK;
  return xoSTRCpy(hStr, pString1, pString2);
}

// Replaces every unit, up to the terminating one, by its accent-free form;
// a byte session keeps the low byte of the answer.
void strip_units(const QENInfo &session, std::uint8_t *bytes) {
  const UnitMapper mapper(session, CaseKind::strip);
  std::uint16_t unit = WideUnits::load(bytes, 0);
  for (std::size_t i = 0; unit != 0; ++i) {
    // A unit that is not the terminator has one after it at the least.
    const std::uint16_t next = WideUnits::load(bytes, i + 1);
    WideUnits::store(bytes, i, mapper.unicode(bytes + 2 * i, unit, next));
    unit = next;
  }
}

void strip_bytes(const QENInfo &session, std::uint8_t *at) {
  const UnitMapper mapper(session, CaseKind::strip);
  for (; *at != 0; ++at) *at = static_cast<std::uint8_t>(mapper.byte(at));
}

// Text whose characters may be longer than one byte goes one whole
// character at a time; a character is replaced only by an accent-free form
// of the same size, and a result that begins with 0 is nothing to strip.
void strip_characters(const QENInfo &session, std::uint8_t *text) {
  if (session.StripAccentsTable == nullptr) return;
  const UnitMapper mapper(session, CaseKind::strip);
  for_each_character(session, text, [](std::uint8_t *) {},
                     [&](std::uint8_t *at, std::uint16_t size) { mapper.whole(at, size); });
}

constexpr std::uint16_t kConvBits = XOSTR_CONV_UPPER | XOSTR_CONV_LOWER | XOSTR_CONV_HALF |
                                    XOSTR_CONV_FULL | XOSTR_CONV_STRIPACC;

xotSTATUS convert(xotSTRHStr hStr, void *pString1, const void *pString2, std::uint16_t usFlags) {
  const QENInfo *session = frame::record_of(hStr);
  if (session == nullptr || pString1 == nullptr || pString2 == nullptr) return XOSTR_ERR_FAILED;
  // With no operation asked for, the target is not written at all.
  if ((usFlags & kConvBits) == 0) return XOSTR_OK;

  // Every operation asked for starts from a copy (the pitch calls are one);
  // case and accents then work on the target in place.
  if (pString1 != pString2) xoSTRCpy(hStr, pString1, pString2);
  if (usFlags & XOSTR_CONV_UPPER) {
    xoSTRIUpr(hStr, pString1);
  } else if (usFlags & XOSTR_CONV_LOWER) {
    xoSTRILwr(hStr, pString1);
  }
  if ((usFlags & XOSTR_CONV_STRIPACC) && has_multibyte_characters(*session)) {
    strip_characters(*session, static_cast<std::uint8_t *>(pString1));
  } else if ((usFlags & XOSTR_CONV_STRIPACC) && frame::is_unicode(*session)) {
    strip_units(*session, static_cast<std::uint8_t *>(pString1));
  } else if (usFlags & XOSTR_CONV_STRIPACC) {
    strip_bytes(*session, static_cast<std::uint8_t *>(pString1));
  }
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRHalf(xotSTRHStr hStr, xotSTRUniStr pString1, xotSTRConstUniStr pString2) {
  return xostr::strings::pitch_copy(hStr, pString1, pString2);
}

xotSTATUS xoSTRFull(xotSTRHStr hStr, xotSTRUniStr pString1, xotSTRConstUniStr pString2) {
  return xostr::strings::pitch_copy(hStr, pString1, pString2);
}

xotSTATUS xoSTRConv(xotSTRHStr hStr, xotSTRUniStr pString1, xotSTRConstUniStr pString2,
                    uint16_t usFlags) {
  return xostr::strings::convert(hStr, pString1, pString2, usFlags);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRHalf, XOSTRHALF)
XOSTR_EXPORT_ALIAS(xoSTRFull, XOSTRFULL)
XOSTR_EXPORT_ALIAS(xoSTRConv, XOSTRCONV)
