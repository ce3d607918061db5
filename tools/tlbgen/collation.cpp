#include "collation.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace xostr::tools::tlbgen {
namespace {

struct CollatorCloser {
  void operator()(UCollator *collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

using Key = std::string;

Collator open_collator(const std::string &locale, UCollationStrength strength) {
  UErrorCode error = U_ZERO_ERROR;
  Collator collator(ucol_open(locale.c_str(), &error));
  if (U_FAILURE(error)) throw std::runtime_error("ICU has no collator for '" + locale + "'");
  ucol_setStrength(collator.get(), strength);
  return collator;
}

Key sort_key(const UCollator *collator, char32_t c) {
  const UChar unit = static_cast<UChar>(c);
  uint8_t buffer[64];
  const int32_t length = ucol_getSortKey(collator, &unit, 1, buffer, sizeof buffer);
  return Key(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(length));
}

// ICU's keys end with a zero byte; a key of only that sorts as nothing.
bool ignorable(const Key &key) {
  return key.size() <= 1;
}

// Position r after a primary byte: bits 16..23 and 10..13.
std::uint32_t position(std::uint32_t r) {
  return ((r >> 4) << 16) | ((r & 0xF) << 10);
}

constexpr std::uint32_t kPositionsPerPrimary = 4096;
constexpr std::uint32_t kOtherScripts = 0x5B;
constexpr std::uint32_t kSymbols = 0x7F;
// Symbols begin after the built-in values of ASCII punctuation, 0x7F217F..
constexpr std::uint32_t kFirstSymbolPosition = 0x80 << 4;
constexpr std::uint32_t kIgnorable = 0x00000800;

std::uint32_t ranked(std::uint32_t first_primary, std::uint32_t rank) {
  const std::uint32_t primary = first_primary + rank / kPositionsPerPrimary;
  if (primary > 0xFF) throw std::runtime_error("too many characters to rank");
  return (primary << 24) | position(rank % kPositionsPerPrimary);
}

std::uint32_t case_weight(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER ? 2 : 1;
}

}  // namespace

std::map<std::uint32_t, std::uint32_t> collation_values(const Charset &set,
                                                        const std::string &locale) {
  const Collator primary = open_collator(locale, UCOL_PRIMARY);
  const Collator secondary = open_collator(locale, UCOL_SECONDARY);

  // The primaries of the ASCII letters and digits anchor the scale.
  std::vector<std::pair<Key, std::uint32_t>> anchors;
  for (char32_t c = '0'; c <= '9'; ++c) anchors.push_back({sort_key(primary.get(), c), c});
  for (char32_t c = 'A'; c <= 'Z'; ++c) anchors.push_back({sort_key(primary.get(), c), c});
  std::sort(anchors.begin(), anchors.end());
  const Key &first_anchor = anchors.front().first;

  // Characters by primary key; within one, their secondary keys.
  std::map<Key, std::map<Key, std::vector<std::uint32_t>>> groups;
  std::map<std::uint32_t, std::uint32_t> values;
  for (const auto &[value, character] : set.to_unicode) {
    const Key key = sort_key(primary.get(), character);
    if (ignorable(key)) {
      values[value] = kIgnorable;
      continue;
    }
    groups[key][sort_key(secondary.get(), character)].push_back(value);
  }

  std::uint32_t symbol_rank = kFirstSymbolPosition;
  std::uint32_t other_rank = 0;
  std::map<std::uint32_t, std::uint32_t> after_anchor;  // anchor -> positions used
  for (const auto &[key, accents] : groups) {
    std::uint32_t base = 0;
    const auto anchor = std::upper_bound(
        anchors.begin(), anchors.end(), key,
        [](const Key &k, const std::pair<Key, std::uint32_t> &a) { return k < a.first; });
    const char32_t sample = set.to_unicode.at(accents.begin()->second.front());
    UErrorCode error = U_ZERO_ERROR;
    const bool latin = uscript_getScript(static_cast<UChar32>(sample), &error) == USCRIPT_LATIN;
    if (key < first_anchor) {
      base = ranked(kSymbols, symbol_rank++);
    } else if (std::prev(anchor)->first == key) {
      base = std::prev(anchor)->second << 24;
    } else if (latin) {
      // A letter of its own in this alphabet sorts after the ASCII letter
      // before it (Swedish å after z, Spanish ñ after n).
      const std::uint32_t letter = std::prev(anchor)->second;
      base = (letter << 24) | position(++after_anchor[letter]);
    } else {
      base = ranked(kOtherScripts, other_rank++);
    }
    std::uint32_t accent = 0;
    for (const auto &[accent_key, members] : accents) {
      for (const std::uint32_t value : members) {
        const char32_t character = set.to_unicode.at(value);
        values[value] =
            base | (std::min<std::uint32_t>(accent, 0xFF) << 2) | case_weight(character);
      }
      ++accent;
    }
  }
  return values;
}

}  // namespace xostr::tools::tlbgen
