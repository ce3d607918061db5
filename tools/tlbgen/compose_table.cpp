// VEXOR's key composition table, from an X11 Compose file: every sequence
// of the compose key and two keys that type ASCII characters, whose result
// is one character VEXOR holds. The key is the two characters as the
// lookup reads a pair of ASCII characters, first << 8 | second.
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "table_builders.h"
#include "vexor_charset.h"

namespace xostr::tools::tlbgen {
namespace {

// The X11 names of the keys that type printable ASCII characters, apart
// from the letters and digits, which are named by themselves.
const std::map<std::string, char> kAsciiKeys = {
    {"space", ' '},      {"exclam", '!'},       {"quotedbl", '"'},    {"numbersign", '#'},
    {"dollar", '$'},     {"percent", '%'},      {"ampersand", '&'},   {"apostrophe", '\''},
    {"parenleft", '('},  {"parenright", ')'},   {"asterisk", '*'},    {"plus", '+'},
    {"comma", ','},      {"minus", '-'},        {"period", '.'},      {"slash", '/'},
    {"colon", ':'},      {"semicolon", ';'},    {"less", '<'},        {"equal", '='},
    {"greater", '>'},    {"question", '?'},     {"at", '@'},          {"bracketleft", '['},
    {"backslash", '\\'}, {"bracketright", ']'}, {"asciicircum", '^'}, {"underscore", '_'},
    {"grave", '`'},      {"braceleft", '{'},    {"bar", '|'},         {"braceright", '}'},
    {"asciitilde", '~'},
};

int ascii_of(const std::string &key) {
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return key[0];
  const auto found = kAsciiKeys.find(key);
  return found == kAsciiKeys.end() ? -1 : found->second;
}

// The one BMP character a UTF-8 string holds, or 0.
char32_t single_character(const std::string &utf8) {
  const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
  const std::size_t n = utf8.size();
  if (n == 1 && s[0] < 0x80) return s[0];
  if (n == 2 && (s[0] & 0xE0) == 0xC0) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if (n == 3 && (s[0] & 0xF0) == 0xE0)
    return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  return 0;
}

struct Sequence {
  std::vector<std::string> keys;  // key names without their angle brackets
  std::string result;             // the quoted result, as written
};

// A line "<key> <key> ... : "result" keysym # comment", or nothing.
std::optional<Sequence> parse_sequence(const std::string &line) {
  Sequence sequence;
  std::size_t at = 0;
  for (;;) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos || line[at] != '<') break;
    const std::size_t end = line.find('>', at);
    if (end == std::string::npos) return std::nullopt;
    sequence.keys.push_back(line.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  if (sequence.keys.empty() || at == std::string::npos || line[at] != ':') return std::nullopt;
  const std::size_t open = line.find('"', at);
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  sequence.result = line.substr(open + 1, close - open - 1);
  return sequence;
}

}  // namespace

BuiltTable compose_table(const TableEntry &entry, const Charset &vexor) {
  if (!vexor.vexor) fail(entry, "the compose table is a table of VEXOR");
  if (entry.data.rfind("x11:", 0) != 0) fail(entry, "a compose table is made from x11:<file>");
  std::ifstream in(entry.data.substr(4));
  if (!in) fail(entry, "cannot read " + entry.data.substr(4));
  PlanInput input;
  input.width = 3;
  input.key_width = 2;
  std::size_t sequences = 0;
  std::string line;
  while (std::getline(in, line)) {
    const auto sequence = parse_sequence(line);
    if (!sequence || sequence->keys.size() != 3 || sequence->keys[0] != "Multi_key") continue;
    ++sequences;
    const int first = ascii_of(sequence->keys[1]), second = ascii_of(sequence->keys[2]);
    const char32_t result = single_character(sequence->result);
    const auto value = vexor.from_unicode.find(result);
    if (first < 0 || second < 0 || result == 0 || value == vexor.from_unicode.end()) continue;
    const std::uint32_t key =
        (static_cast<std::uint32_t>(first) << 8) | static_cast<std::uint32_t>(second);
    input.targets.emplace_back(key, vexor_target(value->second, 3));
  }
  const tlb::Body body(kFormatVexor1, kFailNone, plan_subtables(input));
  return single_body(entry, body, key_count(input), sequences);
}

}  // namespace xostr::tools::tlbgen
