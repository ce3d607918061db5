// Copying and appending, run through both string forms and at an odd address
// for the 16-bit form. Each destination starts filled with a guard unit so a
// test sees exactly which units a call wrote.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "string_form.h"
#include "registered_record.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace {

using Units = std::vector<uint16_t>;

constexpr uint16_t kGuard = 0x7E7E;  // '~~': a unit no test string holds

using xostr::testing::Form;

// A string buffer of one form: units are stored at `offset` bytes in.
class Buffer {
 public:
  Buffer(const Form &form, std::size_t capacity)
      : form_(form), bytes_(form.offset + capacity * form.width, 0) {
    for (std::size_t i = 0; i < capacity; ++i) set(i, kGuard);
  }
  Buffer(const Form &form, const std::u16string &text, std::size_t capacity)
      : Buffer(form, capacity) {
    for (std::size_t i = 0; i < text.size(); ++i) set(i, text[i]);
    set(text.size(), 0);
  }
  void *data() { return bytes_.data() + form_.offset; }
  uint16_t at(std::size_t i) const {
    const unsigned char *p = bytes_.data() + form_.offset + i * form_.width;
    if (form_.width == 1) return *p == 0x7E ? kGuard : *p;
    uint16_t u;
    std::memcpy(&u, p, 2);
    return u;
  }
  Units units() const {
    Units out;
    for (std::size_t i = 0; i < capacity(); ++i) out.push_back(at(i));
    return out;
  }
  std::size_t capacity() const { return (bytes_.size() - form_.offset) / form_.width; }

 private:
  void set(std::size_t i, uint16_t u) {
    unsigned char *p = bytes_.data() + form_.offset + i * form_.width;
    if (form_.width == 1)
      *p = static_cast<unsigned char>(u == kGuard ? 0x7E : u);
    else
      std::memcpy(p, &u, 2);
  }
  const Form &form_;
  std::vector<unsigned char> bytes_;
};

// The expected content of a destination: the given units, then guards.
Units expect(std::u16string written, std::size_t capacity) {
  Units out(written.begin(), written.end());
  out.resize(capacity, kGuard);
  return out;
}

class Copying : public ::testing::TestWithParam<Form> {
 protected:
  Copying() { record_.CSID = GetParam().csid; }
  xotSTRHStr session() { return xostr::testing::registered_handle(record_); }
  const Form &form() { return GetParam(); }
  QENInfo record_{};
};

constexpr std::size_t kCap = 10;

TEST_P(Copying, CopyTakesTheTerminatorAlong) {
  for (std::u16string src : {u"abc", u"", u"\u00e9x"}) {
    Buffer from(form(), src, kCap), to(form(), kCap);
    EXPECT_EQ(xoSTRCpy(session(), to.data(), from.data()), XOSTR_OK);
    EXPECT_EQ(to.units(), expect(src + u'\0', kCap));
  }
}

TEST_P(Copying, BoundedCopyWritesExactlyTheCount) {
  const struct {
    std::u16string src;
    xotSTRSizeT count;
    std::u16string written;
  } cases[] = {
      {u"abc", 5, std::u16string(u"abc\0\0", 5)},  // filled with zeros
      {u"abc", 4, std::u16string(u"abc\0", 4)},
      {u"abc", 3, u"abc"},   // no terminator
      {u"abc", 2, u"ab"},
      {u"abc", 0, u""},      // nothing written
      {u"", 3, std::u16string(3, u'\0')},
  };
  for (const auto &c : cases) {
    Buffer from(form(), c.src, kCap), to(form(), kCap);
    EXPECT_EQ(xoSTRnCpy(session(), to.data(), from.data(), c.count), XOSTR_OK);
    EXPECT_EQ(to.units(), expect(c.written, kCap)) << "count " << c.count;
  }
}

TEST_P(Copying, AppendGoesAfterTheDestinationsTerminator) {
  const struct {
    std::u16string dst, src, result;
  } cases[] = {
      {u"xy", u"abc", u"xyabc"},
      {u"xy", u"", u"xy"},  // an empty source leaves the destination as it was
      {u"", u"abc", u"abc"},
  };
  for (const auto &c : cases) {
    Buffer from(form(), c.src, kCap), to(form(), c.dst, kCap);
    EXPECT_EQ(xoSTRCat(session(), to.data(), from.data()), XOSTR_OK);
    EXPECT_EQ(to.units(), expect(c.result + u'\0', kCap));
  }
}

TEST_P(Copying, BoundedAppendAlwaysTerminates) {
  const struct {
    std::u16string dst, src;
    xotSTRSizeT count;
    std::u16string result;
  } cases[] = {
      {u"xy", u"abc", 2, u"xyab"},
      {u"xy", u"abc", 3, u"xyabc"},
      {u"xy", u"abc", 9, u"xyabc"},  // the source ends first: no zero fill
      {u"xy", u"abc", 0, u"xy"},     // only the terminator is rewritten
  };
  for (const auto &c : cases) {
    Buffer from(form(), c.src, kCap), to(form(), c.dst, kCap);
    EXPECT_EQ(xoSTRnCat(session(), to.data(), from.data(), c.count), XOSTR_OK);
    EXPECT_EQ(to.units(), expect(c.result + u'\0', kCap)) << "count " << c.count;
  }
}

TEST_P(Copying, TermClearsOneUnitOfTheSessionsWidth) {
  Buffer to(form(), u"abc", kCap);
  EXPECT_EQ(xoSTRTerm(session(), to.data()), XOSTR_OK);
  EXPECT_EQ(to.units(), expect(std::u16string(u"\0bc\0", 4), kCap));
}

TEST_P(Copying, AbsentReferencesFailWithNothingWritten) {
  Buffer from(form(), u"abc", kCap), to(form(), kCap);
  const Units untouched = to.units();
  void *dst = to.data();
  const void *src = from.data();
  EXPECT_EQ(xoSTRCpy(0, dst, src), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCpy(session(), nullptr, src), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCpy(session(), dst, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCpy(0, dst, src, 3), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCpy(session(), dst, nullptr, 3), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCat(0, dst, src), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCat(session(), nullptr, src), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCat(0, dst, src, 3), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCat(session(), dst, nullptr, 3), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRTerm(0, dst), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRTerm(session(), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(to.units(), untouched);
}

TEST_P(Copying, AppendingAStringToItselfDoublesIt) {
  // Overlap has no defined result, but it must not run away through its own
  // output: the source's length is taken before anything moves.
  Buffer to(form(), u"ab", kCap);
  EXPECT_EQ(xoSTRCat(session(), to.data(), to.data()), XOSTR_OK);
  EXPECT_EQ(to.units(), expect(std::u16string(u"abab\0", 5), kCap));
}

INSTANTIATE_TEST_SUITE_P(BothForms, Copying, ::testing::ValuesIn(xostr::testing::kForms),
                         xostr::testing::form_name);

// Only the CSID 160 selects 16-bit units; every other session copies bytes.
TEST(CopyingForm, OnlyCsid160CopiesSixteenBitUnits) {
  for (uint16_t csid : {0, 9, 159, 161, 256, 0xFFFE}) {
    QENInfo record{};
    record.CSID = csid;
    // "a\0" as bytes: a byte session stops after 'a', a 16-bit one would not.
    const unsigned char src[] = {'a', 0, 'b', 0, 0, 0};
    unsigned char dst[6];
    std::memset(dst, 0x7E, sizeof dst);
    EXPECT_EQ(xoSTRCpy(xostr::testing::registered_handle(record), dst, src), XOSTR_OK);
    EXPECT_EQ(dst[1], 0);
    EXPECT_EQ(dst[2], 0x7E) << "CSID " << csid;
  }
}

}  // namespace
