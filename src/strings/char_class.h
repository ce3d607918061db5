// The classes of one character, as a property word: ASCII characters by a
// fixed class table, every other character by the session's property table.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::strings {

// Masks of the character tests over a property word.
// A letter is upper case (0x4000), lower case (0x0200), or any letter by
// the letter bit 0x0001: letters without case (中, א, ก) and titlecase
// letters carry neither case bit, and are letters all the same.
inline constexpr std::uint16_t kAlphaMask = 0x4201;
inline constexpr std::uint16_t kAlnumMask = 0x4601;

// The property word of the character at pChar in session hStr (both
// present). The unit at pChar decides whether the character is ASCII: in a
// byte session that is its first byte alone, so a VEXOR group byte makes the
// character an ASCII control character.
std::uint16_t class_word(xotSTRHStr hStr, xotSTRConstUniStr pChar);

// True when the character at pChar has any property of mask.
inline bool has_class(xotSTRHStr hStr, xotSTRConstUniStr pChar, std::uint16_t mask) {
  return (class_word(hStr, pChar) & mask) != 0;
}

}  // namespace xostr::strings
