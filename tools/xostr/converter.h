// Translation of a stream's text from one character set into another:
// directly when the table library has a table for the pair, else through
// Unicode, and with the encodings of Unicode at its edges.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "charsets.h"

namespace xostr::cli {

class Converter {
 public:
  // A Failure (exit 2) when the library cannot translate the pair.
  Converter(const Charset &from, const Charset &to, std::uint16_t flags);

  // Append the translation of text, whole characters of the source set, to
  // out: bytes of a byte source, units of a Unicode one.
  void bytes(std::string_view text, std::string &out);
  void units(std::u16string_view text, std::string &out);

  // The session whose characters the input holds.
  const Session &source() const { return source_ ? *source_ : unicode_; }
  // Characters that had no translation so far.
  std::size_t untranslated() const { return untranslated_; }

 private:
  // What each byte of a single-byte source becomes. A byte of such a set is
  // a character of its own that the library translates alike wherever it
  // stands, so a text translates byte by byte; one whose translation is a
  // Unicode mark, which joins the character before it, rules the map out.
  struct ByteMap {
    // Each byte's target, padded to a fixed width so that it is copied in
    // one step; its length, and whether it had no translation.
    static constexpr std::size_t kWidth = 8;
    std::array<std::array<char, kWidth>, 256> target{};
    std::array<std::uint8_t, 256> length{};
    std::array<std::uint8_t, 256> untranslated{};
    std::size_t longest = 0;
    // Whether every ASCII byte stays as it is, so that runs of them are
    // copied eight at a time.
    bool ascii_stays = true;
  };

  void general(std::string_view text, std::string &out, std::size_t &untranslated);
  void from_unicode(std::u16string_view text, std::string &out, std::size_t &untranslated);
  std::optional<ByteMap> byte_map();
  [[noreturn]] void fail(xotSTATUS status) const;
  void check_pair(const Session &to, const Session &from) const;

  Charset from_, to_;
  std::uint16_t flags_;
  Session unicode_;
  std::optional<Session> source_, target_;
  bool via_unicode_ = false;
  std::size_t untranslated_ = 0;
  std::optional<ByteMap> map_;
  // Where the map writes before the result is appended: growing a string
  // would clear the room first.
  std::unique_ptr<char[]> mapped_;
  std::size_t mapped_size_ = 0;
};

}  // namespace xostr::cli
