// Memory services: every block the library owns comes from here.
#pragma once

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

// The size a live block of xoMEMPtrAllocate was asked for; nothing for any
// other address, which may be memory of the caller's that the services know
// nothing of. The lookup engine bounds every read of a loaded table by it.
std::optional<std::size_t> xoMEMPtrSize(const void *p);

}  // namespace xostr::platform
