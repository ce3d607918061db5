// Word starts: the next one after a position and the one before it. A word
// is a run of word characters; a forced-break character is a word of one
// character by itself. Positions move by code units.

#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/break_text.h"
#include "strings/unit_access.h"
#include "strings/unit_search.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

template <class Units>
xotSTATUS next_word(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  const BreakText<Units> text{hStr, *ppString};
  std::size_t pos = 0;
  if (text.forcebrk(0)) {
    pos = 1;
  } else {
    // The rest of the current word, then the gap up to the next one.
    while (text.word(pos)) ++pos;
    if (!text.forcebrk(pos))
      while (text.unit(pos) != 0 && !text.alnum(pos)) ++pos;
  }
  if (text.unit(pos) == 0) return XOSTR_ERR_NOT_FOUND;
  *ppString = unit_address<Units>(*ppString, pos);
  return XOSTR_OK;
}

// Positions are unit indices from the string's start; the walk never goes
// below index 0.
template <class Units>
xotSTATUS previous_word(xotSTRHStr hStr, xotSTRUniStr *ppString, const void *start,
                        std::size_t from) {
  const BreakText<Units> text{hStr, start};
  std::size_t pos = from;
  // Whether the walk crossed from one word into what lies before it.
  bool transition = false;
  if (pos != 0 && text.forcebrk(pos)) {
    --pos;
    transition = true;
  } else {
    while (pos != 0 && text.word(pos)) --pos;
  }
  while (pos != 0 && !text.alnum(pos)) {
    --pos;
    transition = true;
  }
  if (text.word(pos))
    while (pos != 0 && text.word(pos - 1)) --pos;
  if (pos == from || !text.alnum(pos) || !transition) return XOSTR_ERR_NOT_FOUND;
  *ppString = static_cast<unsigned char *>(*ppString) - (from - pos) * Units::width;
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

namespace strings = xostr::strings;

extern "C" {

xotSTATUS xoSTRNextWord(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || ppString == nullptr || *ppString == nullptr) return XOSTR_ERR_FAILED;
  return strings::with_units(*record, [&](auto units) {
    return strings::next_word<decltype(units)>(hStr, ppString);
  });
}

// The position must lie in the same string as pStrStart, a whole number of
// units after it; one before the start, or between two units of a Unicode
// string, is refused with XOSTR_ERR_FAILED, since walking back from it would
// never meet the start and would leave the string.
xotSTATUS xoSTRPrevWord(xotSTRHStr hStr, xotSTRUniStr *ppString, xotSTRConstUniStr pStrStart) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || ppString == nullptr || *ppString == nullptr || pStrStart == nullptr)
    return XOSTR_ERR_FAILED;
  const auto at = reinterpret_cast<std::uintptr_t>(*ppString);
  const auto start = reinterpret_cast<std::uintptr_t>(pStrStart);
  return strings::with_units(*record, [&](auto units) {
    using Units = decltype(units);
    if (at < start || (at - start) % Units::width != 0) return XOSTR_ERR_FAILED;
    return strings::previous_word<Units>(hStr, ppString, pStrStart, (at - start) / Units::width);
  });
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRNextWord, XOSTRNEXTWORD)
XOSTR_EXPORT_ALIAS(xoSTRPrevWord, XOSTRPREVWORD)
