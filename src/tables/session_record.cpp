// Accessors of the session record. Each rejects an absent record (and any
// absent result reference) with QEN_ERR_BAD_ARG and then changes nothing.

#include "tables/session_slots.h"
#include "xostr/engine.h"

namespace {
using xostr::tables::is_table_id;
using xostr::tables::slot_of_table_id;
}  // namespace

extern "C" {

QEN_STATUS QEN_revision(uint16_t *pRevision) {
  if (pRevision == nullptr) return QEN_ERR_BAD_ARG;
  *pRevision = QEN_ENGINE_REVISION;
  return QEN_OK;
}

QEN_STATUS QEN_get_info_size(uint16_t *pInfoSize) {
  // The size is handed out in 16 bits, and xoSTROpenStrSession allocates exactly that many bytes
  // for a record. A larger QENInfo would be cut to its low 16 bits and overrun its block, so the
  // build stops instead.
  static_assert(sizeof(QENInfo) <= UINT16_MAX);
  if (pInfoSize == nullptr) return QEN_ERR_BAD_ARG;
  *pInfoSize = sizeof(QENInfo);
  return QEN_OK;
}

QEN_STATUS QEN_get_info_unkchar(const QENInfo *pInfo, const void **ppUnkchar) {
  if (pInfo == nullptr || ppUnkchar == nullptr) return QEN_ERR_BAD_ARG;
  *ppUnkchar = pInfo->Unkchar;
  return QEN_OK;
}

QEN_STATUS QEN_get_info_user_data(const QENInfo *pInfo, uint32_t *pUserData) {
  if (pInfo == nullptr || pUserData == nullptr) return QEN_ERR_BAD_ARG;
  *pUserData = pInfo->UserData;
  return QEN_OK;
}

QEN_STATUS QEN_get_info_charset(const QENInfo *pInfo, uint16_t *pCSID,
                                uint8_t *pOptimizationGroup) {
  if (pInfo == nullptr || pCSID == nullptr || pOptimizationGroup == nullptr)
    return QEN_ERR_BAD_ARG;
  *pCSID = pInfo->CSID;
  *pOptimizationGroup = pInfo->OptimizationGroup;
  return QEN_OK;
}

QEN_STATUS QEN_get_info_table(const QENInfo *pInfo, uint16_t TableID,
                              void **ppTable) {
  if (pInfo == nullptr || ppTable == nullptr) return QEN_ERR_BAD_ARG;
  // Slot 0 of slot_of_table_id is a null member pointer and an ID above QEN_TABLE_COUNT lies past
  // its end, so neither may reach the lookup below; ID 4, for example, reads CollateTable.
  if (!is_table_id(TableID)) {
    // Callers that ignore the status still find no table.
    *ppTable = nullptr;
    return QEN_ERR_BAD_ARG;
  }
  *ppTable = pInfo->*slot_of_table_id[TableID];
  return QEN_OK;
}

QEN_STATUS QEN_set_info_unkchar(QENInfo *pInfo, const void *pUnkchar) {
  if (pInfo == nullptr) return QEN_ERR_BAD_ARG;
  // Only the address is stored, so what it points to must stay valid for as long as the record may
  // hand it out.
  pInfo->Unkchar = pUnkchar;
  return QEN_OK;
}

QEN_STATUS QEN_set_info_user_data(QENInfo *pInfo, uint32_t UserData) {
  if (pInfo == nullptr) return QEN_ERR_BAD_ARG;
  pInfo->UserData = UserData;
  return QEN_OK;
}

QEN_STATUS QEN_set_info_charset(QENInfo *pInfo, uint16_t CSID,
                                uint8_t OptimizationGroup) {
  if (pInfo == nullptr) return QEN_ERR_BAD_ARG;
  // The table slots stay as they are: tables selected for the earlier CSID are not chosen again.
  pInfo->CSID = CSID;
  pInfo->OptimizationGroup = OptimizationGroup;
  return QEN_OK;
}

// The table that the slot held is overwritten, not freed, so a caller that must free it fetches it
// first with QEN_get_info_table. For a registered record, close_record later frees the new block
// with xoMEMPtrFree, unless it is shared or the session's companion owns it.
QEN_STATUS QEN_set_info_table(QENInfo *pInfo, uint16_t TableID, void *pTable) {
  if (pInfo == nullptr || !is_table_id(TableID)) return QEN_ERR_BAD_ARG;
  pInfo->*slot_of_table_id[TableID] = pTable;
  return QEN_OK;
}

}  // extern "C"
