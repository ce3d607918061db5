/*
 * Copies a table's bytes into a block from xoMEMPtrAllocate and returns it with xoMEMPtrFree.
 */
#include "table_block.h"

#include <cstring>
#include <stdexcept>

#include "platform/memory_services.h"

namespace xostr::testing {

TableBlock::TableBlock(const std::vector<std::uint8_t> &bytes)
    : size_(bytes.size()) {
  if (platform::xoMEMPtrAllocate(static_cast<std::uint32_t>(bytes.size()), 0,
                                 &block_) != 0) {
    throw std::length_error("a table holds at most 65535 bytes");
  }
  // An empty vector's data() may be null, which memcpy must not receive.
  if (!bytes.empty()) std::memcpy(block_, bytes.data(), bytes.size());
}

TableBlock::~TableBlock() { platform::xoMEMPtrFree(block_); }

}  // namespace xostr::testing
