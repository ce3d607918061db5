#include "engine/dense_run.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "engine/ascii_runs.h"
#include "engine/byte_widen.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

// Inlined: the loops call it once a character.
[[gnu::always_inline]] inline void put_entry(TargetCursor &out, DenseEntry e) {
  out.put_small(entry_bytes(e), entry_size(e));
}

// A block of 16 source bytes or units at a time: where they are known to be
// readable, every result fits, and each character of the block is one byte
// or unit whose result has the block's one width, the ASCII ones are
// widened or narrowed in one step and the others written over them. A
// block that holds anything else is left to the loop a character at a time.
constexpr std::size_t kBlock = 16;

// After a block fails, its characters go one at a time before the next try:
// text whose results have another width fails every block, and would pay
// for each try once per character.
class BlockTries {
 public:
  bool due() const { return wait_ == 0; }
  void failed() { wait_ = kBlock; }
  void stepped() { wait_ -= wait_ != 0; }

 private:
  std::size_t wait_ = 0;
};

// The positions of a block's bytes that are not ASCII.
unsigned non_ascii_bytes(__m128i v) {
  const __m128i below = _mm_set1_epi8(kFirstAsciiByte - 1);
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, below))) & 0xFFFF;
}

enum class Block { done, all_ascii, refused };

// One block of a byte source into Unicode units. A block of ASCII alone is
// left to the ASCII run, which goes on past it in wider steps.
// `at` has room for the block's 32 bytes, which are written only when done.
Block byte_block_into_units(const DenseTranslation &dense, const std::uint8_t *s,
                            std::uint8_t *at) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
  std::uint16_t units[kBlock];
  const unsigned others = non_ascii_bytes(v);
  if (others == 0) return Block::all_ascii;
  const bool double_byte = dense.form() == SourceForm::double_byte;
  for (unsigned m = others; m != 0; m &= m - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctz(m));
    if (double_byte && dense.is_lead(s[i])) return Block::refused;
    const DenseEntry e = dense.single(s[i]);
    if (entry_size(e) != 2) return Block::refused;
    units[i] = static_cast<std::uint16_t>(entry_bytes(e));
  }
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at + 16), _mm_unpackhi_epi8(v, zero));
  for (unsigned m = others; m != 0; m &= m - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctz(m));
    std::memcpy(at + 2 * i, &units[i], 2);
  }
  return Block::done;
}

// One block of a Unicode source into single bytes, the unit after the
// block readable; false when it is no such block. `at` has room for the
// block's 16 bytes, which are written only when it is one.
bool unit_block_into_bytes(const DenseTranslation &dense, const MarkSet *marks,
                           const std::uint8_t *s, std::uint8_t *at) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16));
  const __m128i below = _mm_set1_epi16(kFirstAsciiByte - 1);
  const __m128i above = _mm_set1_epi16(kFirstHighByte);
  const __m128i ascii_a = _mm_and_si128(_mm_cmpgt_epi16(a, below), _mm_cmplt_epi16(a, above));
  const __m128i ascii_b = _mm_and_si128(_mm_cmpgt_epi16(b, below), _mm_cmplt_epi16(b, above));
  const unsigned others =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii_a, ascii_b))) & 0xFFFF;
  // A mark after the block would join its last unit.
  if (marks != nullptr && marks->is_mark(unit_at(s, kBlock))) return false;
  std::uint8_t bytes[kBlock];
  for (unsigned m = others; m != 0; m &= m - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctz(m));
    const std::uint16_t u = unit_at(s, i);
    if (marks != nullptr && marks->is_mark(u)) return false;
    const DenseEntry e = dense.unit(u);
    if (entry_size(e) != 1) return false;
    bytes[i] = static_cast<std::uint8_t>(entry_bytes(e));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i *>(at), _mm_packus_epi16(a, b));
  for (unsigned m = others; m != 0; m &= m - 1) {
    const auto i = static_cast<unsigned>(__builtin_ctz(m));
    at[i] = bytes[i];
  }
  return true;
}

// The entry of the character at s (not ASCII, not the terminator) of a
// byte source, and in `step` the bytes it takes; kGeneralPath for a lead
// byte the terminator cuts short. The step follows from the lead-byte test,
// a branch, rather than from the entry, a load: the next character's reads
// need not wait for this one's.
[[gnu::always_inline]] inline DenseEntry byte_entry(const DenseTranslation &dense,
                                                    bool double_byte, const std::uint8_t *s,
                                                    const QENInfo &source, std::uint16_t &step) {
  step = 1;
  if (!double_byte || !dense.is_lead(s[0])) return dense.single(s[0]);
  if (s[1] == 0) return kGeneralPath;
  const DenseEntry e = dense.pair(s[0], s[1], source);
  if (__builtin_expect(entry_consumed(e) == 2, 1)) step = 2;
  return e;
}

template <Count kCount>
bool byte_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  const DenseTranslation &dense = from.dense;
  const bool double_byte = dense.form() == SourceForm::double_byte;
  // A single-byte set whose upper half becomes one unit a byte widens
  // through the table a block at a time.
  const ByteWidening widening =
      from.unicode_target && dense.high_half_units() ? byte_widening() : nullptr;
  BlockTries tries;
  const std::uint8_t *s = walk.s;
  std::uint16_t len = walk.len;
  while (len != 0) {
    // Characters beyond ASCII one after another, as double-byte text has
    // them, take the shortest path; whatever it does not take goes on below.
    while (widening == nullptr && out.left() >= kDenseResultBytes) {
      if (s[0] < kFirstHighByte) break;
      std::uint16_t step;
      const DenseEntry e = byte_entry(dense, double_byte, s, from.source, step);
      if (e == kGeneralPath) break;
      out.put_fitting(entry_bytes(e), entry_size(e));
      s += step;
      len = remaining(len, kCount, 1, step);
      if (len == 0) break;
    }
    if (len == 0) break;
    const std::uint8_t b = s[0];
    if (b == 0) break;
    if (widening != nullptr && tries.due() && len >= 32 && out.fits(64)) {
      const std::size_t n = std::min<std::size_t>(ahead.readable(s, len), out.left() / 2);
      const std::size_t done =
          widening(s, n, dense.high_half_low(), dense.high_half_high(), out.position());
      if (done != 0) {
        out.claim(2 * done);
        s += done;
        len = static_cast<std::uint16_t>(len - done);
        continue;
      }
      tries.failed();
    }
    Block block = Block::refused;
    if (from.unicode_target && tries.due() && len >= kBlock && out.fits(2 * kBlock) &&
        ahead.readable(s, len) >= kBlock) {
      block = byte_block_into_units(dense, s, out.position());
      if (block == Block::done) {
        out.claim(2 * kBlock);
        s += kBlock;
        len = static_cast<std::uint16_t>(len - kBlock);
        continue;
      }
      if (block == Block::refused) tries.failed();
    }
    tries.stepped();
    if (is_ascii_byte(b)) {
      // One byte is one character of either count. A lone ASCII byte, as
      // between the words of text in other scripts, needs no run.
      const std::uint16_t n =
          len == 1 || !is_ascii_byte(s[1]) ? 1 : ascii_run_length(s, len, ahead);
      out.put_ascii(s, n, from.unicode_target);
      s += n;
      len = static_cast<std::uint16_t>(len - n);
      continue;
    }
    std::uint16_t step;
    const DenseEntry e = byte_entry(dense, double_byte, s, from.source, step);
    if (e == kGeneralPath) break;
    put_entry(out, e);
    s += step;
    len = remaining(len, kCount, 1, step);
  }
  const bool moved = s != walk.s;
  walk.s = s;
  walk.len = len;
  return moved;
}

constexpr bool is_ascii_unit(std::uint16_t unit) {
  return unit >= kFirstAsciiByte && unit < kFirstHighByte;
}
constexpr std::size_t kShortestRun = 4;

// Whether the units after the one at s (which has a single-byte result)
// begin as a block of single-byte results would: the check that keeps text
// of other widths from trying blocks. Stops at the terminator, whose entry
// sends it to the general lookup.
bool single_bytes_ahead(const DenseTranslation &dense, const std::uint8_t *s) {
  for (std::size_t k = 1; k < kShortestRun; ++k)
    if (entry_size(dense.unit(unit_at(s, k))) != 1) return false;
  return true;
}

// The units a walk with `len` left may still read.
std::size_t unit_limit(std::uint16_t len, Count count) {
  return count == Count::characters ? len : (std::size_t{len} + 1) / 2;
}

// Units of text in other scripts into a code page, as many of the first n
// as their compact entries answer, with no mark after them; at has room
// for 2 * n bytes. Answers the units taken and in `end` where their bytes
// end. Counting and room are settled for all n at once, so that a unit
// costs the read of its entry, the mark test on the unit after it and its
// bytes' stores.
std::size_t code_page_units(const DenseTranslation &dense, const MarkSet *marks,
                            const std::uint8_t *s, std::size_t n, std::uint8_t *at,
                            std::uint8_t *&end) {
  std::size_t i = 0;
  // Each unit is read once: the one after a unit, read for the mark test,
  // is the next one taken. The terminator's entry stops the loop before
  // the unit after it is read.
  for (std::uint16_t u = n != 0 ? unit_at(s, 0) : 0; i < n; ++i) {
    const CompactEntry c = dense.compact_unit(u);
    if (c == kFullEntry) break;
    // The unit after the last one taken lies past the counted text, where
    // only a mark may be looked for.
    const std::uint16_t next = i + 1 < n || marks != nullptr ? unit_at(s, i + 1) : 0;
    if (marks != nullptr && marks->is_mark(next)) break;
    // ASCII that may begin a run goes to the run; a lone ASCII unit, as
    // between words, stays. One branch for both tests, seldom taken.
    if ((u < kFirstHighByte) & (next < kFirstHighByte)) break;
    // The second byte goes first, where a one-byte result's only byte then
    // replaces it: no branch on the size, and no byte written past it.
    const std::size_t second = compact_size(c) - 1;
    at[second] = static_cast<std::uint8_t>(c >> 8);
    at[0] = static_cast<std::uint8_t>(c);
    at += 1 + second;
    u = next;
  }
  end = at;
  return i;
}

template <Count kCount>
bool unit_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  const DenseTranslation &dense = from.dense;
  const MarkSet *marks = from.marks;
  // ASCII units go in vector runs when each is its own byte and none is a
  // mark, so that no unit of a run joins the one before it.
  bool narrow = dense.ascii_units_narrow();
  if (narrow && marks != nullptr) {
    // The flags of units 0x20 to 0x7F: the upper half of the first word
    // and the whole second.
    const FlagPage low = marks->page(0);
    narrow = (low.bits[0] >> kFirstAsciiByte) == 0 && low.bits[1] == 0;
  }
  const AsciiKernels &kernels = ascii_kernels();
  BlockTries tries;
  const std::uint8_t *s = walk.s;
  std::uint16_t len = walk.len;
  while (len != 0) {
    if (!from.unicode_target && out.fits(2)) {
      const std::size_t limit = unit_limit(len, kCount);
      std::uint8_t *end;
      const std::size_t taken = code_page_units(
          dense, marks, s, std::min<std::size_t>(limit, out.left() / 2), out.position(), end);
      if (taken != 0) {
        out.claim(static_cast<std::size_t>(end - out.position()));
        s += 2 * taken;
        const std::size_t used = kCount == Count::characters ? taken : 2 * taken;
        len = static_cast<std::uint16_t>(len - std::min<std::size_t>(used, len));
        if (len == 0) break;
      }
    }
    // Characters beyond ASCII one after another, as text in other scripts
    // has them, take the shortest path; whatever it does not take goes on
    // below.
    while (out.left() >= kDenseResultBytes) {
      const std::uint16_t u = unit_at(s, 0);
      // The terminator, and ASCII that may begin a run, go on below; a lone
      // ASCII unit, as between words of another script, stays here.
      if (u < kFirstHighByte &&
          (u == 0 || unit_limit(len, kCount) < 2 || unit_at(s, 1) < kFirstHighByte))
        break;
      const DenseEntry e = dense.unit(u);
      if (e == kGeneralPath || (marks != nullptr && marks->is_mark(unit_at(s, 1)))) break;
      out.put_fitting(entry_bytes(e), entry_size(e));
      s += 2;
      len = remaining(len, kCount, 1, 2);
      if (len == 0) break;
    }
    if (len == 0) break;
    const std::uint16_t u = unit_at(s, 0);
    if (u == 0) break;
    const DenseEntry e = dense.unit(u);
    const std::size_t limit = unit_limit(len, kCount);
    // Blocks and runs are tried only where they can start: text whose
    // characters have other widths never pays for measuring the text ahead.
    if (narrow && entry_size(e) == 1 && !from.unicode_target && tries.due() && limit > kBlock &&
        single_bytes_ahead(dense, s) && out.fits(kBlock) &&
        ahead.readable(s, limit) > kBlock) {
      if (unit_block_into_bytes(dense, marks, s, out.position())) {
        out.claim(kBlock);
        s += 2 * kBlock;
        len = remaining(len, kCount, kBlock, 2 * kBlock);
        continue;
      }
      tries.failed();
    }
    tries.stepped();
    if (narrow && is_ascii_unit(u) && limit > kShortestRun) {
      // A run worth the vector loop, which needs the text ahead measured,
      // begins with a few ASCII units; shorter ones go a unit at a time.
      std::size_t ascii = 1;
      while (ascii < kShortestRun && is_ascii_unit(unit_at(s, ascii))) ++ascii;
      if (ascii == kShortestRun) {
        const std::size_t k = kernels.unit_prefix(s, ahead.readable(s, limit));
        // The last unit of the run may take a mark after it: it goes alone.
        if (k >= 2) {
          const std::size_t run = k - 1;
          out.put_narrowed(s, run);
          s += 2 * run;
          len = remaining(len, kCount, static_cast<std::uint16_t>(run),
                          static_cast<std::uint16_t>(2 * run));
          continue;
        }
      }
    }
    if (marks != nullptr) {
      const std::uint16_t next = unit_at(s, 1);
      if (next != 0 && marks->is_mark(next)) break;
    }
    if (e == kGeneralPath) break;
    put_entry(out, e);
    s += 2;
    len = remaining(len, kCount, 1, 2);
  }
  const bool moved = s != walk.s;
  walk.s = s;
  walk.len = len;
  return moved;
}

}  // namespace

bool dense_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  // The loops work on a copy that no store of theirs can alias, so that the
  // cursor stays in registers.
  TargetCursor local = out;
  const bool unicode = from.dense.form() == SourceForm::unicode;
  bool moved;
  if (walk.count == Count::characters) {
    moved = unicode ? unit_run<Count::characters>(from, walk, ahead, local)
                    : byte_run<Count::characters>(from, walk, ahead, local);
  } else {
    moved = unicode ? unit_run<Count::bytes>(from, walk, ahead, local)
                    : byte_run<Count::bytes>(from, walk, ahead, local);
  }
  out = local;
  return moved;
}

std::uint16_t ascii_run_length(const std::uint8_t *s, std::uint16_t len, ReadAhead &ahead) {
  const AsciiKernels &kernels = ascii_kernels();
  std::size_t i = 0;
  for (;;) {
    const std::size_t known = ahead.readable(s + i, len - i);
    const std::size_t n = kernels.byte_prefix(s + i, known);
    i += n;
    if (n < known || known == 0) break;
  }
  // What is not known to be readable is read a byte at a time, as far as
  // the first byte that ends the run.
  while (i < len && is_ascii_byte(s[i])) ++i;
  return static_cast<std::uint16_t>(i);
}

}  // namespace xostr::engine
