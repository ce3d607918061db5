// The lookup over a table whose bounds are already known, for the engine's
// own loops, which find a table's bounds once rather than once a character.
#pragma once

#include <cstdint>

#include "engine/table_view.h"
#include "xostr/engine.h"

namespace xostr::engine {

// QENINT_lookup on a table view; the references are present.
std::uint16_t lookup_in(const TableView &table, const std::uint8_t **ppString, std::uint16_t Len,
                        void *vpResult, std::uint16_t *pResultBytes, std::uint16_t *pStatus,
                        const QENInfo &info, std::uint16_t Flags);

}  // namespace xostr::engine
