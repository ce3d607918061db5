// Every character of every code page of the default library through
// `xostr convert` into UTF-8 and back, against glibc's iconv on the same
// input. Where they differ, the library's list of known differences must
// name the character.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "run_program.h"

namespace xostr::testing {
namespace {

// `number` selects the page for xostr and `iconv_name` the same page for iconv. `double_byte`
// allows a byte that iconv rejects alone to be tried as the first of a pair.
struct CodePage {
  unsigned number;
  const char *iconv_name;
  bool double_byte;
};
constexpr CodePage kCodePages[] = {
    {437, "IBM437", false}, {850, "IBM850", false}, {852, "IBM852", false}, {1250, "CP1250", false},
    {1251, "CP1251", false}, {1252, "CP1252", false}, {932, "CP932", true}, {936, "CP936", true},
    {949, "CP949", true},  {950, "CP950", true},
};

// One character through iconv; nullopt when iconv has no translation.
std::optional<std::string> iconv_one(const char *to, const char *from, const std::string &in) {
  // A new descriptor for each call means no conversion state carries over from the previous
  // character.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string copy = in;
  char out[32];
  char *in_at = copy.data(), *out_at = out;
  std::size_t in_left = copy.size(), out_left = sizeof out;
  // Success needs all input consumed. The second call, with null input, flushes what iconv may
  // still hold back; without it the last output could be missing.
  const bool done = iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1) &&
                    in_left == 0 && iconv(cd, nullptr, nullptr, &out_at, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!done) return std::nullopt;
  return std::string(out, static_cast<std::size_t>(out_at - out));
}

// A line of the differences file names a code page, a direction and a
// value or range: the byte or lead-trail pair for to-unicode, the unit for
// from-unicode.
struct Known {
  // Both ends belong to the range.
  unsigned code_page;
  std::string direction;
  unsigned first, last;
};

std::vector<Known> known_differences() {
  // If the file cannot be opened the list stays empty, and every difference then counts as a
  // failure.
  std::ifstream in(XOSTR_ICONV_DIFFERENCES);
  std::vector<Known> list;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Known k{};
    std::string range;
    fields >> k.code_page >> k.direction >> range;
    const std::size_t dash = range.find('-');
    // Values are hexadecimal: A1-DF gives 0xA1 and 0xDF, and a lone 5C gives 0x5C for both ends.
    // Without a dash, substr takes the whole string. A line without a value makes std::stoul
    // throw, which fails the test.
    k.first = static_cast<unsigned>(std::stoul(range.substr(0, dash), nullptr, 16));
    k.last = dash == std::string::npos ? k.first : static_cast<unsigned>(std::stoul(range.substr(dash + 1), nullptr, 16));
    list.push_back(k);
  }
  return list;
}

bool known(const std::vector<Known> &list, unsigned code_page, const char *direction, unsigned value) {
  for (const Known &k : list)
    if (k.code_page == code_page && k.direction == direction && value >= k.first && value <= k.last) return true;
  return false;
}

unsigned value_of(const std::string &bytes) {
  unsigned value = 0;
  // The first byte becomes the highest, so the pair 93 FA gives 0x93FA, the form used in the
  // differences file. The cast prevents sign extension.
  for (const char b : bytes) value = value << 8 | static_cast<unsigned char>(b);
  return value;
}

// The UTF-16 unit of a one-unit UTF-8 character.
unsigned unit_of(const std::string &utf8) {
  // UTF-16BE is written without a byte order mark, so one unit is exactly two bytes. A surrogate
  // pair gives four and returns 0xFFFFFFFF, beyond any 16-bit unit.
  const auto units = iconv_one("UTF-16BE", "UTF-8", utf8);
  return units && units->size() == 2 ? value_of(*units) : 0xFFFFFFFF;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ConvertIconvTest, EveryCharacterToUtf8AndBack) {
  const std::vector<Known> differences = known_differences();
  Workspace work;
  for (const CodePage &cp : kCodePages) {
    SCOPED_TRACE(cp.number);
    // Every character the code page has by iconv, and every byte beside.
    std::vector<std::string> characters;
    // Starting at 0x20, with second bytes from 0x40, keeps the newline byte out of every
    // character, so it can separate them.
    for (unsigned b = 0x20; b <= 0xFF; ++b) {
      const std::string one(1, static_cast<char>(b));
      // A byte that iconv rejects stays in the list unless it may lead a pair; xostr must then
      // answer with a question mark. Pairs that iconv rejects are left out.
      const bool lead = cp.double_byte && b >= 0x81 && !iconv_one("UTF-8", cp.iconv_name, one);
      if (!lead) {
        characters.push_back(one);
        continue;
      }
      for (unsigned t = 0x40; t <= 0xFE; ++t) {
        const std::string pair = one + static_cast<char>(t);
        if (iconv_one("UTF-8", cp.iconv_name, pair)) characters.push_back(pair);
      }
    }
    std::string text;
    for (const std::string &c : characters) text += c + "\n";
    const std::string number = std::to_string(cp.number);
    // One run converts the whole list, and line i of the output answers character i. The size must
    // match before the loops index by it.
    const std::vector<std::string> ours = lines_of(work.run("convert -f " + number + " -t utf-8", text).out);
    ASSERT_EQ(ours.size(), characters.size());

    std::vector<std::string> utf8;
    std::string back_text;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const auto theirs = iconv_one("UTF-8", cp.iconv_name, characters[i]);
      if (ours[i] != theirs.value_or("?") && !known(differences, cp.number, "to-unicode", value_of(characters[i])))
        ADD_FAILURE() << "to-unicode " << std::hex << value_of(characters[i]) << ": ours " << ours[i]
                      << ", iconv " << theirs.value_or("none");
      // Only characters that iconv translates go back, and both lists grow together so that their
      // indexes agree.
      if (theirs) {
        utf8.push_back(*theirs);
        back_text += *theirs + "\n";
      }
    }
    const std::vector<std::string> back = lines_of(work.run("convert -f utf-8 -t " + number, back_text).out);
    ASSERT_EQ(back.size(), utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      // The way back is compared with iconv's own choice, not with the starting bytes: code page
      // 932 has some characters twice, and only one code can come back.
      const auto theirs = iconv_one(cp.iconv_name, "UTF-8", utf8[i]);
      if (back[i] != theirs.value_or("?") && !known(differences, cp.number, "from-unicode", unit_of(utf8[i])))
        ADD_FAILURE() << "from-unicode " << utf8[i] << ": ours " << std::hex << value_of(back[i])
                      << ", iconv " << (theirs ? value_of(*theirs) : 0);
    }
  }
}

}  // namespace
}  // namespace xostr::testing
