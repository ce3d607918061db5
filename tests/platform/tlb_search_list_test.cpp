/*
 * Checks the list of directories searched for the table library: which entries it holds, in what
 * order, and how each one is spelled. Each test sets up a SearchEnvironment, writes a profile or
 * sets KORVO_CLS as its case needs, then compares a freshly built list with the expected strings.
 * Search_list does the reading for these tests: it copies the entries out, checks the empty tail
 * and frees the list. The environment has to be arranged before that call, because the list is
 * built inside it.
 */
#include "platform/tlb_search_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "running_program.h"
#include "search_environment.h"

namespace {

using xostr::platform::xoSTRIPlatformFreeTLBSearchList;
using xostr::platform::xoSTRIPlatformGetTLBSearchList;
using xostr::testing::as_entry;
using xostr::testing::running_program_directory;
using xostr::testing::SearchEnvironment;

// Search_list reads this many slots even past the first null, so a list must have at least eight.
// The fullest list expected here uses five.
constexpr std::size_t kListSlots = 8;

std::string profile_naming(const std::string &directory) {
  return "[Korvo Applications]\nCommon Directory=" + directory + "\n";
}

// The entries of a fresh search list. Every slot after the last entry must
// be empty, so that the list ends however far a reader walks.
std::vector<std::string> search_list() {
  char **list = xoSTRIPlatformGetTLBSearchList();
  EXPECT_NE(list, nullptr);
  if (list == nullptr) return {};
  std::vector<std::string> entries;
  std::size_t slot = 0;
  for (; slot < kListSlots && list[slot] != nullptr; ++slot)
    entries.emplace_back(list[slot]);
  // If all eight slots are filled, slot is 8 here: this check fails and the loop below has nothing
  // left to look at.
  EXPECT_LT(slot, kListSlots) << "the list is not ended";
  for (; slot < kListSlots; ++slot)
    EXPECT_EQ(list[slot], nullptr) << "slot " << slot;
  // The entries are already copied into strings, so they outlive the list.
  xoSTRIPlatformFreeTLBSearchList(list);
  return entries;
}

// The entries every list holds, whatever the profile and KORVO_CLS say.
std::vector<std::string> fixed_entries(const SearchEnvironment &env) {
  // The order matters: tests compare the whole vector or pick out fixed[0] to fixed[2] by
  // position.
  return {as_entry(running_program_directory()), as_entry(env.system_dir()),
          "./"};
}

TEST(TlbSearchList, EveryPlaceInItsOrder) {
  SearchEnvironment env;
  env.write_profile(profile_naming("/profile/dir"));
  env.set_korvo_cls("/cls/dir");
  const std::vector<std::string> fixed = fixed_entries(env);
  EXPECT_EQ(search_list(),
            (std::vector<std::string>{"/profile/dir/", fixed[0], fixed[1],
                                      fixed[2], "/cls/dir/"}));
}

TEST(TlbSearchList, WithoutProfileOrVariableOnlyTheFixedPlaces) {
  SearchEnvironment env;
  EXPECT_EQ(search_list(), fixed_entries(env));
}

TEST(TlbSearchList, SeparatorIsAppendedOnceAndNoCharacterIsLost) {
  struct Case {
    const char *value;
    const char *entry;
  };
  const Case cases[] = {
      {"/a/tables", "/a/tables/"},
      {"/a/tables/", "/a/tables/"},
      {"/", "/"},
      {"relative", "relative/"},
      {"/with spaces/in it", "/with spaces/in it/"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    SearchEnvironment env;
    env.write_profile(profile_naming(c.value));
    env.set_korvo_cls(c.value);
    const std::vector<std::string> entries = search_list();
    // Profile, three fixed places and KORVO_CLS make five. The assertion stops the test before
    // front() and back() could touch an empty vector.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.front(), c.entry);
    EXPECT_EQ(entries.back(), c.entry);
  }
}

TEST(TlbSearchList, SystemDirectoryEndingInSeparatorIsNotDoubled) {
  SearchEnvironment env;
  env.write_profile(profile_naming("/profile/dir"));
  ::setenv("XOSTR_SYSTEM_DIR", as_entry(env.system_dir()).c_str(), 1);
  const std::vector<std::string> entries = search_list();
  // KORVO_CLS adds nothing here, so the profile is entry 0, the program directory 1, the system
  // directory 2 and "./" 3.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], "/profile/dir/");
  EXPECT_EQ(entries[2], as_entry(env.system_dir()));
}

TEST(TlbSearchList, EmptyValuesUseNoSlot) {
  SearchEnvironment env;
  env.write_profile(profile_naming(""));
  env.set_korvo_cls("");
  EXPECT_EQ(search_list(), fixed_entries(env));
}

// An entry with its "/" holds at most 245 characters, so that the 12 of
// "tablelib.tlb" still make a path of at most 257 characters. A longer
// value is left out whole, and the entries after it move up.
TEST(TlbSearchList, ValuesThatDoNotFitAreSkippedNotCut) {
  struct Case {
    std::string value;
    bool kept;
  };
  const Case cases[] = {
      {"/" + std::string(243, 'p'), true},         // 245 with its "/"
      {"/" + std::string(243, 'p') + "/", true},   // 245, "/" already there
      {"/" + std::string(244, 'p'), false},        // 246 with its "/"
      {"/" + std::string(244, 'p') + "/", false},  // 246
      {"/" + std::string(299, 'p'), false},
  };
  for (const Case &c : cases) {
    // Two cases share the length 245: the one already ending in "/" is kept, the other would grow
    // to 246 and is dropped.
    SCOPED_TRACE(c.value.size());
    SearchEnvironment env;
    env.write_profile(profile_naming(c.value));
    env.set_korvo_cls(c.value);
    std::vector<std::string> expected = fixed_entries(env);
    if (c.kept) {
      const std::string entry = c.value.back() == '/' ? c.value : c.value + "/";
      // The same value comes from both sources, so it is expected at both ends or at neither.
      expected.insert(expected.begin(), entry);
      expected.push_back(entry);
    }
    EXPECT_EQ(search_list(), expected);
  }
}

TEST(TlbSearchList, FreeIgnoresAnAbsentList) {
  xoSTRIPlatformFreeTLBSearchList(nullptr);
}

}  // namespace
