// Run-length coding of 16-bit text: a run is a stretch of units that share
// their high byte, kept as the units' low bytes plus that high byte. The
// calls take no session; units sit at any address and move through memcpy.
// An absent reference is refused with XOSTR_ERR_FAILED before anything is
// written.

#include <cstddef>
#include <cstdint>

#include "frame/export_alias.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

using xostr::strings::WideUnits;

extern "C" {

// The high byte is taken from the unit at the position even when it is the
// terminator, so the end of the text answers count 0 and high byte 0.
xotSTATUS xoSTRRunLenEncode(uint8_t *pCvtBuffer, xotSTRConstUniStr *ppUni,
                            xotSTRSizeT BuffSize, xotSTRSizeT *pBytesWritten,
                            uint16_t *pHighByte) {
  if (pCvtBuffer == nullptr || ppUni == nullptr || *ppUni == nullptr ||
      pBytesWritten == nullptr || pHighByte == nullptr) {
    return XOSTR_ERR_FAILED;
  }
  const void *const run = *ppUni;
  const uint16_t high = WideUnits::load(run, 0) >> 8;
  std::size_t count = 0;
  for (; count < BuffSize; ++count) {
    const uint16_t unit = WideUnits::load(run, count);
    if (unit == 0 || unit >> 8 != high) break;
    pCvtBuffer[count] = static_cast<uint8_t>(unit);
  }
  pCvtBuffer[count] = 0;
  *ppUni = static_cast<const unsigned char *>(run) + count * WideUnits::width;
  *pBytesWritten = static_cast<xotSTRSizeT>(count);
  *pHighByte = high;
  return XOSTR_OK;
}

// The count is tested before the byte, so a run of exactly NumBytes bytes
// needs no zero byte after it.
xotSTATUS xoSTRRunLenDecode(xotSTRUniStr pUni, const uint8_t *pEncodedData,
                            xotSTRSizeT NumBytes, uint16_t HighByte) {
  if (pUni == nullptr || pEncodedData == nullptr) return XOSTR_ERR_FAILED;
  const uint16_t block = static_cast<uint16_t>((HighByte & 0xFFu) << 8);
  std::size_t n = 0;
  for (; n < NumBytes && pEncodedData[n] != 0; ++n) {
    WideUnits::store(pUni, n, static_cast<uint16_t>(block | pEncodedData[n]));
  }
  WideUnits::store(pUni, n, 0);
  return XOSTR_OK;
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTRRunLenEncode, XOSTRRUNLENENCODE)
XOSTR_EXPORT_ALIAS(xoSTRRunLenDecode, XOSTRRUNLENDECODE)
