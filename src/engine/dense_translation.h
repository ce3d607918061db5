// Dense translation data: what a translation table's lookup gives for every
// character of a source character set, in rows indexed by the character's
// bytes. Single-byte sources get one row; double-byte sources a row for the
// single bytes and a row per lead byte; Unicode sources a two-level page
// table over the 16-bit units. Every entry is worked out by the lookup
// itself, so the rows answer exactly what it answers; an entry they cannot
// express (no translation, a result of more than 3 bytes) sends the
// character to the general lookup.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/derived.h"
#include "engine/table_view.h"
#include "xostr/engine.h"

namespace xostr::engine {

// How the reader of a source character set takes its characters.
enum class SourceForm : std::uint8_t { single_byte, double_byte, unicode };

// One character's translation: the result's bytes in bits 0 to 23 (first
// byte lowest), its size (1 to 3) in bits 24 to 27 and the source bytes
// the character took in bits 28 to 31. 0 sends it to the general lookup.
using DenseEntry = std::uint32_t;
inline constexpr DenseEntry kGeneralPath = 0;
inline constexpr std::size_t kDenseResultBytes = 3;

constexpr std::uint32_t entry_bytes(DenseEntry e) { return e & 0xFFFFFF; }
constexpr std::size_t entry_size(DenseEntry e) { return (e >> 24) & 0xF; }
constexpr std::size_t entry_consumed(DenseEntry e) { return e >> 28; }

struct EntryRow {
  std::array<DenseEntry, 256> entries{};
};

// A Unicode unit's translation into a code page in half the room, for the
// loop that takes text in other scripts: a result of one byte (not 0) as
// that byte, of two bytes (the second not 0) as the first byte low and the
// second high. 0 sends the unit to its full entry.
using CompactEntry = std::uint16_t;
inline constexpr CompactEntry kFullEntry = 0;

constexpr CompactEntry compact_of(DenseEntry e) {
  const std::uint32_t bytes = entry_bytes(e);
  if (entry_size(e) == 1 && bytes != 0) return static_cast<CompactEntry>(bytes);
  if (entry_size(e) == 2 && (bytes >> 8) != 0) return static_cast<CompactEntry>(bytes);
  return kFullEntry;
}
// The bytes a compact entry (not kFullEntry) stands for: 1 or 2.
constexpr std::size_t compact_size(CompactEntry c) { return c > 0xFF ? 2 : 1; }

class DenseTranslation {
 public:
  // Built for one source character set (source.CSID) translated by `table`
  // with flags QEN_LOOKUP_XLATE; a double-byte source's lead bytes are
  // those `source`'s lead byte table gives.
  DenseTranslation(const TableView &table, const QENInfo &source, SourceForm form,
                   const FlagPage &leads);

  SourceForm form() const { return form_; }
  // Whether this data answers for a source session: the same character set
  // and, for a double-byte set, the same lead bytes.
  bool serves(const QENInfo &source) const;

  // A single-byte character, or a byte of a double-byte set that is no lead byte.
  DenseEntry single(std::uint8_t byte) const { return singles_.entries[byte]; }
  bool is_lead(std::uint8_t byte) const { return leads_.test(byte); }
  // A lead byte and the byte after it (not 0). source is the session whose
  // text is read; it serves() this data.
  DenseEntry pair(std::uint8_t lead, std::uint8_t trail, const QENInfo &source) const {
    const EntryRow *row = rows_.peek(lead);
    return row != nullptr ? row->entries[trail] : built_pair(lead, trail, source);
  }
  // A Unicode unit (not 0) that no mark follows.
  DenseEntry unit(std::uint16_t unit) const {
    const EntryRow *row = rows_.peek(unit >> 8);
    return row != nullptr ? row->entries[unit & 0xFF] : built_unit(unit);
  }
  // unit()'s answer as a compact entry.
  CompactEntry compact_unit(std::uint16_t unit) const {
    const CompactEntry c = compact_[unit].load(std::memory_order_relaxed);
    return c != kFullEntry ? c : built_compact(unit);
  }
  // Whether every ASCII unit translates to its own single byte.
  bool ascii_units_narrow() const { return ascii_units_narrow_; }
  // For a single-byte source: whether every byte from 0x80 up translates to
  // one 16-bit unit, and those units' low and high bytes.
  bool high_half_units() const { return high_half_units_; }
  const std::uint8_t *high_half_low() const { return high_low_.data(); }
  const std::uint8_t *high_half_high() const { return high_high_.data(); }

 private:
  DenseEntry entry_for(const std::uint8_t *text, const QENInfo &source) const;
  DenseEntry built_pair(std::uint8_t lead, std::uint8_t trail, const QENInfo &source) const;
  DenseEntry built_unit(std::uint16_t unit) const;
  CompactEntry built_compact(std::uint16_t unit) const;

  TableView table_;
  std::uint16_t csid_;
  SourceForm form_;
  FlagPage leads_;
  EntryRow singles_;
  LazyPages<EntryRow, 256> rows_;
  // For a Unicode source, every unit's compact entry in one flat array, so
  // that a unit costs one read: kFullEntry until the unit's page is worked
  // out (and for good where the full entry must answer), which its flag
  // tells apart. Threads that fill the same page store the same values.
  std::unique_ptr<std::atomic<CompactEntry>[]> compact_;
  mutable std::array<std::atomic<bool>, 256> compact_filled_{};
  bool ascii_units_narrow_ = false;
  bool high_half_units_ = false;
  std::array<std::uint8_t, 128> high_low_{};
  std::array<std::uint8_t, 128> high_high_{};
};

// The dense data of a translation table for a source session and lookup
// flags; nullptr when there is none: flags that ask for VEXOR results, a
// source the data does not serve, a table that is no block of ours.
const DenseTranslation *dense_translation_for(const void *table, const QENInfo &source,
                                              std::uint16_t flags);

// What the lookup gives through the dense data for the character at text,
// or nothing where the data sends it to the general lookup. The text holds
// one character and its terminator.
std::optional<DenseEntry> dense_lookup(const DenseTranslation &dense, const std::uint8_t *text,
                                       const QENInfo &source);

}  // namespace xostr::engine
