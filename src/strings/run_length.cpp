// Placeholder: run-length coding is being written.
#include "frame/export_alias.h"
#include "xostr/xostr.h"

extern "C" {
xotSTATUS xoSTRRunLenEncode(uint8_t *, xotSTRConstUniStr *, xotSTRSizeT, xotSTRSizeT *, uint16_t *) { return XOSTR_ERR_FAILED; }
xotSTATUS xoSTRRunLenDecode(xotSTRUniStr, const uint8_t *, xotSTRSizeT, uint16_t) { return XOSTR_ERR_FAILED; }
}
XOSTR_EXPORT_ALIAS(xoSTRRunLenEncode, XOSTRRUNLENENCODE)
XOSTR_EXPORT_ALIAS(xoSTRRunLenDecode, XOSTRRUNLENDECODE)
