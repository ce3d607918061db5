// Bytes of a single-byte character set widened into 16-bit units 16 or 32
// at a time: ASCII to units of the same value, bytes 0x80 to 0xFF through a
// table of 128 units held as its low and its high bytes. What a code page's
// text into Unicode spends nearly all its time on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xostr::engine {

// Widens whole blocks of 32 bytes of the n at s (all readable) into out,
// which takes 64 bytes a block, and stops before the first block that holds
// a byte below 0x20. Answers the bytes done, a multiple of 32.
using ByteWidening = std::size_t (*)(const std::uint8_t *s, std::size_t n, const std::uint8_t *low,
                                     const std::uint8_t *high, std::uint8_t *out);

// One byte at a time: what the vector kernel must equal.
std::size_t scalar_byte_widening(const std::uint8_t *s, std::size_t n, const std::uint8_t *low,
                                 const std::uint8_t *high, std::uint8_t *out);

// 16 bytes at a time; every x86-64 processor has SSE2.
ByteWidening sse2_byte_widening();
// 32 bytes at a time; nullptr when the processor has no AVX2.
ByteWidening avx2_byte_widening();
// The widest kernel this processor runs.
ByteWidening byte_widening();

}  // namespace xostr::engine
