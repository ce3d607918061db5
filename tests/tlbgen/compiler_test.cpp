// The compiler's own parts: the manifest reader and the subtable planner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "body_planner.h"
#include "manifest.h"

namespace xostr::tools::tlbgen {
namespace {

// Each manifest line is put beside the fields it must fill. The tables keep the order of their
// lines, so index 0 is the translation and index 1 the collation.
TEST(Manifest, ReadsEveryKindOfLine) {
  const Manifest m = parse_manifest(
      "# comment\n"
      "library  My tables \n"
      "charset 160 unicode Unicode\n"
      "charset 9 ibm-850_P100-1995 Code page 850\n"
      "group 0x01 9\n"
      "table xlate 160/9 ** ** 2 icu Code page 850\n"
      "table collate 9 SE,FI sv,fi 1 icu:sv Swedish collation\n",
      "test");
  // The blanks around the name are dropped and the one inside it stays.
  EXPECT_EQ(m.library_name, "My tables");
  ASSERT_EQ(m.tables.size(), 2u);
  // The keyword becomes a number: xlate is class 1 and collate, below, class 4. The part of 160/9
  // after the slash lands in xlate_csid.
  EXPECT_EQ(m.tables[0].table_class, 1);
  EXPECT_EQ(m.tables[0].xlate_csid, 9);
  EXPECT_EQ(m.tables[0].revision, 2);
  EXPECT_EQ(m.tables[1].table_class, 4);
  // Countries and languages are parallel lists, SE going with sv and FI with fi, which is why
  // lists of unequal length are refused in the next test.
  EXPECT_EQ(m.tables[1].countries, (std::vector<std::string>{"SE", "FI"}));
  EXPECT_EQ(m.tables[1].languages, (std::vector<std::string>{"sv", "fi"}));
  EXPECT_EQ(m.tables[1].data, "icu:sv");
  EXPECT_EQ(m.tables[1].name, "Swedish collation");
  EXPECT_EQ(m.group_of(9), 1);
  // A character set that no group line names is in group 0.
  EXPECT_EQ(m.group_of(160), 0);
}

// The two charset lines are valid by themselves and every mistake is appended as the third line,
// so the error must begin with the manifest's name and line, "m:3:". A line added to the prefix
// moves that number.
TEST(Manifest, RefusesMistakesWithTheirLine) {
  const std::string charsets = "charset 160 unicode Unicode\ncharset 9 x Code page 850\n";
  const char *mistakes[] = {
      "table xlate 160 ** ** 1 icu one set for a translation",
      "table upper 160/9 ** ** 1 icu two sets for another class",
      "table upper 77 ** ** 1 icu undeclared set",
      "table upper 9 US,GB en ** 1 icu unpaired codes",
      "table upper 9 USA en 1 icu a three-letter code",
      "table upper 9 ** ** 1 iconv data from elsewhere",
      "table upper 9 ** ** 1 icu",
      "group 0x0F 9",
      "group 0x101 9",  // not cut to group 1
      "group 1 160",    // Unicode is no code page
      "tabel upper 9 ** ** 1 icu misspelt",
      "codepage 11 vexor not a code page",
      "codepage 9 ibm-850_P100-1995 declared twice",
      "include",
      "include no-such.manifest",
  };
  for (const char *mistake : mistakes) {
    try {
      parse_manifest(charsets + mistake + "\n", "m");
      // Reached only when parse_manifest returns, that is, when the mistake went unnoticed.
      ADD_FAILURE() << "accepted: " << mistake;
    } catch (const std::runtime_error &error) {
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for a prefix.
      EXPECT_EQ(std::string(error.what()).rfind("m:3:", 0), 0u) << error.what();
    }
  }
  // A group, or a code page, given twice would make two tables disagree.
  for (const char *twice : {"group 1 9\ngroup 1 9\n", "group 1 9\ngroup 2 9\n"}) {
    // Repeating the same group is refused just as a conflicting one is.
    EXPECT_THROW(parse_manifest(charsets + twice, "m"), std::runtime_error) << twice;
  }
}

// A code page line gives the code page its six tables; an include reads a
// manifest of the including one's folder in its place, and one that
// includes itself is refused rather than read for ever.
TEST(Manifest, CodePagesAndIncludes) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tlbgen_manifest_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before read_manifest opens it.
  std::ofstream(folder / "common.manifest") << "charset 160 unicode Unicode\n"
                                            << "codepage 8 ibm-437_P100-1995 Code page 437\n";
  std::ofstream(folder / "loop.manifest") << "include loop.manifest\n";
  std::ofstream(folder / "group.manifest") << "library Group\ninclude common.manifest\n"
                                           << "codepage 84 windows-1254 Code page 1254\n";
  const Manifest m = read_manifest(folder / "group.manifest");
  EXPECT_EQ(m.library_name, "Group");
  // The include stands before the codepage line, so sets 160 and 8 come first and 84 is at index
  // 2.
  ASSERT_EQ(m.charsets.size(), 3u);
  EXPECT_EQ(m.charsets[2].converter, "windows-1254");
  // Two code pages of six tables each; those of the included page 437 fill indexes 0 to 5, which
  // is why the loop below starts at 6.
  ASSERT_EQ(m.tables.size(), 12u);
  const struct {
    std::uint16_t table_class, csid;
    const char *name;
  } expected[] = {
      {1, 160, "Code page 1254"},           {13, 84, "Code page 1254 properties"},
      {9, 84, "Code page 1254 upper case"}, {10, 84, "Code page 1254 lower case"},
      {15, 84, "Code page 1254 accent stripping"}, {4, 84, "Code page 1254 collation"},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    const TableEntry &t = m.tables[6 + i];
    EXPECT_EQ(t.table_class, expected[i].table_class);
    EXPECT_EQ(t.csid, expected[i].csid);
    EXPECT_EQ(t.name, expected[i].name);
    // Only the translation has a second character set: it is filed under 160 with the code page in
    // xlate_csid, while the other five are filed under the code page itself.
    EXPECT_EQ(t.xlate_csid.has_value(), t.table_class == 1);
    EXPECT_EQ(t.countries, std::vector<std::string>{"**"});
    EXPECT_EQ(t.data, "icu");
  }
  EXPECT_EQ(m.tables[0].xlate_csid, 8);
  EXPECT_THROW(read_manifest(folder / "loop.manifest"), std::runtime_error);
  // The tables of a code page translate with Unicode, which must be there.
  EXPECT_THROW(parse_manifest("codepage 8 ibm-437_P100-1995 Code page 437\n", "m"),
               std::runtime_error);
  std::filesystem::remove_all(folder);
}

// Builds a planner input with two-byte keys and the targets in the order given. The hole and
// unused callbacks keep their defaults, and a test that needs them sets them afterwards.
PlanInput input_of(std::uint8_t width, bool numeric,
                   std::vector<std::pair<std::uint32_t, tlb::Bytes>> targets) {
  PlanInput input;
  input.width = width;
  input.key_width = 2;
  input.numeric = numeric;
  input.targets = std::move(targets);
  return input;
}

// The runs are added out of key order, yet the chain is expected grouped by subtable type, and by
// low value within the two relative ones.
TEST(Planner, ChoosesTheSmallestSubtableForEachRun) {
  std::vector<std::pair<std::uint32_t, tlb::Bytes>> targets;
  for (std::uint32_t v = 0x4E00; v <= 0x4F00; ++v)
    targets.push_back({v, tlb::le16(7)});  // one value
  for (std::uint32_t v = 0x0430; v <= 0x044F; ++v)
    targets.push_back({v, tlb::le16(static_cast<std::uint16_t>(v - 0x20))});  // value - 0x20
  // value × 0x100, of which a 16-bit target keeps the low half, so the
  // run goes on past the wrap at 0x31FF / 0x3200
  for (std::uint32_t v = 0x31F0; v <= 0x3210; ++v)
    targets.push_back({v, tlb::le16(static_cast<std::uint16_t>(v << 8))});
  // The low halves of the squares run 0, 0x0201, 0x0404 and so on, which no single value or
  // operation yields, so each target has to be listed.
  for (std::uint32_t v = 0x0100; v <= 0x0120; ++v)
    targets.push_back({v, tlb::le16(static_cast<std::uint16_t>(v * v))});  // dense, irregular
  targets.push_back({0x2000, tlb::le16(1)});                               // sparse
  targets.push_back({0x3000, tlb::le16(2)});
  const auto chain = plan_subtables(input_of(2, true, targets));
  ASSERT_EQ(chain.size(), 5u);
  EXPECT_EQ(chain[0].type, tlb::kRangeRelativeSubtable);
  EXPECT_EQ(chain[0].low_val, 0x0430u);
  EXPECT_EQ(chain[0].operation, 3);  // subtract
  EXPECT_EQ(chain[1].type, tlb::kRangeRelativeSubtable);
  EXPECT_EQ(chain[1].low_val, 0x31F0u);
  // One run covers the wrap: 0x31FF gives 0xFF00, 0x3200 gives 0 and 0x3210 gives 0x1000.
  EXPECT_EQ(chain[1].high_val, 0x3210u);
  EXPECT_EQ(chain[1].operation, 4);  // multiply
  // The operand takes four bytes although the targets are two bytes wide.
  EXPECT_EQ(chain[1].data, tlb::le32(0x100));
  EXPECT_EQ(chain[2].type, tlb::kRangeSubtable);
  EXPECT_EQ(chain[2].low_val, 0x4E00u);
  EXPECT_EQ(chain[2].high_val, 0x4F00u);
  EXPECT_EQ(chain[3].type, tlb::kIndexSubtable);
  EXPECT_EQ(chain[3].low_val, 0x0100u);
  EXPECT_EQ(chain[4].type, tlb::kSearchSubtable);  // last, for the rest
  EXPECT_EQ(chain[4].num_entries, 2);
}

// Twelve pairs give eleven keys, as 0x10 comes twice, and between 0x10 and 0x1B only 0x11 is
// missing. That is dense enough for a single index subtable.
TEST(Planner, FillsIndexHolesAndKeepsTheFirstOfEqualValues) {
  auto input = input_of(1, false,
                        {{0x10, {1}},
                         {0x12, {3}},
                         {0x10, {9}},
                         {0x13, {4}},
                         {0x14, {5}},
                         {0x15, {6}},
                         {0x16, {7}},
                         {0x17, {8}},
                         {0x18, {2}},
                         {0x19, {3}},
                         {0x1A, {1}},
                         {0x1B, {2}}});
  input.hole = [](std::uint32_t value) { return tlb::Bytes{static_cast<std::uint8_t>(value)}; };
  EXPECT_EQ(key_count(input), 11u);
  const auto chain = plan_subtables(input);
  ASSERT_EQ(chain.size(), 1u);
  ASSERT_EQ(chain[0].type, tlb::kIndexSubtable);
  // Entries are one byte wide and start at the lowest key, so data[0] belongs to 0x10 and data[1]
  // to 0x11. The later target 9 for 0x10 is dropped.
  EXPECT_EQ(chain[0].data[0], 1);     // the first entry for 0x10
  EXPECT_EQ(chain[0].data[1], 0x11);  // the hole says what the value would get
}

// Both runs have target 5, and the 67 values from 0x81FD to 0x823F between them have none. Whether
// one range may cover the gap depends on the unused callback alone, the only thing changed between
// the two plans.
TEST(Planner, RangesSpanOnlyUnusedValues) {
  std::vector<std::pair<std::uint32_t, tlb::Bytes>> targets;
  for (std::uint32_t v = 0x8140; v <= 0x81FC; ++v) targets.push_back({v, tlb::le16(5)});
  for (std::uint32_t v = 0x8240; v <= 0x82FC; ++v) targets.push_back({v, tlb::le16(5)});
  auto input = input_of(2, true, targets);
  // Low bytes outside 0x40 to 0xFC count as unused, which takes in the whole gap.
  input.unused = [](std::uint32_t v) { return (v & 0xFF) < 0x40 || (v & 0xFF) > 0xFC; };
  auto chain = plan_subtables(input);
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].type, tlb::kRangeSubtable);
  EXPECT_EQ(chain[0].high_val, 0x82FCu);
  input.unused = [](std::uint32_t v) { return v == 0; };  // the gap holds characters
  chain = plan_subtables(input);
  // A joined range would now give target 5 to characters that have no entry, so the runs stay
  // apart.
  EXPECT_EQ(chain.size(), 2u);
}

}  // namespace
}  // namespace xostr::tools::tlbgen
