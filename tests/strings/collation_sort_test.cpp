// Sorting with the collation comparison as the comparator: a list of mixed
// ASCII words ends up in the order that the built-in rules give, as worked
// out by the test's own model of them, and for one small list as written
// out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collation_fixture.h"

namespace xostr::testing {
namespace {

const std::vector<std::string> kWords = {
    "apple", "Apple", "APPLE", "app", "apples", "app-le", "app le", "app'le",
    "it's", "its", "Its", "ITS", "1st", "2nd", "10", "9", "99", "a1", "aA",
    "aa", "Aa", "AA", "ab", "zebra", "Zebra", "z", "Z", "~", "!bang", "#1",
    "a!", "a~", "a-", "a ", "a'", "", "-", "'", " ", "co-op", "coop", "co op",
    "co'op", "Co-op", "x9", "xA", "x[", "x`", "x@", "x{", "B", "b", "bB", "Bb",
    "\x7f", "mixed Case 42", "Mixed case 42", "mixed-case-42", "0", "00",
};

// A session string that remembers the word it holds.
struct Entry {
  std::string word;
  std::shared_ptr<HeapText> text;
};

class CollationSort : public ::testing::TestWithParam<Form> {
 protected:
  CollationSort() : info_(session_of(GetParam().csid)) {}

  std::vector<Entry> entries(const std::vector<std::string> &words) const {
    std::vector<Entry> out;
    for (const std::string &w : words) {
      out.push_back({w, std::make_shared<HeapText>(GetParam(), text_of(w))});
    }
    return out;
  }

  // The library's comparison as a strict weak order.
  auto library_less(uint16_t flags) {
    return [this, flags](const Entry &a, const Entry &b) {
      int16_t result = 0x5A5A;
      EXPECT_EQ(xoSTREqual(handle(info_), a.text->data(), b.text->data(), flags, &result),
                XOSTR_OK);
      return result < 0;
    };
  }

  static std::vector<std::string> words_of(const std::vector<Entry> &entries) {
    std::vector<std::string> out;
    for (const Entry &e : entries) out.push_back(e.word);
    return out;
  }

  QENInfo info_;
};

std::vector<std::string> model_sorted(std::vector<std::string> words, uint16_t flags) {
  std::stable_sort(words.begin(), words.end(),
                   [flags](const std::string &a, const std::string &b) {
                     return model_compare(a, b, flags) < 0;
                   });
  return words;
}

const uint16_t kFlagSets[] = {0, kFlagNoCase, kFlagDigitsLast, kFlagNoCase | kFlagDigitsLast,
                              kFlagNoCase | kFlagLowBits};

TEST_P(CollationSort, StableSortGivesTheModelsOrder) {
  // Stable sorting keeps words that compare equal (under the case flag) in
  // their input order, so the whole sequence is fixed.
  for (uint16_t flags : kFlagSets) {
    SCOPED_TRACE(flags);
    std::vector<Entry> list = entries(kWords);
    std::stable_sort(list.begin(), list.end(), library_less(flags));
    EXPECT_EQ(words_of(list), model_sorted(kWords, flags));
  }
}

TEST_P(CollationSort, SortGivesTheModelsOrderUpToEqualWords) {
  for (uint16_t flags : kFlagSets) {
    SCOPED_TRACE(flags);
    std::vector<std::string> shuffled = kWords;
    std::reverse(shuffled.begin(), shuffled.end());
    std::vector<Entry> list = entries(shuffled);
    std::sort(list.begin(), list.end(), library_less(flags));
    const std::vector<std::string> got = words_of(list);
    const std::vector<std::string> want = model_sorted(kWords, flags);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(model_compare(got[i], want[i], flags), 0)
          << "position " << i << ": \"" << got[i] << "\", expected \"" << want[i] << "\"";
    }
  }
}

TEST_P(CollationSort, SmallListInTheOrderWrittenOut) {
  const std::vector<std::string> words = {"b",  "A",   "a",   "B",   "1",  "-",
                                          "'",  " ",   "!",   "~",   "ab", "a-b",
                                          "a b", "a'b", "aB", "9z",  "10"};
  {
    std::vector<Entry> list = entries(words);
    std::sort(list.begin(), list.end(), library_less(0));
    const std::vector<std::string> expected = {
        "'", "-", " ", "1", "10", "9z", "a", "a'b", "a-b",
        "a b", "ab", "aB", "A", "b", "B", "!", "~"};
    EXPECT_EQ(words_of(list), expected);
  }
  {
    std::vector<Entry> list = entries(words);
    std::sort(list.begin(), list.end(), library_less(kFlagDigitsLast));
    const std::vector<std::string> expected = {
        "'", "-", " ", "a", "a'b", "a-b", "a b", "ab", "aB",
        "A", "b", "B", "1", "10", "9z", "!", "~"};
    EXPECT_EQ(words_of(list), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, CollationSort, ::testing::ValuesIn(kForms), form_name);

}  // namespace
}  // namespace xostr::testing
