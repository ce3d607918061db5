// The platform's printf-style formatter, into a bounded byte area.
//
// Both entry points write at most `capacity` bytes to `out`, always end the
// text with a zero byte when capacity > 0, and answer the bytes written,
// terminator not counted; text that does not fit is cut, and the walk stops
// there. Conversions (see format_directive.h, format_conversion.h):
//   %[flags][width][.precision][h|l|L]type, type one of d i o u x X e E f g G
//   c s p n, flags any of "-+ #0" in any number and order, width and
//   precision decimal digits (saturating at 65535), "%%" for one "%".
// A directive that does not parse (an unknown type letter, "*", "hh" or "ll",
// the format ending inside it) is no conversion: its "%" is written, no
// value is taken, and the text after the "%" is read again as ordinary text,
// so "%q" writes "%q" and "%5%d" writes "%5" and then converts "%d".
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/format_value.h"

namespace xostr::platform {

// Formats `format` with the values that follow it in *args, taken as this
// platform passes them: d i o u x X as int (as long with "l" or "L"), c as
// int, e E f g G as double, s p n as an address. *args is advanced past
// every value taken.
std::size_t format_arguments(char *out, std::size_t capacity, const char *format,
                             std::va_list *args);

// The value a conversion of type letter `type` (one of d i o u x X e E f g
// G c s p n) takes from *args, as this platform passes it: d i o u x X an
// int, or a long when `long_size` ("l" or "L"), c an int, e E f g G a
// double, s p n an address. *args is advanced past it.
FormatValue fetch_value(char type, bool long_size, std::va_list *args);

// Formats `directive`, the text of one conversion ("%05d"), with `value`.
std::size_t format_value(char *out, std::size_t capacity, const char *directive,
                         const FormatValue &value);

}  // namespace xostr::platform
