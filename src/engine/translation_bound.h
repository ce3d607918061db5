// The most bytes one source character can become in a translation between
// two sessions, read from the tables' structure without looking any
// character up: what lets a caller bound a translation's reach by
// arithmetic before it walks the text.
#pragma once

#include <cstddef>

#include "xostr/engine.h"

namespace xostr::engine {

// A bound on the bytes QEN_xlate_string writes for one source character
// (padding and the terminator aside) from `source` into `target`.
std::size_t widest_translation(const QENInfo &source, const QENInfo &target);

}  // namespace xostr::engine
