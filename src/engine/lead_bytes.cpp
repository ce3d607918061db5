/*
 * Answers lead-byte questions from one bitmap per double-byte group, filled by 256 table lookups
 * when a group is first asked for and kept with the table's block.
 */
#include "engine/lead_bytes.h"

#include "engine/vexor_model.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

constexpr bool is_indexed_group(unsigned group) {
  return group >= kFirstDoubleByteGroup && group <= kLastDoubleByteGroup;
}

const LeadByteSet *lead_set_of(const void *table) {
  return derived_of<LeadByteSet>(table, Derived::lead_bytes, [&](const TableView &) {
    return std::make_unique<LeadByteSet>(table);
  });
}

}  // namespace

const FlagPage &LeadByteSet::group(unsigned group) const {
  // Group 0x12 is page 2; a group below 0x10 would wrap to an index far past the 8 pages, so
  // callers check the range first.
  return groups_.get(group - kFirstDoubleByteGroup, [&](FlagPage &page) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<std::uint8_t>(byte);
      // Calling is_lead_byte here would ask for this same unfinished page and recurse without end.
      if (QENINT_is_leadbyte(&b, table_, static_cast<std::uint16_t>(group)) != 0) page.set(byte);
    }
  });
}

std::optional<FlagPage> lead_bytes_of(const void *table, unsigned group) {
  if (!is_indexed_group(group)) return std::nullopt;
  if (table == nullptr) {
    FlagPage page;
    for (unsigned byte = 0; byte < 256; ++byte)
      if (is_builtin_lead_byte(group, static_cast<std::uint8_t>(byte))) page.set(byte);
    return page;
  }
  if (const LeadByteSet *set = lead_set_of(table)) return set->group(group);
  return std::nullopt;
}

bool is_lead_byte(const void *table, unsigned group, const std::uint8_t *byte) {
  if (table != nullptr && is_indexed_group(group)) {
    if (const LeadByteSet *set = lead_set_of(table)) return set->group(group).test(*byte);
  }
  // Takes a null table, a group without a bitmap and a table without derived data.
  return QENINT_is_leadbyte(byte, table, static_cast<std::uint16_t>(group)) != 0;
}

}  // namespace xostr::engine
