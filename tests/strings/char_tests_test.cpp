// Character tests: ASCII by the fixed class table (checked against the C
// library's classification in the "C" locale for all 128 values), every
// other character by its property word from the session's property table.
#include <gtest/gtest.h>

#include <ctype.h>

#include <clocale>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

using CharTestCall = decltype(&xoSTRIsalpha);

int never(int) { return 0; }

struct CharTest {
  const char *name;
  CharTestCall call;
  int (*ascii)(int);  // the ASCII rule
  uint16_t mask;      // the property bits that make it true; 0: never
};

const CharTest kCharTests[] = {
    {"Isalpha", xoSTRIsalpha, isalpha, kUpper | kLower | kLetter},
    {"Isalnum", xoSTRIsalnum, isalnum, kUpper | kLower | kLetter | kDigit},
    {"Isascii", xoSTRIsascii, isascii, 0},
    {"Iscntrl", xoSTRIscntrl, iscntrl, kControl},
    {"Isdigit", xoSTRIsdigit, isdigit, kDigit},
    {"Islower", xoSTRIslower, islower, kLower},
    {"Ispunct", xoSTRIspunct, ispunct, kPunct},
    {"Isspace", xoSTRIsspace, isspace, kSpace},
    {"Isforcebrk", xoSTRIsforcebrk, never, kForcedBreak},
    {"Isupper", xoSTRIsupper, isupper, kUpper},
    {"Isxdigit", xoSTRIsxdigit, isxdigit, kHexDigit},
    {"Isleadbyte", xoSTRIsleadbyte, never, 0},
};

xotSTATUS expected(bool holds) { return holds ? XOSTR_TRUE : XOSTR_OK; }

std::string hex(uint32_t v) {
  std::ostringstream out;
  out << "0x" << std::hex << v;
  return out.str();
}

// What every test gives for a non-ASCII character with property word `word`.
void expect_word(Session &session, void *pChar, uint16_t word, const std::string &what) {
  for (const CharTest &t : kCharTests) {
    EXPECT_EQ(t.call(session.handle(), pChar), expected((word & t.mask) != 0))
        << t.name << " of " << what << " (word " << hex(word) << ")";
  }
}

class CharTests : public ::testing::TestWithParam<Form> {
 protected:
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr); }
  const Form &form() const { return GetParam(); }
  Session plain_{GetParam().csid};
  Session with_table_{GetParam().csid, 0, property_table().get()};
};

// The property table gives every ASCII value every property, so a test that
// asked it would answer true where the class table says false.
TEST_P(CharTests, AsciiFollowsTheCLocaleClassesWhateverTheTable) {
  for (Session *session : {&plain_, &with_table_}) {
    const char *which = session == &plain_ ? "no table" : "with table";
    for (uint16_t c = 0; c < 0x80; ++c) {
      Text text(form(), std::u16string(1, static_cast<char16_t>(c)));
      for (const CharTest &t : kCharTests) {
        EXPECT_EQ(t.call(session->handle(), text.data()), expected(t.ascii(c) != 0))
            << t.name << " of " << hex(c) << ", " << which;
      }
    }
  }
}

// Values 0x80 to 0xFF: the byte of a single-byte session and the unit of a
// Unicode session have the same key.
TEST_P(CharTests, NonAsciiCharactersAnswerByTheirPropertyWord) {
  const struct {
    uint16_t c;
    uint16_t word;  // in the property table; 0 when not listed
  } cases[] = {
      {kNel, kControl},        {kBreakOnly, kForcedBreak}, {kNbsp, kSpace},
      {kOrdinal, kHexDigit},   {kSuperTwo, kDigit},        {kInvQuestion, kPunct},
      {kEAcuteUpper, kUpper},  {kEAcute, kLower},          {kByteIdeo, kIdeograph},
      {kEveryBit, 0xFFFF},     // every masked test holds
      {kTimes, 0},             // only bits that no test reads
      {kAGrave, 0},            // not in the table
      {0x80, 0},               // not in the table
  };
  for (const auto &c : cases) {
    Text text(form(), std::u16string(1, static_cast<char16_t>(c.c)));
    expect_word(with_table_, text.data(), c.word, hex(c.c));
    // Without a property table nothing outside ASCII has a property.
    expect_word(plain_, text.data(), 0, hex(c.c) + " without a table");
  }
}

// Only the character at pChar is tested, not the first of its string.
TEST_P(CharTests, TestsTheCharacterAtTheAddressGiven) {
  Text text(form(), std::u16string{u'a', static_cast<char16_t>(kEAcuteUpper), u'5'});
  EXPECT_EQ(xoSTRIsupper(with_table_.handle(), text.at(1)), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIslower(with_table_.handle(), text.at(1)), XOSTR_OK);
  EXPECT_EQ(xoSTRIsdigit(with_table_.handle(), text.at(2)), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIsalpha(with_table_.handle(), text.at(2)), XOSTR_OK);
}

INSTANTIATE_TEST_SUITE_P(BothForms, CharTests, ::testing::ValuesIn(kForms), form_name);

// ---- the 16-bit form ---------------------------------------------------------

// A unit is one character, looked up whole: neither of its bytes alone
// decides.
TEST(UnicodeCharTests, TheWholeUnitIsClassified) {
  const struct {
    uint16_t c;
    uint16_t word;
  } cases[] = {
      {kAMacron, kUpper},       // low byte 0: not a terminator, not ASCII
      {kLStroke, kLower},       // low byte 'A': not upper
      {kHighA, 0},              // high byte 'A': no property
      {kArabicZero, kDigit},
      {kIdeoOne, kIdeograph},
      {kWideA, kUpper | kHexDigit},
      {0xFFFF, 0},
  };
  for (const Form &form : {kUnicodeForm, kOddUnicodeForm}) {
    Session session(kUnicode, 0, property_table().get());
    for (const auto &c : cases) {
      Text text(form, std::u16string(1, static_cast<char16_t>(c.c)));
      expect_word(session, text.data(), c.word, hex(c.c) + " " + form.name);
    }
  }
}

// ---- multi-byte character sets -------------------------------------------------

// In a VEXOR session whose optimization group is the double-byte group 0x10,
// a bare lead byte begins a two-byte character, and the property lookup
// reads both bytes.
TEST(MultiByteCharTests, ADoubleByteCharacterIsLookedUpWhole) {
  Session session(kVexor, 0x10, property_table().get());
  Text hiragana(std::vector<uint8_t>{0x82, 0xA0, 0});
  expect_word(session, hiragana.data(), kLower, "VEXOR 0x82 0xA0");
  Text kanji(std::vector<uint8_t>{0x88, 0x9F, 'a', 0});
  expect_word(session, kanji.data(), kIdeograph, "VEXOR 0x88 0x9F");
  // A one-byte character of the group that the table does not list.
  Text kana(std::vector<uint8_t>{0xB1, 0});
  expect_word(session, kana.data(), 0, "VEXOR 0xB1");
}

// Only the first byte decides whether a character is ASCII: a group byte
// makes the whole VEXOR character an ASCII control character.
TEST(MultiByteCharTests, AGroupByteIsClassifiedAsAnAsciiControl) {
  Session session(kVexor, 0, property_table().get());
  const struct {
    std::vector<uint8_t> bytes;
    bool space;
  } cases[] = {
      {{0x10, 0x82, 0xA0, 0}, false},  // the hiragana above, in full form
      {{0x01, 0xE9, 0}, false},
      {{0x09, 0xE9, 0}, true},  // group 9's byte is a tab
      {{0x0D, 0xC9, 0}, true},
  };
  for (const auto &c : cases) {
    Text text(c.bytes);
    const std::string what = "group byte " + hex(c.bytes[0]);
    for (const CharTest &t : kCharTests) {
      const bool holds = t.call == xoSTRIscntrl || t.call == xoSTRIsascii ||
                         (t.call == xoSTRIsspace && c.space);
      EXPECT_EQ(t.call(session.handle(), text.data()), expected(holds)) << t.name << " of " << what;
    }
  }
}

// A lead byte right before the terminator: the character is cut short and
// has no properties; the lookup must not read past the terminator (the text
// block ends there).
TEST(MultiByteCharTests, ALeadByteBeforeTheTerminatorHasNoProperties) {
  Session session(kVexor, 0x10, property_table().get());
  Text text(std::vector<uint8_t>{0x82, 0});
  expect_word(session, text.data(), 0, "a lone lead byte");
}

// The code page 932 reader answers a result area of less than three bytes
// with a size probe; the property lookup offers more, so a double-byte
// character of such a session gets its word like any other.
TEST(MultiByteCharTests, Cp932CharactersGetTheirPropertyWord) {
  Session session(kCp932, 0, property_table().get());
  Text text(std::vector<uint8_t>{0x82, 0xA0, 0});
  expect_word(session, text.data(), kLower, "code page 932 0x82 0xA0");
}

}  // namespace
}  // namespace xostr::testing
