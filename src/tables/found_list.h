// A found list: room for every header of the cache and the 0 entry that
// ends the list, zero-filled so that it starts out empty.
#pragma once

#include <cstdint>

#include "platform/memory_services.h"

namespace xostr::tables {

// nullptr when memory could not be obtained.
inline const void **allocate_found_list(std::uint16_t num_headers) {
  void *block = nullptr;
  platform::xoMEMPtrAllocate(
      (std::uint32_t{num_headers} + 1) * sizeof(const void *), 0, &block);
  return static_cast<const void **>(block);
}

inline void free_found_list(const void **list) {
  platform::xoMEMPtrFree(static_cast<void *>(list));
}

}  // namespace xostr::tables
