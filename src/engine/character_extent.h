// The size of the character at a text position when a lookup did not say:
// a failed lookup may leave its count at 0, yet a conversion that goes on
// past the character must know how many bytes it takes.
#pragma once

#include <cstdint>

#include "xostr/engine.h"

namespace xostr::engine {

// The bytes of the character at text as the session's reader takes it (a
// Unicode base character with all the marks after it); 0 when there is no
// whole character: the terminator, Len 0, or a character cut short by the
// terminator.
std::uint16_t character_extent(const std::uint8_t *text, std::uint16_t Len,
                               const QENInfo &info, std::uint16_t Flags);

}  // namespace xostr::engine
