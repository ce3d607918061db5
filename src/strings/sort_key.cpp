// Sort keys: byte strings whose order is the collation comparison's.
//
// The comparison orders two strings by the first position whose weights
// differ, a string that ends first sorting first. A key therefore spells
// each position's weight in bytes of the same order, one position after the
// other, and ends with the one zero byte, below every byte of a weight.
//
// A weight is the masked collation value, or, for a character without a
// value, a mark above every value and the character's code. No value has
// bits 14 and 15 set (the table's values lose them, the built-in ones never
// had them, and masks only clear bits), so leaving them out keeps the order:
// a value is its top byte, its second byte and its low 14 bits, compared in
// that order. Each part has a code of its own in which a larger number
// never sorts before a smaller one and no code begins another, and no byte
// is zero; the codes are short for what letters take (a second byte of 0,
// small low bits), so that most letters take 2 bytes:
//   top byte:     0 to 253 as the byte plus 1; 254 and 255 as 255 and 1 or
//                 2; the mark of a character without a value as 255, 3.
//   second byte and low bits: with a second byte of 0, the low bits alone;
//                 else 255, the second byte, then the low bits.
//   low bits:     0 to 252 as the number plus 1; more as 254 and two digits
//                 of base 255, each plus 1.
// The code of a character without a value follows its mark as three such
// digits.
//
// Before all that, every position begins with one byte that places its
// weight among the values that ASCII letters, digits, space, apostrophe and
// hyphen take under any flags: a value that is one of them is that byte
// alone, one that lies between two of them (or above all) is the byte of
// that gap followed by the codes above. So most ASCII characters take 1
// byte and other characters 1 more than the codes above give.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/collation_weight.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

constexpr std::uint32_t kDigitBase = 255;
// Added to every digit and small number, so that no byte of a key is zero.
constexpr std::uint8_t kNonZero = 1;
// The first byte of a longer code.
constexpr std::uint8_t kEscape = 255;
constexpr std::uint8_t kLowBitsEscape = 254;
constexpr unsigned kShortTop = 254;
constexpr unsigned kShortLowBits = 253;
constexpr std::uint8_t kUnvaluedTop = 3;
constexpr unsigned kLowBitsDigits = 2;
constexpr unsigned kCodeDigits = 3;
constexpr std::uint32_t kLowBits = 0x3FFF;
static_assert((kNoTargetValue & ~kTableValueBits) == 0);

// The values that take one byte: the built-in values of ASCII letters (with
// the case weight 0, 1 or 2 that flags leave them), digits (before and after
// the letters), space, apostrophe and hyphen; sorted.
constexpr std::size_t kLetters = 26, kCaseWeights = 3, kDigits = 10;
constexpr std::size_t kShortValues = kLetters * kCaseWeights + 2 * kDigits + 3;
constexpr std::array<std::uint32_t, kShortValues> kShortValueList = [] {
  std::array<std::uint32_t, kShortValues> values{};
  std::size_t n = 0;
  for (std::uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
    for (std::uint32_t weight = 0; weight < kCaseWeights; ++weight) {
      values[n++] = kAsciiCollation[letter].value | weight;
    }
  }
  for (std::uint32_t digit = '0'; digit <= '9'; ++digit) {
    values[n++] = kAsciiCollation[digit].value;
    values[n++] = kAsciiCollation[digit].value + kDigitsLastOffset;
  }
  for (const char c : {' ', '\'', '-'}) values[n++] = kAsciiCollation[static_cast<unsigned>(c)].value;
  std::sort(values.begin(), values.end());
  return values;
}();
// A value's place: 2k + 1 for the gap below the k-th short value, 2k + 2 for
// the k-th itself, written plus 1 at most.
static_assert(2 * kShortValues + 2 <= 255);
static_assert(std::adjacent_find(kShortValueList.begin(), kShortValueList.end()) ==
              kShortValueList.end());

// Writes the key into the caller's buffer as far as it leaves room for the
// closing zero byte, and counts every byte of the key.
class KeyWriter {
 public:
  KeyWriter(std::uint8_t *out, std::size_t capacity) : out_(out), capacity_(capacity) {}

  void put(std::uint8_t byte) {
    if (size_ + 1 < capacity_) out_[size_] = byte;
    ++size_;
  }
  void digits(std::uint32_t number, unsigned count) {
    std::uint8_t spelt[kCodeDigits];
    for (unsigned k = count; k-- > 0; number /= kDigitBase) {
      spelt[k] = static_cast<std::uint8_t>(number % kDigitBase + kNonZero);
    }
    for (unsigned k = 0; k < count; ++k) put(spelt[k]);
  }
  // Closes the key; true when the whole key fitted.
  bool close() {
    const bool fits = size_ < capacity_;
    if (fits) {
      out_[size_] = 0;
    } else if (capacity_ != 0) {
      out_[capacity_ - 1] = 0;
    }
    ++size_;
    return fits;
  }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t *out_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

void put_low_bits(KeyWriter &key, std::uint32_t bits) {
  if (bits < kShortLowBits) {
    key.put(static_cast<std::uint8_t>(bits + kNonZero));
  } else {
    key.put(kLowBitsEscape);
    key.digits(bits - kShortLowBits, kLowBitsDigits);
  }
}

// Where the short values of each top byte begin in the list: at most three
// share one, so a value's place is found among those few.
constexpr std::array<std::uint8_t, 257> kFirstOfTop = [] {
  std::array<std::uint8_t, 257> first{};
  std::size_t k = 0;
  for (std::uint32_t top = 0; top <= 256; ++top) {
    while (k < kShortValues && kShortValueList[k] >> 24 < top) ++k;
    first[top] = static_cast<std::uint8_t>(k);
  }
  return first;
}();

// Writes the byte that places a value (or, for nothing, a weight above
// every value) among the short values; true when the value is one of them.
bool put_place(KeyWriter &key, const std::uint32_t *value) {
  std::size_t k = kShortValues;
  bool short_value = false;
  if (value != nullptr) {
    const std::uint32_t top = *value >> 24;
    k = kFirstOfTop[top];
    while (k < kFirstOfTop[top + 1] && kShortValueList[k] < *value) ++k;
    short_value = k < kFirstOfTop[top + 1] && kShortValueList[k] == *value;
  }
  key.put(static_cast<std::uint8_t>(2 * k + (short_value ? 2 : 1)));
  return short_value;
}

void put_weight(KeyWriter &key, Weight weight) {
  if (weight & kUnvaluedMark) {
    put_place(key, nullptr);
    key.put(kEscape);
    key.put(kUnvaluedTop);
    key.digits(static_cast<std::uint32_t>(weight & 0xFFFF), kCodeDigits);
    return;
  }
  const auto value = static_cast<std::uint32_t>(weight >> kValueShift);
  if (put_place(key, &value)) return;
  const unsigned top = value >> 24, second = (value >> 16) & 0xFF;
  if (top < kShortTop) {
    key.put(static_cast<std::uint8_t>(top + kNonZero));
  } else {
    key.put(kEscape);
    key.put(static_cast<std::uint8_t>(top - kShortTop + kNonZero));
  }
  if (second != 0) {
    key.put(kEscape);
    key.put(static_cast<std::uint8_t>(second));
  }
  put_low_bits(key, value & kLowBits);
}

template <class Units>
bool write_key(const QENInfo &session, const CollationRules &rules, const void *s,
               KeyWriter &key) {
  for (std::size_t i = 0; Units::load(s, i) != 0; ++i) {
    put_weight(key, weight_at<Units>(session, rules, s, i, SIZE_MAX - i));
  }
  return key.close();
}

xotSTATUS sort_key(xotSTRHStr hStr, const void *pString, std::uint16_t usFlags,
                   std::uint8_t *pKey, std::uint32_t *pKeySize) {
  const QENInfo *session = frame::record_of(hStr);
  if (session == nullptr || pString == nullptr || pKeySize == nullptr ||
      (pKey == nullptr && *pKeySize != 0)) {
    return XOSTR_ERR_FAILED;
  }
  const CollationRules rules = rules_of(*session, usFlags);
  KeyWriter key(pKey, *pKeySize);
  const bool fits = with_units(*session, [&](auto units) {
    return write_key<decltype(units)>(*session, rules, pString, key);
  });
  constexpr std::size_t kLargestSize = std::numeric_limits<std::uint32_t>::max();
  *pKeySize = static_cast<std::uint32_t>(key.size() < kLargestSize ? key.size() : kLargestSize);
  return fits ? XOSTR_OK : XOSTR_ERR_FAILED;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRSortKey(xotSTRHStr hStr, xotSTRConstUniStr pString, uint16_t usFlags,
                       uint8_t *pKey, uint32_t *pKeySize) {
  return xostr::strings::sort_key(hStr, pString, usFlags, pKey, pKeySize);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRSortKey, XOSTRSORTKEY)
