// Every character of every code page of the default library, translated
// between sessions with xoSTRCpyXlate, against glibc's iconv in both
// directions. Where the two disagree, iconv_differences.txt says why; a
// disagreement it does not list, or a line that explains nothing, fails.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "icu_code_page.h"
#include "installed_library.h"

namespace xostr::testing {
namespace {

std::string hex(const std::string &bytes) {
  std::string text;
  char digits[3];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text.empty() ? "-" : text;
}

struct CodePage {
  unsigned number;
  xotSTRCharSet csid;
  const char *iconv_name;
  bool double_byte;
  const char *icu_name;
};

const CodePage kCodePages[] = {
    {437, 8, "IBM437", false, "ibm-437_P100-1995"},
    {850, 9, "IBM850", false, "ibm-850_P100-1995"},
    {852, 2, "IBM852", false, "ibm-852_P100-1995"},
    {1250, 80, "CP1250", false, "windows-1250"},
    {1251, 81, "CP1251", false, "windows-1251"},
    {1252, 82, "CP1252", false, "windows-1252"},
    {932, 18, "CP932", true, "windows-932"},
    {936, 27, "CP936", true, "windows-936-2000"},
    {949, 24, "CP949", true, "windows-949-2000"},
    {950, 26, "CP950", true, "windows-950-2000"},
};


class Iconv {
 public:
  Iconv(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv &) = delete;
  Iconv &operator=(const Iconv &) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::optional<std::string> convert(const std::string &input) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in = input;
    char out[16];
    char *in_at = in.data();
    char *out_at = out;
    std::size_t in_left = in.size(), out_left = sizeof out;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0)
      return std::nullopt;
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1))
      return std::nullopt;
    return std::string(out, static_cast<std::size_t>(out_at - out));
  }

  // Whether the byte alone is the start of a longer character.
  bool starts_longer(char byte) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char *in_at = &byte;
    char *out_at = out;
    std::size_t in_left = 1, out_left = sizeof out;
    return iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) &&
           errno == EINVAL;
  }

 private:
  iconv_t cd_;
};

struct Difference {
  unsigned code_page;
  std::string direction;
  unsigned value;
  std::string ours;
  std::string theirs;
};

std::string describe(const Difference &d) {
  char value[16];
  std::snprintf(value, sizeof value, "%04X", d.value);
  std::string text = std::to_string(d.code_page);
  text += " ";
  text += d.direction;
  text += " ";
  text += value;
  text += " ";
  text += d.ours;
  text += " ";
  text += d.theirs;
  return text;
}

// A line of the differences file: code page, direction, a value or a range
// of values, our result and iconv's ("-" none, "*" any), and the reason.
struct Explanation {
  unsigned code_page = 0;
  std::string direction;
  unsigned first = 0, last = 0;
  std::string ours, theirs;
  std::string line;
  bool used = false;

  bool explains(const Difference &d) const {
    return d.code_page == code_page && d.direction == direction && d.value >= first &&
           d.value <= last && (ours == "*" || ours == d.ours) &&
           (theirs == "*" || theirs == d.theirs);
  }
};

std::vector<Explanation> read_explanations() {
  std::ifstream in(XOSTR_ICONV_DIFFERENCES);
  std::vector<Explanation> list;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Explanation e;
    std::string values;
    fields >> e.code_page >> e.direction >> values >> e.ours >> e.theirs;
    const auto dash = values.find('-');
    e.first = static_cast<unsigned>(std::stoul(values.substr(0, dash), nullptr, 16));
    e.last = dash == std::string::npos
                 ? e.first
                 : static_cast<unsigned>(std::stoul(values.substr(dash + 1), nullptr, 16));
    e.line = line;
    list.push_back(e);
  }
  return list;
}

// Our translation of one input, as a caller gets it: the input as a string
// of the source session, copied into the target session with xoSTRCpyXlate,
// untranslatable characters left out: the bytes before the terminator.
std::string ours(const std::string &input, const Session &source, const Session &target) {
  const std::optional<std::string> copy = translated_copy(input, source, target);
  if (!copy) ADD_FAILURE() << "xoSTRCpyXlate failed for " << hex(input);
  return copy.value_or(std::string{});
}

// UTF-16LE bytes as the hex of their units, high byte first.
std::string unit_hex(const std::string &utf16le) {
  std::string swapped;
  for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    swapped += utf16le[i + 1];
    swapped += utf16le[i];
  }
  return hex(swapped);
}

void compare_code_page(const CodePage &cp, std::vector<Difference> &differences) {
  const Session unicode(1, "enu", 160);
  const Session code_page(1, "enu", cp.csid);
  Iconv decoder("UCS-2LE", cp.iconv_name), encoder(cp.iconv_name, "UCS-2LE");
  ASSERT_TRUE(decoder.ok() && encoder.ok()) << cp.iconv_name;

  // Every byte, and every pair whose first byte is a lead byte by either
  // reading: a pair after any other byte is two characters.
  std::vector<std::string> inputs;
  for (unsigned first = 1; first <= 0xFF; ++first) {
    const char lead = static_cast<char>(first);
    inputs.push_back(std::string(1, lead));
    const bool lead_byte = decoder.starts_longer(lead) ||
                           xoSTRIsleadbyte(code_page.handle(), &lead) == XOSTR_TRUE;
    if (cp.double_byte && lead_byte)
      for (unsigned second = 0x40; second <= 0xFE; ++second)
        inputs.push_back(std::string{lead, static_cast<char>(second)});
  }
  for (const std::string &input : inputs) {
    const std::string mine = unit_hex(ours(input, code_page, unicode));
    const auto decoded = decoder.convert(input);
    const std::string theirs = decoded ? unit_hex(*decoded) : "-";
    unsigned value = 0;
    for (const char byte : input) value = (value << 8) | static_cast<unsigned char>(byte);
    if (mine != theirs) differences.push_back({cp.number, "to-unicode", value, mine, theirs});
  }
  for (unsigned unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const std::string input{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const std::string mine = hex(ours(input, unicode, code_page));
    const auto converted = encoder.convert(input);
    const std::string theirs = converted ? hex(*converted) : "-";
    if (mine != theirs) differences.push_back({cp.number, "from-unicode", unit, mine, theirs});
  }
}

// The repertoire a double-byte table that cannot hold everything takes
// first: every character of it must be there, which no line of the
// differences file may excuse.
TEST(TranslationAgainstIconv, FirstRepertoiresAreWhole) {
  const InstalledLibrary library;
  struct Core {
    CodePage cp;
    unsigned first, last;  // lead << 8 | trail
    unsigned low_trail;
  };
  const Core cores[] = {
      {kCodePages[7], 0xA1A1, 0xF7FE, 0xA1},  // GB 2312
      {kCodePages[8], 0xA1A1, 0xFEFE, 0xA1},  // KS X 1001
      {kCodePages[9], 0xA140, 0xC67E, 0x40},  // Big5 symbols and level 1
  };
  for (const Core &core : cores) {
    const Session unicode(1, "enu", 160);
    const Session code_page(1, "enu", core.cp.csid);
    Iconv decoder("UCS-2LE", core.cp.iconv_name), encoder(core.cp.iconv_name, "UCS-2LE");
    std::size_t checked = 0;
    for (unsigned value = core.first; value <= core.last; ++value) {
      if ((value & 0xFF) < core.low_trail || (value & 0xFF) == 0xFF) continue;
      const std::string input{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
      const auto theirs = decoder.convert(input);
      if (!theirs || theirs->size() != 2) continue;
      ++checked;
      const std::string mine = ours(input, code_page, unicode);
      ASSERT_NE(mine.size(), 0u) << core.cp.number << " " << hex(input);
      const auto encoded = encoder.convert(*theirs);
      ASSERT_TRUE(encoded.has_value());
      EXPECT_EQ(hex(ours(*theirs, unicode, code_page)), hex(*encoded))
          << core.cp.number << " " << hex(input);
    }
    EXPECT_GT(checked, 5000u) << core.cp.number;
  }
}

TEST(TranslationAgainstIconv, EveryDifferenceIsListedWithItsReason) {
  const InstalledLibrary library;
  std::vector<Difference> differences;
  for (const CodePage &cp : kCodePages) compare_code_page(cp, differences);
  std::vector<Explanation> explanations = read_explanations();
  std::size_t unexplained = 0;
  std::map<unsigned, std::unique_ptr<IcuCodePage>> vendor;
  for (const CodePage &cp : kCodePages)
    vendor.emplace(cp.number, std::make_unique<IcuCodePage>(cp.icu_name));
  std::size_t one_way = 0;
  for (const Difference &d : differences) {
    bool found = false;
    for (Explanation &e : explanations)
      if (e.explains(d)) {
        e.used = found = true;
        break;
      }
    if (found) continue;
    // Where iconv has no mapping for a character that the vendor's table
    // writes one way, the tables write it as the vendor does.
    if (d.direction == "from-unicode" && d.theirs == "-" &&
        d.ours == hex(vendor.at(d.code_page)->encode_with_one_way(d.value))) {
      ++one_way;
      continue;
    }
    if (++unexplained <= 100000) ADD_FAILURE() << "unlisted: " << describe(d);
  }
  EXPECT_EQ(unexplained, 0u);
  EXPECT_GT(one_way, 0u);
  for (const Explanation &e : explanations) EXPECT_TRUE(e.used) << "explains nothing: " << e.line;
}

}  // namespace
}  // namespace xostr::testing
