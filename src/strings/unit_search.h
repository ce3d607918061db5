// Searching the units of a session string: positions as unit indices from
// the string's start, a character set as a zero-terminated string of units.
#pragma once

#include <cstddef>

#include "strings/unit_access.h"

namespace xostr::strings {

template <class Units>
const unsigned char *unit_address(const void *s, std::size_t index) {
  return static_cast<const unsigned char *>(s) + index * Units::width;
}

template <class Units>
unsigned char *unit_address(void *s, std::size_t index) {
  return static_cast<unsigned char *>(s) + index * Units::width;
}

// True when u is a unit of the set; the set's terminator is no member.
template <class Units>
bool in_set(const void *set, typename Units::Unit u) {
  for (std::size_t i = 0;; ++i) {
    const typename Units::Unit member = Units::load(set, i);
    if (member == 0) return false;
    if (member == u) return true;
  }
}

// The number of leading units of s that are in the set.
template <class Units>
std::size_t span_in(const void *s, const void *set) {
  std::size_t n = 0;
  for (typename Units::Unit u; (u = Units::load(s, n)) != 0 && in_set<Units>(set, u);) ++n;
  return n;
}

// The number of leading units of s that are not in the set.
template <class Units>
std::size_t span_outside(const void *s, const void *set) {
  std::size_t n = 0;
  for (typename Units::Unit u; (u = Units::load(s, n)) != 0 && !in_set<Units>(set, u);) ++n;
  return n;
}

}  // namespace xostr::strings
