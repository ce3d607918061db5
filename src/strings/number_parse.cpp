// Parsing the number at the start of a session string. Only ASCII digits,
// signs and the decimal point take part; no table is used.
//
// A Unicode string is narrowed into the working buffer first (conv_buffer.h);
// the integer calls read a byte string where it lies, while the real call
// always goes through the buffer so that it can map the caller's decimal
// separator to ".". The calls refuse an absent session or reference with
// XOSTR_ERR_FAILED before storing anything: each would otherwise be
// dereferenced.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/conv_buffer.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Spaces and tabs, then one sign and decimal digits. The value wraps around
// in 32 bits, as the digits run on; unsigned arithmetic makes the wrap
// defined.
std::uint32_t parse_integer(const char *p) {
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint32_t value = 0;
  for (; is_digit(*p); ++p) value = value * 10u + static_cast<std::uint32_t>(*p - '0');
  return negative ? 0u - value : value;
}

// White space 0x09 to 0x0D and 0x20, one sign, then the longest prefix that
// forms a decimal number: digits with an optional "." and fraction, and an
// exponent only when digits follow "e" or "E" and its sign ("1e" and "1e+"
// give 1.0). Names such as "inf" and "nan" and hexadecimal forms are no
// numbers here ("0x1p3" gives 0.0). std::from_chars reads "." whatever the
// process's locale says.
double parse_real(const char *p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!is_digit(p[0]) && !(p[0] == '.' && is_digit(p[1]))) return 0.0;

  double value = 0.0;
  const char *const end = p + std::strlen(p);
  const auto [stop, error] = std::from_chars(p, end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // A result too large gives infinity and one too small gives 0, as strtod
    // does. The text holds at most 255 characters, so its digits alone stay
    // far inside the range of a double: only the exponent's sign can have
    // taken the value out of it.
    const char *const e = std::find_if(p, stop, [](char c) { return c == 'e' || c == 'E'; });
    const bool shrinks = e != stop && e[1] == '-';
    value = shrinks ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

// The text the integer calls read: a byte string where it lies, a Unicode
// string narrowed into the working buffer.
const char *integer_text(const QENInfo &record, const void *s) {
  if (frame::is_unicode(record)) return narrow_into_conv_buffer(s, 0);
  return static_cast<const char *>(s);
}

// The text the real call reads: always in the working buffer, with the
// caller's separator stored as ".".
const char *real_text(const QENInfo &record, const void *s, const void *separator) {
  if (frame::is_unicode(record)) {
    return narrow_into_conv_buffer(s, WideUnits::load(separator, 0));
  }
  return copy_into_conv_buffer(s, ByteUnits::load(separator, 0));
}

}  // namespace
}  // namespace xostr::strings

using xostr::frame::record_of;

extern "C" {

xotSTATUS xoSTRAtoi(xotSTRHStr hStr, xotSTRConstUniStr pString, int16_t *pVal) {
  const QENInfo *record = record_of(hStr);
  if (record == nullptr || pString == nullptr || pVal == nullptr) return XOSTR_ERR_FAILED;
  const std::uint32_t value =
      xostr::strings::parse_integer(xostr::strings::integer_text(*record, pString));
  *pVal = static_cast<int16_t>(static_cast<uint16_t>(value));
  return XOSTR_OK;
}

xotSTATUS xoSTRAtol(xotSTRHStr hStr, xotSTRConstUniStr pString, int32_t *pVal) {
  const QENInfo *record = record_of(hStr);
  if (record == nullptr || pString == nullptr || pVal == nullptr) return XOSTR_ERR_FAILED;
  *pVal = static_cast<int32_t>(
      xostr::strings::parse_integer(xostr::strings::integer_text(*record, pString)));
  return XOSTR_OK;
}

xotSTATUS xoSTRAtof(xotSTRHStr hStr, xotSTRConstUniStr pString, double *pVal,
                    xotSTRConstUniStr pDecSep) {
  const QENInfo *record = record_of(hStr);
  if (record == nullptr || pString == nullptr || pVal == nullptr || pDecSep == nullptr) {
    return XOSTR_ERR_FAILED;
  }
  *pVal = xostr::strings::parse_real(xostr::strings::real_text(*record, pString, pDecSep));
  return XOSTR_OK;
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRAtoi, XOSTRATOI)
XOSTR_EXPORT_ALIAS(xoSTRAtol, XOSTRATOL)
XOSTR_EXPORT_ALIAS(xoSTRAtof, XOSTRATOF)
