/*
 * Converts single characters through one ICU converter that the object owns from construction to
 * destruction. The stop callbacks make an unmappable input an error, which the conversions turn
 * into 0, false or an empty string. Each conversion resets the converter first, so nothing carries
 * over from the call before. decode and encodes_to consult a short list of exceptions before ICU;
 * encode_with_one_way does not.
 */
#include "icu_code_page.h"

#include <unicode/utf16.h>

#include <stdexcept>

namespace xostr::testing {
namespace {

struct Reading {
  const char *converter;
  char byte;
  char32_t character;
};
const Reading kDosReadings[] = {
    {"ibm-437_P100-1995", '\xE6', 0x00B5},
    {"ibm-852_P100-1995", '\xAA', 0x00AC},
};

}  // namespace

IcuCodePage::IcuCodePage(const char *name) : name_(name) {
  UErrorCode error = U_ZERO_ERROR;
  converter_ = ucnv_open(name, &error);
  ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  // ICU calls do nothing once error holds a failure, so this one check covers all three.
  if (U_FAILURE(error)) throw std::runtime_error(std::string("no ICU converter ") + name);
}

IcuCodePage::~IcuCodePage() { ucnv_close(converter_); }

char32_t IcuCodePage::decode(const std::string &bytes) {
  for (const Reading &r : kDosReadings)
    if (name_ == r.converter && bytes == std::string(1, r.byte)) return r.character;
  UChar units[4];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter_);
  const int32_t n =
      ucnv_toUChars(converter_, units, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  // A character beyond the BMP comes out as two units, and so does a pair of bytes read as two
  // characters; both give 0.
  return U_SUCCESS(error) && n == 1 && !U16_IS_SURROGATE(units[0]) ? units[0] : 0;
}

bool IcuCodePage::encodes_to(char32_t c, const std::string &bytes) {
  for (const Reading &r : kDosReadings) {
    if (name_ != r.converter) continue;
    const std::string byte(1, r.byte);
    if (c == r.character) return bytes == byte;
    // The character ICU puts at the listed byte matches no bytes at all, because decode reads that
    // byte as r.character.
    if (icu_encodes_to(c, byte)) return false;
  }
  return icu_encodes_to(c, bytes);
}

bool IcuCodePage::icu_encodes_to(char32_t c, const std::string &bytes) {
  const UChar unit = static_cast<UChar>(c);
  char out[8];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter_);
  const int32_t n = ucnv_fromUChars(converter_, out, sizeof out, &unit, 1, &error);
  return U_SUCCESS(error) && std::string(out, static_cast<std::size_t>(n)) == bytes;
}

std::string IcuCodePage::encode_with_one_way(char32_t c) {
  const UChar unit = static_cast<UChar>(c);
  char out[8];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter_);
  // The setting outlasts ucnv_reset, so it is turned off again below; left on, later
  // icu_encodes_to calls would accept one-way mappings.
  ucnv_setFallback(converter_, static_cast<UBool>(true));
  const int32_t n = ucnv_fromUChars(converter_, out, sizeof out, &unit, 1, &error);
  ucnv_setFallback(converter_, static_cast<UBool>(false));
  return U_SUCCESS(error) ? std::string(out, static_cast<std::size_t>(n)) : std::string();
}

bool IcuCodePage::multi_byte() const { return ucnv_getMaxCharSize(converter_) > 1; }

}  // namespace xostr::testing
