// One conversion: a parsed directive applied to one value.
#pragma once

#include "platform/format_sink.h"
#include "platform/format_directive.h"
#include "platform/format_value.h"

namespace xostr::platform {

// Writes the conversion of `value` that `directive` asks for. Beyond the integer
// and real conversions:
// - c: the low byte of value.integer, even a 0 byte, which counts as written;
// - s: the bytes at value.address up to its terminator, at most the precision
//   of them (no byte past the precision is read); an absent string is empty;
// - p: "0x" and the address in lower-case hex digits without leading zeros
//   ("0x0" for an absent one);
// - n: nothing, and nothing is stored anywhere: a format never writes to
//   memory.
// Width and "-" pad c, s and p with spaces; their other flags do nothing.
void put_conversion(FormatSink &sink, const FormatDirective &directive, const FormatValue &value);

}  // namespace xostr::platform
