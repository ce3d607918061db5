/*
 * Converts single-byte text into 16-bit units in blocks of 32 bytes, with scalar, SSE2 and AVX2
 * versions that follow the same steps. A block is first searched for bytes below 0x20, and one
 * such byte ends the run with the count of bytes already done. Otherwise bytes below 0x80 keep
 * their value and the others take their unit from the low and high tables. A tail shorter than a
 * block is left unconverted, so the caller must deal with whatever lies past the returned count.
 */
#include "engine/byte_widen.h"

#include <immintrin.h>

#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

// The SSE2 kernel uses this size too, as two registers, so that every version stops at the same
// place and returns the same count.
constexpr std::size_t kBlock = 32;

// Writes the units of the upper-half bytes among the block's bytes at s,
// whose positions are the bits of `upper`, over the units at `at`.
inline void patch_upper_half(unsigned upper, const std::uint8_t *s, const std::uint8_t *low,
                             const std::uint8_t *high, std::uint8_t *at) {
  // Clearing the lowest set bit each round makes one pass for each upper-half byte: a mask of
  // binary 1010 visits positions 1 and 3 and ends.
  for (; upper != 0; upper &= upper - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctz(upper));
    // The tables start at byte 0x80, so 0xE9 reads entry 0x69. A byte below 0x80 would wrap to a
    // huge index; the mask keeps those out.
    const unsigned entry = s[i] - kFirstHighByte;
    at[2 * i] = low[entry];
    at[2 * i + 1] = high[entry];
  }
}

// Each block: every byte as the unit of its own value, then the upper-half
// bytes, a few in a text of Latin letters, written over from the table. A
// block with a control byte ends the run before anything of it is written.

std::size_t sse2_widening(const std::uint8_t *s, std::size_t n, const std::uint8_t *low,
                          const std::uint8_t *high, std::uint8_t *out) {
  const __m128i below = _mm_set1_epi8(kFirstAsciiByte);
  // Upper-half bytes are negative when signed and so also pass the test against 0x20. This second
  // bound removes them: 0xE9 is -23, which is not above -1.
  const __m128i minus_one = _mm_set1_epi8(-1);
  const __m128i zero = _mm_setzero_si128();
  std::size_t done = 0;
  for (; done + kBlock <= n; done += kBlock) {
    const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + done));
    const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + done + 16));
    // Bytes 0x00 to 0x1F: signed, at or above 0 and below 0x20.
    const __m128i control =
        _mm_or_si128(_mm_and_si128(_mm_cmplt_epi8(v0, below), _mm_cmpgt_epi8(v0, minus_one)),
                     _mm_and_si128(_mm_cmplt_epi8(v1, below), _mm_cmpgt_epi8(v1, minus_one)));
    if (_mm_movemask_epi8(control) != 0) break;
    std::uint8_t *at = out + 2 * done;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_unpacklo_epi8(v0, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 16), _mm_unpackhi_epi8(v0, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 32), _mm_unpacklo_epi8(v1, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 48), _mm_unpackhi_epi8(v1, zero));
    // The mask collects top bits, set exactly in bytes from 0x80 up. Shifting the second half by
    // 16 makes each bit number the byte's offset in the block.
    const auto upper = static_cast<unsigned>(_mm_movemask_epi8(v0)) |
                       static_cast<unsigned>(_mm_movemask_epi8(v1)) << 16;
    // This must follow the stores, which would otherwise overwrite the table's units. It reads the
    // source again, so out must not overlap s.
    patch_upper_half(upper, s + done, low, high, at);
  }
  return done;
}

__attribute__((target("avx2"))) std::size_t avx2_widening(const std::uint8_t *s, std::size_t n,
                                                          const std::uint8_t *low,
                                                          const std::uint8_t *high,
                                                          std::uint8_t *out) {
  const __m256i below = _mm256_set1_epi8(kFirstAsciiByte);
  const __m256i minus_one = _mm256_set1_epi8(-1);
  std::size_t done = 0;
  for (; done + kBlock <= n; done += kBlock) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + done));
    const __m256i control =
        _mm256_and_si256(_mm256_cmpgt_epi8(below, v), _mm256_cmpgt_epi8(v, minus_one));
    // The test answers 1 when no bit is set, so its negation means that the block holds a control
    // byte.
    if (!_mm256_testz_si256(control, control)) break;
    std::uint8_t *at = out + 2 * done;
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(at),
                        _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(at + 32),
                        _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
    patch_upper_half(static_cast<unsigned>(_mm256_movemask_epi8(v)), s + done, low, high, at);
  }
  return done;
}

}  // namespace

std::size_t scalar_byte_widening(const std::uint8_t *s, std::size_t n, const std::uint8_t *low,
                                 const std::uint8_t *high, std::uint8_t *out) {
  std::size_t done = 0;
  for (; done + kBlock <= n; done += kBlock) {
    bool control = false;
    // The whole block is searched before anything is written, so a control byte at offset 31 also
    // keeps the 31 bytes before it out of the result.
    for (std::size_t k = 0; k < kBlock; ++k) control = control || s[done + k] < kFirstAsciiByte;
    if (control) break;
    for (std::size_t k = 0; k < kBlock; ++k) {
      const std::uint8_t b = s[done + k];
      out[2 * (done + k)] = b < kFirstHighByte ? b : low[b - kFirstHighByte];
      out[2 * (done + k) + 1] = b < kFirstHighByte ? 0 : high[b - kFirstHighByte];
    }
  }
  return done;
}

ByteWidening sse2_byte_widening() { return sse2_widening; }

ByteWidening avx2_byte_widening() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2 ? avx2_widening : nullptr;
}

ByteWidening byte_widening() {
  // The AVX2 kernel is chosen only if the processor check gave a kernel, and the choice is kept
  // for later calls.
  static const ByteWidening chosen = avx2_byte_widening() != nullptr ? avx2_widening : sse2_widening;
  return chosen;
}

}  // namespace xostr::engine
