// The table lookup: read one key, choose the main header, walk the subtable
// chain, and write the target or what the table's failure action gives.
#include "engine/lookup.h"

#include <cstring>
#include <optional>
#include <span>

#include "engine/body_layout.h"
#include "engine/readers.h"
#include "engine/subtables.h"

namespace xostr::engine {
namespace {

// Failure actions.
enum FailureAction : std::uint8_t {
  kNoResult = 0,
  kEchoInput = 1,
  kZeroFlag = 2,
  kOneFlag = 3,
  kZeroByte = 4,
  kTwoZeroBytes = 5,
  kFourZeroBytes = 6,
};

struct Outcome {
  std::uint16_t status;
  std::uint16_t returned;
};

// A broken table leaves no result and the string where it was.
Outcome broken(std::uint16_t *pResultBytes) {
  *pResultBytes = 0;
  return {QEN_LOOKUP_BAD_TABLE, 0};
}

SubtableResult try_subtable(const TableView &table, std::size_t at,
                            const QENINT_INDEXSUBTABLESTRUCT &desc, const InputKey &key,
                            const TargetRequest &request) {
  if (desc.Type == QENINT_SUB_SEARCH) {
    return key.is_sequence() ? QENINT_subtable_unicode_search(table, at, desc,
                                                              key.MultiCharInputBuffer.data(), request)
                             : QENINT_subtable_search(table, at, desc, key.InputChar, request);
  }
  if (desc.Type > QENINT_SUB_RANGEREL) return SubtableResult::broken;
  if (key.is_sequence() || key.InputChar < desc.LowVal || key.InputChar > desc.HighVal) {
    return SubtableResult::not_here;
  }
  switch (desc.Type) {
    case QENINT_SUB_INDEX:
      return QENINT_subtable_index(table, at, desc, key.InputChar, request);
    case QENINT_SUB_RANGE:
      return QENINT_subtable_range(table, at, desc, request);
    default:
      return QENINT_subtable_rangerel(table, at, desc, key.InputChar, request);
  }
}

// Walks the chain from the main header at main. Every Next is a forward
// distance, so the walk ends at the latest where the table does.
SubtableResult walk(const TableView &table, std::size_t main, const InputKey &key,
                    const TargetRequest &request) {
  const std::uint16_t first = table.u16(main + kFirstSubtableAt);
  // A main header without subtables answers every key by its failure action.
  if (first == 0) return SubtableResult::not_here;
  std::size_t at = main + first;
  for (;;) {
    QENINT_INDEXSUBTABLESTRUCT desc;
    if (!read_descriptor(table, at, desc)) return SubtableResult::broken;
    const SubtableResult result = try_subtable(table, at, desc, key, request);
    if (result != SubtableResult::not_here || desc.Next == 0) return result;
    at += desc.Next;
  }
}

// In translation mode a target that begins with a zero byte is no target,
// unless the per-subtable format wrote a second byte that is not zero.
bool is_empty_translation(std::span<const std::uint8_t> result, std::uint16_t size,
                          std::uint8_t TargInfo) {
  if (size == 0) return true;
  if (result[0] != 0) return false;
  return !(TargInfo == kTargetPerSubtable && size >= 2 && result[1] != 0);
}

// What a failure action gave: a result, no result (action 0, and 7 and
// above), or one that does not fit the capacity.
enum class FailureResult { written, none, broken };

FailureResult apply_failure_action(std::uint8_t action, std::span<std::uint8_t> result,
                                   std::uint16_t *pResultBytes, const std::uint8_t *input,
                                   std::uint16_t consumed) {
  std::size_t count = 0;
  std::uint16_t size = 0;
  switch (action) {
    case kEchoInput:
      count = size = consumed;
      break;
    case kZeroFlag:
    case kOneFlag:
      // The 16-bit 0 or 1 of a flag; an area of 1 byte still gets its byte.
      count = result.size() < 2 ? result.size() : 2;
      size = 1;
      break;
    case kZeroByte:
      count = size = 1;
      break;
    case kTwoZeroBytes:
      count = size = 2;
      break;
    case kFourZeroBytes:
      count = size = 4;
      break;
    default:
      return FailureResult::none;
  }
  if (count > result.size() || size > result.size()) return FailureResult::broken;
  if (action == kEchoInput) {
    if (count != 0) std::memcpy(result.data(), input, count);
  } else {
    std::memset(result.data(), 0, count);
    if (action == kOneFlag && count != 0) result[0] = 1;
  }
  *pResultBytes = size;
  return FailureResult::written;
}

Outcome lookup_outcome(const TableView &table, const std::uint8_t *text, std::uint16_t Len,
                       std::span<std::uint8_t> result, std::uint16_t *pResultBytes,
                       const QENInfo &info, std::uint16_t Flags) {
  InputKey key;
  switch (read_key(text, Len, info, Flags, *pResultBytes, key)) {
    case ReadResult::nothing:
      *pResultBytes = 0;
      return {QEN_LOOKUP_NONE, 0};
    case ReadResult::too_many_marks: {
      const std::size_t count = result.size() < 2 ? result.size() : 2;
      std::memset(result.data(), 0, count);
      *pResultBytes = static_cast<std::uint16_t>(count);
      return {QEN_LOOKUP_NONE, 0};
    }
    case ReadResult::size_probe:
      *pResultBytes = 3;
      return {QEN_LOOKUP_RESULT_SIZE, key.consumed};
    case ReadResult::key:
      break;
  }

  const auto main = main_header_of(table, info, Flags);
  if (!main || !table.holds(*main, kMainHeaderSize)) return broken(pResultBytes);
  const std::uint8_t TargInfo = table.u8(*main + kTargInfoAt);
  const std::uint8_t largest = TargInfo & kSizeBits;
  if (*pResultBytes < largest) {
    *pResultBytes = largest;
    return {QEN_LOOKUP_RESULT_SIZE, key.consumed};
  }

  const bool xlate = (Flags & QEN_LOOKUP_XLATE) != 0;
  const TargetRequest request{result, pResultBytes, TargInfo,
                              static_cast<std::uint8_t>(xlate ? Flags & 0xFF : info.OptimizationGroup)};
  SubtableResult found = walk(table, *main, key, request);
  if (found == SubtableResult::broken) return broken(pResultBytes);
  if (found == SubtableResult::found && xlate && is_empty_translation(result, *pResultBytes, TargInfo)) {
    found = SubtableResult::not_here;
  }
  if (found == SubtableResult::not_here) {
    switch (apply_failure_action(table.u8(*main + kFailureActionAt), result, pResultBytes, text,
                                 key.consumed)) {
      case FailureResult::none:
        *pResultBytes = 0;
        return {QEN_LOOKUP_NONE, key.consumed};
      case FailureResult::broken:
        return broken(pResultBytes);
      case FailureResult::written:
        break;
    }
  }
  return {key.outcome, key.consumed};
}

}  // namespace

std::optional<std::size_t> main_header_of(const TableView &table, const QENInfo &info,
                                          std::uint16_t Flags) {
  if ((Flags & QEN_LOOKUP_XLATE) == 0) return kMainHeaderAt;
  if (!table.holds(tables::kCsidAt, 2)) return std::nullopt;
  if (info.CSID == table.u16(tables::kCsidAt)) return kForwardMainHeaderAt;
  if (!table.holds(kXlateReverseAt, 2)) return std::nullopt;
  return table.u16(kXlateReverseAt);
}

std::uint16_t lookup_in(const TableView &table, const std::uint8_t **ppString, std::uint16_t Len,
                        void *vpResult, std::uint16_t *pResultBytes, std::uint16_t *pStatus,
                        const QENInfo &info, std::uint16_t Flags) {
  if (!table.holds(tables::kSignatureAt, 2) || !tables::is_signature(table.u16(tables::kSignatureAt))) {
    *pStatus = QEN_LOOKUP_BAD_TABLE;
    return 0;
  }
  const std::span<std::uint8_t> result{static_cast<std::uint8_t *>(vpResult), *pResultBytes};
  const Outcome outcome = lookup_outcome(table, *ppString, Len, result, pResultBytes, info, Flags);
  *pStatus = outcome.status;
  // Only a read that produced a result moves the string; every failure and
  // the size probe leave it where it was.
  if (outcome.status <= QEN_LOOKUP_COMBINED) *ppString += outcome.returned;
  return outcome.returned;
}

std::uint16_t probe_flag(const std::uint8_t *at, const void *table, std::uint16_t probe_csid,
                         std::uint16_t Flags) {
  QENInfo probe{};
  probe.CSID = probe_csid;
  std::uint8_t flag[2] = {0, 0};
  std::uint16_t capacity = sizeof flag;
  std::uint16_t status = 0;
  // A probe takes its key at the address and reads no text, so no count
  // bounds it.
  lookup_in(view_of_table(table), &at, 0xFFFF, flag, &capacity, &status, probe, Flags);
  return tables::load_u16(flag);
}

}  // namespace xostr::engine

uint16_t QENINT_lookup(const uint8_t **ppString, uint16_t Len, const void *pTable, void *vpResult,
                       uint16_t *pResultBytes, uint16_t *pStatus, const QENInfo *pInfo,
                       uint16_t Flags) {
  if (pStatus == nullptr) return 0;
  // The table, the result area and its size are needed as much as the
  // string and the session; without any of them there is nothing to do.
  if (ppString == nullptr || *ppString == nullptr || pInfo == nullptr || pTable == nullptr ||
      vpResult == nullptr || pResultBytes == nullptr) {
    *pStatus = QEN_LOOKUP_BAD_ARG;
    return 0;
  }
  return xostr::engine::lookup_in(xostr::engine::view_of_table(pTable), ppString, Len, vpResult,
                                  pResultBytes, pStatus, *pInfo, Flags);
}

int16_t QENINT_unicode_isnonspacing(const uint8_t **ppString, const void *pUnicodeNSMTable) {
  if (pUnicodeNSMTable == nullptr || ppString == nullptr || *ppString == nullptr) return 0;
  return static_cast<int16_t>(
      xostr::engine::probe_flag(*ppString, pUnicodeNSMTable, QEN_CSID_UNIT_PROBE, 0));
}
