// A code page as ICU converts it, for the tests that compare the library's
// tables with ICU: one character at a time, failing rather than
// substituting. Where the DOS code pages' files and the Unicode
// consortium's tables read a byte otherwise than ICU's IBM tables (437 0xE6
// is the micro sign, 852 0xAA the not sign), it reads the byte as they do;
// the character ICU gives the byte then has no round trip.
#pragma once

#include <unicode/ucnv.h>

#include <string>

namespace xostr::testing {

class IcuCodePage {
 public:
  explicit IcuCodePage(const char *name);
  ~IcuCodePage();
  IcuCodePage(const IcuCodePage &) = delete;
  IcuCodePage &operator=(const IcuCodePage &) = delete;

  // The one BMP character the bytes decode to, or 0.
  char32_t decode(const std::string &bytes);
  // Whether c encodes to exactly these bytes.
  bool encodes_to(char32_t c, const std::string &bytes);
  // What the vendor's table writes for c with its one-way mappings allowed
  // (ICU's fallbacks); empty when it writes nothing.
  std::string encode_with_one_way(char32_t c);

  // Calls visit(bytes) for every byte value from 1 up and, where a byte
  // alone decodes to nothing in a multi-byte code page, for that byte with
  // every trail byte from 0x40 to 0xFE.
  template <class Visit>
  void for_each_sequence(Visit visit) {
    for (unsigned first = 1; first <= 0xFF; ++first) {
      const std::string one(1, static_cast<char>(first));
      visit(one);
      if (decode(one) != 0 || !multi_byte()) continue;
      for (unsigned second = 0x40; second <= 0xFE; ++second) visit(one + static_cast<char>(second));
    }
  }

  // Calls visit(bytes, c) for every sequence that is a character c: the
  // ASCII control bytes are the controls of the same number (as in the
  // library, whatever ICU's IBM tables say), the rest as decode reads them.
  template <class Visit>
  void for_each_character(Visit visit) {
    for_each_sequence([&](const std::string &bytes) {
      const auto first = static_cast<unsigned char>(bytes[0]);
      const bool control = bytes.size() == 1 && (first < 0x20 || first == 0x7F);
      const char32_t c = control ? first : decode(bytes);
      if (c != 0) visit(bytes, c);
    });
  }

  bool multi_byte() const;

 private:
  bool icu_encodes_to(char32_t c, const std::string &bytes);

  std::string name_;
  UConverter *converter_;
};

}  // namespace xostr::testing
