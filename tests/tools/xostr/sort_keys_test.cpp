// Sorting by keys gives xoSTREqual's order: every pair of words compares
// by key as the library compares the words, with each flag, in byte and
// Unicode sessions, and the sorted, reversed and unique orders are those of
// a stable sort by the library's comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sort_keys.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

int sign(int value) { return (value > 0) - (value < 0); }

// The shipped Swedish word list, the words of the command's own tests and
// words that reach the corners of collation: digits, punctuation, empty
// lines, zero units inside a line, characters the tables give no value.
std::vector<std::u16string> words(const Session &unicode, const Session &cp850) {
  std::ifstream in(XOSTR_WORD_LIST, std::ios::binary);
  std::ostringstream list;
  list << in.rdbuf();
  std::vector<std::u16string> out;
  std::istringstream lines(list.str());
  for (std::string line; std::getline(lines, line);)
    out.push_back(translate<std::u16string>(unicode, cp850, line));
  for (const char *word : {"zebra", "Öl", "Zug", "Ärger", "Abend", "abend", "Ofen", "ñu", "oso", "nube",
                           "casa", "Muller", "Müller", "muller", "MÜLLER", "b2", "ba", "b10", "B1", "1a", "",
                           " ", "-", "a-b", "a b", "a'b", "Ærø", "æ", "Å", "ß", "ss", "café", "cafe",
                           "CAFÉ", "€5", "日本", "😀", "Ω", "a~", "a{"})
    out.push_back(from_utf8(word));
  using namespace std::string_literals;
  for (const std::u16string &word : {u"a\0b"s, u"a\0"s, u"\0"s, u"a\0a"s, u"A\0b"s}) out.push_back(word);
  return out;
}

template <class Text>
void expect_key_order_is_library_order(const Session &session, const std::vector<Text> &texts,
                                       std::uint16_t flags) {
  SortKeys keys(session, flags);
  for (const Text &text : texts) keys.add(text);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = 0; j < texts.size(); ++j)
      ASSERT_EQ(sign(keys[i].compare(keys[j])), compare(session, texts[i], texts[j], flags))
          << "words " << i << " and " << j;

  std::vector<std::size_t> expected(texts.size());
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
  auto library = [&](std::size_t a, std::size_t b) { return compare(session, texts[a], texts[b], flags); };
  std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return library(a, b) < 0; });
  EXPECT_EQ(keys.order(false, false), expected);
  std::vector<std::size_t> unique = expected;
  unique.erase(std::unique(unique.begin(), unique.end(), [&](auto a, auto b) { return library(a, b) == 0; }),
               unique.end());
  EXPECT_EQ(keys.order(false, true), unique);
  std::stable_sort(expected.begin(), expected.end(), [&](auto a, auto b) { return library(b, a) < 0; });
  EXPECT_EQ(keys.order(true, false), expected);
}

TEST(SortKeysTest, KeysOrderAsTheLibraryComparesWithEachFlag) {
  setenv("XOSTR_SYSTEM_DIR", XOSTR_TABLELIB_DIR, 1);
  const xotSTRCharSet csid850 = charset_named("850").csid;
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE), cp850(1, "enu", csid850);
  const std::vector<std::u16string> texts = words(unicode, cp850);
  const std::uint16_t all = XOSTR_COLLATE_IGNORE_CASE | XOSTR_COLLATE_IGNORE_LOW_BITS | XOSTR_COLLATE_DIGITS_LAST;
  for (const char *name : {"sv", "de", "es", "en"}) {
    const Locale locale = locale_named(name);
    for (std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{XOSTR_COLLATE_IGNORE_CASE},
                                std::uint16_t{XOSTR_COLLATE_IGNORE_LOW_BITS},
                                std::uint16_t{XOSTR_COLLATE_DIGITS_LAST}, all}) {
      SCOPED_TRACE(std::string(name) + " flags " + std::to_string(flags));
      {
        SCOPED_TRACE("unicode");
        expect_key_order_is_library_order(Session(locale.country, locale.language, XOSTR_CSID_UNICODE), texts,
                                          flags);
      }
      SCOPED_TRACE("cp850");
      const Session bytes(locale.country, locale.language, csid850);
      std::vector<std::string> in850;
      for (const std::u16string &text : texts) in850.push_back(translate(bytes, unicode, text));
      expect_key_order_is_library_order(bytes, in850, flags);
    }
  }
}

}  // namespace
}  // namespace xostr::cli
