/*
 * Checks the text given for a status and the version number the library reports. Known statuses
 * must each have a distinct, constant text, while other values are formatted in hexadecimal into
 * text that belongs to the calling thread. The thread test therefore makes several threads hold
 * such a text at the same moment before any of them reads it back.
 */
#include <gtest/gtest.h>

#include <barrier>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace {

// Every value a call of the interface or of the engine can answer.
const xotSTATUS kKnown[] = {
    XOSTR_OK,           XOSTR_ERR_FAILED,       XOSTR_ERR_NOT_FOUND,
    XOSTR_ERR_TABLE,    XOSTR_TRUE,             XOSTR_ERR_NO_LIBRARY,
    QEN_ERR_BAD_ARG,    QEN_ERR_TARGET_SIZE,    QEN_ERR_NO_TABLE,
    QEN_ERR_BAD_TABLE,  QEN_NOT_FOUND,          QEN_LOOKUP_PEEK,
    QEN_LOOKUP_ONE,     QEN_LOOKUP_COMBINED,    QEN_LOOKUP_RESULT_SIZE,
    QEN_LOOKUP_BAD_TABLE, QEN_LOOKUP_BAD_ARG,   QEN_LOOKUP_NONE,
};

TEST(FrameStatusText, EveryKnownStatusHasATextOfItsOwn) {
  std::set<std::string> texts;
  for (const xotSTATUS status : kKnown) {
    const char *text = xoSTRStatusText(status);
    ASSERT_NE(text, nullptr) << status;
    EXPECT_GT(std::string(text).size(), 5u) << status;
    // rfind with position 0 can match only at the start, so this rejects the prefix "unknown" and
    // not the word elsewhere.
    EXPECT_NE(std::string(text).rfind("unknown", 0), 0u) << text;
    // The set compares contents, so two statuses sharing one wording fail even if the strings are
    // stored separately.
    EXPECT_TRUE(texts.insert(text).second) << "shared text: " << text;
    // Known texts are constants: asking again gives the same address.
    EXPECT_EQ(xoSTRStatusText(status), text);
  }
  EXPECT_STREQ(xoSTRStatusText(XOSTR_OK), "success");
  EXPECT_NE(std::string(xoSTRStatusText(XOSTR_ERR_NO_LIBRARY)).find("tablelib.tlb"),
            std::string::npos);
  EXPECT_EQ(std::string(xoSTRStatusText(QEN_ERR_NO_TABLE)).rfind("engine: ", 0), 0u);
}

// The number is padded to at least four digits but not cut: 4 gives 0x0004 and 0x10000 keeps its
// five digits. Negative values show their 32-bit pattern, so -1 gives 0xFFFFFFFF.
TEST(FrameStatusText, UnknownValuesAreNamedInHexadecimal) {
  const struct {
    xotSTATUS status;
    const char *text;
  } cases[] = {
      {0x0601, "unknown status 0x0601"},
      {0x0004, "unknown status 0x0004"},
      // The high half counts: these are no known values cut to 16 bits.
      {0x10000, "unknown status 0x10000"},
      {0x1060E, "unknown status 0x1060E"},
      {static_cast<xotSTATUS>(0xFFFF0000u | QEN_ERR_BAD_ARG), "unknown status 0xFFFFABAD"},
      {-1, "unknown status 0xFFFFFFFF"},
  };
  for (const auto &c : cases) EXPECT_STREQ(xoSTRStatusText(c.status), c.text);
}

TEST(FrameStatusText, EachThreadKeepsItsOwnUnknownText) {
  constexpr int kThreads = 4;
  // The barrier opens only once all four threads have arrived, each with its text already
  // requested.
  std::barrier all_asked(kThreads);
  std::string seen[kThreads];
  std::thread threads[kThreads];
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads[t] = std::thread([&, t] {
      const char *text = xoSTRStatusText(0x0700 + t);
      all_asked.arrive_and_wait();  // every other thread has written its text
      // The text is copied inside the thread that asked for it, and each thread writes its own
      // element, so no lock is needed.
      seen[t] = text;
    });
  }
  for (auto &thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "unknown status 0x%04X", 0x0700 + t);
    EXPECT_EQ(seen[t], expected);
  }
}

TEST(FrameVersion, RunningLibraryHeaderAndProjectAgree) {
  const uint32_t version = xoSTRVersion();
  EXPECT_EQ(version, static_cast<uint32_t>(XOSTR_VERSION));
  // The version is packed with major above bit 16, then minor and patch in one byte each: 0x010203
  // would read "1.2.3".
  const std::string dotted = std::to_string(version >> 16) + "." +
                             std::to_string((version >> 8) & 0xFF) + "." +
                             std::to_string(version & 0xFF);
  EXPECT_EQ(dotted, XOSTR_PROJECT_VERSION);
}

}  // namespace
