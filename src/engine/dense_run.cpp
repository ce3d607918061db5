#include "engine/dense_run.h"

#include "engine/ascii_runs.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

void put_entry(TargetCursor &out, DenseEntry e) { out.put_small(entry_bytes(e), entry_size(e)); }

bool byte_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  const DenseTranslation &dense = from.dense;
  const bool double_byte = dense.form() == SourceForm::double_byte;
  const std::uint8_t *s = walk.s;
  std::uint16_t len = walk.len;
  while (len != 0) {
    const std::uint8_t b = s[0];
    if (b == 0) break;
    if (is_ascii_byte(b)) {
      // One byte is one character of either count.
      const std::uint16_t n = ascii_run_length(s, len, ahead);
      if (from.unicode_target) {
        out.put_widened(s, n);
      } else {
        out.put_cut(s, n);
      }
      s += n;
      len = static_cast<std::uint16_t>(len - n);
      continue;
    }
    DenseEntry e;
    if (double_byte && dense.is_lead(b)) {
      if (s[1] == 0) break;
      e = dense.pair(b, s[1], from.source);
    } else {
      e = dense.single(b);
    }
    if (e == kGeneralPath) break;
    put_entry(out, e);
    const auto consumed = static_cast<std::uint16_t>(entry_consumed(e));
    s += consumed;
    len = remaining(len, walk.count, 1, consumed);
  }
  const bool moved = s != walk.s;
  walk.s = s;
  walk.len = len;
  return moved;
}

// The units a walk with `len` left may still read.
std::size_t unit_limit(std::uint16_t len, Count count) {
  return count == Count::characters ? len : (std::size_t{len} + 1) / 2;
}

bool unit_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  const DenseTranslation &dense = from.dense;
  const MarkSet *marks = from.marks;
  // ASCII units go in vector runs when each is its own byte and none is a
  // mark, so that no unit of a run joins the one before it.
  bool narrow = dense.ascii_units_narrow();
  if (narrow && marks != nullptr) {
    const FlagPage &low = marks->page(0);
    for (unsigned u = kFirstAsciiByte; u < kFirstHighByte && narrow; ++u) narrow = !low.test(u);
  }
  const AsciiKernels &kernels = ascii_kernels();
  const std::uint8_t *s = walk.s;
  std::uint16_t len = walk.len;
  while (len != 0) {
    const std::uint16_t u = unit_at(s, 0);
    if (u == 0) break;
    if (narrow && u >= kFirstAsciiByte && u < kFirstHighByte) {
      const std::size_t k = kernels.unit_prefix(s, ahead.readable(s, unit_limit(len, walk.count)));
      // The last unit of the run may take a mark after it: it goes alone.
      if (k >= 2) {
        const std::size_t run = k - 1;
        out.put_narrowed(s, run);
        s += 2 * run;
        len = remaining(len, walk.count, static_cast<std::uint16_t>(run),
                        static_cast<std::uint16_t>(2 * run));
        continue;
      }
    }
    if (marks != nullptr) {
      const std::uint16_t next = unit_at(s, 1);
      if (next != 0 && marks->is_mark(next)) break;
    }
    const DenseEntry e = dense.unit(u);
    if (e == kGeneralPath) break;
    put_entry(out, e);
    s += 2;
    len = remaining(len, walk.count, 1, 2);
  }
  const bool moved = s != walk.s;
  walk.s = s;
  walk.len = len;
  return moved;
}

}  // namespace

bool dense_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out) {
  return from.dense.form() == SourceForm::unicode ? unit_run(from, walk, ahead, out)
                                                  : byte_run(from, walk, ahead, out);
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
