// Sort keys against the comparison they stand for: over random word pairs in
// every kind of session setup (no collation table, a table of values, heavy
// capitals, a table whose lookups fail, a two-to-one table) and under every
// flag combination, keys order as xoSTREqual does; then the key's form, the
// caller's buffer when the key does not fit, absent references, and keys
// longer than any 16-bit size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "collation_fixture.h"

namespace xostr::testing {
namespace {

using Key = std::vector<uint8_t>;

// Every combination of the bits that xoSTREqual reads.
constexpr uint16_t kFlagCombinations = 0x10;

Key key_of(QENInfo &info, const HeapText &text, uint16_t flags) {
  uint32_t size = 0;
  EXPECT_EQ(xoSTRSortKey(handle(info), text.data(), flags, nullptr, &size), XOSTR_ERR_FAILED);
  Key key(size, 0xEE);
  uint32_t capacity = size;
  EXPECT_EQ(xoSTRSortKey(handle(info), text.data(), flags, key.data(), &capacity), XOSTR_OK);
  EXPECT_EQ(capacity, size);
  return key;
}

// memcmp over the shorter key, its zero byte counted.
int key_order(const Key &a, const Key &b) {
  const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int16_t collation_order(QENInfo &info, const HeapText &a, const HeapText &b, uint16_t flags) {
  int16_t result = 0x5A5A;
  EXPECT_EQ(xoSTREqual(handle(info), a.data(), b.data(), flags, &result), XOSTR_OK);
  return result;
}

// Units that every setup treats in its own way: ASCII of every rule, a
// control character, characters the table values, one it has no target
// for, and units only a 16-bit string holds.
const Text kByteAlphabet = u"aAbBeEzZ09 '-!~\x7f\x01\x02\xb0\xb1\xc9\xe8\xe9\xea\xeb\xff\x80";
const Text kWideAlphabet = u"\u0152\u0153\uff21\u0100\uffff\u8000";

// A word, and a second one that shares a beginning with it, so that most
// pairs are decided after their first position, by case or accent only, or
// by one of them ending.
std::pair<Text, Text> word_pair(std::mt19937 &random, const Text &alphabet) {
  auto unit = [&] { return alphabet[random() % alphabet.size()]; };
  Text a;
  for (std::size_t n = random() % 7; n > 0; --n) a.push_back(unit());
  Text b = a.substr(0, random() % (a.size() + 1));
  for (std::size_t n = random() % 3; n > 0; --n) b.push_back(unit());
  return {a, b};
}

struct TableSetup {
  const char *what;
  std::shared_ptr<TableBlock> collate, two_to_one;
};

std::vector<TableSetup> table_setups() {
  std::shared_ptr<TableBlock> two_to_one = make_table(
      QEN_TABLE_COLLATE_2TO1, tlb::Body(1, 0, {tlb::range_subtable(0xFFFF, 0xFFFF, 1, {0})}));
  return {
      {"no collation table", nullptr, nullptr},
      {"a table of values", latin_collation(), nullptr},
      {"heavy capitals", latin_collation(1), nullptr},
      {"results wider than a value",
       make_table(QEN_TABLE_COLLATE,
                  tlb::Body(0x85, 0, {tlb::range_subtable(0, 0xFFFF, 5, {1, 2, 3, 4, 5})})),
       nullptr},
      {"a two-to-one table", latin_collation(), two_to_one},
  };
}

class SortKey : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  Text alphabet() const {
    return form().width == 2 ? kByteAlphabet + kWideAlphabet : kByteAlphabet;
  }
  QENInfo session_with(const TableSetup &setup) const {
    QENInfo info = session_of(form().csid);
    info.CollateTable = setup.collate ? setup.collate->get() : nullptr;
    info.Collate2to1Table = setup.two_to_one ? setup.two_to_one->get() : nullptr;
    return info;
  }
};

TEST_P(SortKey, KeysOrderAsTheComparisonInEverySetupUnderEveryFlag) {
  std::mt19937 random(20261221);
  for (const TableSetup &setup : table_setups()) {
    SCOPED_TRACE(setup.what);
    QENInfo info = session_with(setup);
    for (int pair = 0; pair < 300; ++pair) {
      const auto [a, b] = word_pair(random, alphabet());
      const HeapText ta(form(), a), tb(form(), b);
      for (uint16_t flags = 0; flags < kFlagCombinations; ++flags) {
        const Key ka = key_of(info, ta, flags), kb = key_of(info, tb, flags);
        SCOPED_TRACE(hex(a) + " against " + hex(b) + ", flags " + std::to_string(flags));
        EXPECT_EQ(key_order(ka, kb), collation_order(info, ta, tb, flags));
        const int by_strcmp = std::strcmp(reinterpret_cast<const char *>(ka.data()),
                                          reinterpret_cast<const char *>(kb.data()));
        EXPECT_EQ(by_strcmp < 0 ? -1 : by_strcmp > 0 ? 1 : 0, key_order(ka, kb));
      }
    }
  }
}

TEST_P(SortKey, AKeyHoldsNoZeroByteButItsLastAndGrowsByPosition) {
  const auto table = latin_collation();
  QENInfo info = session_of(form().csid);
  info.CollateTable = table->get();
  const auto failing = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x85, 0, {tlb::range_subtable(0, 0xFFFF, 5, {1, 2, 3, 4, 5})}));
  QENInfo failing_info = session_of(form().csid);
  failing_info.CollateTable = failing->get();
  const struct {
    QENInfo *info;
    Text text;
    std::size_t size;  // 1 byte for ASCII letters, more for other values
  } cases[] = {
      {&info, u"", 1},
      {&info, u"a", 2},
      {&info, u"\x01", 6},
      {&info, u"\xe9\xff", 14},  // no target is a value too
      {&info, u"ab '-9~", 12},
      {&failing_info, u"\xe9", 7},
      {&failing_info, u"a\xe9z\x01", 15},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(hex(c.text));
    for (uint16_t flags = 0; flags < kFlagCombinations; ++flags) {
      const Key key = key_of(*c.info, HeapText(form(), c.text), flags);
      ASSERT_EQ(key.size(), c.size);
      EXPECT_EQ(std::count(key.begin(), key.end(), 0), 1);
      EXPECT_EQ(key.back(), 0);
    }
  }
}

TEST_P(SortKey, AKeyThatDoesNotFitIsCutAndClosedInsideTheBuffer) {
  const auto table = latin_collation();
  QENInfo info = session_of(form().csid);
  info.CollateTable = table->get();
  const HeapText text(form(), u"Caf\xe9 au lait");
  const Key whole = key_of(info, text, 0);
  const uint32_t needed = static_cast<uint32_t>(whole.size());
  constexpr std::size_t kGuard = 8;
  for (const uint32_t capacity : {0u, 1u, 2u, 5u, needed - 1, needed, needed + 3}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    Key buffer(capacity + kGuard, 0xEE);
    uint32_t size = capacity;
    const xotSTATUS status = xoSTRSortKey(handle(info), text.data(), 0, buffer.data(), &size);
    EXPECT_EQ(size, needed);
    if (capacity >= needed) {
      EXPECT_EQ(status, XOSTR_OK);
      EXPECT_EQ(Key(buffer.begin(), buffer.begin() + needed), whole);
    } else {
      EXPECT_EQ(status, XOSTR_ERR_FAILED);
      if (capacity > 0) {
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + capacity - 1, whole.begin()));
        EXPECT_EQ(buffer[capacity - 1], 0);
      }
    }
    const std::size_t written = std::min(capacity, needed);
    EXPECT_TRUE(std::all_of(buffer.begin() + written, buffer.end(),
                            [](uint8_t byte) { return byte == 0xEE; }));
  }
}

TEST_P(SortKey, AbsentReferencesFailWithNothingStored) {
  QENInfo info = session_of(form().csid);
  const HeapText text(form(), u"abc");
  uint8_t key[32];
  uint32_t size = sizeof key;
  EXPECT_EQ(xoSTRSortKey(0, text.data(), 0, key, &size), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSortKey(handle(info), nullptr, 0, key, &size), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSortKey(handle(info), text.data(), 0, nullptr, &size), XOSTR_ERR_FAILED);
  EXPECT_EQ(size, sizeof key);
  EXPECT_EQ(xoSTRSortKey(handle(info), text.data(), 0, key, nullptr), XOSTR_ERR_FAILED);
}

TEST_P(SortKey, KeysOfLongStringsOutgrowEverySixteenBitSize) {
  QENInfo info = session_of(form().csid);
  const Text stem(70000, u'a');
  const HeapText a(form(), stem + u"b"), b(form(), stem + u"B"), c(form(), stem);
  const Key ka = key_of(info, a, 0), kb = key_of(info, b, 0), kc = key_of(info, c, 0);
  EXPECT_EQ(ka.size(), 70001 + 1u);
  EXPECT_EQ(key_order(ka, kb), -1);
  EXPECT_EQ(key_order(kc, ka), -1);
  EXPECT_EQ(key_order(key_of(info, a, kFlagNoCase), key_of(info, b, kFlagNoCase)), 0);
}

INSTANTIATE_TEST_SUITE_P(BothForms, SortKey, ::testing::ValuesIn(kForms), form_name);

}  // namespace
}  // namespace xostr::testing
