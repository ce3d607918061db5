// The xostr command as a user runs it: long files across its blocks,
// sorting by locale, and every failure's message and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace xostr::testing {
namespace {

// Google Test builds a new fixture for each test, so every test starts with its own workspace and
// no files from another. Commands run inside it, which is why file names in the arguments are
// relative.
class CliTest : public ::testing::Test {
 protected:
  // Converts bytes, expecting success.
  std::string convert(const std::string &from, const std::string &to, const std::string &bytes) {
    // Characters without a translation are no failure here.
    const Result result = work_.run("convert -f " + from + " -t " + to, bytes);
    // A failed EXPECT is recorded but does not stop the helper, so the caller still gets whatever
    // was written and its own comparison may fail as well.
    EXPECT_LE(result.status, 1) << result.err;
    return result.out;
  }
  Workspace work_;
};

// Files past two blocks of 1 MiB made of multi-byte characters after a prefix of 0 to
// 2 bytes, so that every block boundary of the command, and every cut of
// the translation calls, falls inside a character in one of them. Each
// converts as its pieces do.
TEST_F(CliTest, LongFilesConvertExactlyAcrossBlocks) {
  // Half-width katakana take one byte in code page 932 and the other characters two, so character
  // starts do not fall on a fixed step.
  const std::string sentence = "日本語のテキスト、ｶﾞｷﾞ。漢字かな";
  struct Case {
    const char *from;
    const char *to;
    std::string unit;
  };
  // The last unit starts with a base letter and ends with a full character. No combining mark can
  // therefore attach across a joint, and converting a repeated unit equals repeating its
  // conversion.
  const Case cases[] = {
      {"932", "utf-8", convert("utf-8", "sjis", sentence)},
      {"vexor", "utf-16le", convert("utf-8", "vexor", sentence + "Grüße ±")},
      {"utf-8", "cp850", "e\u0301A\u030A\u0327ü€😀日"},
  };
  for (const Case &c : cases) {
    // The expected text comes from the same command on a short input, so this test shows that
    // length changes nothing, not that the characters themselves are right.
    const std::string piece = convert(c.from, c.to, c.unit);
    for (const std::string prefix : {"", "a", "ab"}) {
      SCOPED_TRACE(std::string(c.from) + " to " + c.to + " after " + std::to_string(prefix.size()));
      std::string text = prefix, expected = prefix.empty() ? "" : convert(c.from, c.to, prefix);
      // The extra 50000 bytes leave a partly filled third block after the two full ones.
      while (text.size() < (std::size_t{2} << 20) + 50000) {
        text += c.unit;
        expected += piece;
      }
      const std::string input = work_.file("long.txt", text);
      const Result result = work_.run("convert -f " + std::string(c.from) + " -t " + c.to + " -o out.txt long.txt");
      // EXPECT_TRUE on the comparison keeps a failure from printing two strings of megabytes, as
      // EXPECT_EQ would.
      EXPECT_TRUE(read_file(work_.path("out.txt")) == expected) << result.err;
    }
  }
}

TEST_F(CliTest, SortsInTheLocalesOrderWithEachFlag) {
  struct Case {
    const char *arguments;
    std::string lines;
    std::string sorted;
  };
  // Swedish puts å, ä and ö after z, while German files Ä with A. With -u the first of equal lines
  // survives: -f makes Åsa and åsa equal and keeps Åsa, and -a makes Muller and Müller equal but
  // still tells muller apart. With -d letters come before digits, yet digits still compare one by
  // one, so b10 stays ahead of b2.
  const Case cases[] = {
      {"sort -L sv", "Öl\nzebra\nåra\nÄpple\napa\nöde\n", "apa\nzebra\nåra\nÄpple\nöde\nÖl\n"},
      {"sort -L 46:sve -r", "Öl\nzebra\nåra\napa\n", "Öl\nåra\nzebra\napa\n"},
      {"sort -L de", "Zug\nÄrger\nAbend\nabend\nOfen\n", "abend\nAbend\nÄrger\nOfen\nZug\n"},
      {"sort -L es", "ñu\noso\nnube\ncasa\n", "casa\nnube\nñu\noso\n"},
      {"sort -L sv -f -u", "apa\nÅsa\nApa\nåsa\n", "apa\nÅsa\n"},
      {"sort -L de -a -u", "Muller\nMüller\nmuller\n", "muller\nMuller\n"},
      {"sort -L en -d", "b2\nba\nb10\n", "ba\nb10\nb2\n"},
      {"sort -L en", "b2\nba\nb10\n", "b10\nb2\nba\n"},
      {"sort -L de -u", "b\na\nb\n", "a\nb\n"},
  };
  for (const Case &c : cases) {
    const Result result = work_.run(c.arguments, c.lines);
    EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.err;
    EXPECT_EQ(result.out, c.sorted) << c.arguments;
  }
  // Input in a character set sorts in it and stays in it, whatever bytes
  // its line ends take.
  for (const char *charset : {"cp850", "vexor", "utf-16be"}) {
    // The last line has no newline here but does in the expected output: sort ends every line it
    // writes, in the input's own character set.
    const std::string input = convert("utf-8", charset, "Öl\nzebra\nåra\napa");
    EXPECT_EQ(work_.run(std::string("sort -L sv --charset ") + charset, input).out,
              convert("utf-8", charset, "apa\nzebra\nåra\nÖl\n"))
        << charset;
  }
}

TEST_F(CliTest, FiltersChangeEveryCharacter) {
  // The mapping is one character to one, so ß, which has no single capital in these tables, stays
  // as it is.
  EXPECT_EQ(work_.run("upper -L de", "Grüße, Ærø\n").out, "GRÜßE, ÆRØ\n");
  EXPECT_EQ(work_.run("lower", "ÅSA ÖL\n").out, "åsa öl\n");
  // Only marks are removed. Æ and ø are letters of their own and stay.
  EXPECT_EQ(work_.run("strip-accents", "café Ærø ñ\n").out, "cafe Ærø n\n");
  const std::string in850 = convert("utf-8", "850", "grüße\n");
  EXPECT_EQ(work_.run("upper --charset 850", in850).out, convert("utf-8", "850", "GRÜßE\n"));
}

// Code page 932 has neither ü nor ß, which makes two losses in this text, while Windows-1252 has
// both. A loss sets status 1, yet the whole output is still written.
TEST_F(CliTest, TranslatesThroughUnicodeWithoutADirectTable) {
  const std::string in850 = convert("utf-8", "850", "Grüße ab\n");
  EXPECT_EQ(convert("850", "windows-1252", in850), convert("utf-8", "cp1252", "Grüße ab\n"));
  const Result into932 = work_.run("convert -f 850 -t sjis", in850);
  EXPECT_EQ(into932.status, 1);
  EXPECT_EQ(into932.out, "Gr??e ab\n");
  // The message uses the library's name cp932, whatever alias was typed.
  EXPECT_EQ(into932.err, "xostr: 2 characters had no translation in cp932\n");
  const Result dropped = work_.run("convert -c -f 850 -t sjis", in850);
  EXPECT_EQ(dropped.out, "Gre ab\n");
  EXPECT_EQ(dropped.err, "xostr: 2 characters had no translation in cp932 and were left out\n");
}

TEST_F(CliTest, FailuresSayWhatAndWhereWithTheirStatus) {
  struct Case {
    const char *arguments;
    std::string input;
    int status;
    std::string message;
  };
  // Status 2 goes with wrong arguments and files that cannot be opened, status 1 with bad content.
  // Offsets count from 0 over the whole input: the bad byte at 1100000 lies in the second 1 MiB
  // block, where an offset within the block would read 51424. The UTF-16 input needs its explicit
  // length because it contains a zero byte.
  const Case cases[] = {
      {"convert -f cp8500 -t utf-8", "", 2,
       "xostr: unknown character set 'cp8500' (closest: cp850, cp852, cp950; 'xostr convert -l' lists them)\n"},
      {"convert -f utf-8 -t 850", "ab\xff\xfe", 1, "xostr: standard input: invalid UTF-8 at byte 2\n"},
      {"convert -f utf-8 -t 850", std::string(1100000, 'a') + "\xc3", 1,
       "xostr: standard input: invalid UTF-8 at byte 1100000\n"},
      {"convert -f utf-16le -t 850", std::string("a\0b", 3), 1, "xostr: standard input: incomplete UTF-16 unit at byte 2\n"},
      {"convert -f utf-8 -t 850 missing.txt", "", 2,
       "xostr: missing.txt: cannot open: No such file or directory\n"},
      {"convert -f utf-8", "", 2, "xostr: convert needs -f FROM and -t TO (see xostr convert --help)\n"},
      {"sort -L xx", "", 2, ""},
      {"tables --file stdin", "not a library", 1, ""},
  };
  for (const Case &c : cases) {
    const Result result = work_.run(c.arguments, c.input);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    // An empty expected message means that the wording is left open; the check below still demands
    // some text on standard error. The `tables --file stdin` case reads the file named stdin that
    // the workspace keeps its input in.
    if (!c.message.empty()) {
      EXPECT_EQ(result.err, c.message) << c.arguments;
    }
    EXPECT_FALSE(result.err.empty()) << c.arguments;
  }
  // With -c an invalid byte is dropped like an untranslatable character instead of ending the run.
  EXPECT_EQ(work_.run("convert -c -f utf-8 -t 850", "a\xffz").out, "az");
}

TEST_F(CliTest, AFailedRunLeavesNoFile) {
  // The bad byte comes last, so the failure strikes after valid text has already been read.
  work_.file("bad.txt", "good text, then \xff");
  const Result failed = work_.run("convert -f utf-8 -t 850 -o out.txt bad.txt");
  EXPECT_EQ(failed.status, 1);
  work_.file("good.txt", "fine\n");
  EXPECT_EQ(work_.run("sort -o sorted.txt good.txt missing.txt").status, 2);
  std::vector<std::string> left;
  // Listing the whole directory also catches temporary files under other names. The order of a
  // directory iterator is unspecified, hence the sort before comparing. The names stderr, stdin
  // and stdout belong to the workspace itself.
  for (const auto &entry : std::filesystem::directory_iterator(work_.path("")))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"bad.txt", "good.txt", "stderr", "stdin", "stdout"}));
  // The same command on good input does create out.txt, so its absence above came from the
  // failure.
  EXPECT_EQ(work_.run("convert -f utf-8 -t 850 -o out.txt good.txt").status, 0);
  EXPECT_EQ(read_file(work_.path("out.txt")), "fine\n");
}

TEST_F(CliTest, NoTableLibraryIsASetupError) {
  // The program alone in a directory, with nowhere else to look.
  const std::filesystem::path alone = work_.path("xostr");
  // The program's own directory is among the places searched, so running it where it was built
  // would find the library there.
  std::filesystem::copy_file(XOSTR_PROGRAM, alone);
  // Each other place has to be emptied too: KORVO_CLS is unset, the system directory points at the
  // workspace, and the cd below makes the current directory the same.
  const std::string environment = "env -u KORVO_CLS XOSTR_SYSTEM_DIR='" + work_.path("").string() + "' ";
  const std::string command = "cd '" + work_.path("").string() + "' && " + environment + "'" +
                              alone.string() + "' convert -f 850 -t utf-8 < /dev/null 2> err";
  const int raw = std::system(command.c_str());
  // std::system returns a wait status, from which the exit code must be extracted.
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string err = read_file(work_.path("err"));
  // Only the start is compared, because the list of paths that follows depends on the machine.
  EXPECT_EQ(err.rfind("xostr: no table library tablelib.tlb found (looked in ", 0), 0u) << err;
  EXPECT_NE(err.find("set XOSTR_SYSTEM_DIR or KORVO_CLS"), std::string::npos) << err;
}

TEST_F(CliTest, TablesListsAndChecksTheLibrary) {
  const Result listed = work_.run("tables --check");
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("program directory"), std::string::npos);
  EXPECT_NE(listed.out.find("found, used"), std::string::npos);
  EXPECT_NE(listed.out.find("xlate       Code page 850"), std::string::npos);
  EXPECT_NE(listed.out.find("every table loads"), std::string::npos);

  // Every place of the search list, in order, each with what it holds.
  work_.file("KORVO.INI", "[ Korvo Applications ]\n common directory = " + work_.path("common").string() + "\n");
  std::filesystem::create_directory(work_.path("cls"));
  work_.file("cls/tablelib.tlb", "not a library");
  const Result places = work_.run("tables", "",
                                  "XOSTR_SYSTEM_DIR='" + work_.path("").string() + "' KORVO_CLS='" +
                                      work_.path("cls").string() + "'");
  const std::string dir = work_.path("").string();
  const std::string program_dir = std::filesystem::path(XOSTR_PROGRAM).parent_path().string();
  // One search for the whole block checks the order as well as the texts. `dir` already ends in a
  // slash, so names are appended directly. Places after the one in use are still examined, down to
  // the 13-byte file in cls.
  EXPECT_NE(places.out.find("KORVO.INI common directory   " + dir + "common/tablelib.tlb: not found\n"
                            "  program directory            " + program_dir + "/tablelib.tlb: found, used\n"
                            "  system data directory        " + dir + "tablelib.tlb: not found\n"
                            "  current directory            ./tablelib.tlb: not found\n"
                            "  KORVO_CLS                    " + dir + "cls/tablelib.tlb: not a table library: "
                            "shorter than its 40-byte header\n"),
            std::string::npos)
      << places.out;

  // The same library with its first table broken in two ways, and cut short.
  const std::string library = read_file(std::filesystem::path(XOSTR_PROGRAM).parent_path() / "tablelib.tlb");
  // Reads a little-endian 16-bit number. The casts to unsigned char keep bytes from 0x80 up from
  // being sign-extended.
  auto u16 = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(library[at]) |
                                    static_cast<unsigned char>(library[at + 1]) << 8);
  };
  // The directory follows the 40-byte header and one padded record for each table. One table with
  // a record of 325 bytes and 5 of padding would put it at 40 + 330 = 370. Its first four bytes
  // are the offset of the first table.
  const std::size_t first_entry = 40 + u16(34) * (u16(36) + u16(38));
  const std::size_t table = u16(first_entry) | u16(first_entry + 2) << 16;
  struct Damage {
    std::size_t at;        // from the table's start
    std::string bytes;
    std::string message;
  };
  // Offset 328 is 2 bytes into the forward main header at 326. The field there becomes 0xFFF0, or
  // 65520, while the signature stays intact, so only an actual lookup notices.
  const Damage damages[] = {
      {0, "X", "broken.tlb: table 1 is damaged: no T3 signature\n"},
      // The forward main header's first subtable, far past the table.
      {328, "\xf0\xff", "broken.tlb: table 1 is damaged: the lookup finds it broken at U+0001\n"},
  };
  for (const Damage &d : damages) {
    std::string broken = library;
    // The replacement has the same length as what it replaces, so every other offset in the
    // library stays valid.
    broken.replace(table + d.at, d.bytes.size(), d.bytes);
    work_.file("broken.tlb", broken);
    const Result checked = work_.run("tables --check --file broken.tlb");
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, "xostr: " + d.message);
    // Without --check the tables are only listed, and the damage does not change the status.
    EXPECT_EQ(work_.run("tables --file broken.tlb").status, 0);
  }

  // 100 bytes hold the 40-byte header but not all the records it announces, which gives a
  // different message from a file too short for the header.
  work_.file("short.tlb", library.substr(0, 100));
  const Result cut = work_.run("tables --file short.tlb");
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, "xostr: short.tlb: damaged: shorter than its header array\n");
}

TEST_F(CliTest, ClassifyAndBreaksShowWhatTheLibraryFinds) {
  const Result classified = work_.run("classify 'Å5'");
  EXPECT_EQ(classified.status, 0) << classified.err;
  EXPECT_EQ(classified.out.rfind("U+00C5           Å   alpha,alnum,upper", 0), 0u) << classified.out;
  EXPECT_NE(classified.out.find("lower å   stripped A "), std::string::npos) << classified.out;
  EXPECT_NE(classified.out.find("\nU+0035           5    alnum,ascii,digit,xdigit"), std::string::npos)
      << classified.out;
  // With a character set given, the first column shows the character's bytes in it instead of a U+
  // number.
  EXPECT_EQ(work_.run("classify --charset 932 '日'").out.rfind("93 FA", 0), 0u);

  // Positions count from 0: w is at 7, and the word after the bracket at 13 starts at 14. Line
  // pieces keep punctuation with its word, so the bracket opens the last piece.
  EXPECT_EQ(work_.run("breaks 'Hello, world (again).'").out,
            "word starts: 0 7 14\nline pieces: [Hello,][ ][world][ ][(again).]\n");
}

TEST_F(CliTest, HelpAndVersion) {
  const Result help = work_.run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Examples:"), std::string::npos);
  EXPECT_NE(work_.run("convert --help").out.find("xostr convert -f 850 -t utf-8"), std::string::npos);
  EXPECT_EQ(work_.run("--version").out, "xostr 0.1.0\n");
  // An unknown command counts as wrong use, with the same status as bad arguments.
  EXPECT_EQ(work_.run("frobnicate").status, 2);
}

}  // namespace
}  // namespace xostr::testing
