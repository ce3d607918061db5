// The 256-byte working buffer xosConvBuff, where number
// parsing lays out the text it reads: 16-bit units narrowed to bytes, or a
// byte string whose decimal separator has been replaced by ".". Each thread
// has its own, shared by every session; its contents last for one call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xostr::strings {

inline constexpr std::size_t kConvBuffSize = 256;

// Fills the buffer from the 16-bit string at s (any address): every unit up
// to the terminator or the first unit of 0x80 or above, one byte each; a unit
// equal to `separator` is stored as "." (0 replaces nothing). Returns the
// start of the terminated text.
const char *narrow_into_conv_buffer(const void *s, std::uint16_t separator);

// Fills the buffer from the byte string at s, bytes of 0x80 and above
// included; a byte equal to `separator` is stored as "." (0 replaces
// nothing). Returns the start of the terminated text.
const char *copy_into_conv_buffer(const void *s, std::uint8_t separator);

}  // namespace xostr::strings
