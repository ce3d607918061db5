// A small reader of profile files, enough for the one setting that tells
// where the table library lies.

#include "platform/profile_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_services.h"

namespace xostr::platform {
namespace {

// The profile is small text; nothing past its first MiB is read, so a huge
// or endless file costs no more than that.
constexpr std::size_t kProfileLimit = std::size_t{1} << 20;
// A line longer than this is ignored as a whole rather than cut: a cut value
// would name another directory than the one written.
constexpr std::size_t kLongestLine = 4096;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

// The name of a "[name]" line, or nullopt for any other line. Text after
// the closing bracket is ignored.
std::optional<std::string_view> section_name(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// The first kProfileLimit bytes of the file, and whether it held more;
// nothing when it is not a regular file that can be read.
struct ProfileText {
  std::string text;
  bool cut = false;
};

std::optional<ProfileText> read_head(const std::string &path) {
  const int fd = open_regular_file(path.c_str());
  if (fd < 0) return std::nullopt;
  ProfileText head;
  // Read in pieces, so that a small profile costs a small buffer; one byte
  // more than is kept tells whether the limit cut the file.
  char piece[4096];
  bool failed = false;
  while (head.text.size() <= kProfileLimit) {
    const std::size_t want = std::min(sizeof piece, kProfileLimit + 1 - head.text.size());
    const ssize_t n = ::read(fd, piece, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    head.text.append(piece, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (failed) return std::nullopt;
  head.cut = head.text.size() > kProfileLimit;
  if (head.cut) head.text.resize(kProfileLimit);
  return head;
}

}  // namespace

std::optional<std::string> read_profile_value(const std::string &path,
                                              std::string_view section,
                                              std::string_view key) {
  const std::optional<ProfileText> head = read_head(path);
  if (!head) return std::nullopt;

  bool in_section = false;
  std::string_view rest = head->text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // The limit may cut the last line short; like a line too long it is
    // not read, as what is left of it could name another directory.
    const bool whole = end != std::string_view::npos || !head->cut;
    const std::string_view raw = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!whole || raw.size() > kLongestLine) continue;
    const std::string_view line = trim(raw);
    if (const auto name = section_name(line)) {
      // Leaving the first section of the name ends the search.
      if (in_section) return std::nullopt;
      in_section = same_name(*name, section);
      continue;
    }
    if (!in_section || line.empty() || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (same_name(trim(line.substr(0, equals)), key))
      return std::string(trim(line.substr(equals + 1)));
  }
  return std::nullopt;
}

}  // namespace xostr::platform
