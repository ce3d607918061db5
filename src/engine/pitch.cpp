// Half and full pitch of one VEXOR character. Only the characters of the
// double-byte groups have another pitch form; every other character is
// copied as it is, without a table lookup.
#include <algorithm>
#include <cstring>

#include "engine/vexor_model.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

// QENINT_convert's work areas: a result of at most 6 bytes and the zero that
// ends it when it is read again.
constexpr std::uint16_t kWorkAreaSize = 7;
constexpr std::uint16_t kLargestConverted = kWorkAreaSize - 1;

bool arguments_present(const std::uint8_t *const *ppString, const void *result,
                       const std::uint16_t *pResultBytes, std::uint16_t *pStatus,
                       const QENInfo *pInfo) {
  if (pStatus == nullptr) return false;
  if (ppString == nullptr || *ppString == nullptr || result == nullptr || pResultBytes == nullptr ||
      pInfo == nullptr) {
    *pStatus = QEN_LOOKUP_BAD_ARG;
    return false;
  }
  return true;
}

// Copies the character of n bytes at *ppString unchanged. A character that
// the terminator cuts short is nothing to copy, as it is nothing to read for
// the lookup; a result area too small for it gets the size it needs.
std::uint16_t copy_character(const std::uint8_t **ppString, std::uint16_t n, void *result,
                             std::uint16_t *pResultBytes, std::uint16_t *pStatus) {
  const std::uint8_t *text = *ppString;
  for (std::uint16_t i = 1; i < n; ++i) {
    if (text[i] == 0) {
      *pResultBytes = 0;
      *pStatus = QEN_LOOKUP_NONE;
      return 0;
    }
  }
  if (*pResultBytes < n) {
    *pResultBytes = n;
    *pStatus = QEN_LOOKUP_RESULT_SIZE;
    return n;
  }
  if (n != 0) std::memcpy(result, text, n);
  *ppString += n;
  *pResultBytes = n;
  *pStatus = QEN_LOOKUP_ONE;
  return n;
}

bool has_double_byte_optimization(const QENInfo &info) {
  return is_double_byte_group(info.OptimizationGroup);
}

constexpr bool is_double_byte_group_byte(std::uint8_t byte) {
  return byte < kFirstAsciiByte && is_double_byte_group(byte);
}

}  // namespace
}  // namespace xostr::engine

using namespace xostr::engine;

uint16_t QENINT_tohalfpitch(const uint8_t **ppString, uint16_t Len, void *vpResultBuf,
                            uint16_t *pResultBytes, uint16_t *pStatus, const QENInfo *pInfo) {
  if (!arguments_present(ppString, vpResultBuf, pResultBytes, pStatus, pInfo)) return 0;
  const std::uint8_t first = **ppString;
  const bool outside_ascii = first < kFirstAsciiByte || first >= kFirstHighByte;
  if (is_double_byte_group_byte(first) || (outside_ascii && has_double_byte_optimization(*pInfo))) {
    return QENINT_lookup(ppString, Len, pInfo->ToHalfPitchTable, vpResultBuf, pResultBytes, pStatus,
                         pInfo, 0);
  }
  // ASCII, a single-byte group's character with its group byte, a bare byte
  // of a single-byte optimization group: none has a narrower form.
  const std::uint16_t n = first < kFirstAsciiByte ? grpsize[first] : 1;
  return copy_character(ppString, n, vpResultBuf, pResultBytes, pStatus);
}

uint16_t QENINT_tofullpitch(const uint8_t **ppString, uint16_t Len, void *vpResultBuf,
                            uint16_t *pResultBytes, uint16_t *pStatus, const QENInfo *pInfo) {
  if (!arguments_present(ppString, vpResultBuf, pResultBytes, pStatus, pInfo)) return 0;
  const std::uint8_t *text = *ppString;
  const std::uint8_t first = text[0];
  // Group, lead, trail of a double-byte character is full pitch already.
  if (is_double_byte_group_byte(first) && text[1] != first) {
    return copy_character(ppString, 3, vpResultBuf, pResultBytes, pStatus);
  }
  // So is a bare lead and trail of the optimization group. A bare ASCII byte
  // is one character whatever the group counts as lead bytes.
  if (first >= kFirstHighByte && QENINT_sizenonascii(first, pInfo) == 2) {
    return copy_character(ppString, 2, vpResultBuf, pResultBytes, pStatus);
  }
  return QENINT_lookup(ppString, Len, pInfo->ToFullPitchTable, vpResultBuf, pResultBytes, pStatus,
                       pInfo, 0);
}

void QENINT_convert(const uint8_t **ppString, uint16_t Len, void *pResultBuf,
                    uint16_t *pResultBytes, uint16_t ControlFlags, uint16_t *pStatus,
                    const QENInfo *pInfo) {
  if (!arguments_present(ppString, pResultBuf, pResultBytes, pStatus, pInfo)) return;
  const std::uint8_t first = **ppString;
  const bool upper = ControlFlags == QENINT_CONVERT_HALF_UPPER || ControlFlags == QENINT_CONVERT_UPPER;
  if (is_ascii_byte(first)) {
    if (*pResultBytes < 1) {
      *pResultBytes = 1;
      *pStatus = QEN_LOOKUP_RESULT_SIZE;
      return;
    }
    const bool small = first >= 'a' && first <= 'z';
    *static_cast<std::uint8_t *>(pResultBuf) =
        static_cast<std::uint8_t>(upper && small ? first - ('a' - 'A') : first);
    *ppString += 1;
    *pResultBytes = 1;
    *pStatus = QEN_LOOKUP_ONE;
    return;
  }

  // A flag value outside the four conversions converts nothing.
  if (ControlFlags > QENINT_CONVERT_UPPER) {
    copy_character(ppString, QENINT_sizenonascii(first, pInfo), pResultBuf, pResultBytes, pStatus);
    return;
  }

  // The work areas keep every result at 6 bytes, whatever the caller's
  // capacity, so no lookup writes past them.
  std::uint8_t half[kWorkAreaSize] = {};
  std::uint8_t cased[kWorkAreaSize] = {};
  const std::uint16_t capacity = std::min(*pResultBytes, kLargestConverted);
  std::uint16_t size = capacity;
  if (ControlFlags == QENINT_CONVERT_UPPER) {
    QENINT_lookup(ppString, Len, pInfo->ToUpperCaseTable, half, &size, pStatus, pInfo, 0);
  } else {
    QENINT_tohalfpitch(ppString, Len, half, &size, pStatus, pInfo);
  }
  if (*pStatus > QEN_LOOKUP_COMBINED) {
    *pResultBytes = size;
    return;
  }
  const std::uint8_t *result = half;
  if (ControlFlags == QENINT_CONVERT_HALF_UPPER) {
    half[size] = 0;
    const std::uint8_t *at = half;
    std::uint16_t cased_size = capacity;
    std::uint16_t cased_status = 0;
    QENINT_lookup(&at, 0xFFFF, pInfo->ToUpperCaseTable, cased, &cased_size, &cased_status, pInfo, 0);
    // A character the case table cannot map keeps its half-pitch form
    // rather than vanishing.
    if (cased_status <= QEN_LOOKUP_COMBINED) {
      result = cased;
      size = cased_size;
    }
  }
  std::memcpy(pResultBuf, result, size);
  *pResultBytes = size;
}
