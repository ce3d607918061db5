// Unicode at the edges of the command: UTF-8 and UTF-16 bytes to and from
// the 16-bit text of a Unicode session, through ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charsets.h"

namespace xostr::cli {

// Decodes the complete characters at the start of bytes (all of them at
// the end of the input) and appends them to units; returns the bytes used.
// Invalid input is skipped when skip is set, else a Failure (exit 1) that
// names where, offset being the position of bytes[0] in the input.
std::size_t decode(Form form, std::string_view bytes, bool at_end, bool skip,
                   const std::string &input, std::size_t offset, std::u16string &units);

// Appends the units in the encoding of form.
void encode(Form form, std::u16string_view units, std::string &bytes);

// UTF-8 as the terminal shows it, from command-line text and back.
std::u16string from_utf8(std::string_view text);
std::string to_utf8(std::u16string_view units);

}  // namespace xostr::cli
