// The property word of one character, from the session's property table.

#include "strings/properties.h"

#include "frame/session_handle.h"
#include "strings/character_lookup.h"
#include "xostr/engine.h"

namespace xostr::strings {
// The lookup reads the whole character, however many units it has, and
// stops at the terminator: a character cut short by it is nothing to read.
std::uint16_t xoSTRIGetProps(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  const QENInfo *record = frame::record_of(hStr);
  if (record == nullptr || pChar == nullptr || record->PropertyTable == nullptr) return 0;
  // Only a successful lookup delivers a word. Any other outcome (no target
  // with failure action 0, a character cut short by the terminator, a broken
  // table) leaves the character without properties rather than with
  // whatever the result area happened to hold.
  const std::uint16_t word = lookup_value(*record, record->PropertyTable, pChar).value_or(0);
  // A Unicode base with marks after it has the properties of the base: the
  // table holds no words for such sequences.
  if (word == 0 && has_marks_after(*record, pChar))
    return unit_value(record->PropertyTable, pChar).value_or(0);
  return word;
}

}  // namespace xostr::strings
