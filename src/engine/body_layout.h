// Where the lookup engine finds things in a table body. A body is a main
// header and a chain of subtable descriptors, each naming its data by an
// offset from itself. All fields are stored low byte first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xostr::engine {

// The main header follows the common header; a translation table carries its
// second character set first, then the forward main header, and names the
// reverse one by an offset from the table's start.
inline constexpr std::size_t kMainHeaderAt = 192;
inline constexpr std::size_t kXlateReverseAt = 322;
inline constexpr std::size_t kForwardMainHeaderAt = 326;

// Main header.
inline constexpr std::size_t kMainHeaderSize = 4;
inline constexpr std::size_t kTargInfoAt = 0;
inline constexpr std::size_t kFailureActionAt = 1;
inline constexpr std::size_t kFirstSubtableAt = 2;

// Subtable descriptor; a range-relative one has its operation after it.
inline constexpr std::size_t kDescriptorSize = 14;
inline constexpr std::size_t kRangeRelDescriptorSize = 15;
inline constexpr std::size_t kTypeAt = 0;
inline constexpr std::size_t kTargSizeAt = 1;
inline constexpr std::size_t kNextAt = 2;
inline constexpr std::size_t kDataAt = 4;
inline constexpr std::size_t kLowValAt = 6;
inline constexpr std::size_t kHighValAt = 10;
inline constexpr std::size_t kOperationAt = 14;
// A search subtable keeps its shape in the bytes of LowVal and HighVal.
inline constexpr std::size_t kNumEntriesAt = 6;
inline constexpr std::size_t kKeyWidthAt = 8;
inline constexpr std::size_t kEntryWidthAt = 9;

// The low 5 bits of TargInfo and TargSize are a size in bytes.
inline constexpr std::uint8_t kSizeBits = 0x1F;

// Target format codes that are not a plain byte count.
inline constexpr std::uint8_t kTargetPerSubtable = 0x24;
inline constexpr std::uint8_t kTargetString = 0x25;
inline constexpr std::uint8_t kTargetVexor1 = 0x43;
inline constexpr std::uint8_t kTargetVexor3 = 0x45;
inline constexpr std::uint8_t kTargetU16 = 0x82;
inline constexpr std::uint8_t kTargetU32 = 0x84;

struct QENINT_INDEXSUBTABLESTRUCT {
  std::uint8_t Type;
  std::uint8_t TargSize;
  std::uint16_t Next;
  std::uint16_t Data;
  std::uint32_t LowVal;
  std::uint32_t HighVal;
};

}  // namespace xostr::engine
