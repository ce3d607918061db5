// Shared pieces of the translating-copy and conversion tests: texts as the
// bytes a session holds them in, and heap blocks of exactly their size whose
// bytes start as a guard, so that a test sees exactly which bytes a call
// wrote and the sanitizer build catches any access past either end.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hex_text.h"
#include "string_form.h"
#include "xostr/xostr.h"

namespace xostr::testing {

using Bytes = std::vector<std::uint8_t>;

// A byte that none of these tests' calls writes.
inline constexpr std::uint8_t kGuard = 0xEE;

inline std::string hex(const Bytes &bytes) { return hex_text(bytes); }

inline Bytes operator+(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline Bytes guards(std::size_t n) { return Bytes(n, kGuard); }

// The bytes of a byte-session text, with its terminator.
inline Bytes byte_text(const std::string &text) {
  Bytes out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

// The bytes of a Unicode text, each unit low byte first, with its terminator.
inline Bytes unit_text(const std::u16string &text) {
  Bytes out;
  for (char16_t u : text) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// A text in one string form; in the byte form every unit must fit a byte.
inline Bytes form_text(const Form &form, const std::u16string &text) {
  if (form.width == 2) return unit_text(text);
  std::string bytes;
  for (char16_t u : text) {
    if (u > 0xFF) ADD_FAILURE() << "unit 0x" << std::hex << unsigned{u} << " in a byte text";
    bytes.push_back(static_cast<char>(u));
  }
  return byte_text(bytes);
}

// A heap block of exactly `size` bytes, every one kGuard to begin with.
class Block {
 public:
  explicit Block(std::size_t size) : size_(size), bytes_(new std::uint8_t[size]) {
    std::memset(bytes_.get(), kGuard, size);
  }
  // A block of `offset` guard bytes followed by `content`, and nothing more.
  Block(std::size_t offset, const Bytes &content) : Block(offset + content.size()) {
    put(offset, content);
  }

  std::uint8_t *at(std::size_t offset) { return bytes_.get() + offset; }
  void put(std::size_t offset, const Bytes &content) {
    if (!content.empty()) std::memcpy(bytes_.get() + offset, content.data(), content.size());
  }
  // Every byte of the block.
  Bytes bytes() const { return Bytes(bytes_.get(), bytes_.get() + size_); }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> bytes_;
};

}  // namespace xostr::testing
