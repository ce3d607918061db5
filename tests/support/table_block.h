// A table held in a block of the library's memory services, as a loaded
// table is, so that the lookup engine knows its size and the sanitizer build
// catches any read past either end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xostr::testing {

class TableBlock {
 public:
  explicit TableBlock(const std::vector<std::uint8_t> &bytes);
  ~TableBlock();
  TableBlock(const TableBlock &) = delete;
  TableBlock &operator=(const TableBlock &) = delete;

  const void *get() const { return block_; }
  void *get() { return block_; }
  std::size_t size() const { return size_; }

 private:
  void *block_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace xostr::testing
