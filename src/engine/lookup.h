// The lookup over a table whose bounds are already known, for the engine's
// own loops, which find a table's bounds once rather than once a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/table_view.h"
#include "xostr/engine.h"

namespace xostr::engine {

// Where the main header of the lookup with these flags for this session
// lies; nothing when the table cannot hold one.
std::optional<std::size_t> main_header_of(const TableView &table, const QENInfo &info,
                                          std::uint16_t Flags);

// QENINT_lookup on a table view; the references are present.
std::uint16_t lookup_in(const TableView &table, const std::uint8_t **ppString, std::uint16_t Len,
                        void *vpResult, std::uint16_t *pResultBytes, std::uint16_t *pStatus,
                        const QENInfo &info, std::uint16_t Flags);

// The 16-bit flag a table (present) gives for the key a probe takes at `at`
// (probe_csid is QEN_CSID_GROUP_PROBE or QEN_CSID_UNIT_PROBE); 0 when the
// lookup writes nothing. The text does not move.
std::uint16_t probe_flag(const std::uint8_t *at, const void *table, std::uint16_t probe_csid,
                         std::uint16_t Flags);

}  // namespace xostr::engine
