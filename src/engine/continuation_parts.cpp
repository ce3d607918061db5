/*
 * Stores a table's further parts in one cell of the derived data that its memory block carries,
 * and runs lookups through them. name_continuation_parts fills the cell and hands over ownership,
 * continuation_parts_of reads it back, and lookup_through_parts takes the pointer so obtained. The
 * lookup itself needs no block, only views.
 */
#include "engine/continuation_parts.h"

#include "engine/derived.h"
#include "engine/lookup.h"

namespace xostr::engine {
namespace {

constexpr auto kCell = static_cast<std::size_t>(Derived::continuation_parts);

// The outcomes that are a translation.
constexpr bool translated(std::uint16_t status) {
  // A range test, so the codes between these two must all stay translations; entry_for in
  // dense_translation.cpp tests the same range.
  return status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
}

}  // namespace

const ContinuationParts *continuation_parts_of(const void *table) {
  const auto info = platform::xoMEMPtrInfo(table);
  if (!info || info->derived == nullptr) return nullptr;
  // Acquire order, because callers go on to read the vector behind this pointer.
  return static_cast<const ContinuationParts *>(
      info->derived->data[kCell].load(std::memory_order_acquire));
}

const ContinuationParts *name_continuation_parts(const void *table,
                                                 std::unique_ptr<ContinuationParts> parts) {
  const auto info = platform::xoMEMPtrInfo(table);
  // On this return `parts` still owns its tables and frees them.
  if (!info || info->derived == nullptr) return nullptr;
  return static_cast<const ContinuationParts *>(platform::publish_derived(
      *info->derived, kCell, parts.release(),
      [](const void *data) { delete static_cast<const ContinuationParts *>(data); }));
}

std::uint16_t lookup_through_parts(const TableView &table, const ContinuationParts *parts,
                                   const std::uint8_t **ppString, std::uint16_t Len,
                                   void *vpResult, std::uint16_t *pResultBytes,
                                   std::uint16_t *pStatus, const QENInfo &info,
                                   std::uint16_t Flags) {
  // lookup_in changes the position and the size through its pointers, so each part must be given
  // the original start and the full room again.
  const std::uint8_t *const start = *ppString;
  const std::uint16_t room = *pResultBytes;
  const std::uint16_t bytes =
      lookup_in(table, ppString, Len, vpResult, pResultBytes, pStatus, info, Flags);
  if (translated(*pStatus) || parts == nullptr) return bytes;
  const std::uint8_t *const first_at = *ppString;
  const std::uint16_t first_size = *pResultBytes, first_status = *pStatus;
  for (const TableView &part : parts->tables) {
    *ppString = start;
    *pResultBytes = room;
    const std::uint16_t part_bytes =
        lookup_in(part, ppString, Len, vpResult, pResultBytes, pStatus, info, Flags);
    if (translated(*pStatus)) return part_bytes;
  }
  *ppString = first_at;
  *pResultBytes = first_size;
  *pStatus = first_status;
  return bytes;
}

}  // namespace xostr::engine
