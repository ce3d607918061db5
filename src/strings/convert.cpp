// Placeholder.
#include "frame/export_alias.h"
#include "xostr/xostr.h"

extern "C" {
xotSTATUS xoSTRHalf(xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRFull(xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRConv(xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr, uint16_t) { return XOSTR_ERR_FAILED; }
}
XOSTR_EXPORT_ALIAS(xoSTRHalf, XOSTRHALF)
XOSTR_EXPORT_ALIAS(xoSTRFull, XOSTRFULL)
XOSTR_EXPORT_ALIAS(xoSTRConv, XOSTRCONV)
