// Upper-casing and lower-casing session strings in place.
//
// Printable ASCII (0x20 to 0x7F) is mapped by rule and never looked up.
// Unicode strings and those of single-byte code pages go one code unit at a
// time: at every other unit the case table maps the character that begins
// there and the first unit of its mapping replaces the unit. Text whose
// characters may be longer than one byte (VEXOR, the double-byte code
// pages) goes one whole character at a time, and a character is replaced
// only by a mapping of the same size: a trail byte is never mapped as a
// character of its own, and the string's length never changes. Lookups read
// no further than the terminator, so a character cut short by it is simply
// not mapped.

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

constexpr bool is_printable_ascii(std::uint16_t unit) { return unit >= 0x20 && unit <= 0x7F; }

struct ToUpper {
  static constexpr std::uint16_t ascii(std::uint16_t unit) {
    return unit >= 'a' && unit <= 'z' ? unit - ('a' - 'A') : unit;
  }
  static constexpr CaseKind kind = CaseKind::upper;
};

struct ToLower {
  static constexpr std::uint16_t ascii(std::uint16_t unit) {
    return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit;
  }
  static constexpr CaseKind kind = CaseKind::lower;
};

// A mapping to 0 would end the string there; its length never changes, so
// such a unit stays as it is.
template <class Case>
void map_units(const QENInfo &session, std::uint8_t *bytes) {
  const UnitMapper mapper(session, Case::kind);
  std::uint16_t unit = WideUnits::load(bytes, 0);
  for (std::size_t i = 0; unit != 0; ++i) {
    // A unit that is not the terminator has one after it at the least.
    const std::uint16_t next = WideUnits::load(bytes, i + 1);
    const std::uint16_t mapped =
        is_printable_ascii(unit) ? Case::ascii(unit) : mapper.unicode(bytes + 2 * i, unit, next);
    if (mapped != 0) WideUnits::store(bytes, i, mapped);
    unit = next;
  }
}

template <class Case>
void map_bytes(const QENInfo &session, std::uint8_t *s) {
  const UnitMapper mapper(session, Case::kind);
  for (std::uint8_t *at = s; *at != 0; ++at) {
    // Only the low byte of the mapping is kept.
    const auto mapped = static_cast<std::uint8_t>(
        is_printable_ascii(*at) ? Case::ascii(*at) : mapper.byte(at));
    if (mapped != 0) *at = mapped;
  }
}

template <class Case>
void map_characters(const QENInfo &session, std::uint8_t *text) {
  const UnitMapper mapper(session, Case::kind);
  for_each_character(
      session, text, [](std::uint8_t *at) { *at = static_cast<std::uint8_t>(Case::ascii(*at)); },
      [&](std::uint8_t *at, std::uint16_t size) { mapper.whole(at, size); });
}

template <class Case>
xotSTATUS map_string(xotSTRHStr hStr, void *pString) {
  const QENInfo *session = frame::record_of(hStr);
  if (session == nullptr || pString == nullptr) return XOSTR_ERR_FAILED;
  if (has_multibyte_characters(*session)) {
    map_characters<Case>(*session, static_cast<std::uint8_t *>(pString));
  } else if (frame::is_unicode(*session)) {
    map_units<Case>(*session, static_cast<std::uint8_t *>(pString));
  } else {
    map_bytes<Case>(*session, static_cast<std::uint8_t *>(pString));
  }
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRIUpr(xotSTRHStr hStr, xotSTRUniStr pString) {
  return xostr::strings::map_string<xostr::strings::ToUpper>(hStr, pString);
}

xotSTATUS xoSTRILwr(xotSTRHStr hStr, xotSTRUniStr pString) {
  return xostr::strings::map_string<xostr::strings::ToLower>(hStr, pString);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRIUpr, XOSTRIUPR)
XOSTR_EXPORT_ALIAS(xoSTRILwr, XOSTRILWR)
