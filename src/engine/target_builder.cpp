#include "engine/target_builder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/body_layout.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

std::int32_t copy_bytes(std::span<std::uint8_t> result, std::span<const std::uint8_t> source,
                        std::size_t count) {
  if (count > source.size() || count > result.size()) return kBrokenTarget;
  // Most targets are one or two bytes; copying those directly spares a call.
  if (count == 1) {
    result[0] = source[0];
  } else if (count == 2) {
    result[0] = source[0];
    result[1] = source[1];
  } else if (count != 0) {
    std::memcpy(result.data(), source.data(), count);
  }
  return static_cast<std::int32_t>(count);
}

// Up to three characters of at most three bytes each.
using VexorText = std::array<std::uint8_t, 9>;

// The characters of a VEXOR target, each in full form and possibly preceded
// by zero bytes that pad it to a slot, written in the short form of the
// target optimization group. The budget is the target's width; a character
// that would need bytes past it ends the target.
std::int32_t build_vexor(std::span<std::uint8_t> result, std::span<const std::uint8_t> target,
                         std::uint8_t TargInfo, std::uint8_t width, std::uint8_t group) {
  if (width > target.size()) return kBrokenTarget;
  const std::uint8_t *in = target.data();
  std::size_t budget = width;
  VexorText out{};
  std::size_t written = 0;
  const auto put = [&](std::uint8_t byte) { out[written++] = byte; };

  for (int character = TargInfo - kTargetVexor1; character >= 0; --character) {
    while (budget > 0 && *in == 0) {
      ++in;
      --budget;
    }
    if (budget == 0) break;
    const std::uint8_t first = in[0];
    if (first >= kFirstAsciiByte) {
      put(first);
      ++in;
      --budget;
      continue;
    }
    const std::size_t length = grpsize[first];
    if (length > budget) break;
    if (first != group) {
      for (std::size_t i = 0; i < length; ++i) put(in[i]);
    } else if (is_double_byte_group(first)) {
      if (in[1] >= kFirstAsciiByte) {
        put(in[1]);  // lead and trail without the group byte
        put(in[2]);
      } else if (in[2] >= kFirstHighByte) {
        put(in[2]);  // a one-byte character of the group, bare
      } else {
        put(first);
        put(in[1]);
        put(in[2]);
      }
    } else if (in[1] >= kFirstHighByte) {
      put(in[1]);
    } else {
      put(first);
      put(in[1]);
    }
    in += length;
    budget -= length;
  }
  return copy_bytes(result, out, written);
}

}  // namespace

std::int32_t QENINT_lookup_build_target_data(
    std::span<std::uint8_t> result, std::span<const std::uint8_t> target, std::uint8_t TargInfo,
    std::uint8_t TargSize, std::uint8_t OptGroup) {
  const std::uint8_t width = TargSize & kSizeBits;
  const std::uint8_t format = TargInfo == kTargetPerSubtable ? width : TargInfo;
  switch (format) {
    case kTargetString: {
      const auto end = std::find(target.begin(), target.end(), std::uint8_t{0});
      if (end == target.end()) return kBrokenTarget;
      return copy_bytes(result, target, static_cast<std::size_t>(end - target.begin()));
    }
    case kTargetVexor1:
    case kTargetVexor1 + 1:
    case kTargetVexor3:
      return build_vexor(result, target, format, width, OptGroup);
    case kTargetU16:
      return copy_bytes(result, target, 2);
    case kTargetU32:
      return copy_bytes(result, target, 4);
    default:
      return copy_bytes(result, target, format & kSizeBits);
  }
}

}  // namespace xostr::engine
