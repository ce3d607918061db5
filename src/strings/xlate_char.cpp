/*
 * Translates one character by a single lookup in the second session's table; the first session
 * only decides whether one or two bytes of the result are returned.
 */
#include "strings/xlate_char.h"

#include "engine/continuation_parts.h"
#include "frame/session_handle.h"
#include "xostr/engine.h"

namespace xostr::strings {

std::uint16_t xoSTRIXlateChar(xotSTRHStr hStr1, xotSTRHStr hStr2, const void *pStr2) {
  constexpr std::uint16_t kFailed = XOSTR_ERR_TABLE;
  const QENInfo *result_session = frame::record_of(hStr1);
  const QENInfo *char_session = frame::record_of(hStr2);
  if (result_session == nullptr || char_session == nullptr || pStr2 == nullptr) return kFailed;

  // Zeroed, so that a one-byte translation reads as that byte alone.
  std::uint8_t result[3] = {};
  // Offers the lookup room for three bytes, though the return value carries at most the first two.
  std::uint16_t size = sizeof result;
  std::uint16_t status = QEN_LOOKUP_NONE;
  const std::uint8_t *at = static_cast<const std::uint8_t *>(pStr2);
  const void *table = char_session->TranslationTable;
  if (table == nullptr) return kFailed;
  engine::lookup_through_parts(
      engine::view_of_table(table), engine::continuation_parts_of(table), &at, 0xFFFF, result,
      &size, &status, *char_session,
      static_cast<std::uint16_t>(QEN_LOOKUP_XLATE | char_session->OptimizationGroup));
  if (status == QEN_LOOKUP_NONE) return 0;
  if (status > QEN_LOOKUP_COMBINED) return kFailed;
  if (!frame::is_unicode(*result_session)) return result[0];
  // The shift fixes the byte order whatever the platform: result bytes 0x34, 0x12 return 0x1234.
  return static_cast<std::uint16_t>(result[0] | result[1] << 8);
}

}  // namespace xostr::strings
