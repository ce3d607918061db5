// One conversion directive of a byte format: "%", flags, width, precision, size
// prefix and type letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace xostr::platform {

// The largest width or precision: digits beyond it saturate here. No output
// of the library is longer (a count is 16 bits), so a larger field could
// only be cut.
inline constexpr std::uint32_t kMaxField = 65535;

// The size an integer conversion gives its value: 16 bits without a prefix
// and with "h", 32 bits with "l" or "L". Other conversions accept a prefix
// and ignore it.
enum class FormatSize { kShort, kLong };

struct FormatDirective {
  bool left = false;       // "-": pad on the right
  bool plus = false;       // "+": a sign on every signed value
  bool space = false;      // " ": a space where "+" would go
  bool alternate = false;  // "#": "0x" for x, a leading 0 for o, a point for reals
  bool zero = false;       // "0": pad numbers with zeros
  std::uint32_t width = 0;
  std::optional<std::uint32_t> precision;  // "." alone is 0
  FormatSize size = FormatSize::kShort;
  char type = 0;  // one of "diouxXeEfgGcspn"
};

// Parses the directive that begins at the "%" at `text`. Answers the bytes it
// spans, type letter included, or 0 when it does not parse: an unknown type
// letter, a "*", or the terminator before the type letter. Flags come in any
// number and order; at most one size prefix.
std::size_t parse_format_directive(const char *text, FormatDirective &directive);

}  // namespace xostr::platform
