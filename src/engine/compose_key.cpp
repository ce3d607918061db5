// Building one VEXOR character from what a user typed: either the numeric
// notation "group-character" or a pair of keys looked up in the session's
// compose table.

#include <cctype>
#include <cstdint>
#include <cstring>

#include "engine/vexor_model.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

constexpr std::uint16_t kLastGroup = 31;
constexpr std::uint16_t kComposeResult = 3;
constexpr std::uint16_t kPairKeys = 2;

// The key text is bytes in every session: the numeric notation reads it so,
// and so does the caller that types it. A Unicode session's lookup reads
// 16-bit units, so there the two keys are widened into units of the same
// values, ended by a zero unit, and the pair is looked up in that copy: the
// caller's bytes are never read as units, which would run past their end.
struct WidenedKeys {
  std::uint8_t units[2 * (kPairKeys + 1)] = {};

  explicit WidenedKeys(const char *keys) {
    for (std::size_t k = 0; k < kPairKeys && keys[k] != 0; ++k) {
      units[2 * k] = static_cast<std::uint8_t>(keys[k]);
    }
  }
};

// A decimal number as the notation writes it: white space, one sign, the
// digits up to the first other character; no digits read as 0. The value
// is kept to its low 16 bits, so a long number wraps instead of overflowing.
std::uint16_t decimal(const char *s) {
  while (std::isspace(static_cast<unsigned char>(*s)) != 0) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  std::uint16_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = static_cast<std::uint16_t>(value * 10 + (*s - '0'));
  return negative ? static_cast<std::uint16_t>(0u - value) : value;
}

// Writes the character that the notation names; false when the numbers name
// none.
bool numeric_character(std::uint16_t group, std::uint16_t ch, std::uint8_t *out,
                       const QENInfo &info) {
  const auto low = static_cast<std::uint8_t>(ch & 0xFF);
  // The byte written is the number's low byte; a 0 there would end the text
  // inside the character.
  if (group < 1 || group > kLastGroup || ch == 0 || low == 0) return false;
  const bool own_group = group == info.OptimizationGroup;
  if (is_double_byte_group(group)) {
    const auto lead = static_cast<std::uint8_t>(ch >> 8);
    const bool is_lead = lead != 0 && QENINT_is_leadbyte(&lead, info.LeadByteTable, group) != 0;
    std::uint8_t *at = out;
    if (!own_group) *at++ = static_cast<std::uint8_t>(group);
    if (is_lead) {
      *at++ = lead;
    } else if (!own_group) {
      *at++ = static_cast<std::uint8_t>(group);
    }
    *at = low;
    return true;
  }
  // Only a byte that cannot be read as ASCII or a group byte may stand bare:
  // the test is on the byte that is written.
  if (group < kFirstDoubleByteGroup && own_group && low >= kFirstHighByte) {
    out[0] = low;
    return true;
  }
  out[0] = static_cast<std::uint8_t>(group);
  out[1] = low;
  return true;
}

}  // namespace
}  // namespace xostr::engine

extern "C" {

uint16_t QENINT_scanchar(const char *pString, uint16_t *pGroup, uint16_t *pChar) {
  if (pString == nullptr || pGroup == nullptr || pChar == nullptr) return 0;
  if (pString[0] < '0' || pString[0] > '9') return 0;
  *pGroup = xostr::engine::decimal(pString);
  const char *hyphen = std::strchr(pString, '-');
  if (hyphen == nullptr) {
    *pChar = 0;
    return 1;
  }
  *pChar = xostr::engine::decimal(hyphen + 1);
  return 2;
}

QEN_STATUS QEN_compose_key(const char *pKeys, uint8_t *pCharacter, const QENInfo *pInfo) {
  using namespace xostr::engine;
  if (pKeys == nullptr || pCharacter == nullptr || pInfo == nullptr) return QEN_ERR_BAD_ARG;
  pCharacter[0] = 0;
  uint16_t group = 0;
  uint16_t ch = 0;
  if (QENINT_scanchar(pKeys, &group, &ch) == 2) {
    return numeric_character(group, ch, pCharacter, *pInfo) ? QEN_OK : QEN_ERR_BAD_ARG;
  }
  if (pInfo->ComposeTable == nullptr) return QEN_ERR_NO_TABLE;
  const WidenedKeys widened(pKeys);
  const auto *keys = pInfo->CSID == XOSTR_CSID_UNICODE ? widened.units
                                                       : reinterpret_cast<const uint8_t *>(pKeys);
  uint16_t size = kComposeResult;
  uint16_t status = QEN_LOOKUP_NONE;
  QENINT_lookup(&keys, kPairKeys, pInfo->ComposeTable, pCharacter, &size, &status, pInfo, QEN_LOOKUP_PAIR);
  // An unknown key sequence is no error: the result is empty.
  if (status > QEN_LOOKUP_COMBINED) pCharacter[0] = 0;
  return QEN_OK;
}

}  // extern "C"
