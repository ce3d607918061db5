#include "frame/export_alias.h"
#include "platform/locale_lookup.h"
#include "xostr/xostr.h"

// Flag 2 converts a CSID into a code page, any other value a code page into
// a CSID. An absent reference fails with XOSTR_ERR_FAILED and stores
// nothing: both conversions refuse it before reading either variable.
extern "C" xotSTATUS xoSTRCsidConv(xotSTRCharSet *pxoSTRCsid,
                                   uint16_t *pPlatCsid, uint16_t Flag) {
  if (Flag == XOSTR_CSIDCONV_TO_PLATFORM)
    return xostr::platform::xoSTRIConvCSIDToPlat(pxoSTRCsid, pPlatCsid);
  return xostr::platform::xoSTRIConvCSIDFromPlat(pxoSTRCsid, pPlatCsid);
}
XOSTR_EXPORT_ALIAS(xoSTRCsidConv, XOSTRCSIDCONV)
