// A small reader of profile files, enough for the one setting that tells
// where the table library lies.

#include "platform/profile_file.h"

#include <fstream>

namespace xostr::platform {
namespace {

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

}  // namespace

std::optional<std::string> read_profile_value(const std::string &path,
                                              std::string_view section,
                                              std::string_view key) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;

  bool in_section = false;
  std::string raw;
  while (std::getline(file, raw)) {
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
