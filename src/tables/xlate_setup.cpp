#include "tables/xlate_setup.h"

#include "frame/session_handle.h"
#include "platform/memory_services.h"
#include "tables/found_list.h"
#include "tables/header_cache.h"
#include "xostr/engine.h"

namespace xostr::tables {

xotSTATUS xoSTRISetupXlateTables(xotSTRHStr hStr1, xotSTRHStr hStr2) {
  // Both sessions must be real: the choice rests on both character sets.
  const QENInfo *source = frame::record_of(hStr1);
  QENInfo *target = frame::record_of(hStr2);
  if (source == nullptr || target == nullptr) return XOSTR_ERR_FAILED;
  const std::uint16_t source_csid = source->CSID;
  const std::uint16_t target_csid = target->CSID;

  if (target->TranslationTable != nullptr) {
    std::uint16_t charsets[2];
    QEN_get_table_xlate_charsets(target->TranslationTable, charsets);
    if (charsets[0] == source_csid || charsets[1] == source_csid)
      return XOSTR_OK;
    platform::xoMEMPtrFree(target->TranslationTable);
    target->TranslationTable = nullptr;
  }

  HeaderArray headers;
  const xotSTATUS cache = get_header_array(headers);
  if (cache != XOSTR_OK) return cache;
  const void **found = allocate_found_list(headers.count);
  if (found == nullptr) return XOSTR_ERR_TABLE;

  QEN_find_xlate_tables(headers.records, headers.record_size, headers.count,
                        target_csid, source_csid, QEN_REVISION_NEWEST, "**",
                        "**", found);
  xotSTATUS status = XOSTR_ERR_TABLE;
  if (found[0] != nullptr) {
    void *table = nullptr;
    status = xoSTRILoadTable(found[0], &table);
    if (status == XOSTR_OK) target->TranslationTable = table;
  }
  xoSTRIFreeTableHeaders();
  free_found_list(found);
  return status;
}

}  // namespace xostr::tables
