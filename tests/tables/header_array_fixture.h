// Header arrays built with the table library writer, and found lists read
// back as record indexes, for the selection tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace xostr::testing {

namespace tlb = xostr::tools::tlb;

inline constexpr std::size_t kRecordSize = 330;

struct TableShape {
  std::uint16_t table_class = 4;
  std::uint16_t csid = tlb::kAnyCharset;
  std::uint16_t revision = 1;
  std::vector<std::string> countries{"**"};
  std::vector<std::string> languages{"**"};
  std::uint16_t xlate_csid = 0;  // class 1 only
};

inline tlb::Table make_table(const TableShape &shape) {
  tlb::Table table;
  table.header.name = "table of class " + std::to_string(shape.table_class);
  table.header.table_class = shape.table_class;
  table.header.csid = shape.csid;
  table.header.revision = shape.revision;
  table.header.countries = shape.countries;
  table.header.languages = shape.languages;
  table.xlate_name = "second set";
  table.xlate_csid = shape.xlate_csid;
  return table;
}

// Records of record_size bytes back to back, the k-th numbered k + 1.
class HeaderArray {
 public:
  explicit HeaderArray(const std::vector<TableShape> &shapes,
                       std::size_t record_size = kRecordSize)
      : record_size_(record_size) {
    for (std::size_t k = 0; k < shapes.size(); ++k) append(make_table(shapes[k]));
  }

  void append(const tlb::Table &table) {
    const tlb::Bytes record = tlb::header_record(
        table, static_cast<unsigned>(count() + 1), record_size_);
    bytes_.insert(bytes_.end(), record.begin(), record.end());
  }

  std::uint8_t *record(std::size_t k) { return bytes_.data() + k * record_size_; }
  const void *data() const { return bytes_.data(); }
  std::uint16_t size() const { return static_cast<std::uint16_t>(record_size_); }
  std::uint16_t count() const {
    return static_cast<std::uint16_t>(bytes_.size() / record_size_);
  }

  // Index of a record address, or -1 for an address that is none.
  int index_of(const void *entry) const {
    const auto *at = static_cast<const std::uint8_t *>(entry);
    const std::ptrdiff_t offset = at - bytes_.data();
    if (offset < 0 || static_cast<std::size_t>(offset) >= bytes_.size() ||
        offset % static_cast<std::ptrdiff_t>(record_size_) != 0)
      return -1;
    return static_cast<int>(offset / static_cast<std::ptrdiff_t>(record_size_));
  }

 private:
  std::size_t record_size_;
  tlb::Bytes bytes_;
};

// A found list with exactly the room a caller must give, filled with an
// address that is no record so that a missing terminator shows.
inline std::vector<const void *> found_list_for(const HeaderArray &array) {
  static const char not_a_record = 0;
  return std::vector<const void *>(array.count() + 1u, &not_a_record);
}

// The indexes of the records a found list holds, up to its 0 entry.
inline std::vector<int> found_indexes(const HeaderArray &array,
                                      const std::vector<const void *> &list) {
  std::vector<int> indexes;
  for (const void *entry : list) {
    if (entry == nullptr) return indexes;
    indexes.push_back(array.index_of(entry));
  }
  indexes.push_back(-2);  // no terminator within the room given
  return indexes;
}

inline void put_u16(std::uint8_t *at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace xostr::testing
