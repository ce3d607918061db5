// Matching a requested country and language against the country and
// language lists of a table header.
//
// A list is 24 bytes of two-character codes, each followed by a separator;
// it normally ends at a zero byte, but a list read from a file may fill all
// 24 bytes, so every scan here stops at the end of the list whatever it
// holds.
#pragma once

namespace xostr::tables {

// A requested code is generic when it is absent or contains "**" anywhere.
bool is_generic_code(const char *code);

// Whether the list (24 bytes) holds `text` as a substring; an empty text is
// found in every list.
bool list_contains(const unsigned char *list, const char *text);

struct PairFit {
  bool matched = false;
  // The matching pair names its country and language, neither being "**".
  bool specific = false;
};

// Walks the k-th country and k-th language codes together while both are
// present and stops at the first pair that fits: a code fits when it is
// "**" or equals the first two characters of the requested code. An absent
// request compares like "**".
PairFit scan_pairs(const unsigned char *countries,
                   const unsigned char *languages, const char *country,
                   const char *language);

}  // namespace xostr::tables
