// A table's bytes together with the number of them that may be read. Every
// read of a table body goes through one of these, so that no offset, count or
// width taken from a table can lead a read outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tables/tlb_layout.h"

namespace xostr::engine {

// No table is larger: every offset in one is 16 bits wide.
inline constexpr std::size_t kLargestTable = 65535;

struct TableView {
  const std::uint8_t *bytes = nullptr;
  std::size_t size = 0;

  // True when count bytes from at lie inside the table.
  constexpr bool holds(std::size_t at, std::size_t count) const {
    return at <= size && count <= size - at;
  }
  // The readers below take offsets that holds() has accepted.
  std::uint8_t u8(std::size_t at) const { return bytes[at]; }
  std::uint16_t u16(std::size_t at) const { return tables::load_u16(bytes + at); }
  std::uint32_t u32(std::size_t at) const { return tables::load_u32(bytes + at); }
  // The bytes from at to the table's end; empty past it.
  std::span<const std::uint8_t> from(std::size_t at) const {
    return at <= size ? std::span{bytes + at, size - at} : std::span<const std::uint8_t>{};
  }
};

// The view of a table: a table the library loaded is bounded by the size of
// its block and the built-in lead byte table by its own size. Any other
// address is the caller's memory laid out as the caller chose; it is read up
// to the largest size a table can have.
TableView view_of_table(const void *table);

}  // namespace xostr::engine
