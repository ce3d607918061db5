#include "charset.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace xostr::tools::tlbgen {
namespace {

struct ConverterCloser {
  void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_strict(const std::string &name) {
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(ucnv_open(name.c_str(), &error));
  if (U_FAILURE(error)) throw std::runtime_error("ICU has no converter " + name);
  // Stop at anything unmapped instead of substituting, so that a failure
  // means "not in the set".
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &error);
  if (U_FAILURE(error)) throw std::runtime_error("cannot set up converter " + name);
  return converter;
}

// The one BMP character that exactly these bytes decode to.
std::optional<char32_t> decode(UConverter *converter, const std::string &bytes) {
  UChar units[4];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter);
  const int32_t length =
      ucnv_toUChars(converter, units, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
  if (U_FAILURE(error) || length != 1 || U16_IS_SURROGATE(units[0])) return std::nullopt;
  return units[0];
}

std::optional<std::string> encode(UConverter *converter, char32_t character) {
  const UChar unit = static_cast<UChar>(character);
  char bytes[8];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter);
  const int32_t length = ucnv_fromUChars(converter, bytes, sizeof bytes, &unit, 1, &error);
  if (U_FAILURE(error) || length < 1) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(length));
}

// Whether the byte alone is the start of a longer character: the converter
// then reports it cut short rather than unmapped. A lead byte of a row that
// holds no character is still a lead byte, so that its pair is read as one
// (unmapped) character and its trail byte is never taken for one of its own.
bool starts_longer(UConverter *converter, char byte) {
  UChar units[4];
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter);
  ucnv_toUChars(converter, units, 4, &byte, 1, &error);
  return error == U_TRUNCATED_CHAR_FOUND;
}

bool is_private_use(char32_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

// The byte of an ASCII control character: in every set here it is the
// control of the same number. (IBM's tables of the PC code pages exchange
// 0x1A, 0x1C and 0x7F with U+001C, U+007F and U+001A; text and the other
// converters of the system do not.)
bool is_ascii_control(std::uint32_t value) {
  return value < 0x20 || value == 0x7F;
}

void add(Charset &set, UConverter *converter, const std::string &bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes) value = (value << 8) | static_cast<std::uint8_t>(byte);
  if (is_ascii_control(value)) {
    set.to_unicode.emplace(value, value);
    set.from_unicode.emplace(value, value);
    return;
  }
  const auto character = decode(converter, bytes);
  // User-defined areas decode to the Private Use Area; they hold no
  // standard character and are left out, which leaves room for real ones.
  if (!character || *character == 0 || is_private_use(*character) || is_ascii_control(*character))
    return;
  set.to_unicode.emplace(value, *character);
  if (encode(converter, *character) == bytes) set.from_unicode.emplace(*character, value);
}

// Where ICU's tables of the DOS code pages differ from what files written
// by DOS and Windows programs hold (and from the Unicode consortium's
// published tables): the value reads as `character`, and the character the
// converter read it as before is still written to it, one way.
struct Correction {
  const char *converter;
  std::uint32_t value;
  char32_t character;
};
constexpr Correction kCorrections[] = {
    {"ibm-437_P100-1995", 0xE6, 0x00B5},  // micro sign; the Greek mu one way
    {"ibm-852_P100-1995", 0xAA, 0x00AC},  // not sign, unmapped in ICU's table
};

void correct(Charset &set, const std::string &converter) {
  for (const Correction &c : kCorrections) {
    if (converter != c.converter) continue;
    const auto before = set.to_unicode.find(c.value);
    if (before != set.to_unicode.end() && before->second != c.character) {
      set.from_unicode.erase(before->second);
      set.one_way[before->second] = c.value;
    }
    set.one_way.erase(c.character);
    set.to_unicode[c.value] = c.character;
    set.from_unicode[c.character] = c.value;
  }
}

// The vendor's one-way mappings: what the converter writes for a BMP
// character once fallbacks are allowed, when that is a character of the
// set. Characters with a round trip are left as they are.
void add_one_way(Charset &set, UConverter *converter) {
  ucnv_setFallback(converter, static_cast<UBool>(true));
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (U16_IS_SURROGATE(c) || is_private_use(c) || set.from_unicode.contains(c)) continue;
    const auto bytes = encode(converter, c);
    if (!bytes) continue;
    std::uint32_t value = 0;
    for (const char byte : *bytes) value = (value << 8) | static_cast<std::uint8_t>(byte);
    if (set.to_unicode.contains(value) && !is_ascii_control(value)) set.one_way.emplace(c, value);
  }
  ucnv_setFallback(converter, static_cast<UBool>(false));
}

Charset unicode_charset(std::uint16_t csid, const std::string &label) {
  Charset set{csid, label, true, false, false, {}, {}, {}, {}};
  for (char32_t c = 1; c <= 0xFFFF; ++c) {
    const auto category = u_charType(static_cast<UChar32>(c));
    if (category == U_UNASSIGNED || category == U_SURROGATE || category == U_PRIVATE_USE_CHAR)
      continue;
    set.to_unicode.emplace(c, c);
    set.from_unicode.emplace(c, c);
  }
  return set;
}

}  // namespace

std::string value_bytes(std::uint32_t value) {
  std::string bytes;
  if (value > 0xFFFF) bytes.push_back(static_cast<char>(value >> 16));
  if (value > 0xFF) bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
  bytes.push_back(static_cast<char>(value & 0xFF));
  return bytes;
}

Charset load_charset(std::uint16_t csid, const std::string &converter_name,
                     const std::string &label) {
  if (converter_name == "unicode") return unicode_charset(csid, label);
  const Converter converter = open_strict(converter_name);
  Charset set{csid, label, false, ucnv_getMaxCharSize(converter.get()) > 1, false, {}, {}, {}, {}};
  for (unsigned first = 1; first <= 0xFF; ++first) {
    const std::string one(1, static_cast<char>(first));
    if (decode(converter.get(), one)) {
      add(set, converter.get(), one);
      continue;
    }
    if (!set.double_byte) continue;
    if (starts_longer(converter.get(), one[0]))
      set.lead_bytes.insert(static_cast<std::uint8_t>(first));
    for (unsigned second = 0x40; second <= 0xFE; ++second) {
      const std::string two = one + static_cast<char>(second);
      if (decode(converter.get(), two)) set.lead_bytes.insert(static_cast<std::uint8_t>(first));
      add(set, converter.get(), two);
    }
  }
  add_one_way(set, converter.get());
  correct(set, converter_name);
  return set;
}

}  // namespace xostr::tools::tlbgen
