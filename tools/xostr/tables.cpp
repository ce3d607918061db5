// xostr tables: where the table library is found and what it holds. The
// file is read by its documented layout with every read bounded, so a
// damaged file, or one written by another program, is inspected too.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "commands.h"
#include "failure.h"
#include "search_list.h"
#include "xostr/engine.h"

namespace xostr::cli {
namespace {

constexpr std::size_t kLibraryHeader = 40;
constexpr std::size_t kMaxHeaderArray = 32200;
constexpr std::size_t kMinRecord = 324;
constexpr std::size_t kCommonHeader = 192;
constexpr std::size_t kMaxTable = 65535;
constexpr std::uint16_t kSignature = 0x3354, kSwappedSignature = 0x5433;

std::uint16_t u16(const std::uint8_t *p) {
  std::uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}
std::uint32_t u32(const std::uint8_t *p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

const char *class_name(std::uint32_t table_class) {
  constexpr const char *kNames[] = {"?",        "xlate",    "leadbyte", "marks",    "collate",
                                    "coll2to1", "compose",  "halfpitch", "fullpitch", "upper",
                                    "lower",    "pre2comp", "comp2pre", "properties", "fallback",
                                    "strip",    "coll1to2", "csidstr2val", "csidval2str"};
  return table_class < std::size(kNames) ? kNames[table_class] : "?";
}

// A zero-terminated field of at most size bytes.
std::string field(const std::uint8_t *p, std::size_t size) {
  return std::string(reinterpret_cast<const char *>(p), strnlen(reinterpret_cast<const char *>(p), size));
}

// "US,ES" from a list of two-character codes each followed by a separator.
std::string codes(const std::uint8_t *list) {
  std::string text;
  for (std::size_t at = 0; at + 1 < 24 && list[at] != 0; at += 3)
    text += (text.empty() ? "" : ",") + field(list + at, 2);
  return text.empty() ? "-" : text;
}

class LibraryFile {
 public:
  explicit LibraryFile(const std::string &path) : in_(path, std::ios::binary) {
    if (!in_) return;
    in_.seekg(0, std::ios::end);
    size_ = static_cast<std::size_t>(in_.tellg());
  }
  bool readable() const { return static_cast<bool>(in_); }
  std::size_t size() const { return size_; }
  // The bytes at offset, or nullopt when the file is shorter.
  std::optional<std::vector<std::uint8_t>> bytes(std::size_t offset, std::size_t count) {
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> data(count);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char *>(data.data()), static_cast<std::streamsize>(count));
    if (!in_) return std::nullopt;
    return data;
  }

 private:
  std::ifstream in_;
  std::size_t size_ = 0;
};

// Why a file is not a table library that the library can read; empty when
// it is one.
std::string fault_of_header(LibraryFile &file) {
  if (!file.readable()) return "unreadable";
  const auto head = file.bytes(0, kLibraryHeader);
  if (!head) return "not a table library: shorter than its 40-byte header";
  const std::uint16_t signature = u16(head->data() + 32);
  if (signature != kSignature && signature != kSwappedSignature)
    return "not a table library: no T3 signature";
  const std::size_t record = std::size_t{u16(head->data() + 36)} + u16(head->data() + 38);
  const std::size_t array = record * u16(head->data() + 34);
  if (array > kMaxHeaderArray)
    return "damaged: a header array of " + std::to_string(array) + " bytes, above 32200";
  if (!file.bytes(kLibraryHeader, array)) return "damaged: shorter than its header array";
  return {};
}

// Looks up every key of one character set in a table (a copy the lookup
// cannot read past): every unit of Unicode; every byte and, for a
// double-byte set, every byte pair; for VEXOR also every group sequence.
// The first key that finds the table broken, as text.
std::string broken_key(const std::vector<std::uint8_t> &bounded, std::uint16_t csid,
                       std::uint16_t flags) {
  QENInfo reader{};
  reader.CSID = csid;
  if (csid == XOSTR_CSID_VEXOR) reader.OptimizationGroup = 1;
  auto broken = [&](const std::uint8_t *text) {
    const std::uint8_t *p = text;
    std::uint8_t result[26];
    std::uint16_t size = sizeof result, status = 0;
    QENINT_lookup(&p, 0xFFFF, bounded.data(), result, &size, &status, &reader, flags);
    return status == QEN_LOOKUP_BAD_TABLE;
  };
  char text[48];
  if (csid == XOSTR_CSID_UNICODE) {
    for (std::uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
      const std::uint16_t key[2] = {static_cast<std::uint16_t>(unit), 0};
      if (broken(reinterpret_cast<const std::uint8_t *>(key))) {
        std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unit));
        return text;
      }
    }
    return {};
  }
  const bool vexor = csid == XOSTR_CSID_VEXOR;
  const bool double_byte = !vexor && csid < 32 && (QENINT_CSTOGRPMAP[csid] & 0x18) == 0x10;
  for (unsigned first = 1; first <= 0xFF; ++first) {
    const std::uint8_t one[2] = {static_cast<std::uint8_t>(first), 0};
    if (!(vexor && first < 0x20) && broken(one)) {
      std::snprintf(text, sizeof text, "byte %02X", first);
      return text;
    }
    if (!double_byte && !(vexor && first < 0x20)) continue;
    for (unsigned second = 1; second <= 0xFF; ++second) {
      const std::uint8_t two[4] = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                   static_cast<std::uint8_t>(vexor ? 0x40 : 0), 0};
      if (broken(two)) {
        std::snprintf(text, sizeof text, "bytes %02X %02X", first, second);
        return text;
      }
    }
  }
  return {};
}

// The damage the lookup finds in a table: a translation table in both of
// its directions, any other in its character set.
std::string lookup_fault(const std::vector<std::uint8_t> &table) {
  std::vector<std::uint8_t> bounded(kMaxTable + 1, 0);
  std::memcpy(bounded.data(), table.data(), table.size());
  std::uint32_t table_class = 0;
  std::uint16_t csid = 0;
  QEN_get_table_class(table.data(), &table_class);
  QEN_get_table_charset(table.data(), &csid);
  std::vector<std::pair<std::uint16_t, std::uint16_t>> readings;  // character set, flags
  if (table_class == QEN_TABLE_TRANSLATION) {
    std::uint16_t pair[2] = {0xFFFF, 0xFFFF};
    if (QEN_get_table_xlate_charsets(table.data(), pair) != QEN_OK) return "its translation header is broken";
    for (const std::uint16_t side : pair) readings.emplace_back(side, QEN_LOOKUP_XLATE);
  } else {
    readings.emplace_back(csid, 0);
  }
  for (const auto &[charset, flags] : readings) {
    // A table for every character set is read by each session's own.
    if (charset == 0xFFFE || charset == 0xFFFF) continue;
    if (const std::string key = broken_key(bounded, charset, flags); !key.empty())
      return "the lookup finds it broken at " + key;
  }
  return {};
}

// The damage of one table, empty when it loads as the library loads it and
// every key looks up.
std::string fault_of_table(LibraryFile &file, const std::uint8_t *record, std::uint32_t offset,
                           std::uint32_t size, std::size_t number) {
  if (record[322] != '#' || std::atoi(reinterpret_cast<const char *>(record) + 323) != static_cast<int>(number))
    return "its header record has no mark #" + std::to_string(number);
  if (static_cast<std::int32_t>(offset) < 0 || size > kMaxTable || size < kCommonHeader + 4)
    return "its directory entry is out of range";
  const auto table = file.bytes(offset, size);
  if (!table) return "the file ends inside it";
  const std::uint16_t signature = u16(table->data());
  if (signature != kSignature && signature != kSwappedSignature) return "no T3 signature";
  if (std::memcmp(table->data() + 2, record + 2, 132) != 0) return "its header differs from its header record";
  return lookup_fault(*table);
}

// Prints the tables of a library file; the number of damaged ones.
int inspect(const std::string &path, bool check) {
  LibraryFile file(path);
  if (const std::string fault = fault_of_header(file); !fault.empty()) {
    std::fprintf(stderr, "xostr: %s: %s\n", path.c_str(), fault.c_str());
    return 1;
  }
  const auto head = *file.bytes(0, kLibraryHeader);
  const std::size_t count = u16(head.data() + 34);
  const std::size_t record = std::size_t{u16(head.data() + 36)} + u16(head.data() + 38);
  std::printf("%s: %s, %zu tables\n", path.c_str(), field(head.data(), 32).c_str(), count);
  if (count > 0 && record < kMinRecord) {
    std::fprintf(stderr, "xostr: %s: damaged: header records of %zu bytes, below 324\n", path.c_str(), record);
    return 1;
  }
  const auto array = *file.bytes(kLibraryHeader, record * count);
  const auto directory = file.bytes(kLibraryHeader + record * count, 8 * count);
  std::printf("%4s %-11s %-32s %-9s %-8s %-8s %4s %6s\n", "#", "class", "name", "charsets",
              "countries", "languages", "rev", "size");
  int damaged = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint8_t *r = array.data() + k * record;
    std::uint32_t table_class = 0;
    std::uint16_t csid = 0, revision = 0;
    QEN_get_table_class(r, &table_class);
    QEN_get_table_charset(r, &csid);
    QEN_get_table_rev(r, &revision);
    std::string charsets = csid == 0xFFFE ? "any" : std::to_string(csid);
    std::uint16_t pair[2] = {0, 0};
    if (table_class == QEN_TABLE_TRANSLATION && QEN_get_table_xlate_charsets(r, pair) == QEN_OK)
      charsets += "/" + std::to_string(pair[1]);
    const std::uint32_t offset = directory ? u32(directory->data() + 8 * k) : 0;
    const std::uint32_t size = directory ? u32(directory->data() + 8 * k + 4) : 0;
    const bool valid = u16(r) == kSignature || u16(r) == kSwappedSignature;
    std::printf("%4zu %-11s %-32s %-9s %-8s %-8s %4u %6u\n", k + 1, valid ? class_name(table_class) : "?",
                field(r + 2, 128).c_str(), charsets.c_str(), codes(r + 136).c_str(), codes(r + 160).c_str(),
                revision, size);
    if (!check) continue;
    std::string fault = !directory ? "the file ends inside its directory"
                        : !valid   ? "its header record has no T3 signature"
                                   : fault_of_table(file, r, offset, size, k + 1);
    if (!fault.empty()) {
      std::fprintf(stderr, "xostr: %s: table %zu is damaged: %s\n", path.c_str(), k + 1, fault.c_str());
      ++damaged;
    }
  }
  if (check && damaged == 0) std::printf("every table loads and looks up\n");
  return damaged;
}

}  // namespace

int run_tables(const TablesOptions &options) {
  if (!options.file.empty()) return inspect(options.file, options.check) > 0 ? kExitInput : 0;
  std::optional<std::string> used;
  std::printf("The table library is searched for in:\n");
  for (const Place &place : search_places()) {
    const std::string path = place.directory + "tablelib.tlb";
    std::string state;
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
      std::error_code error;
      state = std::filesystem::exists(path, error) ? "unreadable" : "not found";
    } else {
      // The library opens the first readable file, a damaged one too.
      LibraryFile file(path);
      const std::string fault = fault_of_header(file);
      state = fault.empty() ? "found" : fault;
      if (!used) {
        used = path;
        state += ", used";
      }
    }
    std::printf("  %-28s %s: %s\n", place.what.c_str(), path.c_str(), state.c_str());
  }
  if (!used) throw Failure(kExitSetup, no_library_message());
  std::printf("\n");
  return inspect(*used, options.check) > 0 ? kExitInput : 0;
}

}  // namespace xostr::cli
