// A writer of table bodies: the main header and the chain of subtables that
// map character values to targets, and the two directions of a translation
// table. Like the file writer it knows the format on its own and shares no
// code with the library's reader.
//
// A body is laid out as: main header (4 bytes), then every subtable in chain
// order, each descriptor (14 bytes, 15 for range-relative) directly followed
// by its data. Every number is written low byte first, except value search
// keys, which are big-endian so that their bytes read like the character
// value; the units of a sequence key are low byte first like the rest.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tablelib_writer.h"

namespace xostr::tools::tlb {

// Subtable kinds.
inline constexpr std::uint8_t kIndexSubtable = 0;
inline constexpr std::uint8_t kSearchSubtable = 1;
inline constexpr std::uint8_t kRangeSubtable = 2;
inline constexpr std::uint8_t kRangeRelativeSubtable = 3;

// Operand formats of a range-relative subtable.
inline constexpr std::uint8_t kNoOperand = 0x00;
inline constexpr std::uint8_t kByteOperand = 0x01;
inline constexpr std::uint8_t kU16Operand = 0x82;
inline constexpr std::uint8_t kU32Operand = 0x84;

// One subtable. The helpers below fill it; tests that need a malformed table
// change fields afterwards or set the overrides.
struct Subtable {
  std::uint8_t type = kIndexSubtable;  // any value, for malformed tables
  // Target width (low 5 bits), or the operand format of a range-relative
  // subtable.
  std::uint8_t targ_size = 1;
  // Index, range and range-relative: the values covered.
  std::uint32_t low_val = 0;
  std::uint32_t high_val = 0;
  // Search: written into the bytes of LowVal and HighVal.
  std::uint16_t num_entries = 0;
  std::uint8_t key_width = 0;
  std::uint8_t entry_width = 0;
  // Range-relative only: written as the 15th descriptor byte.
  std::uint8_t operation = 0;
  // The subtable's data: index targets, the one range target, the operand,
  // or the search entries.
  Bytes data;
  // Overrides of the descriptor's Next and Data offsets (by default the next
  // descriptor, or 0 for the last, and the byte after the descriptor).
  std::optional<std::uint16_t> next;
  std::optional<std::uint16_t> data_offset;
};

// A value key and its target (the target's bytes as stored).
struct SearchEntry {
  std::uint32_t key = 0;
  Bytes target;
};

// A key of Unicode units (without the closing zero unit) and its target.
struct SequenceEntry {
  std::vector<std::uint16_t> units;
  Bytes target;
};

// An index subtable over low_val .. low_val + targets.size() - 1; every
// target is padded with zero bytes to width (a longer one is an error).
Subtable index_subtable(std::uint32_t low_val, std::uint8_t width,
                        const std::vector<Bytes> &targets);

// A search subtable by value: keys of key_width bytes (1 to 4, big-endian),
// targets padded to width, entries sorted ascending by key. Two equal keys
// are an error.
Subtable search_subtable(std::uint8_t key_width, std::uint8_t width,
                         std::vector<SearchEntry> entries);

// A search subtable by unit sequence: each key area holds the units, a zero
// unit and zero padding up to key_width bytes (by default the longest key
// area), entries sorted unit by unit as unsigned numbers.
Subtable sequence_search_subtable(std::uint8_t width,
                                  std::vector<SequenceEntry> entries,
                                  std::optional<std::uint8_t> key_width = {});

// A range subtable: one target, padded to width, for low_val .. high_val.
Subtable range_subtable(std::uint32_t low_val, std::uint32_t high_val,
                        std::uint8_t width, const Bytes &target);

// A range-relative subtable: the operand in operand_format (its low 1, 2 or
// 4 bytes; nothing for kNoOperand) and the operation.
Subtable range_relative_subtable(std::uint32_t low_val, std::uint32_t high_val,
                                 std::uint8_t operand_format,
                                 std::uint32_t operand,
                                 std::uint8_t operation);

// One direction of a table: its main header and subtable chain.
struct Body {
  Body() = default;
  Body(std::uint8_t targ_info, std::uint8_t failure_action, std::vector<Subtable> subtables)
      : targ_info(targ_info), failure_action(failure_action), subtables(std::move(subtables)) {}

  std::uint8_t targ_info = 1;
  std::uint8_t failure_action = 0;
  std::vector<Subtable> subtables;
  // Override of the main header's Next (by default 4, the first
  // descriptor; 0 when there is no subtable).
  std::optional<std::uint16_t> first_subtable;
};

// The bytes of one direction: main header, then the subtables.
Bytes body_bytes(const Body &body);

// A whole table of any class but translation: common header and body.
Bytes lookup_table_bytes(const CommonHeader &header, const Body &body);

// The Table of a translation table (class 1): the forward direction
// (header.csid into xlate_csid) at offset 326, and the reverse direction
// (xlate_csid into header.csid) after it, named by XlateReverse at offset 322.
// header.table_class is set to 1.
Table translation_table(CommonHeader header, const std::string &xlate_name,
                        std::uint16_t xlate_csid, const Body &forward,
                        const Body &reverse);

// Number helpers for targets and operands: the value low byte first.
Bytes le16(std::uint16_t value);
Bytes le32(std::uint32_t value);

}  // namespace xostr::tools::tlb
