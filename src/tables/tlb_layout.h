// Where the reader finds things in the table library file and in the common
// header that begins every table and every header record. All numbers are
// stored low byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xostr::tables {

// Both byte orders of "T3" mark a library header or a table.
inline constexpr std::uint16_t kSignature = 0x3354;
inline constexpr std::uint16_t kSignatureSwapped = 0x5433;

inline constexpr bool is_signature(std::uint16_t value) {
  return value == kSignature || value == kSignatureSwapped;
}

// Library header.
inline constexpr std::size_t kLibraryHeaderSize = 40;
inline constexpr std::size_t kLibrarySignatureAt = 32;
inline constexpr std::size_t kNumTablesAt = 34;
inline constexpr std::size_t kHeaderSizeAt = 36;
inline constexpr std::size_t kPadSizeAt = 38;

// The header array follows the library header and may not exceed 32200
// bytes; the directory follows the header array.
inline constexpr std::size_t kHeaderArrayAt = kLibraryHeaderSize;
inline constexpr std::size_t kMaxHeaderArraySize = 32200;
inline constexpr std::size_t kDirectoryEntrySize = 8;

// Common header.
inline constexpr std::size_t kCommonHeaderSize = 192;
inline constexpr std::size_t kSignatureAt = 0;
inline constexpr std::size_t kNameAt = 2;
inline constexpr std::size_t kCsidAt = 130;
inline constexpr std::size_t kClassAt = 132;
inline constexpr std::size_t kRevisionAt = 134;
inline constexpr std::size_t kCountriesAt = 136;
inline constexpr std::size_t kLanguagesAt = 160;
inline constexpr std::size_t kLocaleListSize = 24;
inline constexpr std::size_t kDataAt = 184;

// Translation tables (class 1) name their second character set right after
// the common header, in the table and in its header record alike.
inline constexpr std::uint16_t kTranslationClass = 1;
inline constexpr std::uint16_t kCollationClass = 4;
inline constexpr std::size_t kXlateNameAt = 192;
inline constexpr std::size_t kXlateCsidAt = 320;

// A header record names its table by the mark "#<number>" at offset 322, so
// a record holds at least the mark and one digit.
inline constexpr std::size_t kTableMarkAt = 322;
inline constexpr std::size_t kMinHeaderRecordSize = kTableMarkAt + 2;

inline std::uint16_t load_u16(const void *at) {
  unsigned char b[2];
  std::memcpy(b, at, sizeof b);
  return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

inline std::uint32_t load_u32(const void *at) {
  unsigned char b[4];
  std::memcpy(b, at, sizeof b);
  return static_cast<std::uint32_t>(b[0]) |
         static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 |
         static_cast<std::uint32_t>(b[3]) << 24;
}

// A field of a header record or table, bytes at + offset.
inline std::uint16_t field_u16(const void *record, std::size_t offset) {
  return load_u16(static_cast<const unsigned char *>(record) + offset);
}

}  // namespace xostr::tables
