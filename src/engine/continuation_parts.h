// The further tables of a translation pair that one table cannot hold. The
// library lists the pair's first table, which a session's translation slot
// holds, and after it part 2, part 3 and so on; once the table layer has loaded
// them, the first table's block names them. A key the first table gives no
// target is looked up in each part in order, before the fallback table.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/table_view.h"
#include "xostr/engine.h"

namespace xostr::engine {

struct ContinuationParts {
  std::vector<TableView> tables;  // in the library's order
};

// The parts the block of `table` names; nullptr when it names none (a pair
// in one table, or a table the library did not load).
const ContinuationParts *continuation_parts_of(const void *table);

// Has the block of `table` name `parts` unless it names some already;
// answers what it names then, nullptr when `table` is no block of the
// library's. The parts must live as long as the block.
const ContinuationParts *name_continuation_parts(const void *table,
                                                 std::unique_ptr<ContinuationParts> parts);

// lookup_in over `table` and then each of `parts` (which may be nullptr)
// until one gives a target; the text, the result size and the status are
// those of the table that gave it, else those of `table`.
std::uint16_t lookup_through_parts(const TableView &table, const ContinuationParts *parts,
                                   const std::uint8_t **ppString, std::uint16_t Len,
                                   void *vpResult, std::uint16_t *pResultBytes,
                                   std::uint16_t *pStatus, const QENInfo &info,
                                   std::uint16_t Flags);

}  // namespace xostr::engine
