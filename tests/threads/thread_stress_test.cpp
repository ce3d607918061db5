// Eight threads open, translate, collate, tokenize, parse, list tables and
// close at once for a few seconds, on sessions of their own and on sessions
// they share, over the default table library. Every result must equal the
// one a single thread got before; ThreadSanitizer (the tsan preset) sees
// every access.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "search_environment.h"
#include "xostr/xostr.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kThreads = 8;
constexpr auto kRunFor = std::chrono::milliseconds(2500);

constexpr xotSTRCharSet kUnicode = 160;
// Code pages whose translation tables into Unicode the library holds.
constexpr xotSTRCharSet kCodePages[] = {8, 9, 82, 18, 256};

xotSTRHStr open_session(xotSTRCharSet csid, std::uint16_t country = 1,
                        const char *language = "enu") {
  xotSTRHStr handle = 0;
  if (xoSTROpenStrSession(&handle, &country, language, csid) != XOSTR_OK) return 0;
  return handle;
}

// "Größe" and friends as 16-bit units, with their terminators.
const std::u16string kWords[] = {u"Gr\u00f6\u00dfe", u"Grosse", u"gr\u00fcn", u"Apfel",
                                 u"\u00c4pfel", u"Zebra", u"abc 123"};

std::u16string translated(xotSTRHStr target, xotSTRHStr source, const void *text,
                          xotSTATUS *status) {
  char16_t out[64] = {};
  *status = xoSTRCpyXlate(target, source, out, text, QEN_XLATE_NOUNKCHAR);
  return out;
}

std::string narrowed(xotSTRHStr target, xotSTRHStr source, const std::u16string &text,
                     xotSTATUS *status) {
  char out[64] = {};
  *status = xoSTRCpyXlate(target, source, out, text.c_str(), QEN_XLATE_NOUNKCHAR);
  return out;
}

// What one thread must see again and again.
struct Expected {
  std::vector<std::string> in_code_page[std::size(kCodePages)];  // per word
  std::vector<std::int16_t> order;  // xoSTREqual of word k and word k + 1
};

struct Shared {
  xotSTRHStr unicode = 0;       // the Unicode target every thread translates into
  xotSTRHStr german = 0;        // a German Unicode session every thread collates in
  xotSTRHStr code_page[std::size(kCodePages)] = {};  // sources and targets
};

class Failures {
 public:
  void add(const std::string &what) {
    const std::lock_guard lock(mutex_);
    if (list_.size() < 20) list_.push_back(what);
    ++count_;
  }
  int count() const { return count_; }
  std::string text() const {
    std::string all;
    for (const std::string &f : list_) all += f + "\n";
    return all;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> list_;
  int count_ = 0;
};

// One round of everything for thread `t`.
void one_round(int t, int round, const Shared &shared, const Expected &expected,
               Failures &failures) {
  auto check = [&](bool ok, const char *what) {
    if (!ok) failures.add("thread " + std::to_string(t) + ", round " + std::to_string(round) +
                          ": " + what);
  };
  const std::size_t page = static_cast<std::size_t>(t + round) % std::size(kCodePages);
  const xotSTRHStr own = open_session(kCodePages[page]);
  const xotSTRHStr own_unicode = open_session(kUnicode);
  check(own != 0 && own_unicode != 0, "opening");

  xotSTATUS status = XOSTR_OK;
  for (std::size_t k = 0; k < std::size(kWords); ++k) {
    // Out of the shared Unicode session into a session of this thread's and
    // into a shared one whose translation table other threads attach too.
    const std::string mine = narrowed(own, shared.unicode, kWords[k], &status);
    check(status == XOSTR_OK && mine == expected.in_code_page[page][k], "into an own session");
    const std::string theirs = narrowed(shared.code_page[page], own_unicode, kWords[k], &status);
    check(status == XOSTR_OK && theirs == expected.in_code_page[page][k],
          "into a shared session");
    // Back into the shared Unicode target, whose translation table serves
    // another source for every code page.
    const std::u16string back = translated(shared.unicode, own, mine.c_str(), &status);
    const std::u16string again = translated(own_unicode, shared.code_page[page], mine.c_str(),
                                            &status);
    check(back == again, "back into Unicode");
  }

  for (std::size_t k = 0; k + 1 < std::size(kWords); ++k) {
    std::int16_t order = 2;
    status = xoSTREqual(shared.german, kWords[k].c_str(), kWords[k + 1].c_str(), 0, &order);
    check(status == XOSTR_OK && order == expected.order[k], "collating");
  }

  // Tokenizing with the resume position, and a number, in this thread alone.
  char text[32];
  std::snprintf(text, sizeof text, "t%d,r%d,,end", t, round);
  xotSTRUniStr token = text;
  std::string tokens;
  while (xoSTRTok(own_unicode == 0 ? own : own, &token, ",") == XOSTR_OK) {
    tokens += static_cast<const char *>(token);
    tokens += ';';
    token = nullptr;
  }
  check(tokens == "t" + std::to_string(t) + ";r" + std::to_string(round) + ";end;",
        "tokenizing");
  const std::u16string number = u"  " + std::u16string(1, static_cast<char16_t>(u'0' + t)) +
                                u",25";
  double value = 0;
  const char16_t comma = u',';
  check(xoSTRAtof(own_unicode, number.c_str(), &value, &comma) == XOSTR_OK &&
            value == t + 0.25,
        "parsing a number");

  // Lists of every kind, a table chosen from one, and all freed.
  const char **names = nullptr;
  const std::uint16_t type = round % 2 == 0 ? XOSTR_TABLELIST_COLLATION
                                            : XOSTR_TABLELIST_TRANSLATION;
  check(xoSTRGetTableList(round % 3 == 0 ? 0 : own, type, &names) == XOSTR_OK, "listing");
  const char **other = nullptr;
  check(xoSTRGetTableList(0, XOSTR_TABLELIST_COLLATION, &other) == XOSTR_OK, "listing again");
  if (names != nullptr && names[0] != nullptr) {
    std::size_t length = 0;
    for (const char **name = names; *name != nullptr; ++name) length += std::strlen(*name);
    check(length > 0, "reading names");
    if (round % 3 != 0) check(xoSTRSetTable(own, names[0]) == XOSTR_OK, "choosing a table");
  }
  xoSTRFreeTableList(round % 2 == 0 ? names : other);
  xoSTRFreeTableList(round % 2 == 0 ? other : names);

  check(xoSTRCloseStrSession(own) == XOSTR_OK, "closing");
  check(xoSTRCloseStrSession(own_unicode) == XOSTR_OK, "closing the Unicode session");
  check(xoSTRCloseStrSession(own) == XOSTR_ERR_FAILED, "closing again");
}

TEST(Threads, EightThreadsSeeWhatOneThreadSees) {
  xostr::testing::SearchEnvironment environment;
  std::filesystem::copy_file(XOSTR_TABLELIB, environment.system_dir() / "tablelib.tlb");

  Shared shared;
  shared.unicode = open_session(kUnicode);
  shared.german = open_session(kUnicode, 49, "deu");
  ASSERT_NE(shared.unicode, 0u);
  ASSERT_NE(shared.german, 0u);
  Expected expected;
  for (std::size_t p = 0; p < std::size(kCodePages); ++p) {
    shared.code_page[p] = open_session(kCodePages[p]);
    ASSERT_NE(shared.code_page[p], 0u);
    for (const std::u16string &word : kWords) {
      xotSTATUS status = XOSTR_OK;
      expected.in_code_page[p].push_back(
          narrowed(shared.code_page[p], shared.unicode, word, &status));
      ASSERT_EQ(status, XOSTR_OK);
      ASSERT_FALSE(expected.in_code_page[p].back().empty());
    }
  }
  for (std::size_t k = 0; k + 1 < std::size(kWords); ++k) {
    std::int16_t order = 2;
    ASSERT_EQ(xoSTREqual(shared.german, kWords[k].c_str(), kWords[k + 1].c_str(), 0, &order),
              XOSTR_OK);
    expected.order.push_back(order);
  }

  Failures failures;
  std::atomic<int> rounds{0};
  const Clock::time_point end = Clock::now() + kRunFor;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; Clock::now() < end; ++round) {
        one_round(t, round, shared, expected, failures);
        rounds.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  for (std::thread &thread : threads) thread.join();

  EXPECT_EQ(failures.count(), 0) << failures.text();
  EXPECT_GE(rounds.load(), kThreads);
  for (std::size_t p = 0; p < std::size(kCodePages); ++p) {
    EXPECT_EQ(xoSTRCloseStrSession(shared.code_page[p]), XOSTR_OK);
  }
  EXPECT_EQ(xoSTRCloseStrSession(shared.german), XOSTR_OK);
  EXPECT_EQ(xoSTRCloseStrSession(shared.unicode), XOSTR_OK);
}

}  // namespace
