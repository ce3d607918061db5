// Every collation table of the default table library, each in a session of
// its own character set. For every key of the table the dense values give
// what the general lookup gives (the value, or that there is none), and over
// random word pairs (fixed seed) under every flag combination the sort keys
// order as xoSTREqual does, which orders as it does with the table in the
// caller's memory, where only the general lookup serves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "registered_record.h"
#include "collation_fixture.h"
#include "hex_text.h"
#include "installed_library.h"
#include "platform/memory_services.h"
#include "strings/collation_weight.h"
#include "strings/dense_collation.h"

namespace xostr::testing {
namespace {

using strings::ByteUnits;
using strings::kLookUpValue;
using strings::WideUnits;

constexpr std::size_t kNoBound = SIZE_MAX;
constexpr char16_t kAcuteAccent = 0x0301;  // a non-spacing mark

// The character sets that have collation tables in the library.
std::set<std::uint16_t> collation_charsets() {
  const char **names = nullptr;
  std::set<std::uint16_t> charsets;
  if (xoSTRGetTableList(0, XOSTR_TABLELIST_COLLATION, &names) != XOSTR_OK) return charsets;
  for (const char **name = names; *name != nullptr; ++name) {
    std::uint16_t csid = 0;
    // A listed name lies inside its table's header, right after the signature.
    QEN_get_table_charset(*name - 2, &csid);
    charsets.insert(csid);
  }
  xoSTRFreeTableList(names);
  return charsets;
}

class LibraryCollation : public ::testing::Test {
 protected:
  // Calls check(session, table name) with each collation table of the
  // library loaded into a session of its character set.
  template <class Check>
  void for_every_table(Check check) {
    const std::set<std::uint16_t> charsets = collation_charsets();
    ASSERT_FALSE(charsets.empty());
    int tables = 0;
    for (const std::uint16_t csid : charsets) {
      const Session session(1, "enu", static_cast<xotSTRCharSet>(csid));
      const char **names = nullptr;
      ASSERT_EQ(xoSTRGetTableList(session.handle(), XOSTR_TABLELIST_COLLATION, &names), XOSTR_OK);
      for (const char **name = names; *name != nullptr; ++name) {
        ASSERT_EQ(xoSTRSetTable(session.handle(), *name), XOSTR_OK) << *name;
        SCOPED_TRACE(*name);
        check(session, std::string(*name));
        ++tables;
      }
      xoSTRFreeTableList(names);
    }
    EXPECT_GE(tables, static_cast<int>(charsets.size()));
  }

  InstalledLibrary library_;
};

// Whether the dense values give what the general lookup gives for the
// character at the start of `units` (a terminator closes them), or defer
// to it where that is allowed.
template <class Units, class Text>
::testing::AssertionResult same_value(const QENInfo &info, const strings::DenseCollation &dense,
                                      const Text &units, bool may_defer) {
  const strings::CollationRules rules = strings::rules_of(info, 0);
  const std::uint32_t fast =
      strings::dense_value<Units>(info, rules, dense, units.data(), 0, kNoBound);
  const std::uint32_t general =
      strings::looked_up_value<Units>(info, units.data(), 0, kNoBound).value_or(kLookUpValue);
  if (fast == general || (may_defer && fast == kLookUpValue)) return ::testing::AssertionSuccess();
  std::ostringstream values;
  values << ": dense " << std::hex << fast << ", looked up " << general;
  return ::testing::AssertionFailure() << hex_text(units) << values.str();
}

TEST_F(LibraryCollation, DenseValuesAreTheLookupsForEveryKeyOfEveryTable) {
  for_every_table([](const Session &session, const std::string &) {
    const QENInfo &info = *session.info();
    const strings::DenseCollation *dense = strings::dense_collation_of(info);
    ASSERT_NE(dense, nullptr);
    if (info.CSID == XOSTR_CSID_UNICODE) {
      for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
        const auto u = static_cast<char16_t>(unit);
        const std::array<char16_t, 2> alone = {u, 0};
        const std::array<char16_t, 3> before_ascii = {u, u'a', 0},
                                      before_mark = {u, kAcuteAccent, 0};
        ASSERT_TRUE(same_value<WideUnits>(info, *dense, alone, false));
        ASSERT_TRUE(same_value<WideUnits>(info, *dense, before_ascii, false));
        // The mark joins the unit into another key, which the general
        // lookup alone answers.
        ASSERT_TRUE(same_value<WideUnits>(info, *dense, before_mark, true));
      }
      return;
    }
    for (unsigned first = 1; first <= 0xFF; ++first) {
      const std::array<std::uint8_t, 2> alone = {static_cast<std::uint8_t>(first), 0};
      // A lead byte before the terminator is no whole character.
      ASSERT_TRUE(same_value<ByteUnits>(info, *dense, alone, true));
      for (unsigned second = 1; second <= 0xFF; ++second) {
        const std::array<std::uint8_t, 3> pair = {static_cast<std::uint8_t>(first),
                                                  static_cast<std::uint8_t>(second), 0};
        // In VEXOR only characters of one byte have dense values.
        ASSERT_TRUE(same_value<ByteUnits>(info, *dense, pair, info.CSID == XOSTR_CSID_VEXOR));
      }
    }
  });
}

// Units a word of a Unicode session is made of: ASCII of every collation
// rule, letters of the locales' alphabets, marks, and characters from all
// over the BMP, some of which the tables have no value for.
std::u16string unicode_alphabet() {
  std::u16string units = u"aAbBoOuUzZ09 '-!~\x01\x7f";
  units +=
      u"\u00e4\u00c4\u00f6\u00d6\u00fc\u00dc\u00df\u00e5\u00c5\u00e6\u00c6\u00f8\u00d8"
      u"\u00f1\u00d1\u00e9\u00c9\u00e8\u00ea";
  units += u"\u0301\u0308\u0327\u030a";
  units +=
      u"\u0152\u0153\u0391\u03b1\u0414\u0434\u3042\u30a2\u4e00\u9fa5\uac00\ud7a3\uff21\u2460"
      u"\ue000\ufffd\uffff\u0378";
  return units;
}

// A word, and a second one that shares a beginning with it and may differ
// from it only in case, so that many pairs are decided late or not at all.
std::pair<std::u16string, std::u16string> word_pair(std::mt19937 &random,
                                                    const std::u16string &alphabet) {
  auto unit = [&] { return alphabet[random() % alphabet.size()]; };
  std::u16string a;
  for (std::size_t n = random() % 8 + 1; n > 0; --n) a.push_back(unit());
  std::u16string b = a.substr(0, random() % (a.size() + 1));
  if (random() % 3 == 0) {
    b = a;
    for (char16_t &c : b) c = c >= u'a' && c <= u'z' ? c - 0x20 : c;
  }
  for (std::size_t n = random() % 3; n > 0; --n) b.push_back(unit());
  return {a, b};
}

// A session string: 16-bit units, or bytes 1 to 255.
std::string session_string(const QENInfo &info, const std::u16string &units) {
  std::string bytes;
  if (info.CSID == XOSTR_CSID_UNICODE) {
    bytes.assign(reinterpret_cast<const char *>(units.data()), 2 * units.size());
    bytes.append(2, '\0');
  } else {
    for (const char16_t u : units) bytes.push_back(static_cast<char>(u));
    bytes.push_back('\0');
  }
  return bytes;
}

std::string key_of(const QENInfo &info, const std::string &text, std::uint16_t flags) {
  const auto handle = xostr::testing::registered_handle(const_cast<QENInfo &>(info));
  std::uint32_t size = 0;
  xoSTRSortKey(handle, text.data(), flags, nullptr, &size);
  std::string key(size, '\xEE');
  EXPECT_EQ(
      xoSTRSortKey(handle, text.data(), flags, reinterpret_cast<std::uint8_t *>(key.data()), &size),
      XOSTR_OK);
  return key;
}

int order_by(const QENInfo &info, const std::string &a, const std::string &b, std::uint16_t flags) {
  std::int16_t result = 0x5A5A;
  EXPECT_EQ(xoSTREqual(xostr::testing::registered_handle(const_cast<QENInfo &>(info)), a.data(), b.data(), flags, &result),
            XOSTR_OK);
  return result;
}

TEST_F(LibraryCollation, SortKeysOrderAsTheComparisonForRandomWordsOfEveryTable) {
  std::mt19937 random(160256);
  for_every_table([&random](const Session &session, const std::string &) {
    const QENInfo &info = *session.info();
    CallerCopy copy(info.CollateTable, platform::xoMEMPtrSize(info.CollateTable).value_or(0));
    QENInfo general = info;
    general.CollateTable = copy.get();
    std::u16string alphabet = unicode_alphabet();
    if (info.CSID != XOSTR_CSID_UNICODE) {
      // Every byte, ASCII letters more often, so that words share some.
      alphabet = u"aAbBoOzZ";
      for (char16_t byte = 1; byte <= 0xFF; ++byte) alphabet.push_back(byte);
    }
    for (int pair = 0; pair < 150; ++pair) {
      const auto [ua, ub] = word_pair(random, alphabet);
      const std::string a = session_string(info, ua), b = session_string(info, ub);
      SCOPED_TRACE(hex_text(ua) + " against " + hex_text(ub));
      for (std::uint16_t flags = 0; flags < 0x10; ++flags) {
        SCOPED_TRACE(flags);
        const int expected = order_by(info, a, b, flags);
        ASSERT_EQ(order_by(general, a, b, flags), expected);
        const std::string ka = key_of(info, a, flags), kb = key_of(info, b, flags);
        const int by_key = std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size()));
        ASSERT_EQ(by_key < 0 ? -1 : by_key > 0 ? 1 : 0, expected);
      }
    }
  });
}

}  // namespace
}  // namespace xostr::testing
