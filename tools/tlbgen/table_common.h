// What every table builder shares: the header from the manifest entry, the
// shapes of targets, and fitting a table into 65535 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "body_planner.h"
#include "charset.h"
#include "manifest.h"
#include "table_body.h"
#include "tablelib_writer.h"

namespace xostr::tools::tlbgen {

using Charsets = std::map<std::uint16_t, Charset>;

struct BuiltTable {
  tlb::Table table;
  std::size_t size = 0;        // bytes of the whole table
  std::size_t covered = 0;     // characters the table holds
  std::size_t repertoire = 0;  // characters of its character set(s)
};

inline constexpr std::size_t kTableLimit = 0xFFFF;

// Target formats and failure actions the tables use.
inline constexpr std::uint8_t kFormatByte = 0x01;
inline constexpr std::uint8_t kFormatTwoBytes = 0x02;
inline constexpr std::uint8_t kFormatPerSubtable = 0x24;
inline constexpr std::uint8_t kFormatString = 0x25;
inline constexpr std::uint8_t kFormatVexor1 = 0x43;
inline constexpr std::uint8_t kFormatVexor2 = 0x44;
inline constexpr std::uint8_t kFormatU16 = 0x82;
inline constexpr std::uint8_t kFormatU32 = 0x84;
inline constexpr std::uint8_t kFailNone = 0;
inline constexpr std::uint8_t kFailCopy = 1;
inline constexpr std::uint8_t kFailOne = 3;
inline constexpr std::uint8_t kFailZeroByte = 4;
inline constexpr std::uint8_t kFailZeroWord = 5;

// Range-relative operations the tables use.
inline constexpr std::uint8_t kOpAdd = 2;
inline constexpr std::uint8_t kOpOr = 9;
inline constexpr std::uint8_t kOpPrefixGroup = 10;
inline constexpr std::uint8_t kOpDropGroup = 11;

[[noreturn]] void fail(const TableEntry &entry, const std::string &what);

tlb::CommonHeader header_of(const TableEntry &entry);

// Bytes of a search key for the set's values.
std::uint8_t key_width_of(const Charset &set);

// The bytes of a code page character, then zeros up to `width`.
tlb::Bytes char_target(std::uint32_t value, std::size_t width);

// A character of `set` as the target of a table that maps the set onto
// itself: a Unicode unit, a VEXOR character or the code page's bytes.
struct SelfShape {
  std::uint8_t format;
  std::uint8_t width;
  bool numeric;
};
SelfShape self_shape_of(const Charset &set);
tlb::Bytes self_target(const Charset &set, std::uint32_t value, std::size_t width);

std::function<bool(std::uint32_t)> unused_in(const Charset &set);

// The values that a table of the set's own characters may cover with a
// range: a code page's unused values never occur in its text, but an
// unassigned code point can be in a Unicode string and must be left alone
// by case, accent, mark and property tables (none for Unicode).
std::function<bool(std::uint32_t)> unused_in_text(const Charset &set);

// The values of a set in the order in which a table that cannot hold them
// all takes them: single bytes, then those double-byte values whose two
// bytes lie in the range of the entry's option "first=<lo>-<hi>", then the
// rest, each part in code order.
std::vector<std::uint32_t> coverage_order(const TableEntry &entry, const Charset &set);

// Whether the entry's data "icu:<option>,<option>..." names `option`.
bool has_data_option(const TableEntry &entry, const std::string &option);

// Checks the size of a finished table.
BuiltTable finish(const TableEntry &entry, tlb::Table table, std::size_t covered,
                  std::size_t repertoire);

BuiltTable single_body(const TableEntry &entry, const tlb::Body &body, std::size_t covered,
                       std::size_t repertoire);

// The table over the most values of `order`, taken from its start, that
// fits in 65535 bytes.
BuiltTable fit(const TableEntry &entry, const std::vector<std::uint32_t> &order,
               const std::function<tlb::Table(std::size_t)> &build);

}  // namespace xostr::tools::tlbgen
