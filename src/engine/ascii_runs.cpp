/*
 * Measures runs of ASCII in bytes or 16-bit units and converts between the two forms, with scalar,
 * SSE2 and AVX2 versions held in tables of function pointers. A vector kernel takes whole blocks
 * and passes what is left to the next narrower version, AVX2 to SSE2 to scalar, so no load goes
 * past the n elements given. The kernels keep no state between calls. The AVX2 table is handed out
 * only after a processor check, which ascii_kernels() makes once.
 */
#include "engine/ascii_runs.h"

#include <immintrin.h>

#include "engine/text_walk.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

// The whole unit is compared, not its low byte: 0x0141 is refused although 0x41 alone is ASCII.
bool is_ascii_unit(std::uint16_t unit) { return unit >= kFirstAsciiByte && unit < kFirstHighByte; }

std::size_t scalar_byte_prefix(const std::uint8_t *s, std::size_t n) {
  std::size_t i = 0;
  while (i < n && is_ascii_byte(s[i])) ++i;
  return i;
}

std::size_t scalar_unit_prefix(const std::uint8_t *s, std::size_t n) {
  std::size_t i = 0;
  while (i < n && is_ascii_unit(unit_at(s, i))) ++i;
  return i;
}

// The output must not overlap the input: with out equal to s, the first zero written would destroy
// s[1] before it is read.
void scalar_widen(const std::uint8_t *s, std::size_t n, std::uint8_t *out) {
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = s[i];
    out[2 * i + 1] = 0;
  }
}

// The high byte is dropped unread, so a unit of 0x100 or more would lose its value silently.
void scalar_narrow(const std::uint8_t *s, std::size_t n, std::uint8_t *out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = s[2 * i];
}

// The vector loops leave their last, partial block to the scalar ones.

std::size_t sse2_byte_prefix(const std::uint8_t *s, std::size_t n) {
  // ASCII bytes are exactly those above 0x1F as signed bytes.
  const __m128i below = _mm_set1_epi8(kFirstAsciiByte - 1);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
    const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, below)));
    // A clear bit marks a byte that is not ASCII, so the lowest set bit of the complement is the
    // prefix length in this block. If bytes 0 and 1 pass and byte 2 is a terminator, bit 2 is the
    // first one clear and the answer is i + 2.
    if (ascii != 0xFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~ascii));
  }
  return i + scalar_byte_prefix(s + i, n - i);
}

std::size_t sse2_unit_prefix(const std::uint8_t *s, std::size_t n) {
  const __m128i below = _mm_set1_epi16(kFirstAsciiByte - 1);
  const __m128i above = _mm_set1_epi16(kFirstHighByte);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 2 * i));
    // The compares are signed: units from 0x8000 up are negative and fail the first, units from
    // 0x80 to 0x7FFF fail the second.
    const __m128i ok = _mm_and_si128(_mm_cmpgt_epi16(v, below), _mm_cmplt_epi16(v, above));
    const auto ascii = static_cast<unsigned>(_mm_movemask_epi8(ok));
    // The mask has two bits for each unit, hence the halving: if unit 3 is the first to fail, bits
    // 6 and 7 are clear, the count gives 6 and the answer is i + 3.
    if (ascii != 0xFFFF) return i + static_cast<std::size_t>(__builtin_ctz(~ascii)) / 2;
  }
  return i + scalar_unit_prefix(s + 2 * i, n - i);
}

void sse2_widen(const std::uint8_t *s, std::size_t n, std::uint8_t *out) {
  const __m128i zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
    // Interleaving with zeros puts a 0 after each byte, which is the unit with its low byte first.
    // The low half gives units 0 to 7, the high half units 8 to 15.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * i + 16), _mm_unpackhi_epi8(v, zero));
  }
  scalar_widen(s + i, n - i, out + 2 * i);
}

void sse2_narrow(const std::uint8_t *s, std::size_t n, std::uint8_t *out) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 2 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 2 * i + 16));
    // The pack saturates instead of cutting: 0x0141 would become 0xFF here but 0x41 in the scalar
    // loop. The two agree only while the units are below 0x100.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
  }
  scalar_narrow(s + 2 * i, n - i, out + i);
}

// The attribute lets this one function use AVX2 instructions whatever the rest is built for, so it
// may run only on a processor that has them.
__attribute__((target("avx2"))) std::size_t avx2_byte_prefix(const std::uint8_t *s,
                                                              std::size_t n) {
  const __m256i below = _mm256_set1_epi8(kFirstAsciiByte - 1);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + i));
    const auto ascii = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(v, below)));
    // The test also guards the count: with all 32 bits set the complement is 0, for which
    // __builtin_ctz is undefined.
    if (ascii != 0xFFFFFFFFu) return i + static_cast<std::size_t>(__builtin_ctz(~ascii));
  }
  // At most 31 bytes are left unless a block returned early. For n = 55, this loop takes 32, the
  // SSE2 loop 16 and the scalar loop 7.
  return i + sse2_byte_prefix(s + i, n - i);
}

__attribute__((target("avx2"))) std::size_t avx2_unit_prefix(const std::uint8_t *s,
                                                              std::size_t n) {
  const __m256i below = _mm256_set1_epi16(kFirstAsciiByte - 1);
  const __m256i above = _mm256_set1_epi16(kFirstHighByte);
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 2 * i));
    const __m256i ok =
        _mm256_and_si256(_mm256_cmpgt_epi16(v, below), _mm256_cmpgt_epi16(above, v));
    const auto ascii = static_cast<unsigned>(_mm256_movemask_epi8(ok));
    if (ascii != 0xFFFFFFFFu) return i + static_cast<std::size_t>(__builtin_ctz(~ascii)) / 2;
  }
  return i + sse2_unit_prefix(s + 2 * i, n - i);
}

__attribute__((target("avx2"))) void avx2_widen(const std::uint8_t *s, std::size_t n,
                                                std::uint8_t *out) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 16));
    // This conversion keeps the 16 bytes in order across both lanes, so no permute is needed as in
    // the narrowing.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 2 * i), _mm256_cvtepu8_epi16(a));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 2 * i + 32), _mm256_cvtepu8_epi16(b));
  }
  sse2_widen(s + i, n - i, out + 2 * i);
}

__attribute__((target("avx2"))) void avx2_narrow(const std::uint8_t *s, std::size_t n,
                                                 std::uint8_t *out) {
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 2 * i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 2 * i + 32));
    // The pack works within 128-bit lanes; the permute puts them in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
    // The pack leaves 64-bit quarters in the order low a, low b, high a, high b; 0xD8 picks
    // quarters 0, 2, 1, 3, giving all of a and then all of b.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), packed);
  }
  sse2_narrow(s + 2 * i, n - i, out + i);
}

// The order must follow the fields of AsciiKernels. The two prefix kernels share a type, and so do
// widen and narrow, so a swapped pair would still compile.
constexpr AsciiKernels kScalar{scalar_byte_prefix, scalar_unit_prefix, scalar_widen, scalar_narrow};
constexpr AsciiKernels kSse2{sse2_byte_prefix, sse2_unit_prefix, sse2_widen, sse2_narrow};
constexpr AsciiKernels kAvx2{avx2_byte_prefix, avx2_unit_prefix, avx2_widen, avx2_narrow};

}  // namespace

const AsciiKernels &scalar_ascii_kernels() { return kScalar; }
const AsciiKernels &sse2_ascii_kernels() { return kSse2; }

const AsciiKernels *avx2_ascii_kernels() {
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return has_avx2 ? &kAvx2 : nullptr;
}

const AsciiKernels &ascii_kernels() {
  // The choice is made on the first call and kept. The tables have static storage, so the
  // reference stays valid.
  static const AsciiKernels &chosen = avx2_ascii_kernels() != nullptr ? kAvx2 : kSse2;
  return chosen;
}

}  // namespace xostr::engine
