#include "platform/format_directive.h"

#include <cstring>

namespace xostr::platform {
namespace {

constexpr char kTypes[] = "diouxXeEfgGcspn";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at text[i], saturating at kMaxField, and steps past
// every one of them however many there are.
std::uint32_t read_field(const char *text, std::size_t &i) {
  std::uint32_t value = 0;
  for (; is_digit(text[i]); ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    if (value > kMaxField) value = kMaxField;
  }
  return value;
}

// Sets the flag that c names; false when c is no flag.
bool take_flag(char c, FormatDirective &directive) {
  switch (c) {
    case '-': directive.left = true; return true;
    case '+': directive.plus = true; return true;
    case ' ': directive.space = true; return true;
    case '#': directive.alternate = true; return true;
    case '0': directive.zero = true; return true;
    default: return false;
  }
}

}  // namespace

std::size_t parse_format_directive(const char *text, FormatDirective &directive) {
  directive = FormatDirective{};
  std::size_t i = 1;  // past the "%"
  while (take_flag(text[i], directive)) ++i;
  directive.width = read_field(text, i);
  if (text[i] == '.') {
    ++i;
    directive.precision = read_field(text, i);
  }
  if (text[i] == 'h') {
    ++i;
  } else if (text[i] == 'l' || text[i] == 'L') {
    directive.size = FormatSize::kLong;
    ++i;
  }
  // strchr would find the terminator in kTypes too.
  if (text[i] == 0 || std::strchr(kTypes, text[i]) == nullptr) return 0;
  directive.type = text[i];
  return i + 1;
}

}  // namespace xostr::platform
