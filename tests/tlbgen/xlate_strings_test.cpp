// Whole strings copied between sessions through the default library's
// tables: text in each code page's script goes from Unicode into
// the code page and back, as iconv writes it, and from the code page into
// VEXOR and back.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "installed_library.h"

namespace xostr::testing {
namespace {

struct Sample {
  xotSTRCharSet csid;
  const char *iconv_name;
  const char *utf8;
};

const Sample kSamples[] = {
    {8, "IBM437", "Größe: ½ ≈ π, ±5°, «ça», £ ¥ ñ"},
    {9, "IBM850", "Crème brûlée, Ærø, Øl, ß"},
    {2, "IBM852", "Žluťoučký kůň úpěl ďábelské ódy"},
    {80, "CP1250", "Zażółć gęślą jaźń € „cudzysłów”"},
    {81, "CP1251", "Съешь же ещё этих мягких булок №1"},
    {82, "CP1252", "Ça coûte 5 € – «déjà vu» œuvre"},
    {18, "CP932", "日本語のテキスト、ｶﾀｶﾅ、ＡＢＣ"},
    {27, "CP936", "中文字符串：你好，世界！"},
    {24, "CP949", "한국어 문자열: 안녕하세요"},
    {26, "CP950", "中文字串：你好，世界！"},
};

void PrintTo(const Sample &sample, std::ostream *out) {
  *out << "CSID " << sample.csid;
}

std::string convert(const char *to, const char *from, const std::string &text) {
  iconv_t cd = iconv_open(to, from);
  std::string in = text, out(text.size() * 4 + 8, '\0');
  char *in_at = in.data(), *out_at = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const bool ok = cd != reinterpret_cast<iconv_t>(-1) &&
                  iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return ok ? std::string(out.data(), static_cast<std::size_t>(out_at - out.data())) : "(iconv)";
}

// A zero-terminated source copied into the target session's character set
// with xoSTRCpyXlate, untranslatable characters left out; the result
// without its terminator.
std::string xlate(const Session &source, const Session &target, const std::string &text,
                  std::size_t unit) {
  std::string input = text;
  input.append(2, '\0');
  std::string out(256, '\0');
  EXPECT_EQ(xoSTRCpyXlate(target.handle(), source.handle(), out.data(), input.data(),
                          QEN_XLATE_NOUNKCHAR),
            XOSTR_OK);
  std::size_t length = 0;
  while (length + unit <= out.size() && out.compare(length, unit, std::string(unit, '\0')) != 0)
    length += unit;
  return out.substr(0, length);
}

class StringTranslation : public ::testing::TestWithParam<Sample> {
 protected:
  InstalledLibrary library_;
};

TEST_P(StringTranslation, TextRoundTripsThroughTheCodePageAndVexor) {
  const Sample sample = GetParam();
  const std::string utf16 = convert("UCS-2LE", "UTF-8", sample.utf8);
  const std::string bytes = convert(sample.iconv_name, "UTF-8", sample.utf8);
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", sample.csid);
  const Session vexor(1, "enu", 256);

  EXPECT_EQ(xlate(unicode, code_page, utf16, 1), bytes);
  EXPECT_EQ(xlate(code_page, unicode, bytes, 2), utf16);
  const std::string in_vexor = xlate(code_page, vexor, bytes, 1);
  EXPECT_EQ(xlate(vexor, code_page, in_vexor, 1), bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryCodePage, StringTranslation, ::testing::ValuesIn(kSamples),
                         [](const auto &info) { return "CSID" + std::to_string(info.param.csid); });

}  // namespace
}  // namespace xostr::testing
