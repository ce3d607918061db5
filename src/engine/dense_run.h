// The translation loop over dense data: ASCII runs of a byte source and
// every character the dense rows answer, until a character needs the
// general lookup, the text ends or the count is used up.
#pragma once

#include <cstdint>

#include "engine/dense_translation.h"
#include "engine/nonspacing_marks.h"
#include "engine/read_ahead.h"
#include "engine/target_cursor.h"
#include "engine/text_walk.h"

namespace xostr::engine {

struct DenseWalk {
  const std::uint8_t *s;  // the next character
  std::uint16_t len;      // the count left
  Count count;
};

struct DenseSource {
  const DenseTranslation &dense;
  const QENInfo &source;
  const MarkSet *marks;  // a Unicode source's marks; nullptr when it has none
  bool unicode_target;
};

// Translates from walk.s on; returns whether anything was taken.
bool dense_run(const DenseSource &from, DenseWalk &walk, ReadAhead &ahead, TargetCursor &out);

// QENINT_ascii_bytesINT(s, len) with the vector kernels over what the text
// is known to hold.
std::uint16_t ascii_run_length(const std::uint8_t *s, std::uint16_t len, ReadAhead &ahead);

}  // namespace xostr::engine
