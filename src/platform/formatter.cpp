/*
 * Copies a format to a bounded sink, replacing each directive that parses with its converted
 * value. One walk serves both entry points, which differ in the fetch they hand it: one draws the
 * next variadic argument, the other returns the same value each time. A value is fetched only
 * after its directive has parsed, because type and size decide what to read.
 */
#include "platform/formatter.h"

#include "platform/format_conversion.h"
#include "platform/format_sink.h"
#include "platform/format_directive.h"

namespace xostr::platform {
namespace {

// Walks `format`, writing literal text and the conversion of each directive with
// the value `fetch(directive)` gives it; stops when the area is full, since
// nothing more could appear.
template <class Fetch>
std::size_t walk(char *out, std::size_t capacity, const char *format, Fetch fetch) {
  FormatSink sink(out, capacity);
  const char *p = format;
  // Directives after the point where the area fills fetch nothing, so their arguments stay unread.
  while (*p != 0 && !sink.full()) {
    if (*p != '%') {
      sink.put(*p++);
      continue;
    }
    if (p[1] == '%') {
      sink.put('%');
      p += 2;
      continue;
    }
    FormatDirective directive;
    const std::size_t length = parse_format_directive(p, directive);
    if (length == 0) {
      sink.put(*p++);
      continue;
    }
    // Even n fetches its argument, which keeps the values after it in step.
    put_conversion(sink, directive, fetch(directive));
    p += length;
  }
  return sink.finish();
}

}  // namespace

// The list comes by pointer so that each va_arg advances the caller's own list.
FormatValue fetch_value(char type, bool long_size, std::va_list *args) {
  switch (type) {
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': return FormatValue::of_real(va_arg(*args, double));
    case 's':
    case 'p':
    case 'n': return FormatValue::of_address(va_arg(*args, const void *));
    case 'c': return FormatValue::of_integer(static_cast<std::uint32_t>(va_arg(*args, int)));
    default:
      if (long_size)
        return FormatValue::of_integer(static_cast<std::uint32_t>(va_arg(*args, long)));
      // A short is promoted to int in a variadic call, so "h" reads an int too.
      return FormatValue::of_integer(static_cast<std::uint32_t>(va_arg(*args, int)));
  }
}

std::size_t format_arguments(char *out, std::size_t capacity, const char *format,
                             std::va_list *args) {
  return walk(out, capacity, format, [args](const FormatDirective &directive) {
    return fetch_value(directive.type, directive.size == FormatSize::kLong, args);
  });
}

std::size_t format_value(char *out, std::size_t capacity, const char *directive,
                         const FormatValue &value) {
  return walk(out, capacity, directive, [&value](const FormatDirective &) { return value; });
}

}  // namespace xostr::platform
