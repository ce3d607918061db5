// Placeholder: formatted output is being written.
#include "frame/export_alias.h"
#include "xostr/xostr.h"

extern "C" {
xotSTATUS xoSTRSprintf(xotSTRHStr, xotSTRSizeT *, xotSTRUniStr, xotSTRConstUniStr, ...) { return XOSTR_ERR_FAILED; }
}
XOSTR_EXPORT_SYMBOL(xoSTRSprintf, xostr_sprintf_export, "_XOSTRSPRINTF")
