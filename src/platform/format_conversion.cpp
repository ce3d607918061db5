#include "platform/format_conversion.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/format_integer.h"
#include "platform/format_real.h"

namespace xostr::platform {
namespace {

void put_field(FormatSink &sink, const FormatSpec &spec, const char *text, std::size_t length) {
  const std::size_t pad = padding(spec.width, length);
  if (!spec.left) sink.fill(' ', pad);
  sink.append(text, length);
  if (spec.left) sink.fill(' ', pad);
}

void put_string(FormatSink &sink, const FormatSpec &spec, const char *s) {
  std::size_t length = 0;
  if (s != nullptr) {
    // A walk that stops at the terminator: memchr over the precision could
    // read past the end of a shorter string.
    const std::uint32_t limit = spec.precision.value_or(UINT32_MAX);
    while (length < limit && s[length] != 0) ++length;
  }
  put_field(sink, spec, s, length);
}

void put_address(FormatSink &sink, const FormatSpec &spec, const void *address) {
  char text[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
  const char *end = std::to_chars(text + 2, text + sizeof text,
                                  reinterpret_cast<std::uintptr_t>(address), 16)
                        .ptr;
  put_field(sink, spec, text, static_cast<std::size_t>(end - text));
}

}  // namespace

void put_conversion(FormatSink &sink, const FormatSpec &spec, const FormatValue &value) {
  switch (spec.type) {
    case 'c': {
      const char c = static_cast<char>(value.integer & 0xFFu);
      put_field(sink, spec, &c, 1);
      break;
    }
    case 's': put_string(sink, spec, static_cast<const char *>(value.address)); break;
    case 'p': put_address(sink, spec, value.address); break;
    case 'n': break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': put_real(sink, spec, value.real); break;
    default: put_integer(sink, spec, value.integer); break;
  }
}

}  // namespace xostr::platform
