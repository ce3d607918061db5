// The character tests: XOSTR_TRUE when the character at pChar has the
// property, XOSTR_OK when it has not. A test has no error of its own; an
// absent session or character is refused with XOSTR_ERR_FAILED, which is
// neither answer, so that a caller comparing with XOSTR_TRUE reads "false".

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/char_class.h"
#include "strings/properties.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

xotSTATUS test_character(xotSTRHStr hStr, xotSTRConstUniStr pChar, std::uint16_t mask) {
  if (frame::record_of(hStr) == nullptr || pChar == nullptr) return XOSTR_ERR_FAILED;
  return has_class(hStr, pChar, mask) ? XOSTR_TRUE : XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

namespace strings = xostr::strings;

extern "C" {

xotSTATUS xoSTRIsalpha(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kAlphaMask);
}

xotSTATUS xoSTRIsalnum(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kAlnumMask);
}

// Only the unit at pChar decides, and no table is consulted.
xotSTATUS xoSTRIsascii(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  const QENInfo *record = xostr::frame::record_of(hStr);
  if (record == nullptr || pChar == nullptr) return XOSTR_ERR_FAILED;
  const unsigned unit = strings::first_unit(*record, pChar);
  return unit < 0x80 ? XOSTR_TRUE : XOSTR_OK;
}

xotSTATUS xoSTRIscntrl(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropControl);
}

xotSTATUS xoSTRIsdigit(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropDigit);
}

xotSTATUS xoSTRIslower(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropLower);
}

xotSTATUS xoSTRIspunct(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropPunct);
}

xotSTATUS xoSTRIsspace(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropSpace);
}

// No ASCII character is a forced break; only the property table makes one.
xotSTATUS xoSTRIsforcebrk(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropForcedBreak);
}

xotSTATUS xoSTRIsupper(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropUpper);
}

xotSTATUS xoSTRIsxdigit(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  return strings::test_character(hStr, pChar, strings::kPropHexDigit);
}

// No character of any session counts as a lead byte here, so the call needs
// neither the session nor the character and reads neither.
xotSTATUS xoSTRIsleadbyte(xotSTRHStr, xotSTRConstUniStr) { return XOSTR_OK; }

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRIsalpha, XOSTRISALPHA)
XOSTR_EXPORT_ALIAS(xoSTRIsalnum, XOSTRISALNUM)
XOSTR_EXPORT_ALIAS(xoSTRIsascii, XOSTRISASCII)
XOSTR_EXPORT_ALIAS(xoSTRIscntrl, XOSTRISCNTRL)
XOSTR_EXPORT_ALIAS(xoSTRIsdigit, XOSTRISDIGIT)
XOSTR_EXPORT_ALIAS(xoSTRIslower, XOSTRISLOWER)
XOSTR_EXPORT_ALIAS(xoSTRIspunct, XOSTRISPUNCT)
XOSTR_EXPORT_ALIAS(xoSTRIsspace, XOSTRISSPACE)
XOSTR_EXPORT_ALIAS(xoSTRIsforcebrk, XOSTRISFORCEBRK)
XOSTR_EXPORT_ALIAS(xoSTRIsupper, XOSTRISUPPER)
XOSTR_EXPORT_ALIAS(xoSTRIsxdigit, XOSTRISXDIGIT)
XOSTR_EXPORT_ALIAS(xoSTRIsleadbyte, XOSTRISLEADBYTE)
