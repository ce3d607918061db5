// A writer of table library files, for the tests and the table compiler.
//
// It knows the file format on its own: it shares no code with the library's
// reader, so that a mistake in one shows up as a disagreement with the other.
// Every number is written low byte first.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace xostr::tools::tlb {

using Bytes = std::vector<std::uint8_t>;

// "T3" read low byte first; the swapped form reads "3T".
inline constexpr std::uint16_t kSignatureT3 = 0x3354;
inline constexpr std::uint16_t kSignature3T = 0x5433;
inline constexpr std::uint16_t kAnyCharset = 0xFFFE;

// The 192-byte header at the start of every table and header record.
struct CommonHeader {
  std::uint16_t signature = kSignatureT3;
  std::string name;  // at most 127 characters
  std::uint16_t csid = kAnyCharset;
  std::uint16_t table_class = 0;
  std::uint16_t revision = 1;
  // Two-character codes; the k-th country and the k-th language form a pair.
  // At most 8 of each.
  std::vector<std::string> countries{"**"};
  std::vector<std::string> languages{"**"};
  char separator = ',';  // the byte after each code
  std::array<std::uint8_t, 8> data{};
};

// One table of a library.
struct Table {
  CommonHeader header;
  // Translation tables (class 1) only: the second character set.
  std::string xlate_name;
  std::uint16_t xlate_csid = 0;
  // The bytes after the common header, or for class 1 after XlateCSID.
  Bytes body;
  // Overrides for malformed libraries: the text of the header record's mark
  // in place of "#<number>", and the directory entry's fields.
  std::optional<std::string> mark;
  std::optional<std::int32_t> directory_offset;
  std::optional<std::uint32_t> directory_size;
};

struct Library {
  std::string name = "xostr table library";
  std::uint16_t signature = kSignatureT3;
  // Size of one header record, HeaderSize + PadSize; by default the data of
  // the longest record. Any room beyond the data is written as PadSize; a
  // size below the data cuts every record to it.
  std::optional<std::uint16_t> record_size;
  std::vector<Table> tables;
};

// Where the writer put things, for tests that look at or damage a file.
struct Layout {
  std::size_t header_size = 0;  // HeaderSize: bytes of a record with data
  std::size_t pad_size = 0;     // PadSize
  std::size_t header_array_offset = 0;
  std::size_t directory_offset = 0;
  std::vector<std::size_t> table_offsets;  // in table-number order
  std::vector<std::size_t> table_sizes;
};

// The 192 bytes of a common header.
Bytes common_header(const CommonHeader &header);

// A whole table: common header, class 1's second character set, body.
Bytes table_bytes(const Table &table);

// A header record of record_size bytes for table number `number` (1 for the
// first directory entry).
Bytes header_record(const Table &table, unsigned number,
                    std::size_t record_size);

// A whole table library file; tables follow the directory in order.
Bytes library_bytes(const Library &library, Layout *layout = nullptr);

// Writes bytes to a file, replacing it.
void write_file(const std::filesystem::path &path, const Bytes &bytes);

}  // namespace xostr::tools::tlb
