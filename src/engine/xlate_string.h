// What a string translation would touch, found without writing anything:
// the callers that must not let a target overwrite its own source ask first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "xostr/engine.h"

namespace xostr::engine {

struct TranslationReach {
  std::size_t source_bytes;  // read from the source, its terminator included when reached
  std::size_t target_bytes;  // written to a target of the given size
};

// The reach of QEN_xlate_string with the same arguments (the source record
// first, the target record last) and a target of `size` bytes; nothing when
// that call would fail before it reads the source.
std::optional<TranslationReach> translation_reach(const std::uint8_t *pString, std::uint16_t Len,
                                                  const QENInfo &source, std::uint16_t size,
                                                  std::uint16_t ControlFlags,
                                                  const QENInfo &target);

}  // namespace xostr::engine
