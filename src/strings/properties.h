// Character properties: the property word the session's property table gives
// a character, and the bits of it that the character tests read.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::strings {

// Bits of a property word. The table carries other bits too; no call of the
// library reads them.
inline constexpr std::uint16_t kPropControl = 0x0002;
inline constexpr std::uint16_t kPropForcedBreak = 0x0004;
inline constexpr std::uint16_t kPropHexDigit = 0x0100;
inline constexpr std::uint16_t kPropLower = 0x0200;
inline constexpr std::uint16_t kPropDigit = 0x0400;
inline constexpr std::uint16_t kPropPunct = 0x0800;
inline constexpr std::uint16_t kPropSpace = 0x1000;
inline constexpr std::uint16_t kPropUpper = 0x4000;

// The property word of the character that begins at pChar, looked up in the
// PropertyTable of session hStr; pChar itself is not moved. 0, a character
// without properties, when there is no session, character or property table,
// and when the lookup delivers no word.
std::uint16_t xoSTRIGetProps(xotSTRHStr hStr, xotSTRConstUniStr pChar);

}  // namespace xostr::strings
