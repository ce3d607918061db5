// Which bytes are lead bytes of a double-byte group, as a bitmap per group:
// derived from a lead byte table through the lookup, or the built-in rule
// when a session has no table. Every double-byte character read asks this
// of its first byte.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/derived.h"

namespace xostr::engine {

class LeadByteSet {
 public:
  explicit LeadByteSet(const void *table) : table_(table) {}
  // The lead bytes of a double-byte group 0x10 to 0x17.
  const FlagPage &group(unsigned group) const;

 private:
  const void *table_;
  LazyPages<FlagPage, 8> groups_;
};

// The lead bytes of `group` (a double-byte group 0x10 to 0x17) by a
// session's lead byte table, or by the built-in rule when it has none;
// nothing for a table that is no block of ours.
std::optional<FlagPage> lead_bytes_of(const void *table, unsigned group);

// QENINT_is_leadbyte(byte, table, group) != 0, through the bitmap where
// there is one.
bool is_lead_byte(const void *table, unsigned group, const std::uint8_t *byte);

}  // namespace xostr::engine
