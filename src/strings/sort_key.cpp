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
// had them, and masks only clear bits), so leaving them out keeps the order
// and a value takes 30 bits; the mark is 2 to the 30th. That rank takes 4
// digits of base 255, the code of a character without a value 3 more. Each
// digit is written plus 1, so no byte of a weight is zero, and the first 4
// bytes of a position tell whether 3 more follow: no position's bytes are
// the beginning of another's.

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
// Added to every digit, so that no byte of a weight is zero.
constexpr std::uint8_t kDigitOffset = 1;
constexpr unsigned kRankDigits = 4;
constexpr unsigned kCodeDigits = 3;
// Above the rank of every value: 30 bits.
constexpr std::uint32_t kUnvaluedRank = std::uint32_t{1} << 30;
constexpr std::uint32_t kAlwaysClearBits = 0x0000C000;

constexpr std::uint32_t rank_of(std::uint32_t value) {
  return (value >> 16) << 14 | (value & 0x3FFF);
}
static_assert(rank_of(kNoTargetValue) < kUnvaluedRank);
static_assert((kNoTargetValue & kAlwaysClearBits) == 0);

// Writes the key into the caller's buffer as far as it leaves room for the
// closing zero byte, and counts every byte of the key.
class KeyWriter {
 public:
  KeyWriter(std::uint8_t *out, std::size_t capacity) : out_(out), capacity_(capacity) {}

  void digits(std::uint32_t number, unsigned count) {
    std::uint8_t spelt[kRankDigits];
    for (unsigned k = count; k-- > 0; number /= kDigitBase) {
      spelt[k] = static_cast<std::uint8_t>(number % kDigitBase + kDigitOffset);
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
  void put(std::uint8_t byte) {
    if (size_ + 1 < capacity_) out_[size_] = byte;
    ++size_;
  }

  std::uint8_t *out_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

void put_weight(KeyWriter &key, Weight weight) {
  if (weight & kUnvaluedMark) {
    key.digits(kUnvaluedRank, kRankDigits);
    key.digits(static_cast<std::uint32_t>(weight & 0xFFFF), kCodeDigits);
  } else {
    key.digits(rank_of(static_cast<std::uint32_t>(weight >> kValueShift)), kRankDigits);
  }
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
