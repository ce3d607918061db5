// How much of a source text is known to lie before its terminator, so that
// a vector loop may read it whole. The text is measured a chunk at a time as
// the walk reaches it, never further than the walk itself could read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xostr::engine {

class ReadAhead {
 public:
  // unit: 1 for a byte text, 2 for a Unicode text.
  ReadAhead(const std::uint8_t *text, std::size_t unit) : end_(text), unit_(unit) {}

  // The units from at (at or after the text's start) that lie before the
  // terminator, at most limit: the most the walk may still read.
  std::size_t readable(const std::uint8_t *at, std::size_t limit) {
    if (!final_ && (at >= end_ || static_cast<std::size_t>(end_ - at) < kSlack * unit_))
      measure(at, limit);
    if (at >= end_) return 0;
    const std::size_t known = static_cast<std::size_t>(end_ - at) / unit_;
    return known < limit ? known : limit;
  }

 private:
  // A chunk stays in the first-level cache while the walk goes through it.
  static constexpr std::size_t kChunk = 4096;
  // Below this many known units a vector loop gains nothing; measure on.
  static constexpr std::size_t kSlack = 64;

  void measure(const std::uint8_t *at, std::size_t limit) {
    const std::size_t want = limit < kChunk ? limit : kChunk;
    std::size_t found = 0;
    if (unit_ == 1) {
      found = strnlen(reinterpret_cast<const char *>(at), want);
    } else {
      while (found < want && (at[2 * found] | at[2 * found + 1]) != 0) ++found;
    }
    end_ = at + found * unit_;
    // The terminator or the limit is reached: nothing more will be read.
    final_ = found < want || want == limit;
  }

  const std::uint8_t *end_;
  std::size_t unit_;
  bool final_ = false;
};

}  // namespace xostr::engine
