// Handles that name no open session: every call that takes a session handle
// refuses them with XOSTR_ERR_FAILED and reads nothing through them, whether
// the handle was invented, belonged to a session closed since, or is the
// address of a record that no opening made.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace {

using namespace xostr::testing;

constexpr std::uint16_t kCp850 = 9;

// One call with every argument but the handle in order; `good` is an open
// session for the calls that take a second handle.
struct HandleCall {
  const char *name;
  std::function<xotSTATUS(xotSTRHStr bad, xotSTRHStr good)> call;
};

std::vector<HandleCall> every_handle_call() {
  // Room enough for every call's output, and strings every call accepts.
  static char out[64];
  static char text[] = "ab,c 12";
  static const char chars[] = ",";
  static char *position = nullptr;
  static xotSTRSizeT size = 0;
  static std::int16_t cmp = 0, i16 = 0;
  static std::int32_t i32 = 0;
  static double real = 0;
  static const char **names = nullptr;
  auto at = [] {
    position = text;
    return reinterpret_cast<xotSTRUniStr *>(&position);
  };
  using H = xotSTRHStr;
  std::vector<HandleCall> calls = {
      {"CloseStrSession", [](H h, H) { return xoSTRCloseStrSession(h); }},
      {"GetTableList", [](H h, H) { return xoSTRGetTableList(h, 2, &names); }},
      {"SetTable", [](H h, H) { return xoSTRSetTable(h, text); }},
      {"Cpy", [](H h, H) { return xoSTRCpy(h, out, text); }},
      {"nCpy", [](H h, H) { return xoSTRnCpy(h, out, text, 3); }},
      {"Cat", [](H h, H) { return xoSTRCat(h, out, text); }},
      {"nCat", [](H h, H) { return xoSTRnCat(h, out, text, 3); }},
      {"Term", [](H h, H) { return xoSTRTerm(h, out); }},
      {"CpyXlate target", [](H h, H g) { return xoSTRCpyXlate(h, g, out, text, 0); }},
      {"CpyXlate source", [](H h, H g) { return xoSTRCpyXlate(g, h, out, text, 0); }},
      {"nCpyXlate target", [](H h, H g) { return xoSTRnCpyXlate(h, g, out, text, 3, 0); }},
      {"nCpyXlate source", [](H h, H g) { return xoSTRnCpyXlate(g, h, out, text, 3, 0); }},
      {"Half", [](H h, H) { return xoSTRHalf(h, out, text); }},
      {"Full", [](H h, H) { return xoSTRFull(h, out, text); }},
      {"Conv", [](H h, H) { return xoSTRConv(h, out, text, XOSTR_CONV_UPPER); }},
      {"Atoi", [](H h, H) { return xoSTRAtoi(h, text, &i16); }},
      {"Atol", [](H h, H) { return xoSTRAtol(h, text, &i32); }},
      {"Atof", [](H h, H) { return xoSTRAtof(h, text, &real, chars); }},
      {"Sprintf", [](H h, H) { return xoSTRSprintf(h, &size, out, "%d", 5); }},
      {"Len", [](H h, H) { return xoSTRLen(h, text, &size); }},
      {"LenBytes", [](H h, H) { return xoSTRLenBytes(h, text, &size); }},
      {"nLenBytes", [](H h, H) { return xoSTRnLenBytes(h, text, 3, &size); }},
      {"SizeofNull", [](H h, H) { return xoSTRSizeofNull(h, &size); }},
      {"Chr", [at](H h, H) { return xoSTRChr(h, at(), chars); }},
      {"rChr", [at](H h, H) { return xoSTRrChr(h, at(), chars); }},
      {"cSpn", [](H h, H) { return xoSTRcSpn(h, text, chars, &size); }},
      {"Spn", [](H h, H) { return xoSTRSpn(h, text, chars, &size); }},
      {"Str", [at](H h, H) { return xoSTRStr(h, at(), chars); }},
      {"Next", [at](H h, H) { return xoSTRNext(h, at()); }},
      {"Prev", [at](H h, H) { return xoSTRPrev(h, at()); }},
      {"Pbrk", [at](H h, H) { return xoSTRPbrk(h, at(), chars); }},
      {"Tok", [at](H h, H) { return xoSTRTok(h, at(), chars); }},
      {"LineBrk", [at](H h, H) { return xoSTRLineBrk(h, at()); }},
      {"NextWord", [at](H h, H) { return xoSTRNextWord(h, at()); }},
      {"PrevWord", [at](H h, H) { return xoSTRPrevWord(h, at(), text); }},
      {"Cmp", [](H h, H) { return xoSTRCmp(h, text, chars, &cmp); }},
      {"nCmp", [](H h, H) { return xoSTRnCmp(h, text, chars, 1, &cmp); }},
      {"Equal", [](H h, H) { return xoSTREqual(h, text, chars, 0, &cmp); }},
      {"nEqual", [](H h, H) { return xoSTRnEqual(h, text, chars, 0, 1, &cmp); }},
      {"IUpr", [](H h, H) { return xoSTRIUpr(h, out); }},
      {"ILwr", [](H h, H) { return xoSTRILwr(h, out); }},
  };
  using CharTest = xotSTATUS (*)(xotSTRHStr, xotSTRConstUniStr);
  const struct {
    const char *name;
    CharTest test;
  } char_tests[] = {
      {"Isalpha", xoSTRIsalpha},   {"Isalnum", xoSTRIsalnum},
      {"Isascii", xoSTRIsascii},   {"Iscntrl", xoSTRIscntrl},
      {"Isdigit", xoSTRIsdigit},   {"Islower", xoSTRIslower},
      {"Ispunct", xoSTRIspunct},   {"Isspace", xoSTRIsspace},
      {"Isforcebrk", xoSTRIsforcebrk}, {"Isupper", xoSTRIsupper},
      {"Isxdigit", xoSTRIsxdigit},
  };
  for (const auto &c : char_tests) {
    calls.push_back({c.name, [test = c.test](H h, H) { return test(h, text); }});
  }
  return calls;
}

class HandleCheck : public LibraryTest {
 protected:
  HandleCheck() {
    install(library_with({table_of(4, kCp850, "collate"), table_of(9, kCp850, "upper")}));
    good_ = open();
  }
  ~HandleCheck() override { xoSTRCloseStrSession(good_); }

  static xotSTRHStr open() {
    const std::uint16_t country = 1;
    xotSTRHStr handle = 0;
    EXPECT_EQ(xoSTROpenStrSession(&handle, &country, "enu", kCp850), XOSTR_OK);
    return handle;
  }

  xotSTRHStr good_ = 0;
};

TEST_F(HandleCheck, EveryCallRefusesHandlesOfNoOpenSession) {
  const xotSTRHStr closed = open();
  ASSERT_EQ(xoSTRCloseStrSession(closed), XOSTR_OK);
  QENInfo by_hand{};
  by_hand.CSID = kCp850;
  const struct {
    const char *what;
    xotSTRHStr handle;
  } handles[] = {
      {"invented", 12345},
      {"invented, aligned like a record", 0x10000},
      {"closed", closed},
      {"a record no opening made", reinterpret_cast<xotSTRHStr>(&by_hand)},
  };
  for (const auto &bad : handles) {
    for (const HandleCall &c : every_handle_call()) {
      EXPECT_EQ(c.call(bad.handle, good_), XOSTR_ERR_FAILED) << c.name << ", " << bad.what;
    }
  }
  // xoSTRIsleadbyte answers XOSTR_OK for every input, as its callers rely
  // on; it reads neither the handle nor the character.
  for (const auto &bad : handles) EXPECT_EQ(xoSTRIsleadbyte(bad.handle, nullptr), XOSTR_OK);
  // The good session was neither harmed nor closed by any of it.
  char out[8] = {};
  EXPECT_EQ(xoSTRCpy(good_, out, "ok"), XOSTR_OK);
  EXPECT_EQ(std::string(out), "ok");
}

TEST_F(HandleCheck, ClosingTwiceFailsTheSecondTimeAndZeroStaysHarmless) {
  const xotSTRHStr handle = open();
  EXPECT_EQ(xoSTRCloseStrSession(handle), XOSTR_OK);
  EXPECT_EQ(xoSTRCloseStrSession(handle), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCloseStrSession(0), XOSTR_OK);
}

TEST_F(HandleCheck, ManySessionsStayKnownWhileOthersComeAndGo) {
  // Enough sessions to make the register grow several times, closed in an
  // order unlike their opening: every open one is still known, every closed
  // one refused.
  std::vector<xotSTRHStr> handles;
  for (int k = 0; k < 600; ++k) handles.push_back(open());
  for (std::size_t k = 0; k < handles.size(); k += 3) {
    ASSERT_EQ(xoSTRCloseStrSession(handles[k]), XOSTR_OK);
  }
  std::uint16_t size = 0;
  for (std::size_t k = 0; k < handles.size(); ++k) {
    const xotSTATUS expected = k % 3 == 0 ? XOSTR_ERR_FAILED : XOSTR_OK;
    EXPECT_EQ(xoSTRSizeofNull(handles[k], &size), expected) << k;
  }
  for (std::size_t k = 0; k < handles.size(); ++k) {
    if (k % 3 != 0) {
      EXPECT_EQ(xoSTRCloseStrSession(handles[k]), XOSTR_OK) << k;
    }
  }
}

}  // namespace
