// Memory services on the C heap. Every block carries the size it was asked
// for in a prefix just before the address handed out.

#include "platform/memory_services.h"

#include <cstdlib>
#include <cstring>

namespace xostr::platform {
namespace {

// The prefix keeps the address after it aligned for any object, as the
// address of a block straight from the heap would be.
struct alignas(std::max_align_t) BlockPrefix {
  std::size_t size;
};

}  // namespace

std::uint32_t xoMEMPtrAllocate(std::uint32_t size, std::uint32_t /*flags*/,
                               void **pp) {
  if (pp == nullptr) return 1;
  *pp = nullptr;
  // Larger sizes are refused rather than cut to their low 16 bits, which
  // would hand out a block smaller than the caller is about to fill.
  if (size > kMaxBlockSize) return 1;
  // calloc gives the zero fill; a 0-byte request still gets its prefix and
  // so a distinct, non-null address.
  void *raw = std::calloc(1, sizeof(BlockPrefix) + size);
  if (raw == nullptr) return 1;
  const BlockPrefix prefix{size};
  std::memcpy(raw, &prefix, sizeof prefix);
  *pp = static_cast<std::byte *>(raw) + sizeof(BlockPrefix);
  return 0;
}

std::uint32_t xoMEMPtrFree(void *p) {
  if (p != nullptr)
    std::free(static_cast<std::byte *>(p) - sizeof(BlockPrefix));
  return 0;
}

std::size_t xoMEMPtrSize(const void *p) {
  if (p == nullptr) return 0;
  BlockPrefix prefix;
  std::memcpy(&prefix, static_cast<const std::byte *>(p) - sizeof prefix,
              sizeof prefix);
  return prefix.size;
}

}  // namespace xostr::platform
