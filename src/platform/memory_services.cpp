// Memory services on the C heap, with a register of the live blocks and their
// sizes. The register lets the lookup engine tell a table it may bound by its
// size from memory it was merely handed, without reading outside either.

#include "platform/memory_services.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace xostr::platform {
namespace {

// A live block: its size and its derived cells. The map's nodes never move,
// so the cells keep their address while the block lives.
struct BlockEntry {
  std::size_t size = 0;
  DerivedCells derived;
};

struct BlockRegister {
  std::mutex mutex;
  std::unordered_map<const void *, BlockEntry> blocks;
};

// Releases whatever the engine derived from a block that is going.
void release_derived(DerivedCells &cells) {
  for (std::size_t i = 0; i < kDerivedCells; ++i) {
    const void *data = cells.data[i].load(std::memory_order_acquire);
    const DerivedRelease release = cells.release[i].load(std::memory_order_acquire);
    if (data != nullptr && release != nullptr) release(data);
  }
}

BlockRegister &block_register() {
  static BlockRegister instance;
  return instance;
}

// Moves on with every change of the register, so that a thread's remembered
// answers (below) are known to be stale once a block came or went. It is
// initialised before any code runs, so the common case of xoMEMPtrSize
// touches nothing else.
constinit std::atomic<std::uint64_t> register_generation{0};

// The lookup engine asks for the same few tables once per character; each
// thread remembers its last answers so that the common case takes no lock.
struct RememberedSize {
  const void *block = nullptr;
  std::optional<BlockInfo> info;
  std::uint64_t generation = ~std::uint64_t{0};
};

// Room for every table one character can pass through: forcing reads the
// pitch, case and accent tables and the lead-byte and mark tables, so fewer
// entries would evict each other on every character.
constexpr std::size_t kRememberedSizes = 8;
thread_local std::array<RememberedSize, kRememberedSizes> remembered{};
thread_local std::size_t next_remembered = 0;

}  // namespace

std::uint32_t xoMEMPtrAllocate(std::uint32_t size, std::uint32_t /*flags*/,
                               void **pp) {
  if (pp == nullptr) return 1;
  *pp = nullptr;
  // Larger sizes are refused rather than cut to their low 16 bits, which
  // would hand out a block smaller than the caller is about to fill.
  if (size > kMaxBlockSize) return 1;
  // calloc gives the zero fill; a 0-byte request still gets a distinct,
  // non-null address.
  void *block = std::calloc(1, size == 0 ? 1 : size);
  if (block == nullptr) return 1;
  BlockRegister &reg = block_register();
  try {
    const std::lock_guard lock(reg.mutex);
    reg.blocks.try_emplace(block).first->second.size = size;
    register_generation.fetch_add(1, std::memory_order_release);
  } catch (const std::bad_alloc &) {
    std::free(block);
    return 1;
  }
  *pp = block;
  return 0;
}

std::uint32_t xoMEMPtrFree(void *p) {
  if (p == nullptr) return 0;
  BlockRegister &reg = block_register();
  {
    const std::lock_guard lock(reg.mutex);
    // Only a block of these services is released. A session slot may hold a
    // table of the caller's (QEN_set_info_table puts any address there), and
    // closing the session must not free memory the library never obtained.
    const auto found = reg.blocks.find(p);
    if (found == reg.blocks.end()) return 0;
    release_derived(found->second.derived);
    reg.blocks.erase(found);
    register_generation.fetch_add(1, std::memory_order_release);
  }
  std::free(p);
  return 0;
}

std::optional<BlockInfo> xoMEMPtrInfo(const void *p) {
  if (p == nullptr) return std::nullopt;
  const std::uint64_t now = register_generation.load(std::memory_order_acquire);
  for (const RememberedSize &entry : remembered) {
    if (entry.block == p && entry.generation == now) return entry.info;
  }
  RememberedSize answer{p, std::nullopt, 0};
  {
    BlockRegister &reg = block_register();
    const std::lock_guard lock(reg.mutex);
    answer.generation = register_generation.load(std::memory_order_relaxed);
    if (const auto found = reg.blocks.find(p); found != reg.blocks.end()) {
      answer.info = BlockInfo{found->second.size, &found->second.derived};
    }
  }
  remembered[next_remembered] = answer;
  next_remembered = (next_remembered + 1) % kRememberedSizes;
  return answer.info;
}

std::optional<std::size_t> xoMEMPtrSize(const void *p) {
  if (const auto info = xoMEMPtrInfo(p)) return info->size;
  return std::nullopt;
}

const void *publish_derived(DerivedCells &cells, std::size_t index,
                            const void *data, DerivedRelease release) {
  cells.release[index].store(release, std::memory_order_release);
  const void *held = nullptr;
  if (cells.data[index].compare_exchange_strong(held, data,
                                                std::memory_order_acq_rel))
    return data;
  release(data);
  return held;
}

}  // namespace xostr::platform
