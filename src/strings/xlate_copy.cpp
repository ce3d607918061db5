// Placeholder.
#include "frame/export_alias.h"
#include "xostr/xostr.h"

extern "C" {
xotSTATUS xoSTRCpyXlate(xotSTRHStr, xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr, uint16_t) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRnCpyXlate(xotSTRHStr, xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr, xotSTRSizeT, uint16_t) { return XOSTR_ERR_FAILED; }
}
XOSTR_EXPORT_ALIAS(xoSTRCpyXlate, XOSTRCPYXLATE)
XOSTR_EXPORT_ALIAS(xoSTRnCpyXlate, XOSTRNCPYXLATE)
