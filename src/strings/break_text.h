// The text that the word and line breaking calls walk: positions are unit
// indices from a base address, and each position is classified by the
// character that begins there.
#pragma once

#include <cstddef>

#include "strings/char_class.h"
#include "strings/properties.h"
#include "strings/unit_search.h"

namespace xostr::strings {

template <class Units>
struct BreakText {
  xotSTRHStr session;
  const void *base;

  typename Units::Unit unit(std::size_t i) const { return Units::load(base, i); }
  const unsigned char *address(std::size_t i) const { return unit_address<Units>(base, i); }
  // A word character.
  bool alnum(std::size_t i) const { return has_class(session, address(i), kAlnumMask); }
  // A character that is a word by itself, such as an ideograph.
  bool forcebrk(std::size_t i) const { return has_class(session, address(i), kPropForcedBreak); }
  // A character of a word of several characters.
  bool word(std::size_t i) const { return alnum(i) && !forcebrk(i); }
};

}  // namespace xostr::strings
