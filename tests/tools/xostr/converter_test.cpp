// The byte map of single-byte sources gives what the translation calls
// give, for every byte of every such code page into every target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "converter.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

// The general path: the calls of the C++ layer, directly or through
// Unicode, with the encodings of Unicode at the edge.
std::string general(const Session &unicode, const Session &source, const Session &target,
                    const Charset &to, bool direct, const std::string &text, std::uint16_t flags,
                    std::size_t &untranslated) {
  // Each return below is one route: through 16-bit strings to a Unicode form, no change at all,
  // one direct call, or two calls with Unicode between.
  std::string out;
  if (to.unicode()) {
    encode(to.form, translate<std::u16string>(unicode, source, text, flags, &untranslated), out);
    return out;
  }
  // Tested before `direct`, so text staying in its own character set comes back byte for byte,
  // whatever the flags, and leaves the count alone.
  if (to.csid == source.csid()) return text;
  if (direct) return translate(target, source, text, flags, &untranslated);
  // The inner call runs first and hands its result to the outer one; both report to the same
  // counter.
  return translate(target, unicode, translate<std::u16string>(unicode, source, text, flags, &untranslated),
                   flags, &untranslated);
}

TEST(ConverterTest, ByteMapEqualsTheCallsForEveryByte) {
  // Set before the first session opens; the 1 replaces a value already in the environment.
  setenv("XOSTR_SYSTEM_DIR", XOSTR_TABLELIB_DIR, 1);
  std::vector<std::string> texts;
  // Count and character keep byte 0 as a text of length one; a C string would make it empty.
  for (unsigned b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  std::string all, random;
  for (unsigned b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  // The fixed seed gives the same bytes on every run, all from 1 to 255.
  std::mt19937 generator(5);
  for (int i = 0; i < 20000; ++i) random.push_back(static_cast<char>(1 + generator() % 255));
  texts.push_back(all);
  texts.push_back(random);

  const char *sources[] = {"437", "850", "852", "1250", "1251", "1252"};
  const char *targets[] = {"utf-8", "utf-16le", "utf-16be", "vexor", "932", "949", "437",
                           "850", "852", "1250", "1251", "1252"};
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE);
  for (const char *from_name : sources)
    for (const char *to_name : targets) {
      const Charset from = charset_named(from_name), to = charset_named(to_name);
      const Session source(1, "enu", from.csid), target(1, "enu", to.csid);
      bool direct = !to.unicode();
      try {
        // An empty text probes for a direct table. Only a table error may send the pair through
        // Unicode.
        if (direct) translate(target, source, std::string_view());
      } catch (const Error &e) {
        ASSERT_EQ(e.status(), XOSTR_ERR_TABLE);
        direct = false;
      }
      for (const std::uint16_t flags : {0, QEN_XLATE_NOUNKCHAR, QEN_XLATE_PAD}) {
        SCOPED_TRACE(std::string(from_name) + " to " + to_name + " flags " + std::to_string(flags));
        Converter converter(from, to, flags);
        // Starts at zero with each new converter, so both totals cover the same texts.
        std::size_t expected_untranslated = 0;
        for (const std::string &text : texts) {
          std::string out;
          converter.bytes(text, out);
          const std::string expected = general(unicode, source, target, to, direct, text, flags, expected_untranslated);
          ASSERT_EQ(out, expected) << "text of " << text.size() << " bytes from "
                                   << static_cast<unsigned>(static_cast<unsigned char>(text[0]));
        }
        EXPECT_EQ(converter.untranslated(), expected_untranslated);
      }
    }
}

}  // namespace
}  // namespace xostr::cli
