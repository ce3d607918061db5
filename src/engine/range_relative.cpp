// Range-relative subtables: the target is computed from the character value
// itself, which lets one descriptor cover a whole run of characters that map
// by a rule (an offset, a shift, adding or removing a group byte).
#include <array>

#include "engine/subtables.h"

namespace xostr::engine {
namespace {

// Operand formats.
constexpr std::uint8_t kNoOperand = 0x00;
constexpr std::uint8_t kByteOperand = 0x01;
constexpr std::uint8_t kU16Operand = 0x82;
constexpr std::uint8_t kU32Operand = 0x84;

// Operations.
enum Operation : std::uint8_t {
  kKeep = 0,
  kCharacterToHighHalf = 1,
  kAdd = 2,
  kSubtract = 3,
  kMultiply = 4,
  kDivide = 5,
  kShiftLeft = 6,
  kShiftRight = 7,
  kAnd = 8,
  kOr = 9,
  kPrefixGroupByte = 10,
  kDropGroupByte = 11,
};

constexpr std::uint8_t kOneByteFormat = 1;
constexpr std::uint8_t kTwoByteFormat = 2;

constexpr std::uint32_t middle_byte(std::uint32_t value) { return (value >> 8) & 0xFF; }

constexpr std::uint32_t shifted_left(std::uint32_t value, std::uint32_t places) {
  return places >= 32 ? 0 : value << places;
}
constexpr std::uint32_t shifted_right(std::uint32_t value, std::uint32_t places) {
  return places >= 32 ? 0 : value >> places;
}

// Writes value low byte first in count bytes.
SubtableResult write_number(std::uint32_t value, std::size_t count, const TargetRequest &request) {
  if (count > request.result.size()) return SubtableResult::broken;
  for (std::size_t i = 0; i < count; ++i) {
    request.result[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  *request.pResultBytes = static_cast<std::uint16_t>(count);
  return SubtableResult::found;
}

}  // namespace

SubtableResult QENINT_subtable_rangerel(const TableView &table, std::size_t at,
                                        const QENINT_INDEXSUBTABLESTRUCT &desc,
                                        std::uint32_t InputChar, const TargetRequest &request) {
  if (!table.holds(at, kRangeRelDescriptorSize)) return SubtableResult::broken;
  const std::size_t operand_at = at + desc.Data;
  std::uint32_t operand = 0;
  switch (desc.TargSize) {
    case kNoOperand:
      break;
    case kByteOperand:
      if (!table.holds(operand_at, 1)) return SubtableResult::broken;
      operand = table.u8(operand_at);
      break;
    case kU16Operand:
      if (!table.holds(operand_at, 2)) return SubtableResult::broken;
      operand = table.u16(operand_at);
      break;
    case kU32Operand:
      if (!table.holds(operand_at, 4)) return SubtableResult::broken;
      operand = table.u32(operand_at);
      break;
    default:
      return SubtableResult::broken;
  }

  std::uint32_t value = InputChar;
  std::uint8_t format = request.TargInfo;
  switch (table.u8(at + kOperationAt)) {
    case kCharacterToHighHalf:
      value = (middle_byte(value) < 0x20 ? value & 0xFF : value & 0xFFFF) << 16;
      break;
    case kAdd:
      value += operand;
      break;
    case kSubtract:
      value -= operand;
      break;
    case kMultiply:
      value *= operand;
      break;
    case kDivide:
      if (operand == 0) return SubtableResult::broken;
      value /= operand;
      break;
    case kShiftLeft:
      value = shifted_left(value, operand & 0xFF);
      break;
    case kShiftRight:
      value = shifted_right(value, operand & 0xFF);
      break;
    case kAnd:
      value &= operand;
      break;
    case kOr:
      value |= operand;
      break;
    case kPrefixGroupByte:
      // A one-byte character v becomes T, T, 0, v and a double-byte one l, t
      // becomes T, 0, l, t; the zero bytes drop out below.
      value |= middle_byte(value) == 0 ? (operand << 16) | (operand << 24) : operand << 24;
      break;
    case kDropGroupByte:
      if (middle_byte(value) <= 0x20) {
        value &= 0xFF;
        format = kOneByteFormat;
      } else {
        value &= 0xFFFF;
        format = kTwoByteFormat;
      }
      break;
    case kKeep:
    default:
      break;
  }

  if (format == kTargetU16) return write_number(value & 0xFFFF, 2, request);
  if (format == kTargetU32) return write_number(value, 4, request);
  // Any other format takes the value's nonzero bytes, most significant
  // first, as a zero-terminated target; the rest of the buffer is zero so
  // that a byte count past the stream reads zeros, not memory.
  std::array<std::uint8_t, 32> stream{};
  std::size_t length = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto byte = static_cast<std::uint8_t>(value >> shift);
    if (byte != 0) stream[length++] = byte;
  }
  TargetRequest with_format = request;
  with_format.TargInfo = format;
  return write_target(stream, desc.TargSize, with_format);
}

}  // namespace xostr::engine
