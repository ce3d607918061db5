// What the string conversions share about walking a source text: how Len
// counts it, and where a character would reach past the terminator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xostr::engine {

// A Len of this value reads the text up to its terminator, and the result
// gets a terminator too.
inline constexpr std::uint16_t kWholeText = 0xFFFF;

// How Len counts the source: characters, or bytes.
enum class Count { characters, bytes };

// Len less what one character of `chars` characters and `bytes` bytes uses
// up; it never goes below 0.
constexpr std::uint16_t remaining(std::uint16_t len, Count count, std::uint16_t chars,
                                  std::uint16_t bytes) {
  const std::uint16_t n = count == Count::characters ? chars : bytes;
  return static_cast<std::uint16_t>(len - std::min(n, len));
}

// Whether the n bytes from at hold no terminator: a character whose bytes
// do not is cut short, and no walk may read on past it.
inline bool no_terminator_in(const std::uint8_t *at, std::size_t n) {
  return std::find(at, at + n, std::uint8_t{0}) == at + n;
}

// The 16-bit unit `index` of a Unicode text, low byte first; the text may
// lie at any address.
inline std::uint16_t unit_at(const std::uint8_t *text, std::size_t index) {
  std::uint16_t unit;
  std::memcpy(&unit, text + 2 * index, sizeof unit);
  return unit;
}

}  // namespace xostr::engine
