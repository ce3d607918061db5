// The Chinese, Japanese and Korean library holds the pairs that one table
// cannot hold in parts: taken in the library's order, the parts of a pair
// translate every character that ICU's converter round-trips from 0x80
// (outside private use) both ways, a character and its round trip always in
// the same part; the first part is the table a session takes for the pair,
// the others are marked by their number. Through the public calls a
// session translates with all the parts: every such character both ways,
// and every key exactly as the parts' lookups in order answer it, whether
// the dense rows or the general path take it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "icu_code_page.h"
#include "installed_library.h"
#include "tables/library_file.h"
#include "tables/shared_tables.h"
#include "tables/tlb_layout.h"
#include "tables/xlate_setup.h"

namespace xostr::testing {
namespace {

struct Pair {
  std::uint16_t csid;
  const char *converter;
  std::size_t repertoire;  // round-trip characters from 0x80 outside private use
  std::size_t sequences;   // byte sequences from 0x80 read as such a character
  std::size_t parts;
};

// The values of 950 from C6A1 to C8FE that ICU reads as private-use
// characters stay out of every table.
bool private_use(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// The parts of the pair of Unicode and `csid`, in the library's order, each
// with one use held; released with the object.
class Parts {
 public:
  explicit Parts(std::uint16_t csid) {
    tables::HeaderHold hold;
    if (tables::hold_header_cache(hold, file_) != XOSTR_OK) return;
    const tables::HeaderArray &headers = hold.array();
    const auto *records = static_cast<const std::uint8_t *>(headers.records);
    for (std::uint16_t i = 0; i < headers.count; ++i) {
      const std::uint8_t *record = records + std::size_t{i} * headers.record_size;
      if (tables::field_u16(record, tables::kClassAt) != tables::kTranslationClass ||
          tables::field_u16(record, tables::kCsidAt) != 160 ||
          tables::field_u16(record, tables::kXlateCsidAt) != csid)
        continue;
      void *table = nullptr;
      if (tables::acquire_table(hold, record, file_, &table) != XOSTR_OK) continue;
      tables_.push_back(table);
      numbers_.push_back(record[tables::kDataAt]);
    }
  }
  ~Parts() {
    for (void *table : tables_) tables::release_shared(table);
  }
  Parts(const Parts &) = delete;
  Parts &operator=(const Parts &) = delete;

  const std::vector<void *> &tables() const { return tables_; }
  const std::vector<std::uint8_t> &numbers() const { return numbers_; }

  // The first part that translates `text` from the character set of
  // `source`, its result in `result`; -1 when none does.
  int translate(const std::string &text, const QENInfo &source, std::string &result) const {
    for (std::size_t k = 0; k < tables_.size(); ++k) {
      std::uint8_t in[8] = {};
      std::memcpy(in, text.data(), text.size());
      std::uint8_t out[26] = {};
      std::uint16_t size = sizeof out;
      std::uint16_t status = QEN_LOOKUP_NONE;
      const std::uint8_t *at = in;
      QENINT_lookup(&at, 1, tables_[k], out, &size, &status, &source, QEN_LOOKUP_XLATE);
      if (status >= QEN_LOOKUP_ONE && status <= QEN_LOOKUP_COMBINED) {
        result.assign(reinterpret_cast<const char *>(out), size);
        return static_cast<int>(k);
      }
    }
    return -1;
  }

 private:
  tables::LibraryFile file_;
  std::vector<void *> tables_;
  std::vector<std::uint8_t> numbers_;
};

std::string unit_of(char32_t c) {
  return {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
}

// Calls visit(bytes, c) for every character ICU round-trips from 0x80,
// outside private use.
template <class Visit>
void for_each_round_trip(IcuCodePage &icu, Visit visit) {
  icu.for_each_character([&](const std::string &bytes, char32_t c) {
    if (static_cast<unsigned char>(bytes[0]) >= 0x80 && !private_use(c) && icu.encodes_to(c, bytes))
      visit(bytes, c);
  });
}

class TranslationParts : public ::testing::TestWithParam<Pair> {
 protected:
  InstalledLibrary library_{"cjk"};
};

TEST_P(TranslationParts, EveryRoundTripCharacterTranslatesBothWaysWithinOnePart) {
  const Pair pair = GetParam();
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", pair.csid);
  const Parts parts(pair.csid);
  ASSERT_EQ(parts.tables().size(), pair.parts);
  for (std::size_t k = 0; k < pair.parts; ++k)
    EXPECT_EQ(parts.numbers()[k], k == 0 ? 0 : k + 1) << "part " << k + 1;

  // A session takes part 1 for the pair.
  ASSERT_EQ(tables::xoSTRISetupXlateTables(code_page.handle(), unicode.handle()), XOSTR_OK);
  EXPECT_EQ(table_name(unicode.info()->TranslationTable), table_name(parts.tables()[0]));

  IcuCodePage icu(pair.converter);
  std::size_t walked = 0;
  std::vector<std::size_t> per_part(pair.parts);
  for_each_round_trip(icu, [&](const std::string &bytes, char32_t c) {
    ++walked;
    const auto code = static_cast<std::uint32_t>(c);
    std::string to_unicode, back;
    const int in = parts.translate(bytes, *code_page.info(), to_unicode);
    const int out = parts.translate(unit_of(c), *unicode.info(), back);
    ASSERT_GE(in, 0) << std::hex << "no part reads " << code;
    EXPECT_EQ(to_unicode, unit_of(c)) << std::hex << code;
    EXPECT_EQ(back, bytes) << std::hex << code;
    EXPECT_EQ(in, out) << std::hex << code << " and its round trip are in different parts";
    ++per_part[static_cast<std::size_t>(in)];
  });
  EXPECT_EQ(walked, pair.repertoire);
  for (std::size_t k = 0; k < pair.parts; ++k) EXPECT_GT(per_part[k], 0u) << "part " << k + 1;
}

TEST_P(TranslationParts, SessionsTranslateEveryRoundTripCharacterBothWays) {
  const Pair pair = GetParam();
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", pair.csid);
  IcuCodePage icu(pair.converter);
  std::size_t both_ways = 0, walked = 0;
  for_each_round_trip(icu, [&](const std::string &bytes, char32_t c) {
    ++walked;
    const auto code = static_cast<std::uint32_t>(c);
    const auto in = translated_copy(bytes, code_page, unicode);
    const auto out = translated_copy(unit_of(c), unicode, code_page);
    ASSERT_TRUE(in && out) << std::hex << code;
    EXPECT_EQ(*in, unit_of(c)) << std::hex << code;
    EXPECT_EQ(*out, bytes) << std::hex << code;
    both_ways += *in == unit_of(c) && *out == bytes;
  });
  EXPECT_EQ(walked, pair.repertoire);
  EXPECT_EQ(both_ways, walked);
}

// Every byte sequence that ICU reads as a character, a second sequence of a
// character included (950's A2CC and A451 are both U+5341), becomes that
// character.
TEST_P(TranslationParts, SessionsReadEverySequenceAsIcuDoes) {
  const Pair pair = GetParam();
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", pair.csid);
  IcuCodePage icu(pair.converter);
  std::size_t walked = 0;
  icu.for_each_character([&](const std::string &bytes, char32_t c) {
    if (static_cast<unsigned char>(bytes[0]) < 0x80 || private_use(c)) return;
    ++walked;
    EXPECT_EQ(translated_copy(bytes, code_page, unicode), unit_of(c))
        << std::hex << static_cast<std::uint32_t>(c);
  });
  EXPECT_EQ(walked, pair.sequences);
}

TEST_P(TranslationParts, SessionsAnswerEveryKeyAsThePartsDo) {
  const Pair pair = GetParam();
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", pair.csid);
  const Parts parts(pair.csid);
  ASSERT_FALSE(parts.tables().empty());
  auto expect_same = [&](const std::string &key, const Session &source, const Session &target) {
    std::string by_parts;
    if (parts.translate(key, *source.info(), by_parts) < 0) by_parts.clear();
    const auto copy = translated_copy(key, source, target);
    ASSERT_TRUE(copy);
    std::string shown;
    for (const char byte : key) shown += std::to_string(static_cast<unsigned char>(byte)) + " ";
    EXPECT_EQ(*copy, by_parts) << "key " << shown;
  };
  IcuCodePage icu(pair.converter);
  // Two bytes are one key only after a lead byte; after any other byte each
  // is a character of its own.
  icu.for_each_sequence([&](const std::string &key) {
    const auto first = static_cast<std::uint8_t>(key[0]);
    if (key.size() == 1 || QENINT_sizenonascii(first, code_page.info()) == 2)
      expect_same(key, code_page, unicode);
  });
  for (char32_t u = 1; u <= 0xFFFF; ++u)
    if (u < 0xD800 || u > 0xDFFF) expect_same(unit_of(u), unicode, code_page);
}

INSTANTIATE_TEST_SUITE_P(
    ChineseAndKorean, TranslationParts,
    ::testing::Values(Pair{27, "windows-936-2000", 21792, 21792, 2},
                      Pair{24, "windows-949-2000", 17049, 17049, 2},
                      Pair{26, "windows-950-2000", 13494, 13504, 2},
                      Pair{18, "windows-932", 7389, 7787, 1}),
    [](const auto &info) { return "cp" + std::to_string(info.param.csid); });

}  // namespace
}  // namespace xostr::testing
