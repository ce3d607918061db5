// Collation values laid out densely, one page of 256 values for every 256
// keys, derived from a session's collation table through the real lookup on
// first use. Comparisons and sort keys consult them before the general
// lookup, which walks the table's subtables for every character.
//
// The values belong to the table's block (a cell beside it, released with
// it), so every session that uses the table shares them. They serve the
// sessions that read characters as the one that made them did: the same
// character set and optimization group. A table that is not a block of the
// library's own (the caller's memory), or a session that reads differently,
// takes the general lookup.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/nonspacing_marks.h"
#include "xostr/engine.h"

namespace xostr::strings {

// An entry that the dense values cannot give: the character's value depends
// on what follows it, or the lookup fails for it. No table value has bits 14
// and 15 set, so this is never a value.
inline constexpr std::uint32_t kLookUpValue = 0xFFFFFFFF;

// Whether a Unicode unit is a non-spacing mark by the session's marks
// table, which then joins the character before it. The table's bitmap is
// found on the first question, so that a call that meets no character the
// table values does not look for it.
class MarkTest {
 public:
  explicit MarkTest(const QENInfo &session) : table_(session.UnicodeNSMTable) {}
  // Whether the session has a marks table at all.
  bool any() const { return table_ != nullptr; }
  // Whether the unit at `at` is a mark; the session has a marks table.
  bool operator()(const void *at) const;

 private:
  const void *table_;
  mutable const engine::MarkSet *bitmap_ = nullptr;
  mutable bool looked_ = false;
};

class DenseCollation {
 public:
  using Page = std::array<std::uint32_t, 256>;

  explicit DenseCollation(const QENInfo &session);
  ~DenseCollation();
  DenseCollation(const DenseCollation &) = delete;
  DenseCollation &operator=(const DenseCollation &) = delete;

  bool serves(const QENInfo &session) const {
    return session.CSID == csid_ && session.OptimizationGroup == group_;
  }

  // The capital letters' case weight that the table's header asks for.
  std::uint32_t capital_weight() const { return capital_weight_; }

  // The value of the character with the given key read by itself: a
  // Unicode unit, a byte, or a lead byte and its trail byte as
  // lead << 8 | trail. kLookUpValue when the dense values cannot give it.
  // `session` is one that this serves; it builds a missing page.
  std::uint32_t value(const QENInfo &session, std::uint16_t key) const {
    const Page *page = pages_[key >> 8].load(std::memory_order_acquire);
    if (page == nullptr) page = build_page(session, key >> 8);
    return page != nullptr ? (*page)[key & 0xFF] : kLookUpValue;
  }

  // The value of the character at unit i of a Unicode string of which
  // `remaining` units (at least 1) may be read.
  std::uint32_t unicode_value_at(const QENInfo &session, const MarkTest &is_mark, const void *s,
                                 std::size_t i, std::size_t remaining) const;
  // The same for byte i of a byte string.
  std::uint32_t byte_value_at(const QENInfo &session, const void *s, std::size_t i,
                              std::size_t remaining) const;

 private:
  const Page *build_page(const QENInfo &session, unsigned index) const;

  std::uint16_t csid_;
  std::uint8_t group_;
  std::uint32_t capital_weight_;
  mutable std::array<std::atomic<const Page *>, 256> pages_{};
};

namespace detail {

// Moves on whenever the dense values of any table go, so that a thread's
// remembered answer (below) is known to be stale once they did: a table at
// the same address later is another table.
extern constinit std::atomic<std::uint64_t> dense_releases;

// A thread compares many strings of one session in a row; finding a
// table's cell in the register of blocks costs more than most comparisons,
// so each thread remembers the last table's dense values.
struct RememberedDense {
  const void *table = nullptr;
  const DenseCollation *dense = nullptr;
  std::uint64_t releases = 0;
};
extern constinit thread_local RememberedDense remembered_dense;

// The dense values of the session's table from beside its block, made when
// there are none yet, and remembered as of `releases`.
const DenseCollation *find_dense_collation(const QENInfo &session, std::uint64_t releases);

}  // namespace detail

// The dense values of the session's collation table, made on first use;
// nothing when the session has no collation table, the table is not a block
// of the library's own, the values serve sessions that read differently, or
// there is no memory for them.
inline const DenseCollation *dense_collation_of(const QENInfo &session) {
  if (session.CollateTable == nullptr) return nullptr;
  // Read before the register is asked, so that values going meanwhile leave
  // the answer remembered as stale.
  const std::uint64_t now = detail::dense_releases.load(std::memory_order_acquire);
  const detail::RememberedDense &remembered = detail::remembered_dense;
  const bool known = remembered.table == session.CollateTable && remembered.releases == now;
  const DenseCollation *dense =
      known ? remembered.dense : detail::find_dense_collation(session, now);
  return dense != nullptr && dense->serves(session) ? dense : nullptr;
}

}  // namespace xostr::strings
