// Mapping of a platform locale (country code, language abbreviation, code
// page) to the library's ISO codes and CSIDs.
#pragma once

#include <cstdint>

#include "xostr/xostr.h"

namespace xostr::platform {

// The ISO 3166 code of an MS-DOS country code ("**" for a country served by
// the generic tables), or nullptr when the code has no mapping or pCountry
// is absent. The code is constant data of the library.
const char *xoSTRIPlatformCtry2ISO(const uint16_t *pCountry);

// The ISO 639 code of a Windows language abbreviation; the whole string must
// equal an abbreviation, upper and lower case alike. nullptr when none does
// or pLanguage is absent. The code is constant data of the library.
const char *xoSTRIPlatformLang2ISO(const char *pLanguage);

// Stores the CSID of the code page *pPlatCsid in *pxoSTRCsid.
// XOSTR_ERR_NOT_FOUND for a code page without a CSID, XOSTR_ERR_FAILED when
// a reference is absent; nothing is stored then.
xotSTATUS xoSTRIConvCSIDFromPlat(xotSTRCharSet *pxoSTRCsid,
                                 const uint16_t *pPlatCsid);

// Stores the code page of the CSID *pxoSTRCsid in *pPlatCsid.
// XOSTR_ERR_NOT_FOUND for a CSID without a code page, XOSTR_ERR_FAILED when
// a reference is absent; nothing is stored then.
xotSTATUS xoSTRIConvCSIDToPlat(const xotSTRCharSet *pxoSTRCsid,
                               uint16_t *pPlatCsid);

}  // namespace xostr::platform
