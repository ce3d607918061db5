// Writing one target into the caller's result area in the form the table's
// target format names.
#pragma once

#include <cstdint>
#include <span>

namespace xostr::engine {

// What QENINT_lookup_build_target_data answers for a broken table.
inline constexpr std::int32_t kBrokenTarget = -1;

// Writes the target that starts at target[0] (target runs on to the end of
// the bytes that may be read) in format TargInfo, with the subtable's target
// width and the target optimization group OptGroup. Returns the bytes
// written, or kBrokenTarget when the target would be read past its end or
// written past result's end: the table is then broken. (A plain number, not
// an optional: this runs once a character, and the optional came back
// through memory in a way that stalled the processor.)
std::int32_t QENINT_lookup_build_target_data(
    std::span<std::uint8_t> result, std::span<const std::uint8_t> target,
    std::uint8_t TargInfo, std::uint8_t TargSize, std::uint8_t OptGroup);

}  // namespace xostr::engine
