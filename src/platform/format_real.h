// Real conversions e, E, f, g and G.
#pragma once

#include "platform/format_sink.h"
#include "platform/format_directive.h"

namespace xostr::platform {

// Writes `value` as C's printf writes a double in the "C" locale, whatever
// locale the host has set: the decimal point is always ".". The precision
// defaults to 6; infinities and NaNs are "inf" and "nan" ("INF", "NAN" for E
// and G), padded with spaces even under "0".
void put_real(FormatSink &sink, const FormatDirective &directive, double value);

}  // namespace xostr::platform
