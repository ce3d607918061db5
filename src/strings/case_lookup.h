// Mapping one character through a session's upper-case, lower-case or
// accent-stripping table.
//
// Each lookup reads the character that begins at pChar, in the session's
// character set, and answers one 16-bit mapped character: the mapped unit in
// a Unicode session, the first byte of the mapping in a byte session. ASCII
// letters are the callers' business; these lookups take any character to the
// table. pChar is never moved.
#pragma once

#include <cstdint>

#include "xostr/engine.h"

namespace xostr::strings {

// The character at pChar in upper case. The character itself when the
// session has no ToUpperCaseTable or the lookup fails.
std::uint16_t xoSTRIToUpperLookup(const QENInfo &session, const void *pChar);

// The character at pChar in lower case, by the ToLowerCaseTable, with the
// same fallbacks as xoSTRIToUpperLookup.
std::uint16_t xoSTRIToLowerLookup(const QENInfo &session, const void *pChar);

// The character at pChar without its accent, by the StripAccentsTable. The
// character itself when the table gives 0 (nothing to strip), when the
// session has no such table or when the lookup fails.
std::uint16_t xoSTRIStripAccLookup(const QENInfo &session, const void *pChar);

}  // namespace xostr::strings
