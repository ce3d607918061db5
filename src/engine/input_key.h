// The key a reader takes from the text: a character value of 1 to 4 bytes,
// or a Unicode base character with its marks as a sequence of units.
#pragma once

#include <array>
#include <cstdint>

namespace xostr::engine {

// The low 5 bits of InputInfo: 1 to 4 for a value, twice the number of units
// (6 to 12) for a sequence.
inline constexpr std::uint16_t kSizeCodeBits = 0x1F;
inline constexpr std::uint16_t kFirstSequenceSizeCode = 6;
// The size codes the VEXOR reader sets for one character and for a pair.
inline constexpr std::uint16_t kVexorSizeCode = 0x43;
inline constexpr std::uint16_t kVexorPairSizeCode = 0x44;

struct InputKey {
  std::uint32_t InputChar = 0;
  std::uint16_t InputInfo = 0;
  // The units of a sequence key, closed by a zero unit.
  std::array<std::uint16_t, 8> MultiCharInputBuffer{};
  // Bytes of text the key occupies (0 for a probe).
  std::uint16_t consumed = 0;
  // QEN_LOOKUP_ONE, QEN_LOOKUP_COMBINED or QEN_LOOKUP_PEEK.
  std::uint16_t outcome = 0;

  bool is_sequence() const {
    return (InputInfo & kSizeCodeBits) >= kFirstSequenceSizeCode;
  }
};

}  // namespace xostr::engine
