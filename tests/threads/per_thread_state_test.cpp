// The tokenizer's resume position belongs to the thread: a thread that goes
// on without a string goes on in the string it scanned itself, whatever
// other threads tokenize in between.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "search_environment.h"
#include "xostr/xostr.h"

namespace {

class PerThreadState : public ::testing::Test {
 protected:
  PerThreadState() {
    const std::uint16_t country = 1;
    EXPECT_EQ(xoSTROpenStrSession(&session_, &country, "enu", 9), XOSTR_OK);
  }
  ~PerThreadState() override { xoSTRCloseStrSession(session_); }

  // The next token of the calling thread: from `text` when given, else from
  // where the thread's last scan stopped; "" when there is none.
  std::string next(char *text = nullptr) {
    xotSTRUniStr token = text;
    if (xoSTRTok(session_, &token, ",") != XOSTR_OK) return "";
    return static_cast<const char *>(token);
  }

  xostr::testing::SearchEnvironment environment_;  // no library: none needed
  xotSTRHStr session_ = 0;
};

TEST_F(PerThreadState, EachThreadGoesOnInItsOwnString) {
  char mine[] = "a,b,c";
  char theirs[] = "x,y";
  EXPECT_EQ(next(mine), "a");

  std::string seen[3];
  std::thread other([&] {
    // A thread that has scanned nothing has nothing to go on with.
    seen[0] = next();
    seen[1] = next(theirs);
    seen[2] = next();
  });
  other.join();
  EXPECT_EQ(seen[0], "");
  EXPECT_EQ(seen[1], "x");
  EXPECT_EQ(seen[2], "y");

  // This thread's position is where it left it.
  EXPECT_EQ(next(), "b");
  EXPECT_EQ(next(), "c");
  EXPECT_EQ(next(), "");
}

}  // namespace
