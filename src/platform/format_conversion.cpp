/*
 * Writes one formatted argument to a sink, choosing the conversion by the directive's type letter.
 * Characters, strings and addresses become a text and a length, which one shared helper pads with
 * blanks to the field width; integers and reals go to their own formatters. The caller must have
 * filled the member of the value that the letter selects.
 */
#include "platform/format_conversion.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/format_integer.h"
#include "platform/format_real.h"

namespace xostr::platform {
namespace {

void put_field(FormatSink &sink, const FormatDirective &directive, const char *text,
               std::size_t length) {
  const std::size_t pad = padding(directive.width, length);
  if (!directive.left) sink.fill(' ', pad);
  sink.append(text, length);
  if (directive.left) sink.fill(' ', pad);
}

// A null string counts as empty, leaving only padding. Precision 3 takes "abc" from "abcdef", and
// with a precision the string needs no terminator within that many characters.
void put_string(FormatSink &sink, const FormatDirective &directive, const char *s) {
  std::size_t length = 0;
  if (s != nullptr) {
    // A walk that stops at the terminator: memchr over the precision could
    // read past the end of a shorter string.
    const std::uint32_t limit = directive.precision.value_or(UINT32_MAX);
    while (length < limit && s[length] != 0) ++length;
  }
  put_field(sink, directive, s, length);
}

void put_address(FormatSink &sink, const FormatDirective &directive, const void *address) {
  // Two digits per byte hold the largest address, 18 characters for 8-byte pointers, so to_chars
  // cannot run out of room. No terminator is stored, as the length is passed on.
  char text[2 + 2 * sizeof(std::uintptr_t)] = {'0', 'x'};
  const char *end = std::to_chars(text + 2, text + sizeof text,
                                  reinterpret_cast<std::uintptr_t>(address), 16)
                        .ptr;
  put_field(sink, directive, text, static_cast<std::size_t>(end - text));
}

}  // namespace

void put_conversion(FormatSink &sink, const FormatDirective &directive, const FormatValue &value) {
  switch (directive.type) {
    case 'c': {
      const char c = static_cast<char>(value.integer & 0xFFu);
      put_field(sink, directive, &c, 1);
      break;
    }
    case 's': put_string(sink, directive, static_cast<const char *>(value.address)); break;
    case 'p': put_address(sink, directive, value.address); break;
    case 'n': break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': put_real(sink, directive, value.real); break;
    default: put_integer(sink, directive, value.integer); break;
  }
}

}  // namespace xostr::platform
