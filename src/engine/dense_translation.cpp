/*
 * Precomputes what the general lookup answers for single characters, so that a translation loop
 * can replace most lookups with an array read. dense_translation_for picks the source form and
 * direction, then finds or builds the table's DenseTranslation. The constructor fills what every
 * text needs, while the rows for lead bytes and for higher Unicode units are filled on first use.
 * Every entry comes from entry_for, which runs lookup_in on one character; whatever does not fit
 * an entry becomes kGeneralPath and is left to the caller's general lookup.
 */
#include "engine/dense_translation.h"

#include <cstring>

#include "engine/lead_bytes.h"
#include "engine/lookup.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

// The reader for a character set, as the lookup chooses it; nothing for
// VEXOR, the probes and the Unicode forms that a translation reads by units
// while the lookup reads them by bytes.
std::optional<SourceForm> form_of(std::uint16_t csid) {
  switch (csid) {
    case XOSTR_CSID_UNICODE:
      return SourceForm::unicode;
    case 18:
    case 24:
    case 26:
    case 27:
    case 97:
      return SourceForm::double_byte;
    case XOSTR_CSID_VEXOR:
    case QEN_CSID_GROUP_PROBE:
    case QEN_CSID_UNIT_PROBE:
      return std::nullopt;
    default:
      if (csid >= 160 && csid <= 207) return std::nullopt;
      return SourceForm::single_byte;
  }
}

// The group whose lead bytes split a double-byte set's text.
unsigned lead_group_of(std::uint16_t csid) { return QENINT_CSTOGRPMAP[csid == 97 ? 18 : csid]; }

// Result bytes lie lowest first from bit 0, the size from bit 24 and the consumed count from bit
// 28, so at most three result bytes fit. The single byte 0x41 made from a two-byte unit packs to
// 0x21000041.
constexpr DenseEntry pack(const std::uint8_t *result, std::size_t size, std::size_t consumed) {
  DenseEntry e = static_cast<DenseEntry>(size << 24 | consumed << 28);
  for (std::size_t k = 0; k < size; ++k) e |= static_cast<DenseEntry>(result[k]) << (8 * k);
  return e;
}

}  // namespace

DenseTranslation::DenseTranslation(const TableView &table, const QENInfo &source, SourceForm form,
                                   const FlagPage &leads)
    : table_(table), csid_(source.CSID), form_(form), leads_(leads) {
  // The zeros after the character end the text there, so that no lookup joins it with a following
  // one.
  std::uint8_t text[4] = {0, 0, 0, 0};
  if (form_ == SourceForm::unicode) {
    compact_ = std::make_unique<std::atomic<CompactEntry>[]>(0x10000);
    const EntryRow &low = rows_.get(0, [&](EntryRow &row) {
      for (unsigned u = 1; u < 256; ++u) {
        text[0] = static_cast<std::uint8_t>(u);
        row.entries[u] = entry_for(text, source);
      }
    });
    ascii_units_narrow_ = true;
    for (unsigned u = kFirstAsciiByte; u < kFirstHighByte; ++u) {
      const std::uint8_t self = static_cast<std::uint8_t>(u);
      // One unit that is not its own byte clears the flag, since vector runs copy ASCII without
      // reading entries.
      ascii_units_narrow_ = ascii_units_narrow_ && low.entries[u] == pack(&self, 1, 2);
    }
    return;
  }
  for (unsigned b = 1; b < 256; ++b) {
    // A lead byte has no result alone; built_pair fills its row once a trail byte is known.
    if (form_ == SourceForm::double_byte && leads_.test(b)) continue;
    text[0] = static_cast<std::uint8_t>(b);
    singles_.entries[b] = entry_for(text, source);
  }
  if (form_ != SourceForm::single_byte) return;
  high_half_units_ = true;
  for (unsigned b = kFirstHighByte; b < 256; ++b) {
    const DenseEntry e = singles_.entries[b];
    high_half_units_ = high_half_units_ && entry_size(e) == 2 && entry_consumed(e) == 1;
    // The unit's two bytes go to separate tables indexed from the first high byte: 0xE9 giving
    // unit 0x00E9 stores 0xE9 and 0x00 at index 0x69. They are meaningful only while
    // high_half_units_ holds.
    high_low_[b - kFirstHighByte] = static_cast<std::uint8_t>(entry_bytes(e));
    high_high_[b - kFirstHighByte] = static_cast<std::uint8_t>(entry_bytes(e) >> 8);
  }
}

DenseEntry DenseTranslation::entry_for(const std::uint8_t *text, const QENInfo &source) const {
  // Only the character set and the lead bytes reach the lookup, so an entry holds for every source
  // that agrees in these two, which is what serves() checks.
  QENInfo reader{};
  reader.CSID = csid_;
  reader.LeadByteTable = source.LeadByteTable;
  std::uint8_t result[26];
  std::uint16_t size = sizeof result;
  std::uint16_t status = QEN_LOOKUP_NONE;
  const std::uint8_t *at = text;
  const std::uint16_t consumed =
      lookup_in(table_, &at, 0xFFFF, result, &size, &status, reader, QEN_LOOKUP_XLATE);
  const bool translated = status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
  // A result is kept only if it fits an entry, took one or two bytes and moved the position by
  // just that count.
  if (!translated || size == 0 || size > kDenseResultBytes || consumed == 0 || consumed > 2 ||
      at != text + consumed)
    return kGeneralPath;
  return pack(result, size, consumed);
}

bool DenseTranslation::serves(const QENInfo &source) const {
  if (source.CSID != csid_) return false;
  if (form_ != SourceForm::double_byte) return true;
  const auto leads = lead_bytes_of(source.LeadByteTable, lead_group_of(csid_));
  // Compares the lead bytes themselves, not the table pointers: other lead bytes would split the
  // same text differently.
  return leads && *leads == leads_;
}

DenseEntry DenseTranslation::built_pair(std::uint8_t lead, std::uint8_t trail,
                                        const QENInfo &source) const {
  // The first pair with a lead byte fills the row for all its trail bytes. Trail 0 is left out,
  // being the terminator.
  const EntryRow &row = rows_.get(lead, [&](EntryRow &built) {
    std::uint8_t text[3] = {lead, 0, 0};
    for (unsigned t = 1; t < 256; ++t) {
      text[1] = static_cast<std::uint8_t>(t);
      built.entries[t] = entry_for(text, source);
    }
  });
  return row.entries[trail];
}

DenseEntry DenseTranslation::built_unit(std::uint16_t unit) const {
  const unsigned high = unit >> 8;
  const EntryRow &row = rows_.get(high, [&](EntryRow &built) {
    std::uint8_t text[4] = {0, static_cast<std::uint8_t>(high), 0, 0};
    const QENInfo none{};
    // Low byte 0 is skipped in row 0 alone, where it is the terminator; in row 4 it is the unit
    // 0x0400. Unit 0x0431 is entry 0x31 of row 4.
    for (unsigned low = high == 0 ? 1 : 0; low < 256; ++low) {
      text[0] = static_cast<std::uint8_t>(low);
      built.entries[low] = entry_for(text, none);
    }
  });
  return row.entries[unit & 0xFF];
}

CompactEntry DenseTranslation::built_compact(std::uint16_t unit) const {
  // A page filled already holds no compact entry for this unit.
  std::atomic<bool> &filled = compact_filled_[unit >> 8];
  if (filled.load(std::memory_order_acquire)) return kFullEntry;
  const unsigned first = unit & 0xFF00;
  for (unsigned u = first; u < first + 256; ++u)
    compact_[u].store(compact_of(this->unit(static_cast<std::uint16_t>(u))),
                      std::memory_order_relaxed);
  // Release order after the relaxed stores: a thread that sees the flag set also sees all 256
  // entries. Threads filling one page together store the same values.
  filled.store(true, std::memory_order_release);
  return compact_[unit].load(std::memory_order_relaxed);
}

const DenseTranslation *dense_translation_for(const void *table, const QENInfo &source,
                                              std::uint16_t flags) {
  // Entries are built with this one flag value, so they cannot answer for lookups with others.
  if (flags != QEN_LOOKUP_XLATE || table == nullptr) return nullptr;
  const auto form = form_of(source.CSID);
  if (!form) return nullptr;
  std::optional<FlagPage> leads = FlagPage{};
  if (*form == SourceForm::double_byte) {
    leads = lead_bytes_of(source.LeadByteTable, lead_group_of(source.CSID));
    if (!leads) return nullptr;
  }
  // The direction the lookup takes: the table's own character set reads
  // its first direction, every other one the second.
  const TableView view = view_of_table(table);
  if (!view.holds(tables::kCsidAt, 2)) return nullptr;
  const Derived kind = view.u16(tables::kCsidAt) == source.CSID ? Derived::forward_translation
                                                                : Derived::reverse_translation;
  const DenseTranslation *dense =
      derived_of<DenseTranslation>(table, kind, [&](const TableView &bounded) {
        return std::make_unique<DenseTranslation>(bounded, source, *form, *leads);
      });
  // The data is kept by table and direction only, so it may have been built for a source with
  // other lead bytes. It is then not rebuilt, and the caller gets nullptr.
  return dense != nullptr && dense->serves(source) ? dense : nullptr;
}

std::optional<DenseEntry> dense_lookup(const DenseTranslation &dense, const std::uint8_t *text,
                                       const QENInfo &source) {
  DenseEntry e = kGeneralPath;
  switch (dense.form()) {
    case SourceForm::single_byte:
      e = dense.single(text[0]);
      break;
    case SourceForm::double_byte:
      if (!dense.is_lead(text[0])) {
        e = dense.single(text[0]);
      } else if (text[1] != 0) {
        // A lead byte right before the terminator skips this and keeps kGeneralPath, which ends as
        // nullopt.
        e = dense.pair(text[0], text[1], source);
      }
      break;
    case SourceForm::unicode: {
      std::uint16_t unit;
      // Copied because the text may lie at an odd address.
      std::memcpy(&unit, text, sizeof unit);
      e = dense.unit(unit);
      break;
    }
  }
  if (e == kGeneralPath) return std::nullopt;
  return e;
}

}  // namespace xostr::engine
