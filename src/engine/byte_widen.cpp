#include "engine/byte_widen.h"

#include <immintrin.h>

#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

constexpr std::size_t kBlock = 32;

__attribute__((target("avx2"))) std::size_t avx2_widening(const std::uint8_t *s, std::size_t n,
                                                          const std::uint8_t *low,
                                                          const std::uint8_t *high,
                                                          std::uint8_t *out) {
  // The table in 8 rows of 16, each in both lanes for the byte shuffle.
  __m256i low_rows[8], high_rows[8];
  for (int row = 0; row < 8; ++row) {
    low_rows[row] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(low + 16 * row)));
    high_rows[row] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(high + 16 * row)));
  }
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i below = _mm256_set1_epi8(kFirstAsciiByte);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t done = 0;
  for (; done + kBlock <= n; done += kBlock) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + done));
    // Bytes 0x00 to 0x1F: signed, at or above 0 and below 0x20.
    const __m256i control =
        _mm256_and_si256(_mm256_cmpgt_epi8(below, v), _mm256_cmpgt_epi8(v, _mm256_set1_epi8(-1)));
    if (!_mm256_testz_si256(control, control)) break;
    std::uint8_t *at = out + 2 * done;
    if (_mm256_movemask_epi8(v) == 0) {
      // ASCII alone needs no table.
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(at),
                          _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)));
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(at + 32),
                          _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)));
      continue;
    }
    const __m256i column = _mm256_and_si256(v, nibble);
    const __m256i row_of = _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x07));
    __m256i lo = zero, hi = zero;
    for (int row = 0; row < 8; ++row) {
      const __m256i in_row = _mm256_cmpeq_epi8(row_of, _mm256_set1_epi8(static_cast<char>(row)));
      lo = _mm256_or_si256(lo, _mm256_and_si256(in_row, _mm256_shuffle_epi8(low_rows[row], column)));
      hi = _mm256_or_si256(hi, _mm256_and_si256(in_row, _mm256_shuffle_epi8(high_rows[row], column)));
    }
    // ASCII bytes (top bit clear) stand for themselves.
    lo = _mm256_blendv_epi8(v, lo, v);
    hi = _mm256_blendv_epi8(zero, hi, v);
    const __m256i first = _mm256_unpacklo_epi8(lo, hi);
    const __m256i second = _mm256_unpackhi_epi8(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(at), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(at + 32),
                        _mm256_permute2x128_si256(first, second, 0x31));
  }
  return done;
}

}  // namespace

std::size_t scalar_byte_widening(const std::uint8_t *s, std::size_t n, const std::uint8_t *low,
                                 const std::uint8_t *high, std::uint8_t *out) {
  std::size_t done = 0;
  for (; done + kBlock <= n; done += kBlock) {
    bool control = false;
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

ByteWidening avx2_byte_widening() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2 ? avx2_widening : nullptr;
}

}  // namespace xostr::engine
