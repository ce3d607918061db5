// Placeholder: number parsing is being written.
#include "frame/export_alias.h"
#include "xostr/xostr.h"

extern "C" {
xotSTATUS xoSTRAtoi(xotSTRHStr, xotSTRConstUniStr, int16_t *) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRAtol(xotSTRHStr, xotSTRConstUniStr, int32_t *) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRAtof(xotSTRHStr, xotSTRConstUniStr, double *, xotSTRConstUniStr) { return XOSTR_ERR_FAILED; }
}
XOSTR_EXPORT_ALIAS(xoSTRAtoi, XOSTRATOI)
XOSTR_EXPORT_ALIAS(xoSTRAtol, XOSTRATOL)
XOSTR_EXPORT_ALIAS(xoSTRAtof, XOSTRATOF)
