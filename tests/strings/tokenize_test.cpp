// Tokenizing in place with the library's one resume position, run through
// both string forms. Every test starts by handing over a new string, which
// replaces whatever an earlier test left to resume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

constexpr std::ptrdiff_t kNull = Text::kNull;

// What one call of the tokenizer gave: its status and the token's index.
struct Step {
  xotSTATUS status;
  std::ptrdiff_t token;
  bool operator==(const Step &o) const { return status == o.status && token == o.token; }
};

std::ostream &operator<<(std::ostream &os, const Step &s) {
  return os << "status 0x" << std::hex << s.status << std::dec << ", token " << s.token;
}

const Step kEnd{XOSTR_ERR_NOT_FOUND, kNull};

Step token(std::ptrdiff_t index) { return {XOSTR_OK, index}; }

class Tokenizing : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }

  // Starts on `text` (from unit `from`) or, without a text, goes on.
  Step tok(Text *text, const std::u16string &delimiters, std::size_t from = 0) {
    Text set(form(), delimiters);
    void *position = text ? text->at(from) : nullptr;
    const xotSTATUS status = xoSTRTok(session_.handle(), &position, set.data());
    // Index into the string last handed over.
    if (text) last_ = text;
    return {status, position == nullptr ? kNull : last_->index_of(position)};
  }

  Session session_{GetParam().csid};
  Text *last_ = nullptr;
};

TEST_P(Tokenizing, CutsTheStringInPlaceAndEndsTwice) {
  Text text(form(), u"  a,b");
  EXPECT_EQ(tok(&text, u" ,"), token(2));
  EXPECT_EQ(text.units(), std::u16string(u"  a\0b\0", 6));  // the comma is cut
  EXPECT_EQ(tok(nullptr, u" ,"), token(4));
  EXPECT_EQ(tok(nullptr, u" ,"), kEnd);
  EXPECT_EQ(tok(nullptr, u" ,"), kEnd);  // again at the end: at once
  EXPECT_EQ(text.units(), std::u16string(u"  a\0b\0", 6));
}

TEST_P(Tokenizing, OnlyTheDelimiterAfterATokenIsCut) {
  Text text(form(), u"a,,b,");
  EXPECT_EQ(tok(&text, u","), token(0));
  EXPECT_EQ(tok(nullptr, u","), token(3));  // the second comma is skipped
  EXPECT_EQ(text.units(), std::u16string(u"a\0,b\0\0", 6));
  // The trailing delimiter was cut; what follows is the terminator.
  EXPECT_EQ(tok(nullptr, u","), kEnd);
}

TEST_P(Tokenizing, AStringWithoutTokensEndsAtOnce) {
  for (std::u16string s : {u"", u",", u", ,,"}) {
    SCOPED_TRACE(::testing::PrintToString(s));
    Text text(form(), s);
    EXPECT_EQ(tok(&text, u" ,"), kEnd);
    EXPECT_EQ(text.units(), s + u'\0');  // nothing written
    EXPECT_EQ(tok(nullptr, u" ,"), kEnd);
  }
}

TEST_P(Tokenizing, AnEmptyDelimiterSetMakesTheWholeStringOneToken) {
  Text text(form(), u" a,b ");
  EXPECT_EQ(tok(&text, u""), token(0));
  EXPECT_EQ(text.units(), std::u16string(u" a,b \0", 6));
  EXPECT_EQ(tok(nullptr, u""), kEnd);
}

TEST_P(Tokenizing, TheDelimitersMayChangeFromCallToCall) {
  Text text(form(), u"a,b;c,d");
  EXPECT_EQ(tok(&text, u","), token(0));
  EXPECT_EQ(tok(nullptr, u";"), token(2));  // "b", cut at ';'
  EXPECT_EQ(tok(nullptr, u";"), token(4));  // "c,d": the comma is no delimiter now
  EXPECT_EQ(text.units(), std::u16string(u"a\0b\0c,d\0", 8));
  EXPECT_EQ(tok(nullptr, u";"), kEnd);
}

TEST_P(Tokenizing, ANewStringReplacesTheResumePosition) {
  Text first(form(), u"a,b"), second(form(), u"x,y");
  EXPECT_EQ(tok(&first, u","), token(0));
  EXPECT_EQ(tok(&second, u","), token(0));
  EXPECT_EQ(tok(nullptr, u","), token(2));  // "y", from the second string
  EXPECT_EQ(tok(nullptr, u","), kEnd);
  EXPECT_EQ(first.units(), std::u16string(u"a\0b\0", 4));
  // A string handed over in the middle goes on from there.
  Text third(form(), u"p,q,r");
  EXPECT_EQ(tok(&third, u",", 2), token(2));
  EXPECT_EQ(tok(nullptr, u","), token(4));
  EXPECT_EQ(tok(nullptr, u","), kEnd);
}

TEST_P(Tokenizing, DelimitersAboveAsciiCompareUnsigned) {
  Text text(form(), u"\u00e9\u00a0\u00ff");
  EXPECT_EQ(tok(&text, u"\u00a0"), token(0));
  EXPECT_EQ(tok(nullptr, u"\u00a0"), token(2));
  EXPECT_EQ(tok(nullptr, u"\u00a0"), kEnd);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Tokenizing, ::testing::ValuesIn(kForms), form_name);

// ---- the 16-bit form ---------------------------------------------------------

// A unit that holds a delimiter's byte is not a delimiter.
TEST(UnicodeTokenizing, UnitsAreComparedWhole) {
  Session session(kUnicode);
  Text text(kOddUnicodeForm, {0x2C41, u',', 0x412C}), set(kOddUnicodeForm, u",");
  void *p = text.data();
  EXPECT_EQ(xoSTRTok(session.handle(), &p, set.data()), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 0);
  p = nullptr;
  EXPECT_EQ(xoSTRTok(session.handle(), &p, set.data()), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 2);
  EXPECT_EQ(text.units(), (std::u16string{0x2C41, 0, 0x412C, 0}));
}

// ---- one resume position for the library -----------------------------------------

// The resume position belongs to no session: a string started in one
// session goes on in another.
TEST(TokenizingAcrossSessions, SessionsShareTheResumePosition) {
  Session first(kCp850), second(kVexor, 1);
  Text text(kByteForm, u"one two three"), set(kByteForm, u" ");
  void *p = text.data();
  EXPECT_EQ(xoSTRTok(first.handle(), &p, set.data()), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 0);
  p = nullptr;
  EXPECT_EQ(xoSTRTok(second.handle(), &p, set.data()), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 4);
  // A string started in the second session is where the first goes on.
  Text other(kByteForm, u"x y");
  p = other.data();
  EXPECT_EQ(xoSTRTok(second.handle(), &p, set.data()), XOSTR_OK);
  p = nullptr;
  EXPECT_EQ(xoSTRTok(first.handle(), &p, set.data()), XOSTR_OK);
  EXPECT_EQ(other.index_of(p), 2);
  p = nullptr;
  EXPECT_EQ(xoSTRTok(first.handle(), &p, set.data()), XOSTR_ERR_NOT_FOUND);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(text.units(), std::u16string(u"one\0two\0three\0", 14));
}

}  // namespace
}  // namespace xostr::testing
