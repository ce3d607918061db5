// The next position at which a line may be broken. Each call consumes one
// unbreakable piece: opening brackets, then one word (or one forced-break
// character, or any one other character), then closing punctuation. The
// piece that reaches the end of the string is not reported: the caller takes
// the end as the last break.

#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/break_text.h"
#include "strings/unit_access.h"
#include "strings/unit_search.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// Characters that may not end a line, "([{", and that may not start one,
// "),.]}", matched by unit equality in either unit form.
constexpr std::uint8_t kNotEndOfLine8[] = {0x28, 0x5B, 0x7B, 0};
constexpr std::uint16_t kNotEndOfLine16[] = {0x28, 0x5B, 0x7B, 0};
constexpr std::uint8_t kNotStartOfLine8[] = {0x29, 0x2C, 0x2E, 0x5D, 0x7D, 0};
constexpr std::uint16_t kNotStartOfLine16[] = {0x29, 0x2C, 0x2E, 0x5D, 0x7D, 0};

template <class Units>
const void *of_width(const void *bytes, const void *wide) {
  return Units::width == 1 ? bytes : wide;
}

template <class Units>
xotSTATUS next_line_break(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  const BreakText<Units> text{hStr, *ppString};
  std::size_t pos = span_in<Units>(text.base, of_width<Units>(kNotEndOfLine8, kNotEndOfLine16));
  if (text.alnum(pos)) {
    if (text.forcebrk(pos)) {
      ++pos;
    } else {
      while (text.unit(pos) != 0 && text.word(pos)) ++pos;
    }
  } else if (text.unit(pos) != 0) {
    ++pos;
  }
  pos += span_in<Units>(text.address(pos), of_width<Units>(kNotStartOfLine8, kNotStartOfLine16));
  if (text.unit(pos) == 0 || pos == 0) return XOSTR_ERR_NOT_FOUND;
  *ppString = unit_address<Units>(*ppString, pos);
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRLineBrk(xotSTRHStr hStr, xotSTRUniStr *ppString) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || ppString == nullptr || *ppString == nullptr) return XOSTR_ERR_FAILED;
  return xostr::strings::with_units(*record, [&](auto units) {
    return xostr::strings::next_line_break<decltype(units)>(hStr, ppString);
  });
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRLineBrk, XOSTRLINEBRK)
