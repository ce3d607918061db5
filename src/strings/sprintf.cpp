// Formatted output, xoSTRSprintf.
//
// A byte session hands the whole format to the platform formatter. A
// Unicode session walks its 16-bit format here: literal units are copied,
// each directive is read by the sprintf_directive pieces, and a directive that does not
// parse writes its "%" as a literal unit and takes no value, the units after
// it being read again as text ("%%" writes "%%").
//
// No output size is given, so the output of either form stops at 65535
// units before its terminator: the 16-bit count is then always exact.
#include <cstdarg>
#include <cstddef>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "platform/format_value.h"
#include "platform/formatter.h"
#include "strings/sprintf_directive.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// Reads the directive whose "%" is at pDirective and writes its conversion; false,
// with nothing written or taken, when it does not parse. *ppNext is left
// after the type letter.
bool convert_directive(SprintfOutput &out, const void *pDirective, const void **ppNext,
                  std::va_list *args) {
  const void *position = next_unit(pDirective);
  std::uint16_t flags = 0, width = 0, precision = 0, type = 0;
  platform::FormatValue value;
  if (!xoSTRISprintfGetFlags(&position, &flags)) return false;
  xoSTRISprintfGetWidth(&position, &width);
  xoSTRISprintfGetPrecision(&position, &precision);
  if (!xoSTRISprintfGetPrefix(&position, &flags)) return false;
  if (!xoSTRISprintfGetType(&position, &type, flags, args, &value)) return false;
  xoSTRISprintfOutput(out, pDirective, type, flags, width, precision, value);
  *ppNext = position;
  return true;
}

std::size_t format_wide(void *output, const void *format, std::va_list *args) {
  SprintfOutput out(output);
  const void *position = format;
  while (!out.full()) {
    const std::uint16_t unit = WideUnits::load(position, 0);
    if (unit == 0) break;
    if (unit != '%' || !convert_directive(out, position, &position, args)) {
      out.put(unit);
      position = next_unit(position);
    }
  }
  out.terminate();
  return out.count();
}

std::size_t format_bytes(void *output, const void *format, std::va_list *args) {
  return platform::format_arguments(static_cast<char *>(output), SprintfOutput::kMaxUnits + 1,
                                    static_cast<const char *>(format), args);
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRSprintf(xotSTRHStr hStr, xotSTRSizeT *pCount, xotSTRUniStr pOutput,
                       xotSTRConstUniStr pFormat, ...) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || pCount == nullptr || pOutput == nullptr || pFormat == nullptr)
    return XOSTR_ERR_FAILED;
  std::va_list args;
  va_start(args, pFormat);
  const std::size_t count = xostr::frame::is_unicode(*record)
                                ? xostr::strings::format_wide(pOutput, pFormat, &args)
                                : xostr::strings::format_bytes(pOutput, pFormat, &args);
  va_end(args);
  *pCount = static_cast<xotSTRSizeT>(count);
  return count != 0 ? XOSTR_OK : XOSTR_ERR_FAILED;
}

}  // extern "C"

XOSTR_EXPORT_SYMBOL(xoSTRSprintf, xostr_sprintf_export, "_XOSTRSPRINTF")
