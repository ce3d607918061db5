// Data derived from a table the library loaded: dense forms of what the
// lookup answers, built through the lookup itself on a table's first use,
// kept beside the table's block and released with it. Hot paths consult
// them first; a table the caller handed in (no block of ours) has none and
// takes the general lookup.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/table_view.h"
#include "platform/memory_services.h"

namespace xostr::engine {

// What is derived from a table; each kind has its own cell of the block,
// so that a block put into slots of two classes keeps both kinds apart.
enum class Derived : std::size_t {
  nonspacing_marks = 0,     // of a non-spacing-mark table
  lead_bytes = 1,           // of a lead byte table
  forward_translation = 2,  // of a translation table, its first direction
  reverse_translation = 3,  // and its second
  // Not derived but named: the further parts of a translation pair, which
  // the table layer loads and names on the first table (continuation_parts.h).
  continuation_parts = 4,
  collation = 5,            // dense values of a collation table
  upper_case = 8,           // dense maps of the upper-case,
  lower_case = 9,           // lower-case
  strip_accents = 10,       // and accent-stripping tables
};
static_assert(static_cast<std::size_t>(Derived::strip_accents) < platform::kDerivedCells);

// The data of `kind` for `table`, built by build(TableView) -> unique_ptr<T>
// when no thread has built it yet; nullptr when the table is no block of the
// library's. The data must not depend on anything but the table's bytes.
template <class T, class Build>
const T *derived_of(const void *table, Derived kind, Build &&build) {
  const auto info = platform::xoMEMPtrInfo(table);
  if (!info || info->derived == nullptr) return nullptr;
  const auto index = static_cast<std::size_t>(kind);
  if (const void *held = info->derived->data[index].load(std::memory_order_acquire))
    return static_cast<const T *>(held);
  std::unique_ptr<T> made = build(TableView{static_cast<const std::uint8_t *>(table), info->size});
  return static_cast<const T *>(platform::publish_derived(
      *info->derived, index, made.release(),
      [](const void *data) { delete static_cast<const T *>(data); }));
}

// N pages of derived data, each built on first use: a table answers for far
// more keys than a text ever uses, so only the pages a text touches are
// worked out. Once published a page never changes.
template <class Page, std::size_t N>
class LazyPages {
 public:
  LazyPages() = default;
  LazyPages(const LazyPages &) = delete;
  LazyPages &operator=(const LazyPages &) = delete;
  ~LazyPages() {
    for (auto &page : pages_) delete page.load(std::memory_order_relaxed);
  }

  // Page i when it is built already, else nullptr.
  const Page *peek(std::size_t i) const { return pages_[i].load(std::memory_order_acquire); }

  // Page i, filled by build(Page &) if no thread has done so yet.
  template <class Build>
  const Page &get(std::size_t i, Build &&build) const {
    if (const Page *page = pages_[i].load(std::memory_order_acquire)) return *page;
    auto made = std::make_unique<Page>();
    build(*made);
    const Page *held = nullptr;
    if (pages_[i].compare_exchange_strong(held, made.get(), std::memory_order_acq_rel,
                                          std::memory_order_acquire))
      return *made.release();
    return *held;
  }

 private:
  mutable std::array<std::atomic<const Page *>, N> pages_{};
};

// 256 flags, one per low byte of a key.
struct FlagPage {
  std::array<std::uint64_t, 4> bits{};
  bool test(unsigned low) const { return ((bits[low >> 6] >> (low & 63)) & 1) != 0; }
  void set(unsigned low) { bits[low >> 6] |= std::uint64_t{1} << (low & 63); }
  bool operator==(const FlagPage &) const = default;
};

}  // namespace xostr::engine
