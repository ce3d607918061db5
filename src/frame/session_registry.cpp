// The register of open sessions: a linear-probing table of handles and their
// companions, grown by doubling and read without a lock.

#include "frame/session_registry.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace xostr::frame {
namespace {

constexpr std::size_t kFirstCapacity = 64;

// One table of the register. Keys are handles, 0 marking an empty slot; a
// table is never more than half full, so every probe meets an empty slot.
struct Table {
  explicit Table(std::size_t capacity)
      : mask(capacity - 1),
        keys(new (std::nothrow) std::atomic<xotSTRHStr>[capacity]()),
        companions(new (std::nothrow) std::atomic<void *>[capacity]()) {}
  ~Table() {
    delete[] keys;
    delete[] companions;
  }
  Table(const Table &) = delete;
  Table &operator=(const Table &) = delete;

  bool usable() const { return keys != nullptr && companions != nullptr; }
  std::size_t capacity() const { return mask + 1; }

  const std::size_t mask;
  std::atomic<xotSTRHStr> *const keys;
  std::atomic<void *> *const companions;
  // A table outgrown by its successor stays allocated, since a reader may
  // still be probing it; the tables only double, so together they hold less
  // than the current one.
  Table *outgrown = nullptr;
};

// Records live at least 8 bytes apart: the low bits carry nothing.
std::size_t home_of(xotSTRHStr handle, std::size_t mask) {
  std::uint64_t h = static_cast<std::uint64_t>(handle) >> 3;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> 32) & mask;
}

struct Register {
  // What readers read, on a cache line of its own.
  // Odd while a writer changes the table; moves with every change.
  alignas(64) std::atomic<std::uint64_t> sequence{0};
  std::atomic<Table *> table{nullptr};
  alignas(64) std::mutex writers;
  std::size_t used = 0;  // guarded by writers

  // At unload (or exit) the tables go; a handle is unknown from then on.
  ~Register() {
    Table *t = table.exchange(nullptr, std::memory_order_acq_rel);
    while (t != nullptr) delete std::exchange(t, t->outgrown);
  }
};

constinit Register the_register_instance;

Register &the_register() { return the_register_instance; }

// The slot of `handle` in `table`, or the empty slot that ends its probe;
// table.capacity() when a probe ran the whole table (a change under way).
std::size_t probe(const Table &table, xotSTRHStr handle) {
  std::size_t at = home_of(handle, table.mask);
  for (std::size_t steps = 0; steps < table.capacity(); ++steps) {
    // Acquire, so that a reader that finds its handle also sees the
    // companion stored before it.
    const xotSTRHStr key = table.keys[at].load(std::memory_order_acquire);
    if (key == handle || key == 0) return at;
    at = (at + 1) & table.mask;
  }
  return table.capacity();
}

// Writers hold the lock and move the sequence to odd and back around every
// change, so that a reader that overlapped one asks again. Every store of a
// change is a release and every load of a reader an acquire: a reader that
// sees any store of a change then sees the sequence moved when it looks
// again, without fences (which ThreadSanitizer cannot follow).
class Change {
 public:
  explicit Change(Register &reg) : reg_(reg), lock_(reg.writers) {
    reg_.sequence.fetch_add(1, std::memory_order_relaxed);
  }
  ~Change() { reg_.sequence.fetch_add(1, std::memory_order_release); }
  Change(const Change &) = delete;
  Change &operator=(const Change &) = delete;

 private:
  Register &reg_;
  std::lock_guard<std::mutex> lock_;
};

void put(Table &table, xotSTRHStr handle, void *companion) {
  const std::size_t at = probe(table, handle);
  table.companions[at].store(companion, std::memory_order_release);
  table.keys[at].store(handle, std::memory_order_release);
}

// A table of twice the capacity holding every entry of `old`; nullptr when
// memory ran out.
Table *grown(Table *old) {
  const std::size_t capacity = old == nullptr ? kFirstCapacity : old->capacity() * 2;
  auto *table = new (std::nothrow) Table(capacity);
  if (table == nullptr) return nullptr;
  if (!table->usable()) {
    delete table;
    return nullptr;
  }
  if (old != nullptr) {
    for (std::size_t k = 0; k < old->capacity(); ++k) {
      const xotSTRHStr key = old->keys[k].load(std::memory_order_relaxed);
      if (key != 0) put(*table, key, old->companions[k].load(std::memory_order_relaxed));
    }
  }
  table->outgrown = old;
  return table;
}

// The lookup under the writers' lock, for a reader that met a change.
bool find_locked(Register &reg, xotSTRHStr handle, void **companion) {
  const std::lock_guard lock(reg.writers);
  const Table *table = reg.table.load(std::memory_order_relaxed);
  if (table == nullptr) return false;
  const std::size_t at = probe(*table, handle);
  if (table->keys[at].load(std::memory_order_relaxed) != handle) return false;
  if (companion != nullptr) *companion = table->companions[at].load(std::memory_order_relaxed);
  return true;
}

}  // namespace

bool add_session(xotSTRHStr handle, void *companion) {
  if (handle == 0) return false;
  Register &reg = the_register();
  const Change change(reg);
  Table *table = reg.table.load(std::memory_order_relaxed);
  if (table != nullptr) {
    const std::size_t at = probe(*table, handle);
    if (table->keys[at].load(std::memory_order_relaxed) == handle) return false;
  }
  if (table == nullptr || (reg.used + 1) * 2 > table->capacity()) {
    Table *bigger = grown(table);
    if (bigger == nullptr) return false;
    reg.table.store(bigger, std::memory_order_release);
    table = bigger;
  }
  put(*table, handle, companion);
  ++reg.used;
  return true;
}

bool remove_session(xotSTRHStr handle, void **companion) {
  if (handle == 0) return false;
  Register &reg = the_register();
  const Change change(reg);
  Table *table = reg.table.load(std::memory_order_relaxed);
  if (table == nullptr) return false;
  std::size_t hole = probe(*table, handle);
  if (table->keys[hole].load(std::memory_order_relaxed) != handle) return false;
  if (companion != nullptr) *companion = table->companions[hole].load(std::memory_order_relaxed);
  table->keys[hole].store(0, std::memory_order_release);
  --reg.used;
  // Shift back the entries after the hole whose probe would otherwise stop
  // at it, so that no tombstones are needed.
  for (std::size_t at = (hole + 1) & table->mask;; at = (at + 1) & table->mask) {
    const xotSTRHStr key = table->keys[at].load(std::memory_order_relaxed);
    if (key == 0) break;
    const std::size_t home = home_of(key, table->mask);
    // The entry may move to the hole when its home does not lie cyclically
    // in (hole, at].
    const bool home_after_hole = ((at - home) & table->mask) < ((at - hole) & table->mask);
    if (home_after_hole) continue;
    table->companions[hole].store(table->companions[at].load(std::memory_order_relaxed),
                                  std::memory_order_release);
    table->keys[hole].store(key, std::memory_order_release);
    table->keys[at].store(0, std::memory_order_release);
    hole = at;
  }
  return true;
}

bool find_session(xotSTRHStr handle, void **companion) {
  if (handle == 0) return false;
  Register &reg = the_register();
  const std::uint64_t before = reg.sequence.load(std::memory_order_acquire);
  const Table *table = reg.table.load(std::memory_order_acquire);
  if (table == nullptr) return false;
  if ((before & 1) == 0) {
    std::size_t at = home_of(handle, table->mask);
    for (std::size_t steps = 0; steps <= table->mask; ++steps) {
      const xotSTRHStr key = table->keys[at].load(std::memory_order_acquire);
      if (key == handle || key == 0) {
        void *held = key == 0 ? nullptr : table->companions[at].load(std::memory_order_acquire);
        if (reg.sequence.load(std::memory_order_relaxed) != before) break;
        if (key == 0) return false;
        if (companion != nullptr) *companion = held;
        return true;
      }
      at = (at + 1) & table->mask;
    }
  }
  return find_locked(reg, handle, companion);
}

}  // namespace xostr::frame
