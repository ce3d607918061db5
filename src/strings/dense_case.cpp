#include "strings/dense_case.h"

#include <new>

#include "frame/session_handle.h"
#include "platform/memory_services.h"
#include "strings/case_lookup.h"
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

// Whether a character of the session is one key read by itself from its
// first unit: a Unicode unit (with no mark after it) or a byte of a
// single-byte code page. The probe sets read past their key's first byte.
bool reads_units_alone(const QENInfo &session) {
  if (frame::is_unicode(session)) return true;
  return !has_multibyte_characters(session) && session.CSID != QEN_CSID_GROUP_PROBE &&
         session.CSID != QEN_CSID_UNIT_PROBE;
}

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

DenseCase::~DenseCase() {
  for (const auto &page : pages_) delete page.load(std::memory_order_relaxed);
}

// The key as a string of its own: the unit or byte, then the terminator.
std::uint16_t DenseCase::alone(const QENInfo &session, std::uint16_t key) const {
  if (frame::is_unicode(session)) {
    const std::uint8_t text[4] = {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8)};
    return general_mapping(session, kind_, text);
  }
  const std::uint8_t text[2] = {static_cast<std::uint8_t>(key)};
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
  if (table == nullptr || !reads_units_alone(session)) return nullptr;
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

UnitMapper::UnitMapper(const QENInfo &session, CaseKind kind)
    : session_(session),
      kind_(kind),
      dense_(dense_case_of(session, kind)),
      marks_(frame::is_unicode(session) && session.UnicodeNSMTable != nullptr
                 ? engine::marks_of(session.UnicodeNSMTable)
                 : nullptr) {}

}  // namespace xostr::strings
