// Filling a fresh session record with one chosen header per table slot.

#include <cstdint>

#include "tables/session_slots.h"
#include "xostr/engine.h"

namespace xostr::tables {
namespace {

// The classes a complete session has a table for. A missing one only shows
// in the detail value; the session works without it.
constexpr bool is_required_class(std::uint16_t table_class) {
  switch (table_class) {
    case QEN_TABLE_LEADBYTE:
    case QEN_TABLE_COLLATE_2TO1:
    case QEN_TABLE_PRE_TO_COMP:
    case QEN_TABLE_COMP_TO_PRE:
    case QEN_TABLE_COLLATE_1TO2:
      return false;
    default:
      return true;
  }
}

struct Outcome {
  bool missing_required = false;
  bool conflict = false;
};

// Puts the first selected header into the slot. A selection that matched
// but lost every entry to the preference for specific tables reports
// QEN_OK with an empty list; the slot then receives the list's 0 entry and
// the class does not count as missing. Returns false for a status that ends
// the setup.
bool take_selection(QENInfo &info, std::uint16_t table_id, QEN_STATUS status,
                    const void **found, Outcome &outcome) {
  if (status == QEN_NOT_FOUND) {
    if (is_required_class(table_id)) outcome.missing_required = true;
    return true;
  }
  if (status != QEN_OK) return false;
  // The slot holds the header only until the caller loads the table it
  // describes; nothing writes through it meanwhile.
  info.*slot_of_table_id[table_id] = const_cast<void *>(found[0]);
  if (found[0] != nullptr && found[1] != nullptr) outcome.conflict = true;
  return true;
}

}  // namespace
}  // namespace xostr::tables

extern "C" {

QEN_STATUS QEN_setup_info(QENInfo *pInfo, uint16_t CSID,
                          uint8_t OptimizationGroup, const void *pUnkchar,
                          const char *pCountry, const char *pLanguage,
                          uint16_t FromCharSet, uint16_t ToCharSet,
                          const void *pTableHeaders,
                          const void **ppTableHeaders, uint16_t HeaderSize,
                          uint16_t NumHeaders, uint16_t *pStatusDetail) {
  using namespace xostr::tables;
  if (pInfo == nullptr || ppTableHeaders == nullptr ||
      pTableHeaders == nullptr)
    return QEN_ERR_BAD_ARG;
  // Without pStatusDetail the detail is simply not stored; the selection
  // itself does not depend on it.
  if (pStatusDetail != nullptr) *pStatusDetail = QEN_DETAIL_NONE;
  pInfo->Unkchar = pUnkchar;
  pInfo->CSID = CSID;
  pInfo->OptimizationGroup = OptimizationGroup;

  Outcome outcome;
  // A failing selection returns at once: the detail stays NONE and slots
  // filled so far keep their headers.
  for (std::uint16_t table_id = QEN_TABLE_LEADBYTE;
       table_id <= QEN_TABLE_COUNT; ++table_id) {
    const QEN_STATUS status = QEN_find_tables(
        pTableHeaders, HeaderSize, NumHeaders, table_id, CSID,
        QEN_REVISION_NEWEST, pCountry, pLanguage, ppTableHeaders);
    if (!take_selection(*pInfo, table_id, status, ppTableHeaders, outcome))
      return status;
  }
  const QEN_STATUS status = QEN_find_xlate_tables(
      pTableHeaders, HeaderSize, NumHeaders, FromCharSet, ToCharSet,
      QEN_REVISION_NEWEST, pCountry, pLanguage, ppTableHeaders);
  if (!take_selection(*pInfo, QEN_TABLE_TRANSLATION, status, ppTableHeaders,
                      outcome))
    return status;

  // A missing required table outweighs a conflict.
  if (pStatusDetail != nullptr) {
    if (outcome.conflict) *pStatusDetail = QEN_DETAIL_CONFLICT;
    if (outcome.missing_required) *pStatusDetail = QEN_DETAIL_MISSING;
  }
  return QEN_OK;
}

}  // extern "C"
