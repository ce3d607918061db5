// The bounded area a formatter writes to.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xostr::platform {

// Takes bytes while there is room and drops the rest: it never writes past
// `capacity` bytes and keeps the last one for the terminator. A capacity of
// 0 writes nothing at all, not even the terminator.
class FormatSink {
 public:
  FormatSink(char *out, std::size_t capacity)
      : out_(out), room_(capacity == 0 ? 0 : capacity - 1), terminated_(capacity != 0) {}

  bool full() const { return written_ == room_; }

  void put(char c) {
    if (!full()) out_[written_++] = c;
  }
  void append(const char *s, std::size_t n) {
    n = std::min(n, room_ - written_);
    if (n == 0) return;
    std::memcpy(out_ + written_, s, n);
    written_ += n;
  }
  // n copies of c; as many as fit, so a huge n costs no more than the room.
  void fill(char c, std::size_t n) {
    n = std::min(n, room_ - written_);
    if (n == 0) return;
    std::memset(out_ + written_, c, n);
    written_ += n;
  }

  // Terminates the text and answers its length, terminator not counted.
  std::size_t finish() {
    if (terminated_) out_[written_] = 0;
    return written_;
  }

 private:
  char *out_;
  std::size_t room_;
  bool terminated_;
  std::size_t written_ = 0;
};

// The padding a field of `length` bytes needs to fill `width`.
inline std::size_t padding(std::uint32_t width, std::size_t length) {
  return width > length ? width - length : 0;
}

}  // namespace xostr::platform
