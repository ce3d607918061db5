// The four kinds of subtable and the searches over them. Each answers for
// one descriptor whether it yields the key's target, writing it if so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/body_layout.h"
#include "engine/table_view.h"

namespace xostr::engine {

enum class SubtableResult {
  found,     // the target was written; *pResultBytes holds its size
  not_here,  // the subtable does not cover the key
  broken,    // the subtable breaks the format
};

// What every subtable search needs besides the key and the descriptor.
struct TargetRequest {
  std::span<std::uint8_t> result;  // the caller's area, at its capacity
  std::uint16_t *pResultBytes;
  std::uint8_t TargInfo;
  std::uint8_t OptGroup;
};

// Writes a target through the target builder.
SubtableResult write_target(std::span<const std::uint8_t> target, std::uint8_t TargSize,
                            const TargetRequest &request);

// Decodes the descriptor at offset at; false when it is not inside the table.
bool read_descriptor(const TableView &table, std::size_t at, QENINT_INDEXSUBTABLESTRUCT &desc);

// Index, range and range-relative subtables are only asked for a value
// between their LowVal and HighVal.
SubtableResult QENINT_subtable_index(const TableView &table, std::size_t at,
                                     const QENINT_INDEXSUBTABLESTRUCT &desc,
                                     std::uint32_t InputChar, const TargetRequest &request);

// Binary search by value; KeyWidth chooses the comparator.
SubtableResult QENINT_subtable_search(const TableView &table, std::size_t at,
                                      const QENINT_INDEXSUBTABLESTRUCT &desc,
                                      std::uint32_t InputChar, const TargetRequest &request);

// Binary search by a zero-terminated sequence of units.
SubtableResult QENINT_subtable_unicode_search(const TableView &table, std::size_t at,
                                              const QENINT_INDEXSUBTABLESTRUCT &desc,
                                              const std::uint16_t *MultiCharInputBuffer,
                                              const TargetRequest &request);

SubtableResult QENINT_subtable_range(const TableView &table, std::size_t at,
                                     const QENINT_INDEXSUBTABLESTRUCT &desc,
                                     const TargetRequest &request);

SubtableResult QENINT_subtable_rangerel(const TableView &table, std::size_t at,
                                        const QENINT_INDEXSUBTABLESTRUCT &desc,
                                        std::uint32_t InputChar, const TargetRequest &request);

}  // namespace xostr::engine
