// The order of xostr sort: every line's sort key made once, then the lines
// ordered by comparing keys byte by byte, which gives xoSTREqual's order at
// a fraction of its cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xostr/xostr.hpp"

namespace xostr::cli {

// The sort keys of lines, held end to end in one buffer. A line may hold
// zero units: it compares as its pieces between them do, the first piece
// that differs deciding and a line with fewer pieces first, as compare()
// of the C++ layer orders it.
class SortKeys {
 public:
  SortKeys(const Session &session, std::uint16_t flags);

  void add(std::string_view line);
  void add(std::u16string_view line);

  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t line) const;

  // The lines' numbers in their sorted order, equal keys in input order;
  // with reverse, the last key first; with unique, only the first line of
  // each run of equal keys.
  std::vector<std::size_t> order(bool reverse, bool unique) const;

 private:
  template <class Char>
  void add_line(std::basic_string_view<Char> line, std::basic_string<Char> &terminated);
  template <class Char>
  void append_key(const Char *piece, std::size_t units);

  xotSTRHStr session_;
  std::uint16_t flags_;
  std::string keys_;
  std::vector<std::size_t> ends_;  // where each line's key ends in keys_
  std::string bytes_;              // the line being keyed, with its terminator
  std::u16string units_;
};

}  // namespace xostr::cli
