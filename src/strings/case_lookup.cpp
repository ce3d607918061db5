// Per-character case and accent lookups through the session's tables.

#include "strings/case_lookup.h"

#include <cstdint>
#include <optional>

#include "frame/session_handle.h"
#include "strings/character_lookup.h"
#include "strings/unit_access.h"

namespace xostr::strings {
namespace {

// What the table maps the character at pChar to: the 16-bit unit in a
// Unicode session, the first byte of the result in a byte session. A
// Unicode base with marks after it that the table holds no entry for (or an
// entry of 0, nothing to map) is mapped as the base alone, so that its marks
// do not keep it from its case or its accent-free form.
std::optional<std::uint16_t> mapping_of(const QENInfo &session, const void *table,
                                        const void *pChar) {
  const std::optional<std::uint16_t> value = lookup_value(session, table, pChar);
  if ((!value || *value == 0) && has_marks_after(session, pChar)) return unit_value(table, pChar);
  if (!value || frame::is_unicode(session)) return value;
  return static_cast<std::uint16_t>(*value & 0xFF);
}

}  // namespace

std::uint16_t xoSTRIToUpperLookup(const QENInfo &session, const void *pChar) {
  return mapping_of(session, session.ToUpperCaseTable, pChar).value_or(first_unit(session, pChar));
}

std::uint16_t xoSTRIToLowerLookup(const QENInfo &session, const void *pChar) {
  return mapping_of(session, session.ToLowerCaseTable, pChar).value_or(first_unit(session, pChar));
}

std::uint16_t xoSTRIStripAccLookup(const QENInfo &session, const void *pChar) {
  // A stripping table answers 0 for a character without an accent.
  const std::uint16_t stripped = mapping_of(session, session.StripAccentsTable, pChar).value_or(0);
  return stripped != 0 ? stripped : first_unit(session, pChar);
}

}  // namespace xostr::strings
