// Cutting a session string into tokens in place, with a remembered position
// from which a call without a new string goes on.

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/unit_access.h"
#include "strings/unit_search.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// The resume position, one per thread and shared by every session: within a
// thread, interleaved tokenizing of two strings goes on in whichever string
// was scanned last, just as in a program of one thread; threads tokenizing
// at once never see each other's position.
thread_local void *resume_position = nullptr;

// Scans from `scan`: stores the next token's start through ppString and
// answers XOSTR_OK, or stores null and answers XOSTR_ERR_NOT_FOUND.
template <class Units>
xotSTATUS next_token(void *scan, const void *delimiters, xotSTRUniStr *ppString) {
  unsigned char *start = unit_address<Units>(scan, span_in<Units>(scan, delimiters));
  if (Units::load(start, 0) == 0) {
    *ppString = nullptr;
    resume_position = nullptr;
    return XOSTR_ERR_NOT_FOUND;
  }
  unsigned char *end = unit_address<Units>(start, span_outside<Units>(start, delimiters));
  if (Units::load(end, 0) != 0) {
    // The delimiter ends the token; the next scan starts after it.
    Units::store(end, 0, 0);
    end = unit_address<Units>(end, 1);
  }
  resume_position = end;
  *ppString = start;
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTRTok(xotSTRHStr hStr, xotSTRUniStr *ppString, xotSTRConstUniStr pChars) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || ppString == nullptr || pChars == nullptr) return XOSTR_ERR_FAILED;
  void *scan = *ppString != nullptr
                   ? *ppString
                   : xostr::strings::resume_position;
  // Neither a new string nor one to go on with: nothing changes.
  if (scan == nullptr) return XOSTR_ERR_NOT_FOUND;
  return xostr::strings::with_units(*record, [&](auto units) {
    return xostr::strings::next_token<decltype(units)>(scan, pChars, ppString);
  });
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRTok, XOSTRTOK)
