// Memory services: every block the library owns comes from here.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace xostr::platform {

// The largest block served; the library never needs more than one table.
inline constexpr std::uint32_t kMaxBlockSize = 65535;

// Obtains a zero-filled block of size bytes (at most kMaxBlockSize; a 0-byte
// block still has an address) and stores its address through pp (nullptr on
// failure). flags is not interpreted. Answers 0 when a block was obtained,
// else 1.
std::uint32_t xoMEMPtrAllocate(std::uint32_t size, std::uint32_t flags,
                               void **pp);

// Releases a block of xoMEMPtrAllocate; nullptr, and any address that is not
// a live block of these services, is ignored. Always 0.
std::uint32_t xoMEMPtrFree(void *p);

// Room beside every live block for data derived from its contents (the dense
// forms the engine builds from a table on its first use). The engine numbers
// the cells, one per kind of derived data; the services only release what a
// cell holds when the block goes.
inline constexpr std::size_t kDerivedCells = 16;
using DerivedRelease = void (*)(const void *data);
struct DerivedCells {
  std::array<std::atomic<const void *>, kDerivedCells> data{};
  std::array<std::atomic<DerivedRelease>, kDerivedCells> release{};
};

// What the services know of a live block: the size it was asked for, and its
// derived cells, which stay at one address for the block's whole life.
struct BlockInfo {
  std::size_t size = 0;
  DerivedCells *derived = nullptr;
};

// The size a live block of xoMEMPtrAllocate was asked for, with its derived
// cells; nothing for any other address, which may be memory of the caller's
// that the services know nothing of. The lookup engine bounds every read of a
// loaded table by the size.
std::optional<BlockInfo> xoMEMPtrInfo(const void *p);

// The size alone of xoMEMPtrInfo.
std::optional<std::size_t> xoMEMPtrSize(const void *p);

// Puts data into cell `index` of a block's derived cells unless another
// thread got there first, and answers what the cell then holds; the loser's
// data is released at once, the winner's when the block is freed. A block's
// contents must not change once data has been derived from them.
const void *publish_derived(DerivedCells &cells, std::size_t index,
                            const void *data, DerivedRelease release);

}  // namespace xostr::platform
