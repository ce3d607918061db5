#include "strings/dense_collation.h"

#include <cstring>
#include <new>

#include "engine/derived.h"
#include "engine/vexor_model.h"
#include "platform/memory_services.h"
#include "strings/collation_value.h"
#include "strings/whole_characters.h"

namespace xostr::strings {
namespace {

// The cell beside a collation table that holds its dense values.
constexpr auto kDenseCollationCell = static_cast<std::size_t>(engine::Derived::collation);

enum class Reading {
  units,  // Unicode: a unit, with the marks after it
  vexor,  // VEXOR: group bytes, and the optimization group's bytes bare
  bytes,  // code pages: a byte, or a lead byte and its trail byte
};

Reading reading_of(std::uint16_t csid) {
  if (csid == XOSTR_CSID_UNICODE) return Reading::units;
  if (csid == XOSTR_CSID_VEXOR) return Reading::vexor;
  return Reading::bytes;
}

// The value of the character spelt by `text` (closed by a terminator) when
// the session's reader takes exactly its `length` bytes, so that the value
// is the character's alone; else kLookUpValue.
std::uint32_t entry_of(const QENInfo &session, const void *text, std::uint16_t length) {
  const CollationLookup found = look_up_collation(session, session.CollateTable, text);
  return found.consumed == length && found.value ? *found.value : kLookUpValue;
}

// A byte that follows a lead byte without being a trail byte.
constexpr std::uint8_t kNoTrailByte = 0x01;

// A VEXOR byte that is one character whatever follows it: an ASCII byte, or
// a bare byte of a single-byte optimization group. A group byte begins a
// longer character, and a bare byte of a double-byte group may be a lead
// byte or take a sound mark.
bool reads_alone_in_vexor(std::uint8_t byte, std::uint8_t group) {
  if (byte < engine::kFirstAsciiByte) return false;
  return byte < engine::kFirstHighByte || !engine::is_double_byte_group(group);
}

void release(const void *data) {
  detail::dense_releases.fetch_add(1, std::memory_order_acq_rel);
  delete static_cast<const DenseCollation *>(data);
}

const DenseCollation *found_in_block(const QENInfo &session) {
  const auto block = platform::xoMEMPtrInfo(session.CollateTable);
  if (!block || block->derived == nullptr) return nullptr;
  const void *held = block->derived->data[kDenseCollationCell].load(std::memory_order_acquire);
  if (held == nullptr) {
    const auto *made = new (std::nothrow) DenseCollation(session);
    if (made == nullptr) return nullptr;
    held = platform::publish_derived(*block->derived, kDenseCollationCell, made, release);
  }
  return static_cast<const DenseCollation *>(held);
}

}  // namespace

DenseCollation::DenseCollation(const QENInfo &session)
    : csid_(session.CSID),
      group_(session.OptimizationGroup),
      capital_weight_(capital_weight_of(session.CollateTable)) {}

DenseCollation::~DenseCollation() {
  for (const auto &page : pages_) delete page.load(std::memory_order_relaxed);
}

const DenseCollation::Page *DenseCollation::build_page(const QENInfo &session,
                                                       unsigned index) const {
  auto *page = new (std::nothrow) Page;
  if (page == nullptr) return nullptr;
  for (unsigned low = 0; low < page->size(); ++low) {
    const unsigned key = index << 8 | low;
    std::uint32_t &entry = (*page)[low];
    entry = kLookUpValue;
    if (key == 0) continue;
    switch (reading_of(csid_)) {
      case Reading::units: {
        const std::uint16_t text[2] = {static_cast<std::uint16_t>(key), 0};
        entry = entry_of(session, text, sizeof text[0]);
        break;
      }
      case Reading::vexor:
        if (index == 0 && reads_alone_in_vexor(static_cast<std::uint8_t>(low), group_)) {
          const std::uint8_t text[2] = {static_cast<std::uint8_t>(low), 0};
          entry = entry_of(session, text, 1);
        }
        break;
      case Reading::bytes:
        if (index == 0) {
          // A lead byte before the terminator is no character at all; before
          // a control byte, which is no trail byte, it is one by itself.
          const std::uint8_t text[3] = {static_cast<std::uint8_t>(low), kNoTrailByte, 0};
          entry = entry_of(session, text, 1);
        } else {
          const std::uint8_t text[3] = {static_cast<std::uint8_t>(index),
                                        static_cast<std::uint8_t>(low), 0};
          entry = entry_of(session, text, 2);
        }
        break;
    }
  }
  // Another thread may have built the same page meanwhile; the first one
  // kept wins and the other goes.
  const Page *held = nullptr;
  if (pages_[index].compare_exchange_strong(held, page, std::memory_order_acq_rel)) return page;
  delete page;
  return held;
}

bool MarkTest::operator()(const void *at) const {
  if (!looked_) {
    bitmap_ = engine::marks_of(table_);
    looked_ = true;
  }
  if (bitmap_ != nullptr) {
    std::uint16_t unit;
    std::memcpy(&unit, at, sizeof unit);
    return bitmap_->is_mark(unit);
  }
  const auto *unit = static_cast<const std::uint8_t *>(at);
  return QENINT_unicode_isnonspacing(&unit, table_) != 0;
}

std::uint32_t DenseCollation::unicode_value_at(const QENInfo &session, const MarkTest &is_mark,
                                               const void *s, std::size_t i,
                                               std::size_t remaining) const {
  const auto *at = static_cast<const std::uint8_t *>(s) + 2 * i;
  std::uint16_t units[2] = {};
  std::memcpy(units, at, remaining > 1 ? sizeof units : sizeof units[0]);
  // A mark after the unit joins it into a key of its own.
  if (units[1] != 0 && is_mark.any() && is_mark(at + 2)) return kLookUpValue;
  return value(session, units[0]);
}

std::uint32_t DenseCollation::byte_value_at(const QENInfo &session, const void *s,
                                            std::size_t i, std::size_t remaining) const {
  const auto *at = static_cast<const std::uint8_t *>(s) + i;
  if (reading_of(csid_) == Reading::vexor) return value(session, at[0]);
  // A single-byte set's reader takes one byte, always.
  if (!has_multibyte_characters(session)) return value(session, at[0]);
  // Whether the byte is a lead byte is the session's to say: its reader
  // answers a result area too small for any value with the character's
  // size, without looking at the table's subtables.
  const std::uint8_t window[3] = {at[0], remaining > 1 ? at[1] : std::uint8_t{0}, 0};
  const std::uint8_t *probe = window;
  std::uint8_t result[4];
  std::uint16_t capacity = 0;
  std::uint16_t outcome = 0;
  switch (QENINT_lookup(&probe, 0xFFFF, session.CollateTable, result, &capacity, &outcome,
                        &session, 0)) {
    case 1:
      return value(session, window[0]);
    case 2:
      return value(session, static_cast<std::uint16_t>(window[0] << 8 | window[1]));
    default:
      return kLookUpValue;
  }
}

namespace detail {

constinit std::atomic<std::uint64_t> dense_releases{0};
constinit thread_local RememberedDense remembered_dense;

const DenseCollation *find_dense_collation(const QENInfo &session, std::uint64_t releases) {
  const DenseCollation *dense = found_in_block(session);
  if (dense != nullptr) remembered_dense = {session.CollateTable, dense, releases};
  return dense;
}

}  // namespace detail

}  // namespace xostr::strings
