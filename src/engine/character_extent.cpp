#include "engine/character_extent.h"

#include "engine/input_key.h"
#include "engine/nonspacing_marks.h"
#include "engine/readers.h"

namespace xostr::engine {
namespace {

// A capacity that no reader takes for a size probe.
constexpr std::uint16_t kAnyCapacity = 26;

// A base character with more marks than a key holds: it takes the base unit
// and every mark after it.
std::uint16_t marked_unit_extent(const std::uint8_t *text, const QENInfo &info) {
  std::uint16_t bytes = 2;
  for (const std::uint8_t *at = text + 2; (at[0] | at[1]) != 0 && bytes < 0xFFFE; at += 2) {
    if (!is_nonspacing_mark(info.UnicodeNSMTable, at)) break;
    bytes += 2;
  }
  return bytes;
}

}  // namespace

std::uint16_t character_extent(const std::uint8_t *text, std::uint16_t Len,
                               const QENInfo &info, std::uint16_t Flags) {
  InputKey key;
  switch (read_key(text, Len, info, Flags, kAnyCapacity, key)) {
    case ReadResult::key:
    case ReadResult::size_probe:
      return key.consumed;
    case ReadResult::too_many_marks:
      return marked_unit_extent(text, info);
    case ReadResult::nothing:
      break;
  }
  return 0;
}

}  // namespace xostr::engine
