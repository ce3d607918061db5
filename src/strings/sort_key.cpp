// Sort keys: byte strings whose order is the collation comparison's.
//
// The comparison orders two strings by the first position whose weights
// differ, a string that ends first sorting first. A key therefore spells
// each position's weight in bytes of the same order, one position after the
// other, and ends with the one zero byte, below every byte of a weight.
//
// A weight is the masked collation value, a mark for a character without
// a value, and for such a character its code. The value and the mark, 33
// bits, take 5 bytes of 7 bits each; the code of a character without a
// value takes 3 more. Every byte is 1 to 128, so none is zero, and the
// first 5 bytes of a position tell whether 3 more follow: no position's
// bytes are the beginning of another's.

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

constexpr unsigned kDigitBits = 7;
constexpr std::uint64_t kDigitMask = (1u << kDigitBits) - 1;
// Added to every 7-bit digit, so that no byte of a weight is zero.
constexpr std::uint8_t kDigitBase = 1;
// The value and the unvalued mark: 33 bits.
constexpr unsigned kValueDigits = 5;
// The code of a character without a value: 16 bits.
constexpr unsigned kCodeDigits = 3;

// Writes the key into the caller's buffer as far as it leaves room for the
// closing zero byte, and counts every byte of the key.
class KeyWriter {
 public:
  KeyWriter(std::uint8_t *out, std::size_t capacity) : out_(out), capacity_(capacity) {}

  void digits(std::uint64_t number, unsigned count) {
    for (unsigned k = count; k-- > 0;) {
      put(static_cast<std::uint8_t>(((number >> (k * kDigitBits)) & kDigitMask) + kDigitBase));
    }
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
  key.digits(weight >> 16, kValueDigits);
  if (weight & kUnvaluedMark) key.digits(weight & 0xFFFF, kCodeDigits);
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
