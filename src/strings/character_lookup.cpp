#include "strings/character_lookup.h"

#include "tables/tlb_layout.h"

namespace xostr::strings {
namespace {

// No bound on the character: the reader stops at the string's terminator.
constexpr std::uint16_t kNoLength = 0xFFFF;
// The values are two bytes wide, yet the area has room for four: the
// readers of the platform double-byte sets (code pages 932, 936, 949, 950)
// answer any area smaller than three bytes with a size probe rather than a
// lookup, which would leave every character of such a session outside
// ASCII without properties, case or accents.
constexpr std::uint16_t kResultArea = 4;

}  // namespace

std::optional<std::uint16_t> lookup_value(const QENInfo &session, const void *table,
                                          const void *pChar) {
  if (table == nullptr) return std::nullopt;
  // A working copy: the lookup moves the address it is given.
  const auto *at = static_cast<const std::uint8_t *>(pChar);
  // Zero-filled, so that a result shorter than two bytes reads as a defined
  // value.
  std::uint8_t result[kResultArea] = {};
  std::uint16_t size = kResultArea;
  std::uint16_t outcome = QEN_LOOKUP_NONE;
  QENINT_lookup(&at, kNoLength, table, result, &size, &outcome, &session, 0);
  if (outcome < QEN_LOOKUP_PEEK || outcome > QEN_LOOKUP_COMBINED) return std::nullopt;
  // Numbers in lookup results are stored low byte first.
  return tables::load_u16(result);
}

}  // namespace xostr::strings
