// The dense collation values against the general lookup they stand in for.
// The general path is what a session gets whose collation table lies in
// the caller's memory, where nothing can be kept beside it: the same bytes
// there must give the same order as the library's block of them, whichever
// kind of session used the block first, however many threads built its
// values at once, and with marks that join the character before them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "collation_fixture.h"

namespace xostr::testing {
namespace {

int16_t order(QENInfo &info, const HeapText &a, const HeapText &b, uint16_t flags,
              xotSTRSizeT count = 0xFFFF) {
  int16_t result = 0x5A5A;
  EXPECT_EQ(xoSTRnEqual(handle(info), a.data(), b.data(), flags, count, &result), XOSTR_OK);
  return result;
}

// Values for single bytes, Unicode units and code page 932 double-byte
// characters alike: 16-bit keys.
std::unique_ptr<TableBlock> mixed_collation() {
  std::vector<Mapping> values = kLatinValues;
  values.push_back({0x82A0, 0x90000001});  // a double-byte character
  values.push_back({0x82A1, 0x90000002});
  values.push_back({0x8140, 0x00050000});
  std::sort(values.begin(), values.end(),
            [](const Mapping &a, const Mapping &b) { return a.key < b.key; });
  return make_table(QEN_TABLE_COLLATE, tlb::Body(0x84, 0, {value_search(values, 4)}));
}

struct Reader {
  const char *what;
  uint16_t csid;
  uint8_t group;
  Text alphabet;
};

const Reader kReaders[] = {
    {"Unicode", kUnicode, 0, u"aZ9 -\x01\xc9\xe9\xea\xff\x82\xa0\u0152\uff21\u82a0\u8140"},
    {"code page 850", kCp850, 1, u"aZ9 -\x01\xc9\xe9\xea\xff\x82\xa0\xa1\x40\x81"},
    {"code page 932", 18, 0x10, u"aZ9 -\x01\xc9\xe9\xea\xff\x82\xa0\xa1\x40\x81"},
    {"VEXOR, single-byte group", XOSTR_CSID_VEXOR, 1, u"aZ9 -\x01\xc9\xe9\xea\xff\x82\xa0\x10"},
    {"VEXOR, double-byte group", XOSTR_CSID_VEXOR, 0x10, u"aZ9 -\x01\xc9\xe9\xea\xff\x82\xa0\x10"},
};

std::pair<Text, Text> word_pair(std::mt19937 &random, const Text &alphabet) {
  auto unit = [&] { return alphabet[random() % alphabet.size()]; };
  Text a;
  for (std::size_t n = random() % 6 + 1; n > 0; --n) a.push_back(unit());
  Text b = a.substr(0, random() % (a.size() + 1));
  for (std::size_t n = random() % 3; n > 0; --n) b.push_back(unit());
  return {a, b};
}

const Form &form_of(const Reader &reader) {
  return reader.csid == kUnicode ? kOddUnicodeForm : kByteForm;
}

// Each kind of session in turn uses a fresh block first; then every kind
// compares through the same block, the first one by its dense values and
// the others by whatever serves them, always as through the caller's copy.
TEST(DenseCollation, EverySessionKindAgreesWithTheGeneralLookupWhoeverCameFirst) {
  std::mt19937 random(77);
  for (const Reader &first : kReaders) {
    SCOPED_TRACE(std::string("first: ") + first.what);
    const auto block = mixed_collation();
    CallerCopy copy(*block);
    std::vector<const Reader *> order_of_use = {&first};
    for (const Reader &reader : kReaders) order_of_use.push_back(&reader);
    for (const Reader *reader : order_of_use) {
      SCOPED_TRACE(reader->what);
      QENInfo dense = session_of(reader->csid, reader->group);
      dense.CollateTable = block->get();
      QENInfo general = dense;
      general.CollateTable = copy.get();
      for (int pair = 0; pair < 200; ++pair) {
        const auto [a, b] = word_pair(random, reader->alphabet);
        const HeapText ta(form_of(*reader), a), tb(form_of(*reader), b);
        SCOPED_TRACE(hex(a) + " against " + hex(b));
        for (const xotSTRSizeT count : {xotSTRSizeT{1}, xotSTRSizeT{2}, xotSTRSizeT{0xFFFF}}) {
          EXPECT_EQ(order(dense, ta, tb, 0, count), order(general, ta, tb, 0, count));
        }
      }
    }
  }
}

// A table that values every 16-bit key, each differently: key << 16.
std::unique_ptr<TableBlock> every_key_collation() {
  return make_table(QEN_TABLE_COLLATE,
                    tlb::Body(0x84, 0, {tlb::range_relative_subtable(0, 0xFFFF, 0x01, 16, 6)}));
}

TEST(DenseCollation, ThreadsBuildingTheSameValuesAtOnceAllSeeTheTablesOrder) {
  // Units from every page of the Unicode range, each against its neighbour.
  std::vector<std::pair<HeapText, HeapText>> pairs;
  for (unsigned unit = 0x80; unit < 0x10000; unit += 0x3F) {
    pairs.emplace_back(HeapText(kUnicodeForm, Text(1, static_cast<char16_t>(unit))),
                       HeapText(kUnicodeForm, Text(1, static_cast<char16_t>(unit + 1))));
  }
  for (int round = 0; round < 3; ++round) {
    const auto block = every_key_collation();
    QENInfo info = session_of(kUnicode);
    info.CollateTable = block->get();
    std::vector<std::vector<int16_t>> seen(8);
    std::vector<std::thread> threads;
    for (auto &results : seen) {
      threads.emplace_back([&info, &pairs, &results] {
        for (const auto &[a, b] : pairs) {
          int16_t result = 0x5A5A;
          xoSTREqual(handle(info), a.data(), b.data(), 0, &result);
          results.push_back(result);
        }
      });
    }
    for (std::thread &thread : threads) thread.join();
    for (const auto &results : seen) {
      ASSERT_EQ(results.size(), pairs.size());
      for (std::size_t k = 0; k < results.size(); ++k) {
        EXPECT_EQ(results[k], pairs[k].second.unit(0) == 0 ? 1 : -1) << k;
      }
    }
  }
}

// Tables come and go, often at the address of one just freed: each
// comparison takes the values of the table the session holds now.
TEST(DenseCollation, ATableAtTheAddressOfAFreedOneIsReadAfresh) {
  const HeapText e_acute(kUnicodeForm, u"\xe9"), e_grave(kUnicodeForm, u"\xe8");
  for (int round = 0; round < 20; ++round) {
    const bool reversed = round % 2 == 1;
    const auto block = make_table(
        QEN_TABLE_COLLATE, tlb::Body(0x84, 0,
                                     {value_search({{0xE8, reversed ? 0x45010001u : 0x45020001u},
                                                    {0xE9, reversed ? 0x45020001u : 0x45010001u}},
                                                   4)}));
    QENInfo info = session_of(kUnicode);
    info.CollateTable = block->get();
    EXPECT_EQ(order(info, e_acute, e_grave, 0), reversed ? 1 : -1) << round;
  }
}

// A non-spacing mark joins the unit before it into one key, so that the
// unit's value alone no longer holds; without a marks table, or past the
// count, it does.
TEST(DenseCollation, AMarkAfterAUnitTakesTheJoinedKeysValue) {
  const auto marks = make_table(
      QEN_TABLE_UNICODE_NSM,
      tlb::Body(0x82, 2,
                {tlb::search_subtable(2, 2, {{0x0301, tlb::le16(1)}, {0x0308, tlb::le16(1)}})}));
  // Two marks after a unit make a sequence key; the joined keys of the
  // marks after the first one order the other way round.
  const auto block = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x84, 0,
                                   {tlb::search_subtable(4, 4,
                                                         {{0x000000E9, tlb::le32(0x45010001)},
                                                          {0x00000301, tlb::le32(0x00100000)},
                                                          {0x00E90301, tlb::le32(0x45090001)},
                                                          {0x03010301, tlb::le32(0x20000000)},
                                                          {0x03010308, tlb::le32(0x10000000)}}),
                                    tlb::sequence_search_subtable(
                                        4, {{{0xE9, 0x0301, 0x0301}, tlb::le32(0x45100000)},
                                            {{0xE9, 0x0301, 0x0308}, tlb::le32(0x45200000)}})}));
  CallerCopy copy(*block);
  const HeapText marked(kUnicodeForm, u"\xe9\u0301"),
      plain(kUnicodeForm,
            u"\xe9"
            u"b"),
      alone(kUnicodeForm, u"\xe9"), acute_twice(kUnicodeForm, u"\xe9\u0301\u0301"),
      acute_diaeresis(kUnicodeForm, u"\xe9\u0301\u0308");
  const struct {
    bool with_marks;
    const HeapText *a, *b;
    xotSTRSizeT count;
    int16_t expected;
  } cases[] = {
      {true, &marked, &plain, 0xFFFF, 1},  // 0x45090001 against 0x45010001
      {true, &plain, &marked, 0xFFFF, -1},
      {true, &marked, &alone, 0xFFFF, 1},
      {true, &marked, &plain, 1, 0},  // the count leaves the mark out
      // The same unit and mark begin both, yet the second marks differ.
      {true, &acute_twice, &acute_diaeresis, 0xFFFF, -1},
      {true, &acute_twice, &acute_diaeresis, 2, 0},  // the count leaves the second marks out
      {false, &marked, &plain, 0xFFFF, -1},          // the mark alone against 'b'
      {false, &marked, &alone, 0xFFFF, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(hex(c.a->units()) + " against " + hex(c.b->units()) + ", count " +
                 std::to_string(c.count));
    QENInfo info = session_of(kUnicode);
    info.UnicodeNSMTable = c.with_marks ? marks->get() : nullptr;
    info.CollateTable = block->get();
    EXPECT_EQ(order(info, *c.a, *c.b, 0, c.count), c.expected);
    info.CollateTable = copy.get();
    EXPECT_EQ(order(info, *c.a, *c.b, 0, c.count), c.expected);
  }
}

// A VEXOR character of a double-byte group takes three bytes: two strings
// that begin with the same two of them may still differ in the first
// character, and that decides, whatever their later positions would say.
TEST(DenseCollation, AVexorCharacterIsWeighedWholeWhereItsFirstBytesAgree) {
  const auto block = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x84, 0,
                                   {tlb::search_subtable(4, 4,
                                                         {{0x000001A0, tlb::le32(0x60000001)},
                                                          {0x000001A1, tlb::le32(0x60000002)},
                                                          {0x001082A0, tlb::le32(0x50000002)},
                                                          {0x001082A1, tlb::le32(0x50000001)}})}));
  CallerCopy copy(*block);
  const HeapText a0(kByteForm, u"\x10\x82\xa0"), a1(kByteForm, u"\x10\x82\xa1");
  for (void *table : {block->get(), copy.get()}) {
    QENInfo info = session_of(XOSTR_CSID_VEXOR, 1);
    info.CollateTable = table;
    EXPECT_EQ(order(info, a0, a1, 0), 1);
    EXPECT_EQ(order(info, a1, a0, 0), -1);
    EXPECT_EQ(order(info, a0, a1, 0, 2), 0);  // the count cuts the character short
  }
}

}  // namespace
}  // namespace xostr::testing
