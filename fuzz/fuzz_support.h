// What the harnesses share: strings in heap blocks of exactly their size, so
// that AddressSanitizer sees any access outside them, and sessions opened on
// a table library that the harness chooses.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xostr/xostr.h"

namespace xostr::fuzz {

// Bytes in a heap block of exactly their number.
class HeapBytes {
 public:
  explicit HeapBytes(const std::vector<std::uint8_t> &bytes)
      : size_(bytes.size()), block_(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]) {
    if (!bytes.empty()) std::memcpy(block_.get(), bytes.data(), bytes.size());
  }
  std::uint8_t *get() { return size_ == 0 ? nullptr : block_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> block_;
};

// A terminated string of units of width 1 or 2 (low byte first), held in a
// block of exactly its bytes, terminator included. The units are those of
// the text up to its first zero unit.
inline std::vector<std::uint8_t> terminated(const std::vector<std::uint8_t> &text, int width) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + width <= text.size(); i += width) {
    if (text[i] == 0 && (width == 1 || text[i + 1] == 0)) break;
    out.insert(out.end(), text.begin() + i, text.begin() + i + width);
  }
  out.insert(out.end(), width, 0);
  return out;
}

// A target of n units of the width, exactly sized.
inline std::vector<std::uint8_t> room(std::size_t units, int width) {
  return std::vector<std::uint8_t>(units * width, 0xEE);
}

// Units of a string as bytes, widened to 16 bits when width is 2.
inline std::vector<std::uint8_t> widened(const std::string &text, int width) {
  std::vector<std::uint8_t> out;
  for (const char c : text) {
    out.push_back(static_cast<std::uint8_t>(c));
    if (width == 2) out.push_back(0);
  }
  out.insert(out.end(), width, 0);
  return out;
}

// Points the search for the table library at `directory` alone: KORVO_CLS
// names it, the system data directory is one that holds nothing (and no
// profile). The program's and the current directory must hold no library.
inline void search_only(const std::string &directory, const std::string &empty_directory) {
  setenv("XOSTR_SYSTEM_DIR", empty_directory.c_str(), 1);
  setenv("KORVO_CLS", directory.c_str(), 1);
}

// A fresh private directory under the temporary directory.
inline std::string private_directory(const char *what) {
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/xostr-fuzz-" +
                        what + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

// The character sets whose sessions the harnesses open: Unicode, VEXOR, and
// code pages of every kind of reader (single byte, double byte, grouped).
inline constexpr xotSTRCharSet kCharSets[] = {160, 256, 9, 2, 8, 80, 81, 82, 18, 24, 26, 27};
inline constexpr std::uint16_t kCountry = 1;
inline constexpr const char *kLanguage = "ENU";

inline int width_of(xotSTRCharSet csid) { return csid == 160 ? 2 : 1; }

// Steps through the text by line breaks and by words to its end, and back
// by words to its start.
inline void walk_breaks(xotSTRHStr h, HeapBytes &text, int width) {
  for (auto step : {xoSTRLineBrk, xoSTRNextWord}) {
    xotSTRUniStr at = text.get();
    for (std::size_t guard = 0; guard <= text.size() && step(h, &at) == XOSTR_OK; ++guard) {
    }
  }
  xotSTRUniStr at = text.get() + text.size() - width;
  for (std::size_t guard = 0; guard <= text.size(); ++guard) {
    if (xoSTRPrevWord(h, &at, text.get()) != XOSTR_OK) break;
  }
}

}  // namespace xostr::fuzz
