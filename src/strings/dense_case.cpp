#include "strings/dense_case.h"

#include <new>

#include "frame/session_handle.h"
#include "platform/memory_services.h"
#include "strings/case_lookup.h"
#include "strings/character_lookup.h"
#include "strings/whole_characters.h"

namespace xostr::strings {
namespace {

static_assert(static_cast<std::size_t>(CaseKind::strip) < platform::kDerivedCells);

const void *table_of(const QENInfo &session, CaseKind kind) {
  switch (kind) {
    case CaseKind::upper:
      return session.ToUpperCaseTable;
    case CaseKind::lower:
      return session.ToLowerCaseTable;
    case CaseKind::strip:
      return session.StripAccentsTable;
  }
  return nullptr;
}

enum class Reading {
  units,       // Unicode: a unit, with the marks after it
  bytes,       // single-byte code pages: a byte
  characters,  // double-byte code pages: a byte, or a lead and a trail byte
  other,       // VEXOR and the probe sets, which the maps do not serve
};

Reading reading_of(const QENInfo &session) {
  if (frame::is_unicode(session)) return Reading::units;
  if (session.CSID == XOSTR_CSID_VEXOR || session.CSID == QEN_CSID_GROUP_PROBE ||
      session.CSID == QEN_CSID_UNIT_PROBE)
    return Reading::other;
  return has_multibyte_characters(session) ? Reading::characters : Reading::bytes;
}

// A byte after a single byte of a double-byte session: no trail byte, so
// that a lead byte before it stands alone, as it does before any such byte.
constexpr std::uint8_t kNoTrailByte = 0x20;

void release(const void *data) {
  delete static_cast<const DenseCase *>(data);
}

}  // namespace

std::uint16_t general_mapping(const QENInfo &session, CaseKind kind, const void *pChar) {
  switch (kind) {
    case CaseKind::upper:
      return xoSTRIToUpperLookup(session, pChar);
    case CaseKind::lower:
      return xoSTRIToLowerLookup(session, pChar);
    case CaseKind::strip:
      return xoSTRIStripAccLookup(session, pChar);
  }
  return 0;
}

void map_whole(const QENInfo &session, CaseKind kind, std::uint8_t *at, std::uint16_t size) {
  const void *table = table_of(session, kind);
  if (table == nullptr) return;
  const LookupAnswer answer = look_up(session, table, at);
  if (kind == CaseKind::strip && answer.result[0] == 0) return;
  replace_whole(session, at, size, answer);
}

bool DenseCase::serves(const QENInfo &session) const {
  if (session.CSID != csid_) return false;
  return reading_of(session) != Reading::characters || session.LeadByteTable == lead_bytes_;
}

DenseCase::~DenseCase() {
  for (const auto &page : pages_) delete page.load(std::memory_order_relaxed);
}

// The key as a string of its own, through the general path.
std::uint16_t DenseCase::alone(const QENInfo &session, std::uint16_t key) const {
  const auto low = static_cast<std::uint8_t>(key);
  const auto high = static_cast<std::uint8_t>(key >> 8);
  switch (reading_of(session)) {
    case Reading::units: {
      const std::uint8_t text[4] = {low, high};
      return general_mapping(session, kind_, text);
    }
    case Reading::characters: {
      // The character's bytes as the general path leaves them; the byte
      // after a single byte is never written.
      std::uint8_t text[3] = {high, low};
      if (key < 0x100) text[0] = low, text[1] = kNoTrailByte;
      const std::uint16_t size = character_size(session, text);
      if (size == 1 || size == 2) map_whole(session, kind_, text, size);
      return static_cast<std::uint16_t>(key < 0x100 ? text[0] : text[0] | text[1] << 8);
    }
    case Reading::bytes:
    case Reading::other:
      break;
  }
  const std::uint8_t text[2] = {low};
  return general_mapping(session, kind_, text);
}

const DenseCase::Page *DenseCase::build_page(const QENInfo &session, unsigned index) const {
  auto *page = new (std::nothrow) Page;
  if (page == nullptr) return nullptr;
  for (unsigned low = 0; low < page->size(); ++low)
    (*page)[low] = alone(session, static_cast<std::uint16_t>(index << 8 | low));
  // Another thread may have built the same page meanwhile; the first one
  // kept wins and the other goes.
  const Page *held = nullptr;
  if (pages_[index].compare_exchange_strong(held, page, std::memory_order_acq_rel)) return page;
  delete page;
  return held;
}

const DenseCase *dense_case_of(const QENInfo &session, CaseKind kind) {
  const void *table = table_of(session, kind);
  if (table == nullptr || reading_of(session) == Reading::other) return nullptr;
  const auto block = platform::xoMEMPtrInfo(table);
  if (!block || block->derived == nullptr) return nullptr;
  const auto cell = static_cast<std::size_t>(kind);
  const void *held = block->derived->data[cell].load(std::memory_order_acquire);
  if (held == nullptr) {
    const auto *made = new (std::nothrow) DenseCase(session, kind);
    if (made == nullptr) return nullptr;
    held = platform::publish_derived(*block->derived, cell, made, release);
  }
  const auto *dense = static_cast<const DenseCase *>(held);
  return dense->serves(session) ? dense : nullptr;
}

const engine::MarkSet *UnitMapper::marks_for(const QENInfo &session) {
  if (!frame::is_unicode(session) || session.UnicodeNSMTable == nullptr) return nullptr;
  return engine::marks_of(session.UnicodeNSMTable);
}

}  // namespace xostr::strings
