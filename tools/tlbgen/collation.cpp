#include "collation.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <memory>
#include <optional>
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

// A place on the whole scale: the primary byte and the position after it,
// primary << 12 | position, 20 bits.
constexpr std::uint32_t kPositionsPerPrimary = 4096;

std::uint32_t at_place(std::uint32_t place) {
  if (place > 0xFFFFF) throw std::runtime_error("too many characters to rank");
  return ((place / kPositionsPerPrimary) << 24) | position(place % kPositionsPerPrimary);
}

constexpr std::uint32_t kOtherScripts = 0x5B;
constexpr std::uint32_t kSymbols = 0x7F;
// Symbols begin after the built-in values of ASCII punctuation, 0x7F217F..
constexpr std::uint32_t kFirstSymbolPosition = 0x80 << 4;

// A character whose collation value is its character value v times
// 0x10000 is one that a range-relative subtable computes; on the scale its
// place is v << 4. A long run of characters that follow each other both in
// code order and in ICU's order (the 588 Hangul syllables of one initial
// consonant) takes these places when the scale has not yet passed them, so
// that one subtable holds the whole run. A jump moves every script after
// it past ASCII punctuation and the symbols and spends places, so shorter
// runs, which save less, are listed.
constexpr std::size_t kMinComputedRun = 256;

std::optional<std::uint32_t> computed_place(std::uint32_t value) {
  if (value > 0xFFFF) return std::nullopt;
  return value << 4;
}

std::uint32_t place_of(std::uint32_t primary, std::uint32_t rank) {
  return primary * kPositionsPerPrimary + rank;
}

std::uint32_t case_weight(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER ? 2 : 1;
}

// The characters of one primary key, by secondary key.
using Accents = std::map<Key, std::vector<std::uint32_t>>;

// The plain form of a group: of the characters without accent, the one
// with the lowest tertiary key (가 rather than the circled ㉮ beside it).
std::uint32_t plain_member(const Accents &accents, const Charset &set, const UCollator *tertiary) {
  const std::vector<std::uint32_t> &members = accents.begin()->second;
  return *std::min_element(members.begin(), members.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::pair(sort_key(tertiary, set.to_unicode.at(a)), a) <
           std::pair(sort_key(tertiary, set.to_unicode.at(b)), b);
  });
}

// Of groups in ICU's order with the values of their plain characters, those
// in runs of at least kMinComputedRun consecutive values. Up to
// kPositionsAfterPlace - 1 other groups may sort between two characters of
// a run (the circled ㉽ 주의 between 주 and 죽): they take the positions
// after the first one's place.
constexpr std::size_t kPositionsAfterPlace = 16;

std::vector<bool> in_computed_runs(const std::vector<std::uint32_t> &plain) {
  std::vector<std::vector<std::size_t>> runs;
  std::map<std::uint32_t, std::size_t> open;  // next value of a run -> the run
  for (std::size_t k = 0; k < plain.size(); ++k) {
    const auto run = open.find(plain[k]);
    if (run != open.end() && k - runs[run->second].back() <= kPositionsAfterPlace) {
      runs[run->second].push_back(k);
      open.emplace(plain[k] + 1, run->second);
      open.erase(run);
    } else {
      if (run != open.end()) open.erase(run);
      open.emplace(plain[k] + 1, runs.size());
      runs.push_back({k});
    }
  }
  std::vector<bool> marked(plain.size(), false);
  for (const auto &members : runs)
    if (members.size() >= kMinComputedRun)
      for (const std::size_t k : members) marked[k] = true;
  return marked;
}

}  // namespace

std::uint32_t code_order_base(const std::map<std::uint32_t, std::uint32_t> &values,
                              std::uint32_t last) {
  std::uint32_t highest = 0;
  for (const auto &[value, collation] : values) highest = std::max(highest, collation);
  const std::uint32_t base = (highest >> 16) + 1;
  // 0xFFFF3FFF is the value of a character without one.
  if (base + (last >> 14) >= 0xFFFF)
    throw std::runtime_error("no room on the scale for characters in code order");
  return base;
}

std::uint32_t code_order_value(std::uint32_t base, std::uint32_t value) {
  return ((base + (value >> 14)) << 16) | (value & 0x3FFF);
}

std::map<std::uint32_t, std::uint32_t> collation_values(const Charset &set,
                                                        const std::string &locale) {
  const Collator primary = open_collator(locale, UCOL_PRIMARY);
  const Collator secondary = open_collator(locale, UCOL_SECONDARY);
  const Collator tertiary = open_collator(locale, UCOL_TERTIARY);

  // The primaries of the ASCII letters and digits anchor the scale.
  std::vector<std::pair<Key, std::uint32_t>> anchors;
  for (char32_t c = '0'; c <= '9'; ++c) anchors.push_back({sort_key(primary.get(), c), c});
  for (char32_t c = 'A'; c <= 'Z'; ++c) anchors.push_back({sort_key(primary.get(), c), c});
  std::sort(anchors.begin(), anchors.end());
  const Key &first_anchor = anchors.front().first;

  // Characters by primary key; within one, their secondary keys.
  std::map<Key, Accents> groups;
  std::map<std::uint32_t, std::uint32_t> values;
  // The characters ICU ignores take the values from kCollationIgnorable up
  // in code order, below every printable character: each its own, and a run
  // of them one range-relative subtable.
  std::uint32_t next_ignorable = kCollationIgnorable;
  for (const auto &[value, character] : set.to_unicode) {
    const Key key = sort_key(primary.get(), character);
    if (ignorable(key)) {
      if (next_ignorable > kLastIgnorable)
        throw std::runtime_error("too many ignorable characters");
      values[value] = next_ignorable++;
      continue;
    }
    groups[key][sort_key(secondary.get(), character)].push_back(value);
  }

  struct Placed {
    const Accents *accents;
    std::uint32_t base;
    // The character whose value is the base itself, when it is computed.
    std::optional<std::uint32_t> computed;
  };
  std::vector<Placed> placed;
  std::vector<std::size_t> others;  // groups of other scripts, in ICU's order
  std::vector<std::uint32_t> plain;  // and the values of their plain characters
  std::uint32_t symbol_rank = kFirstSymbolPosition;
  std::map<std::uint32_t, std::uint32_t> after_anchor;  // anchor -> positions used
  for (const auto &[key, accents] : groups) {
    std::uint32_t base = 0;
    const auto anchor = std::upper_bound(
        anchors.begin(), anchors.end(), key,
        [](const Key &k, const std::pair<Key, std::uint32_t> &a) { return k < a.first; });
    // A letter sorts with the Latin ones when any character of its group
    // is Latin (the Latin beta ꞵ beside the modifier ᵝ).
    bool latin = false;
    for (const auto &[accent_key, members] : accents)
      for (const std::uint32_t member : members) {
        UErrorCode error = U_ZERO_ERROR;
        latin = latin || uscript_getScript(static_cast<UChar32>(set.to_unicode.at(member)),
                                           &error) == USCRIPT_LATIN;
      }
    if (key < first_anchor) {
      base = at_place(place_of(kSymbols, symbol_rank++));
    } else if (std::prev(anchor)->first == key) {
      base = std::prev(anchor)->second << 24;
    } else if (latin) {
      // A letter of its own in this alphabet sorts after the ASCII letter
      // before it (Swedish å after z, Spanish ñ after n).
      const std::uint32_t letter = std::prev(anchor)->second;
      base = (letter << 24) | position(++after_anchor[letter]);
    } else {
      others.push_back(placed.size());
      const std::uint32_t member = plain_member(accents, set, tertiary.get());
      plain.push_back(member);
      placed.push_back({&accents, 0, member});
      continue;
    }
    placed.push_back({&accents, base, std::nullopt});
  }

  // Other scripts take the places from kOtherScripts on, one after another
  // in ICU's order, and jump to the computed places of a run ahead of them.
  // Only a jump carries them past ASCII punctuation and the symbols.
  const std::vector<bool> computed = in_computed_runs(plain);
  const std::uint32_t punctuation = place_of(kSymbols, 0);
  const std::uint32_t after_symbols = place_of(kSymbols, symbol_rank);
  std::uint32_t last = place_of(kOtherScripts, 0) - 1;
  for (std::size_t k = 0; k < others.size(); ++k) {
    Placed &group = placed[others[k]];
    const std::optional<std::uint32_t> wanted = computed_place(plain[k]);
    if (computed[k] && wanted && *wanted > last && *wanted >= after_symbols) {
      last = *wanted;
    } else {
      ++last;
      group.computed.reset();
      if (last >= punctuation && last < after_symbols)
        throw std::runtime_error("other scripts run into the symbols");
    }
    group.base = at_place(last);
  }

  // Within one accent weight, characters of the same case that ICU tells
  // apart only at a finer level (ａ beside a) or not at all (the Angstrom
  // sign beside Å) take the accent weights after it, in ICU's order, so
  // that no two characters share a value while case still compares alone.
  for (const Placed &group : placed) {
    std::uint32_t accent = 0;
    for (const auto &[accent_key, unordered] : *group.accents) {
      std::vector<std::uint32_t> members = unordered;
      std::sort(members.begin(), members.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::pair(sort_key(tertiary.get(), set.to_unicode.at(a)), a) <
               std::pair(sort_key(tertiary.get(), set.to_unicode.at(b)), b);
      });
      std::map<std::uint32_t, std::uint32_t> taken;  // case weight -> weights used
      std::uint32_t widest = 1;
      for (const std::uint32_t value : members) {
        if (value == group.computed) {
          values[value] = group.base;
          continue;
        }
        const std::uint32_t case_bits = case_weight(set.to_unicode.at(value));
        const std::uint32_t extra = taken[case_bits]++;
        widest = std::max(widest, extra + 1);
        values[value] = group.base | (std::min<std::uint32_t>(accent + extra, 0xFF) << 2) |
                        case_bits;
      }
      accent += widest;
    }
  }
  return values;
}

}  // namespace xostr::tools::tlbgen
