// A translation pair held in parts: attaching the pair's first table loads
// its further parts (the later tables of the pair with a part number of 2
// or more), names them on the first table's block in the library's order,
// shares them between sessions and lets them go with the first table; a
// part that cannot be read fails the pair.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/continuation_parts.h"
#include "library_fixture.h"
#include "platform/memory_services.h"
#include "tables/xlate_setup.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;

constexpr std::uint16_t kUnicode = 160;
constexpr std::uint16_t kCp936 = 27;
constexpr std::uint16_t kCp949 = 24;
constexpr std::uint16_t kCp850 = 9;

tlb::Table part(std::uint16_t xlate_csid, const std::string &name, std::uint8_t number) {
  tlb::Table table = table_of(1, kUnicode, name);
  table.xlate_csid = xlate_csid;
  table.xlate_name = "code page";
  table.header.data[0] = number;
  return table;
}

void *translation_slot(xotSTRHStr handle) {
  return reinterpret_cast<const QENInfo *>(handle)->TranslationTable;
}

std::vector<std::string> part_names(const void *first) {
  std::vector<std::string> names;
  const xostr::engine::ContinuationParts *parts = xostr::engine::continuation_parts_of(first);
  if (parts == nullptr) return names;
  for (const auto &view : parts->tables) {
    const char *name = nullptr;
    EXPECT_EQ(QEN_get_table_name(view.bytes, &name), QEN_OK);
    names.emplace_back(name);
  }
  return names;
}

class TranslationPartsTest : public SessionTest {};

TEST_F(TranslationPartsTest, PartsOfThePairAreNamedOnItsFirstTableInOrder) {
  // Another pair's part and a second table of the pair without a part
  // number are no parts of it.
  install(library_with({part(kCp936, "936", 0), part(kCp949, "949", 0),
                        part(kCp949, "949 part 2", 2), part(kCp936, "936 part 2", 2),
                        part(kCp936, "936 again", 0), part(kCp936, "936 part 3", 3),
                        part(kCp850, "850", 0)}));
  const xotSTRHStr unicode = open(kUnicode);
  const xotSTRHStr target = open(kCp936);
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_OK);
  const void *first = translation_slot(target);
  EXPECT_EQ(part_names(first), (std::vector<std::string>{"936 part 2", "936 part 3"}));

  // A pair in one table names none.
  const xotSTRHStr cp850 = open(kCp850);
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, cp850), XOSTR_OK);
  EXPECT_TRUE(part_names(translation_slot(cp850)).empty());
}

TEST_F(TranslationPartsTest, PartsAreSharedAndGoWithTheLastSessionOfTheFirstTable) {
  install(library_with({part(kCp936, "936", 0), part(kCp936, "936 part 2", 2)}));
  const xotSTRHStr unicode = open(kUnicode);
  xotSTRHStr targets[2] = {};
  for (xotSTRHStr &target : targets) {
    const std::uint16_t country = 1;
    ASSERT_EQ(xoSTROpenStrSession(&target, &country, "enu", kCp936), XOSTR_OK);
    ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_OK);
  }
  void *first = translation_slot(targets[0]);
  ASSERT_EQ(translation_slot(targets[1]), first);
  const auto *parts = xostr::engine::continuation_parts_of(first);
  ASSERT_NE(parts, nullptr);
  ASSERT_EQ(parts->tables.size(), 1u);
  const void *second = parts->tables[0].bytes;

  EXPECT_EQ(xoSTRCloseStrSession(targets[0]), XOSTR_OK);
  EXPECT_TRUE(xostr::platform::xoMEMPtrInfo(second).has_value()) << "still used";
  EXPECT_EQ(xoSTRCloseStrSession(targets[1]), XOSTR_OK);
  EXPECT_FALSE(xostr::platform::xoMEMPtrInfo(first).has_value());
  EXPECT_FALSE(xostr::platform::xoMEMPtrInfo(second).has_value());
}

// However the first table comes into the slot: chosen by name, it names
// its parts too; a part chosen by name names none.
TEST_F(TranslationPartsTest, AFirstTableChosenByNameTranslatesWithItsParts) {
  install(library_with({part(kCp936, "936", 0), part(kCp936, "936 part 2", 2)}));
  const xotSTRHStr target = open(kCp936);
  const char **names = nullptr;
  ASSERT_EQ(xoSTRGetTableList(target, XOSTR_TABLELIST_TRANSLATION, &names), XOSTR_OK);
  auto named = [&](const std::string &wanted) {
    for (std::size_t k = 0; names[k] != nullptr; ++k)
      if (names[k] == wanted) return names[k];
    ADD_FAILURE() << "no table " << wanted;
    return names[0];
  };
  ASSERT_EQ(xoSTRSetTable(target, named("936")), XOSTR_OK);
  EXPECT_EQ(part_names(translation_slot(target)), (std::vector<std::string>{"936 part 2"}));
  const xotSTRHStr other = open(kCp936);
  ASSERT_EQ(xoSTRSetTable(other, named("936 part 2")), XOSTR_OK);
  EXPECT_TRUE(part_names(translation_slot(other)).empty());
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

TEST_F(TranslationPartsTest, SessionsAttachingAtOnceLoadThePartsOnce) {
  install(library_with({part(kCp936, "936", 0), part(kCp936, "936 part 2", 2),
                        part(kCp936, "936 part 3", 3)}));
  const xotSTRHStr unicode = open(kUnicode);
  constexpr int kThreads = 8;
  std::vector<xotSTRHStr> targets;
  for (int i = 0; i < kThreads; ++i) targets.push_back(open(kCp936));
  std::vector<xotSTATUS> status(kThreads, XOSTR_ERR_FAILED);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      status[i] = xostr::tables::xoSTRISetupXlateTables(unicode, targets[i]);
    });
  for (std::thread &thread : threads) thread.join();
  const void *first = translation_slot(targets[0]);
  const auto *parts = xostr::engine::continuation_parts_of(first);
  ASSERT_NE(parts, nullptr);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(status[i], XOSTR_OK) << i;
    EXPECT_EQ(translation_slot(targets[i]), first) << i;
    EXPECT_EQ(xostr::engine::continuation_parts_of(translation_slot(targets[i])), parts) << i;
  }
  EXPECT_EQ(part_names(first), (std::vector<std::string>{"936 part 2", "936 part 3"}));
}

// A damaged library whose part records name the first table itself, or a
// table that has parts of its own: no such part is kept, so that no cycle
// of uses keeps the tables alive once every session has closed.
TEST_F(TranslationPartsTest, APartThatIsTheFirstTableOrHasPartsIsNotKept) {
  tlb::Table itself = part(kCp936, "936 part 2", 2);
  itself.mark = "#1";  // the record of table 1, the pair's first table
  tlb::Table other_first = part(kCp936, "936 part 3", 3);
  other_first.mark = "#1";
  install(library_with({part(kCp936, "936", 0), itself, other_first,
                        part(kCp936, "936 part 4", 4)}));
  const xotSTRHStr unicode = open(kUnicode);
  xotSTRHStr target = 0;
  const std::uint16_t country = 1;
  ASSERT_EQ(xoSTROpenStrSession(&target, &country, "enu", kCp936), XOSTR_OK);
  ASSERT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_OK);
  void *first = translation_slot(target);
  EXPECT_EQ(part_names(first), (std::vector<std::string>{"936 part 4"}));
  const void *kept = xostr::engine::continuation_parts_of(first)->tables[0].bytes;
  EXPECT_EQ(xoSTRCloseStrSession(target), XOSTR_OK);
  EXPECT_FALSE(xostr::platform::xoMEMPtrInfo(first).has_value()) << "the first table went";
  EXPECT_FALSE(xostr::platform::xoMEMPtrInfo(kept).has_value()) << "its part went";
}

// Two pairs of a damaged library whose parts are each other's first
// tables, attached at once: whichever names its parts first, the other
// keeps none of them, so no cycle of uses keeps the tables once the
// sessions close. Many rounds, each with both threads released together.
TEST_F(TranslationPartsTest, PairsNamingEachOthersFirstTableAttachedAtOnceMakeNoCycle) {
  tlb::Table part_of_936 = part(kCp936, "936 part 2", 2);
  part_of_936.mark = "#2";  // the 949 pair's first table
  tlb::Table part_of_949 = part(kCp949, "949 part 2", 2);
  part_of_949.mark = "#1";  // the 936 pair's first table
  install(library_with({part(kCp936, "936", 0), part(kCp949, "949", 0), part_of_936, part_of_949}));
  const xotSTRHStr unicode = open(kUnicode);
  for (int round = 0; round < 5000; ++round) {
    xotSTRHStr targets[2] = {};
    const std::uint16_t country = 1;
    ASSERT_EQ(xoSTROpenStrSession(&targets[0], &country, "enu", kCp936), XOSTR_OK);
    ASSERT_EQ(xoSTROpenStrSession(&targets[1], &country, "enu", kCp949), XOSTR_OK);
    std::atomic<int> ready = 0;
    xotSTATUS status[2] = {XOSTR_ERR_FAILED, XOSTR_ERR_FAILED};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
      threads.emplace_back([&, i] {
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        status[i] = xostr::tables::xoSTRISetupXlateTables(unicode, targets[i]);
      });
    for (std::thread &thread : threads) thread.join();
    ASSERT_EQ(status[0], XOSTR_OK);
    ASSERT_EQ(status[1], XOSTR_OK);
    const void *firsts[2] = {translation_slot(targets[0]), translation_slot(targets[1])};
    EXPECT_TRUE(part_names(firsts[0]).empty() || part_names(firsts[1]).empty()) << round;
    for (const xotSTRHStr target : targets) EXPECT_EQ(xoSTRCloseStrSession(target), XOSTR_OK);
    for (const void *first : firsts)
      ASSERT_FALSE(xostr::platform::xoMEMPtrInfo(first).has_value()) << "round " << round;
  }
}

TEST_F(TranslationPartsTest, APartThatCannotBeReadFailsThePair) {
  tlb::Table broken = part(kCp936, "936 part 2", 2);
  broken.directory_offset = 1 << 20;
  install(library_with({part(kCp936, "936", 0), broken}));
  const xotSTRHStr unicode = open(kUnicode);
  const xotSTRHStr target = open(kCp936);
  EXPECT_EQ(xostr::tables::xoSTRISetupXlateTables(unicode, target), XOSTR_ERR_TABLE);
  EXPECT_EQ(translation_slot(target), nullptr);
}

}  // namespace
