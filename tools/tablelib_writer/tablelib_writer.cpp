#include "tablelib_writer.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace xostr::tools::tlb {
namespace {

// Sizes and positions of the format, as the writer lays it out.
constexpr std::size_t kLibraryHeaderBytes = 40;
constexpr std::size_t kCommonHeaderBytes = 192;
constexpr std::size_t kListBytes = 24;
constexpr std::size_t kCodesPerList = 8;
constexpr std::size_t kNameBytes = 128;
constexpr std::size_t kMarkPosition = 322;
constexpr std::size_t kDirectoryEntryBytes = 8;
constexpr std::uint16_t kTranslationClass = 1;

void put16(Bytes &out, std::size_t at, std::uint16_t value) {
  out.at(at) = static_cast<std::uint8_t>(value);
  out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes &out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// Copies text into a zero-filled field that keeps room for a terminator.
void put_text(Bytes &out, std::size_t at, std::size_t field,
              const std::string &text) {
  if (text.size() >= field) throw std::length_error("text too long: " + text);
  std::copy(text.begin(), text.end(), out.begin() + at);
}

// Codes of two characters, each followed by the separator; the last
// separator of a full list falls on the terminator.
void put_list(Bytes &out, std::size_t at,
              const std::vector<std::string> &codes, char separator) {
  if (codes.size() > kCodesPerList) throw std::length_error("too many codes");
  std::size_t pos = at;
  for (const std::string &code : codes) {
    if (code.size() != 2) throw std::invalid_argument("code: " + code);
    out.at(pos) = static_cast<std::uint8_t>(code[0]);
    out.at(pos + 1) = static_cast<std::uint8_t>(code[1]);
    if (pos + 2 < at + kListBytes - 1)
      out.at(pos + 2) = static_cast<std::uint8_t>(separator);
    pos += 3;
  }
}

// The part a table and its header record share: the common header and, for
// a translation table, the second character set's name and CSID.
Bytes shared_front(const Table &table) {
  Bytes out = common_header(table.header);
  if (table.header.table_class == kTranslationClass) {
    out.resize(kMarkPosition, 0);
    put_text(out, kCommonHeaderBytes, kNameBytes, table.xlate_name);
    put16(out, kCommonHeaderBytes + kNameBytes, table.xlate_csid);
  }
  return out;
}

std::string mark_of(const Table &table, unsigned number) {
  if (table.mark) return *table.mark;
  // Built by appending: g++ 12 at -O3 warns falsely on "#" + std::string.
  std::string mark = "#";
  mark += std::to_string(number);
  return mark;
}

// Bytes of a record that carry data: up to the mark's end and its
// terminator.
std::size_t record_data_size(const Table &table, unsigned number) {
  return kMarkPosition + mark_of(table, number).size() + 1;
}

}  // namespace

Bytes common_header(const CommonHeader &header) {
  Bytes out(kCommonHeaderBytes, 0);
  put16(out, 0, header.signature);
  put_text(out, 2, kNameBytes, header.name);
  put16(out, 130, header.csid);
  put16(out, 132, header.table_class);
  put16(out, 134, header.revision);
  put_list(out, 136, header.countries, header.separator);
  put_list(out, 160, header.languages, header.separator);
  std::copy(header.data.begin(), header.data.end(), out.begin() + 184);
  return out;
}

Bytes table_bytes(const Table &table) {
  Bytes out = shared_front(table);
  out.insert(out.end(), table.body.begin(), table.body.end());
  return out;
}

Bytes header_record(const Table &table, unsigned number,
                    std::size_t record_size) {
  Bytes out = shared_front(table);
  const std::string mark = mark_of(table, number);
  out.resize(std::max(record_size, kMarkPosition + mark.size()), 0);
  std::copy(mark.begin(), mark.end(), out.begin() + kMarkPosition);
  // A record size below the data cuts the record: that is how a test makes
  // a record too short to hold its mark.
  out.resize(record_size);
  return out;
}

Bytes library_bytes(const Library &library, Layout *layout) {
  const std::size_t count = library.tables.size();
  std::size_t data_size = kMarkPosition + 2;
  for (std::size_t k = 0; k < count; ++k)
    data_size = std::max(data_size,
                         record_data_size(library.tables[k], k + 1));
  const std::size_t record_size = library.record_size.value_or(data_size);
  // A record smaller than its data is all HeaderSize and no padding.
  const std::size_t header_size = std::min(data_size, record_size);

  Layout where;
  where.header_size = header_size;
  where.pad_size = record_size - header_size;
  where.header_array_offset = kLibraryHeaderBytes;
  where.directory_offset = kLibraryHeaderBytes + count * record_size;

  Bytes out(where.directory_offset + count * kDirectoryEntryBytes, 0);
  put_text(out, 0, 32, library.name);
  put16(out, 32, library.signature);
  put16(out, 34, static_cast<std::uint16_t>(count));
  put16(out, 36, static_cast<std::uint16_t>(where.header_size));
  put16(out, 38, static_cast<std::uint16_t>(where.pad_size));

  for (std::size_t k = 0; k < count; ++k) {
    const Table &table = library.tables[k];
    const Bytes record = header_record(table, k + 1, record_size);
    std::copy(record.begin(), record.end(),
              out.begin() + kLibraryHeaderBytes + k * record_size);

    const Bytes bytes = table_bytes(table);
    const std::size_t at = out.size();
    out.insert(out.end(), bytes.begin(), bytes.end());
    where.table_offsets.push_back(at);
    where.table_sizes.push_back(bytes.size());

    const std::size_t entry = where.directory_offset + k * kDirectoryEntryBytes;
    put32(out, entry,
          static_cast<std::uint32_t>(
              table.directory_offset.value_or(static_cast<std::int32_t>(at))));
    put32(out, entry + 4,
          table.directory_size.value_or(static_cast<std::uint32_t>(bytes.size())));
  }
  if (layout != nullptr) *layout = where;
  return out;
}

void write_file(const std::filesystem::path &path, const Bytes &bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace xostr::tools::tlb
