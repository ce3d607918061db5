#include "strings/character_lookup.h"

#include "frame/session_handle.h"
#include "tables/tlb_layout.h"

namespace xostr::strings {
namespace {

// No bound on the character: the reader stops at the string's terminator.
constexpr std::uint16_t kNoLength = 0xFFFF;

}  // namespace

// The area has room for four bytes, the widest value (a collation value),
// and so more than the three that the readers of the platform double-byte
// sets (code pages 932, 936, 949, 950) want: they answer a smaller area with
// a size probe rather than a lookup, which would leave every character of
// such a session outside ASCII without properties, case or accents.
LookupAnswer look_up(const QENInfo &session, const void *table, const void *pChar) {
  LookupAnswer answer;
  // A working copy: the lookup moves the address it is given.
  const auto *at = static_cast<const std::uint8_t *>(pChar);
  answer.size = static_cast<std::uint16_t>(answer.result.size());
  QENINT_lookup(&at, kNoLength, table, answer.result.data(), &answer.size, &answer.outcome,
                &session, 0);
  return answer;
}

namespace {

std::optional<std::uint16_t> value_of(const LookupAnswer &answer) {
  if (!answer.found()) return std::nullopt;
  // Numbers in lookup results are stored low byte first.
  return tables::load_u16(answer.result.data());
}

}  // namespace

std::optional<std::uint16_t> lookup_value(const QENInfo &session, const void *table,
                                          const void *pChar) {
  if (table == nullptr) return std::nullopt;
  return value_of(look_up(session, table, pChar));
}

bool has_marks_after(const QENInfo &session, const void *pChar) {
  if (!frame::is_unicode(session) || session.UnicodeNSMTable == nullptr) return false;
  // Nothing is read past the string's terminator.
  const auto *at = static_cast<const std::uint8_t *>(pChar);
  const std::uint8_t *next = at + 2;
  if ((at[0] | at[1]) == 0 || (next[0] | next[1]) == 0) return false;
  return QENINT_unicode_isnonspacing(&next, session.UnicodeNSMTable) != 0;
}

std::optional<std::uint16_t> unit_value(const void *table, const void *pChar) {
  if (table == nullptr) return std::nullopt;
  // The unit probe reads the one unit and nothing after it.
  QENInfo probe{};
  probe.CSID = QEN_CSID_UNIT_PROBE;
  return value_of(look_up(probe, table, pChar));
}

}  // namespace xostr::strings
