// What the header cache and the library file give the session calls: table
// lists that keep their names whoever releases the cache, and one search and
// one open of the library per operation, however many tables it loads.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;

constexpr std::uint16_t kUnicode = 160;
constexpr std::uint16_t kCp850 = 9;

tlb::Table translation(std::uint16_t csid, std::uint16_t xlate_csid, const std::string &name,
                       const std::string &xlate_name) {
  tlb::Table table = table_of(1, csid, name);
  table.xlate_csid = xlate_csid;
  table.xlate_name = xlate_name;
  return table;
}

constexpr std::uint16_t kCp437 = 8;

// A library whose cp850 sessions load five tables, and whose Unicode
// sessions translate from two code pages.
tlb::Library five_table_library() {
  return library_with({table_of(4, kCp850, "collate 850"), table_of(9, kCp850, "upper"),
                       table_of(10, kCp850, "lower"), table_of(13, kCp850, "props"),
                       table_of(15, kCp850, "strip"), table_of(4, kCp850, "collate other"),
                       translation(kUnicode, kCp850, "Unicode", "cp850"),
                       translation(kUnicode, kCp437, "Unicode", "cp437")});
}

// The slots of a cp850 session that the library fills.
constexpr std::uint16_t kFilledSlots[] = {4, 9, 10, 13, 15};

class SharedCacheTest : public SessionTest {
 protected:
  const char **list(xotSTRHStr handle, std::uint16_t type) {
    const char **names = nullptr;
    EXPECT_EQ(xoSTRGetTableList(handle, type, &names), XOSTR_OK);
    return names;
  }
};

std::vector<std::string> names_of(const char **list) {
  std::vector<std::string> names;
  for (; *list != nullptr; ++list) names.emplace_back(*list);
  return names;
}

std::string slot_name(xotSTRHStr handle, std::uint16_t table_id) {
  void *table = nullptr;
  const char *name = nullptr;
  QEN_get_info_table(reinterpret_cast<const QENInfo *>(handle), table_id, &table);
  if (table == nullptr || QEN_get_table_name(table, &name) != QEN_OK) return "";
  return name;
}

TEST_F(SharedCacheTest, AListKeepsItsNamesUntilItIsFreed) {
  install(five_table_library());
  const xotSTRHStr session = open(kCp850);
  const char **first = list(session, XOSTR_TABLELIST_COLLATION);
  const char **second = list(session, XOSTR_TABLELIST_COLLATION);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<std::string> expected = {"collate 850", "collate other"};

  // Freeing one list, opening a session and attaching a translation table
  // each release the cache; the other list's names stay readable and usable.
  EXPECT_EQ(xoSTRFreeTableList(first), XOSTR_OK);
  EXPECT_EQ(names_of(second), expected);
  const xotSTRHStr unicode = open(kUnicode);
  char out[8] = {};
  EXPECT_EQ(xoSTRCpyXlate(session, unicode, out, u"a", 0), XOSTR_OK);
  EXPECT_EQ(names_of(second), expected);
  EXPECT_EQ(xoSTRSetTable(session, second[1]), XOSTR_OK);
  EXPECT_EQ(slot_name(session, QEN_TABLE_COLLATE), "collate other");
  EXPECT_EQ(xoSTRFreeTableList(second), XOSTR_OK);
}

TEST_F(SharedCacheTest, OnlyListsHandedOutAreFreed) {
  install(five_table_library());
  const xotSTRHStr session = open(kCp850);
  const char **names = list(session, XOSTR_TABLELIST_COLLATION);
  // A list of the caller's own is not the library's to free; the list
  // handed out still reads.
  const char *own[] = {"x", nullptr};
  EXPECT_EQ(xoSTRFreeTableList(own), XOSTR_OK);
  EXPECT_EQ(names_of(names).size(), 2u);
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

// Counts the opens of files while it lives.
class OpenCounter {
 public:
  explicit OpenCounter(const std::vector<std::filesystem::path> &files)
      : fd_(inotify_init1(IN_NONBLOCK)) {
    for (const auto &file : files) {
      watches_.push_back(inotify_add_watch(fd_, file.c_str(), IN_OPEN));
    }
  }
  ~OpenCounter() { close(fd_); }
  OpenCounter(const OpenCounter &) = delete;
  OpenCounter &operator=(const OpenCounter &) = delete;

  bool ready() const {
    if (fd_ < 0) return false;
    for (int w : watches_) {
      if (w < 0) return false;
    }
    return true;
  }
  // The opens of each file since the last call, in the order of the files.
  std::vector<int> opens() {
    std::vector<int> counts(watches_.size(), 0);
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (ssize_t at = 0; at < got;) {
        inotify_event event;
        std::memcpy(&event, buffer + at, sizeof event);
        for (std::size_t k = 0; k < watches_.size(); ++k) {
          if (watches_[k] == event.wd && (event.mask & IN_OPEN) != 0) ++counts[k];
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
      }
    }
    return counts;
  }

 private:
  int fd_;
  std::vector<int> watches_;
};

void *slot(xotSTRHStr handle, std::uint16_t table_id) {
  void *table = nullptr;
  QEN_get_info_table(reinterpret_cast<const QENInfo *>(handle), table_id, &table);
  return table;
}

TEST_F(SharedCacheTest, EachOperationSearchesAndOpensTheLibraryOnce) {
  install(five_table_library());
  env_.write_profile("[Korvo Applications]\nCommon Directory=" + env_.current_dir().string() +
                     "\n");
  OpenCounter counter({env_.system_dir() / "KORVO.INI", library_path()});
  ASSERT_TRUE(counter.ready());
  using Counts = std::vector<int>;

  // Reading the header array and loading five tables.
  const xotSTRHStr session = open(kCp850);
  EXPECT_EQ(slot_name(session, 15), "strip");
  EXPECT_EQ(counter.opens(), (Counts{1, 1}));
  // Selecting and loading a translation table.
  const xotSTRHStr unicode = open(kUnicode);
  counter.opens();
  char out[8] = {};
  EXPECT_EQ(xoSTRCpyXlate(session, unicode, out, u"a", 0), XOSTR_OK);
  EXPECT_EQ(counter.opens(), (Counts{1, 1}));
  // Choosing a table from a list whose header array is still held.
  const char **names = list(session, XOSTR_TABLELIST_COLLATION);
  counter.opens();
  EXPECT_EQ(xoSTRSetTable(session, names[1]), XOSTR_OK);
  EXPECT_EQ(counter.opens(), (Counts{1, 1}));
  EXPECT_EQ(xoSTRFreeTableList(names), XOSTR_OK);
}

}  // namespace

namespace {

TEST_F(SharedCacheTest, SessionsShareTheirTablesUntilTheLastOneCloses) {
  install(five_table_library());
  const xotSTRHStr first = open(kCp850);
  const xotSTRHStr second = open(kCp850);
  for (std::uint16_t id : kFilledSlots) {
    ASSERT_NE(slot(first, id), nullptr) << id;
    EXPECT_EQ(slot(first, id), slot(second, id)) << id;
  }
  // Each session lets go of its own use: the other's tables stay whole,
  // and a session opened later shares them still, with no file read.
  EXPECT_EQ(xoSTRCloseStrSession(first), XOSTR_OK);
  EXPECT_EQ(slot_name(second, 15), "strip");
  remove_library();
  const xotSTRHStr third = open(kCp850);
  for (std::uint16_t id : kFilledSlots) EXPECT_EQ(slot(third, id), slot(second, id)) << id;
  // With the last one closed the tables go, and the header array with them.
  EXPECT_EQ(xoSTRCloseStrSession(second), XOSTR_OK);
  EXPECT_EQ(xoSTRCloseStrSession(third), XOSTR_OK);
  EXPECT_EQ(xostr::tables::xoSTRIGetTableHeaders(nullptr, nullptr, nullptr),
            XOSTR_ERR_NO_LIBRARY);
}

TEST_F(SharedCacheTest, ATargetKeepsATranslationTablePerSource) {
  install(five_table_library());
  const xotSTRHStr target = open(kUnicode);
  const xotSTRHStr other_target = open(kUnicode);
  const xotSTRHStr cp850 = open(kCp850);
  const xotSTRHStr cp437 = open(kCp437);
  char16_t out[8] = {};
  ASSERT_EQ(xoSTRCpyXlate(target, cp850, out, "a", 0), XOSTR_OK);
  void *from_850 = slot(target, QEN_TABLE_TRANSLATION);
  ASSERT_EQ(xoSTRCpyXlate(target, cp437, out, "a", 0), XOSTR_OK);
  void *from_437 = slot(target, QEN_TABLE_TRANSLATION);
  EXPECT_NE(from_437, from_850);
  // Alternating sources reads nothing more: the slot shows the table of the
  // last pair, the same table as before.
  remove_library();
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(xoSTRCpyXlate(target, cp850, out, "a", 0), XOSTR_OK);
    EXPECT_EQ(slot(target, QEN_TABLE_TRANSLATION), from_850);
    ASSERT_EQ(xoSTRCpyXlate(target, cp437, out, "a", 0), XOSTR_OK);
    EXPECT_EQ(slot(target, QEN_TABLE_TRANSLATION), from_437);
  }
  // Another target of the same pair shares the table.
  ASSERT_EQ(xoSTRCpyXlate(other_target, cp850, out, "a", 0), XOSTR_OK);
  EXPECT_EQ(slot(other_target, QEN_TABLE_TRANSLATION), from_850);
}

}  // namespace
