// Translating copies with source and target in one block, at random places
// from a fixed seed, through the default library's tables (code page 932 and
// Unicode, whose texts grow and shrink in translation). A copy whose target
// would meet its source must be refused with the block untouched; any other
// must give the translation made into a block of its own, and leave every
// other byte as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "installed_library.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kGuard = 0xEE;

// Characters of both sets: ASCII, hiragana, kanji, half-width katakana.
const char16_t kRepertoire[] = u"aZ09 -\u3042\u3093\u65e5\u672c\u8a9e\uff76\uff9e\u30fc";

// The bytes of a text, terminator included; `unicode` says how it ends.
std::size_t text_size(const std::uint8_t *text, bool unicode) {
  std::size_t n = 0;
  if (unicode) {
    while ((text[n] | text[n + 1]) != 0) n += 2;
    return n + 2;
  }
  while (text[n] != 0) ++n;
  return n + 1;
}

Bytes translated(const Session &source, const Session &target, const Bytes &text) {
  Bytes out(4 * text.size() + 4, kGuard);
  EXPECT_EQ(xoSTRCpyXlate(target.handle(), source.handle(), out.data(), text.data(), 0), XOSTR_OK);
  out.resize(text_size(out.data(), target.info()->CSID == XOSTR_CSID_UNICODE));
  return out;
}

// A copy of `text` (terminated) reduced to its first `units` 16-bit units.
Bytes first_units(const Bytes &text, std::size_t units) {
  Bytes prefix(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(2 * units));
  prefix.insert(prefix.end(), {0, 0});
  return prefix;
}

TEST(TranslationOverlap, IsRefusedExactlyWhenTheTargetWouldMeetTheSource) {
  const InstalledLibrary library;
  const Session unicode(1, "enu", 160);
  const Session cp932(1, "enu", 18);
  std::mt19937 random(20261221);
  std::size_t refused = 0, translated_in_place = 0;

  for (int trial = 0; trial < 1200; ++trial) {
    // A random Unicode text and its code page 932 form.
    Bytes wide;
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) {
      const char16_t unit = kRepertoire[random() % (std::size(kRepertoire) - 1)];
      wide.push_back(static_cast<std::uint8_t>(unit & 0xFF));
      wide.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    wide.insert(wide.end(), {0, 0});
    const bool from_unicode = trial % 2 == 0;
    const Session &source = from_unicode ? unicode : cp932;
    const Session &target = from_unicode ? cp932 : unicode;
    const Bytes text = from_unicode ? wide : translated(unicode, cp932, wide);

    // Every other pair of trials copies only the first `count` characters,
    // with xoSTRnCpyXlate: the result then has no terminator, and the read
    // ends after the last character counted, or, for a Unicode source, after
    // the unit beyond it, where marks would be looked for.
    const bool bounded = trial % 4 >= 2 && length >= 2;
    const std::size_t count = bounded ? 1 + random() % (length - 1) : length;
    Bytes expected, read;
    if (bounded) {
      const Bytes prefix = first_units(wide, count);
      const Bytes source_prefix = from_unicode ? prefix : translated(unicode, cp932, prefix);
      read.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(
                                                   source_prefix.size() - (from_unicode ? 0 : 1)));
      expected = translated(source, target, source_prefix);
      expected.resize(expected.size() - (from_unicode ? 1 : 2));
    } else {
      read = text;
      expected = translated(source, target, text);
    }

    const std::size_t size = 2 * (text.size() + expected.size()) + 8;
    const std::size_t at_source = random() % (size - text.size() + 1);
    const std::size_t at_target = random() % (size - expected.size() + 1);
    Bytes block(size, kGuard);
    std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(at_source));
    const bool overlap =
        at_target < at_source + read.size() && at_source < at_target + expected.size();

    Bytes after = block;
    std::uint8_t *const to = after.data() + at_target;
    const std::uint8_t *const from = after.data() + at_source;
    const xotSTATUS status =
        bounded ? xoSTRnCpyXlate(target.handle(), source.handle(), to, from,
                                 static_cast<xotSTRSizeT>(count), 0)
                : xoSTRCpyXlate(target.handle(), source.handle(), to, from, 0);
    SCOPED_TRACE(::testing::Message() << "trial " << trial << ": source at " << at_source << " ("
                                      << read.size() << " bytes read), target at " << at_target
                                      << " (" << expected.size() << " bytes)");
    if (overlap) {
      ++refused;
      EXPECT_EQ(status, XOSTR_ERR_FAILED);
      EXPECT_EQ(after, block);
    } else {
      ++translated_in_place;
      EXPECT_EQ(status, XOSTR_OK);
      std::copy(expected.begin(), expected.end(),
                block.begin() + static_cast<std::ptrdiff_t>(at_target));
      EXPECT_EQ(after, block);
    }
  }
  // Both outcomes must have been seen often enough to mean something.
  EXPECT_GT(refused, 200u);
  EXPECT_GT(translated_in_place, 200u);
}

// A target that ends right where the source begins is no overlap, one byte
// later it is: settled without a walk for targets before the source, where
// the widest result times the characters bounds the target, and after it,
// where the count or the terminator bounds the source.
TEST(TranslationOverlap, TouchingIsAllowedAndOneByteMoreIsRefused) {
  const InstalledLibrary library;
  const Session unicode(1, "enu", 160);
  const Session cp850(1, "enu", 9);
  // Western text with accented letters, in code page 850.
  const Bytes latin = {'C', 'r', 0x8A, 'm', 'e', ' ', 0x82, 't', 0x88, 0};
  struct Case {
    const Session *source;
    const Session *target;
    bool target_first;
  };
  const Case cases[] = {{&cp850, &unicode, true},  {&unicode, &cp850, true},
                        {&cp850, &unicode, false}, {&unicode, &cp850, false}};
  const Bytes wide = translated(cp850, unicode, latin);
  for (const Case &c : cases) {
    const bool from_unicode = c.source == &unicode;
    const Bytes &text = from_unicode ? wide : latin;
    const Bytes expected = translated(*c.source, *c.target, text);
    for (const bool bounded : {false, true}) {
      // Four characters counted: the read ends after them (and the unit
      // after them, of a Unicode source), the result has no terminator.
      const std::size_t unit = from_unicode ? 2 : 1;
      const std::size_t read = bounded ? 4 * unit + (from_unicode ? 2 : 0) : text.size();
      const std::size_t written = bounded ? 4 * (from_unicode ? 1 : 2) : expected.size();
      for (const std::size_t closer : {std::size_t{0}, std::size_t{1}}) {
        const std::size_t gap = (c.target_first ? written : read) - closer;
        const std::size_t at_source = c.target_first ? gap : 0;
        const std::size_t at_target = c.target_first ? 0 : gap;
        Bytes block(gap + text.size() + expected.size() + 4, kGuard);
        std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(at_source));
        Bytes after = block;
        const xotSTATUS status =
            bounded ? xoSTRnCpyXlate(c.target->handle(), c.source->handle(), after.data() + at_target,
                                     after.data() + at_source, 4, 0)
                    : xoSTRCpyXlate(c.target->handle(), c.source->handle(), after.data() + at_target,
                                    after.data() + at_source, 0);
        SCOPED_TRACE(::testing::Message() << "CSID " << c.source->info()->CSID << " target "
                                          << (c.target_first ? "first" : "after") << (bounded ? ", counted" : "")
                                          << ", " << closer << " byte closer");
        if (closer != 0) {
          EXPECT_EQ(status, XOSTR_ERR_FAILED);
          EXPECT_EQ(after, block);
          continue;
        }
        EXPECT_EQ(status, XOSTR_OK);
        std::copy(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(written),
                  block.begin() + static_cast<std::ptrdiff_t>(at_target));
        EXPECT_EQ(after, block);
      }
    }
  }
}

// A letter followed by marks that no table holds with it counts as one
// character, yet each mark becomes a result of its own: six results for one
// counted character, which the arithmetic bound must allow for.
TEST(TranslationOverlap, ALetterWithMarksGrowsIntoAResultForEachMark) {
  const InstalledLibrary library;
  const Session unicode(1, "enu", 160);
  const Session cp850(1, "enu", 9);
  // x and five marks that neither join it nor exist in 850, then y.
  const Bytes text = {'x', 0, 0x00, 0x03, 0x01, 0x03, 0x02, 0x03, 0x03, 0x03, 0x04, 0x03,
                      'y', 0, 0,    0};
  const Bytes written = {'x', '?', '?', '?', '?', '?'};
  for (const std::size_t gap : {written.size() - 1, written.size()}) {
    Bytes block(gap + text.size(), kGuard);
    std::copy(text.begin(), text.end(), block.begin() + static_cast<std::ptrdiff_t>(gap));
    Bytes after = block;
    const xotSTATUS status =
        xoSTRnCpyXlate(cp850.handle(), unicode.handle(), after.data(), after.data() + gap, 1, 0);
    SCOPED_TRACE(::testing::Message() << "target " << gap << " bytes before the source");
    if (gap < written.size()) {
      EXPECT_EQ(status, XOSTR_ERR_FAILED);
      EXPECT_EQ(after, block);
    } else {
      EXPECT_EQ(status, XOSTR_OK);
      std::copy(written.begin(), written.end(), block.begin());
      EXPECT_EQ(after, block);
    }
  }
}

}  // namespace
}  // namespace xostr::testing
