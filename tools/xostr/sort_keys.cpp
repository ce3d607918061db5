#include "sort_keys.h"

#include <algorithm>
#include <limits>

#include "failure.h"

namespace xostr::cli {

SortKeys::SortKeys(const Session &session, std::uint16_t flags) : session_(session.handle()), flags_(flags) {}

void SortKeys::add(std::string_view line) { add_line(line, bytes_); }
void SortKeys::add(std::u16string_view line) { add_line(line, units_); }

std::string_view SortKeys::operator[](std::size_t line) const {
  const std::size_t begin = line == 0 ? 0 : ends_[line - 1];
  return std::string_view(keys_).substr(begin, ends_[line] - begin);
}

template <class Char>
void SortKeys::add_line(std::basic_string_view<Char> line, std::basic_string<Char> &terminated) {
  // The library reads a line up to its terminator, so the line is copied
  // into a buffer kept from line to line, and each piece between zero
  // units adds its key, its own zero byte closing it.
  terminated.assign(line);
  terminated.push_back(Char{0});
  for (std::size_t begin = 0; begin <= line.size();) {
    const std::size_t units = std::basic_string_view<Char>(terminated.data() + begin).size();
    append_key(terminated.data() + begin, units);
    begin += units + 1;
  }
  ends_.push_back(keys_.size());
}

template <class Char>
void SortKeys::append_key(const Char *piece, std::size_t units) {
  // A key takes at most 8 bytes a unit and its zero byte, so one call
  // nearly always does; the size the library asks for gets a second one.
  constexpr std::uint64_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
  const std::size_t begin = keys_.size();
  std::uint32_t room = static_cast<std::uint32_t>(std::min<std::uint64_t>(8 * std::uint64_t{units} + 1, kMaxSize));
  for (int attempt = 0; attempt < 2; ++attempt) {
    keys_.resize(begin + room);
    std::uint32_t size = room;
    const xotSTATUS status =
        xoSTRSortKey(session_, piece, flags_, reinterpret_cast<std::uint8_t *>(keys_.data() + begin), &size);
    if (status == XOSTR_OK) {
      keys_.resize(begin + size);
      return;
    }
    if (size <= room || size == kMaxSize) break;
    room = size;
  }
  keys_.resize(begin);
  throw Failure(kExitSetup, "a line too long to make its sort key");
}

std::vector<std::size_t> SortKeys::order(bool reverse, bool unique) const {
  // Each entry carries the first 8 bytes of its key as a big-endian number,
  // so that most comparisons decide without reaching into the keys.
  struct Entry {
    std::uint64_t head;
    std::size_t line;
  };
  std::vector<Entry> entries(size());
  for (std::size_t line = 0; line < size(); ++line) {
    const std::string_view key = (*this)[line];
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
      head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    entries[line] = Entry{head, line};
  }
  auto key_order = [&](const Entry &a, const Entry &b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    return (*this)[a.line].compare((*this)[b.line]);
  };
  // Ties fall to the line number, which keeps equal lines in input order
  // without the extra memory of a stable sort.
  std::sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
    const int by_key = reverse ? key_order(b, a) : key_order(a, b);
    return by_key != 0 ? by_key < 0 : a.line < b.line;
  });
  std::vector<std::size_t> lines;
  lines.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!unique || i == 0 || key_order(entries[i - 1], entries[i]) != 0) lines.push_back(entries[i].line);
  return lines;
}

}  // namespace xostr::cli
