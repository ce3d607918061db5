// The target of a string conversion: where the next byte goes, how much
// room is left, and how many bytes the whole result needs. The result may be
// larger than the target; every conversion counts what it would write so
// that a caller can ask for the size it needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/ascii_runs.h"
#include "xostr/engine.h"

namespace xostr::engine {

// Every size a caller sees is 16 bits wide; a larger need is reported as the
// largest size, which no target can hold, so it never passes for success.
inline constexpr std::uint32_t kLargestSize = 0xFFFF;

class TargetCursor {
 public:
  // room: the bytes the result may take, the terminator's room already
  // kept back.
  TargetCursor(std::uint8_t *target, std::uint16_t room) : at_(target), left_(room) {}

  // Writes as many of the n bytes as fit: a result is cut at a byte
  // boundary. All n are counted.
  void put_cut(const std::uint8_t *bytes, std::size_t n) {
    const std::size_t fit = std::min<std::size_t>(n, left_);
    if (fit != 0) std::memcpy(at_, bytes, fit);
    advance(fit);
    needed_ += n;
  }
  void put_cut(std::uint8_t byte) { put_cut(&byte, 1); }

  // Writes all n bytes or, when they do not fit, none: the character is left
  // out whole. All n are counted.
  void put_whole(const std::uint8_t *bytes, std::size_t n) {
    if (n <= left_) {
      if (n != 0) std::memcpy(at_, bytes, n);
      advance(n);
    }
    needed_ += n;
  }

  // Writes n bytes as 16-bit units of the same values, low byte first, as
  // many whole units as fit; all 2 * n bytes are counted.
  void put_widened(const std::uint8_t *bytes, std::size_t n) {
    const std::size_t fit = std::min<std::size_t>(n, left_ / 2);
    if (fit != 0) ascii_kernels().widen(bytes, fit, at_);
    advance(2 * fit);
    needed_ += 2 * n;
  }

  // Writes n ASCII bytes as they are, or as units of the same values for a
  // Unicode target (widen).
  void put_ascii(const std::uint8_t *bytes, std::size_t n, bool widen) {
    if (widen)
      put_widened(bytes, n);
    else
      put_cut(bytes, n);
  }

  // Writes the low bytes of n 16-bit units, as many as fit; all n are
  // counted.
  void put_narrowed(const std::uint8_t *units, std::size_t n) {
    const std::size_t fit = std::min<std::size_t>(n, left_);
    if (fit != 0) ascii_kernels().narrow(units, fit, at_);
    advance(fit);
    needed_ += n;
  }

  // put_cut of the n (1 to 3) bytes of `bytes`, first byte lowest.
  void put_small(std::uint32_t bytes, std::size_t n) {
    if (n > left_) {
      const std::uint8_t b[3] = {static_cast<std::uint8_t>(bytes),
                                 static_cast<std::uint8_t>(bytes >> 8),
                                 static_cast<std::uint8_t>(bytes >> 16)};
      return put_cut(b, n);
    }
    put_fitting(bytes, n);
  }
  // put_small of bytes known to fit.
  void put_fitting(std::uint32_t bytes, std::size_t n) {
    // Room for the bytes means there is a target.
    at_[0] = static_cast<std::uint8_t>(bytes);
    if (n > 1) at_[1] = static_cast<std::uint8_t>(bytes >> 8);
    if (n > 2) at_[2] = static_cast<std::uint8_t>(bytes >> 16);
    at_ += n;
    left_ = static_cast<std::uint16_t>(left_ - n);
    needed_ += static_cast<std::uint32_t>(n);
  }

  // Writes as many of n zero bytes as fit and counts all n.
  void put_zeros(std::size_t n) {
    const std::size_t fit = std::min<std::size_t>(n, left_);
    if (fit != 0) std::memset(at_, 0, fit);
    advance(fit);
    needed_ += n;
  }

  // Whether n bytes may be claimed: there is a target with room for them.
  bool fits(std::size_t n) const { return at_ != nullptr && n <= left_; }
  // Takes n bytes that fit() and counts them; the caller writes them all at
  // the address answered.
  std::uint8_t *claim(std::size_t n) {
    std::uint8_t *at = at_;
    advance(n);
    needed_ += n;
    return at;
  }

  std::uint16_t left() const { return left_; }
  std::uint8_t *position() const { return at_; }
  std::uint32_t needed() const { return needed_; }

 private:
  void advance(std::size_t n) {
    if (at_ != nullptr) at_ += n;
    left_ = static_cast<std::uint16_t>(left_ - n);
  }

  std::uint8_t *at_;
  std::uint16_t left_;
  std::uint32_t needed_ = 0;
};

// The zero character that ends a result of `width` bytes, written into the
// room kept back for it. Without room (a size below the terminator's width)
// nothing is written.
struct Terminator {
  std::uint8_t width;  // 1, or 2 for a Unicode result
  bool due;
  // Whether a size of 0 asks for the size needed; otherwise a size of 0
  // holds nothing and any result is too large for it.
  bool zero_size_measures = true;

  // The room a target of `size` bytes leaves for the result itself.
  std::uint16_t room(std::uint16_t size) const {
    if (!due) return size;
    return size >= width ? static_cast<std::uint16_t>(size - width) : 0;
  }

  // Ends the result, stores the size needed and gives the status. A size of
  // 0 with a terminator due asks only for the size needed; a size too small
  // for the terminator itself can hold no result at all.
  QEN_STATUS finish(const TargetCursor &cursor, std::uint16_t *pSize) const {
    const std::uint16_t size = *pSize;
    std::uint32_t limit = size;
    bool fits = true;
    if (due) {
      if (size == 0) {
        limit = zero_size_measures ? 0x10000u - width : 0;
      } else if (size < width) {
        fits = false;
      } else {
        limit = size - width;
        if (cursor.position() != nullptr) std::memset(cursor.position(), 0, width);
      }
    }
    *pSize = static_cast<std::uint16_t>(std::min(cursor.needed(), kLargestSize));
    return fits && cursor.needed() <= limit ? QEN_OK : QEN_ERR_TARGET_SIZE;
  }
};

}  // namespace xostr::engine
