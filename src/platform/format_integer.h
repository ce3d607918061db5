// Integer conversions d, i, o, u, x and X.
#pragma once

#include <cstdint>

#include "platform/format_sink.h"
#include "platform/format_directive.h"

namespace xostr::platform {

// Writes `bits`, cut to 16 or 32 bits as directive.size says, as C's printf
// writes a short or an int of that value: signed for d and i, unsigned for
// the others. "+" and " " apply to d and i only, "#" to o, x and X only;
// "0" pads with zeros unless "-" or a precision is given.
void put_integer(FormatSink &sink, const FormatDirective &directive, std::uint32_t bits);

}  // namespace xostr::platform
