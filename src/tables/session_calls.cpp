// Opening and closing sessions, and listing and choosing their tables.

#include <mutex>
#include <new>
#include <algorithm>
#include <utility>
#include <vector>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "platform/locale_lookup.h"
#include "platform/memory_services.h"
#include "tables/found_list.h"
#include "tables/header_cache.h"
#include "tables/open_sessions.h"
#include "tables/session_slots.h"
#include "tables/shared_tables.h"
#include "tables/tlb_layout.h"
#include "tables/unknown_char.h"
#include "tables/xlate_setup.h"
#include "xostr/engine.h"

namespace xostr::tables {
namespace {

using platform::xoMEMPtrFree;

// The translation pair an opening asks for: no real character set, so the
// translation slot stays empty until a translation attaches a table.
constexpr std::uint16_t kNoCharset = 0xFFFF;

// Replaces every header address the selection put into a slot by its table,
// shared with every other session that uses it, or by 0 when the table
// cannot be loaded; tables that no session uses yet are read through one
// open of the library. false when memory ran out.
bool use_chosen_tables(QENInfo &record, const HeaderHold &hold, LibraryFile &file,
                       SessionCompanion &companion) {
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
    void *&slot = record.*slot_of_table_id[id];
    if (slot == nullptr) continue;
    void *table = nullptr;
    acquire_table(hold, slot, file, &table);
    slot = table;
    if (table != nullptr && !companion.own(table)) {
      release_shared(table);
      slot = nullptr;
      return false;
    }
  }
  return true;
}

// The table lists handed out, each with the hold on the reading its names
// point into, until xoSTRFreeTableList.
struct TableLists {
  std::mutex mutex;
  std::vector<std::pair<const char **, HeaderHold>> holds;
};

// Constant-initialised, so that it is destroyed only after every object of
// the program that was built after the library was loaded.
constinit TableLists the_table_lists;

TableLists &table_lists() { return the_table_lists; }

// Keeps the list's hold; false when memory ran out.
bool keep_list(const char **list, HeaderHold &&hold) {
  TableLists &lists = table_lists();
  try {
    const std::lock_guard lock(lists.mutex);
    lists.holds.emplace_back(list, std::move(hold));
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

// The hold of a list handed out, forgotten; nothing held for any other
// address.
HeaderHold forget_list(const char **list) {
  TableLists &lists = table_lists();
  const std::lock_guard lock(lists.mutex);
  const auto found = std::find_if(lists.holds.begin(), lists.holds.end(),
                                  [list](const auto &entry) { return entry.first == list; });
  if (found == lists.holds.end()) return {};
  HeaderHold hold = std::move(found->second);
  lists.holds.erase(found);
  return hold;
}

// The address of the name a table list shows for a header: a translation
// table whose first character set is Unicode is listed under its own name,
// any other under the name of its second character set.
const char *listed_name(const void *header, std::uint16_t table_type) {
  if (table_type == XOSTR_TABLELIST_TRANSLATION) {
    std::uint16_t charsets[2];
    const char *names[2];
    QEN_get_table_xlate_charsets(header, charsets);
    QEN_get_table_xlate_names(header, names);
    return charsets[0] == XOSTR_CSID_UNICODE ? names[0] : names[1];
  }
  const char *name = nullptr;
  QEN_get_table_name(header, &name);
  return name;
}

}  // namespace
}  // namespace xostr::tables

using namespace xostr::tables;
using xostr::frame::record_of;

extern "C" {

xotSTATUS xoSTROpenStrSession(xotSTRHStr *phStr, const uint16_t *pCountry,
                              const char *pLanguage, xotSTRCharSet CSId) {
  if (phStr == nullptr) return XOSTR_ERR_FAILED;
  uint16_t record_size = 0;
  QEN_get_info_size(&record_size);
  void *block = nullptr;
  if (xostr::platform::xoMEMPtrAllocate(record_size, 0, &block) != 0)
    return XOSTR_ERR_TABLE;
  auto *record = static_cast<QENInfo *>(block);
  const auto csid = static_cast<uint16_t>(CSId);
  record->CSID = csid;
  auto *companion = new (std::nothrow) SessionCompanion;
  if (companion == nullptr) {
    xoMEMPtrFree(record);
    return XOSTR_ERR_TABLE;
  }

  // Without a readable library the array is absent and selection fills
  // nothing: the session still opens, with empty slots. The array is read,
  // when it must be, through the open that loads the tables.
  LibraryFile file;
  HeaderHold hold;
  hold_header_cache(hold, file);
  const HeaderArray &headers = hold.array();
  const void **found = allocate_found_list(headers.count);
  if (found == nullptr) {
    // No memory for the selection: the session would open without the tables
    // its library holds, so it does not open at all.
    release_header_cache();
    delete companion;
    xoMEMPtrFree(record);
    return XOSTR_ERR_TABLE;
  }

  const char *country = xostr::platform::xoSTRIPlatformCtry2ISO(pCountry);
  const char *language = xostr::platform::xoSTRIPlatformLang2ISO(pLanguage);
  if (country == nullptr || language == nullptr) {
    free_found_list(found);
    release_header_cache();
    delete companion;
    xoMEMPtrFree(record);
    return XOSTR_ERR_FAILED;
  }

  const uint8_t group = csid == XOSTR_CSID_VEXOR ? 1 : 0;
  uint16_t detail = 0;
  QEN_setup_info(record, csid, group, unknown_char_for(csid), country,
                 language, kNoCharset, kNoCharset, headers.records, found,
                 headers.record_size, headers.count, &detail);
  const bool complete = use_chosen_tables(*record, hold, file, *companion);
  free_found_list(found);
  // The session holds the header array, which stays cached while it lives.
  companion->reading = std::move(hold);
  release_header_cache();

  // Registered last, so that no other thread can reach a half-filled record.
  if (!complete || !register_record(record, companion)) {
    free_companion(companion);
    xoMEMPtrFree(record);
    return XOSTR_ERR_TABLE;
  }
  *phStr = reinterpret_cast<xotSTRHStr>(record);
  return XOSTR_OK;
}

xotSTATUS xoSTRCloseStrSession(xotSTRHStr hStr) {
  if (hStr == 0) return XOSTR_OK;
  // A handle that names no open session (invented, or closed already) is
  // refused before anything is read through it.
  return close_record(hStr) ? XOSTR_OK : XOSTR_ERR_FAILED;
}

xotSTATUS xoSTRGetTableList(xotSTRHStr hStr, uint16_t TableType,
                            const char ***ppTableNames) {
  if (ppTableNames == nullptr) return XOSTR_ERR_FAILED;
  // Session 0 lists every character set; any other handle must name an open
  // session.
  const QENInfo *record = record_of(hStr);
  if (hStr != 0 && record == nullptr) return XOSTR_ERR_FAILED;
  HeaderHold hold;
  {
    LibraryFile file;
    const xotSTATUS cache = hold_header_cache(hold, file);
    if (cache != XOSTR_OK) return cache;
  }
  const HeaderArray &headers = hold.array();

  uint16_t table_class = 0;
  if (TableType == XOSTR_TABLELIST_TRANSLATION)
    table_class = kTranslationClass;
  else if (TableType == XOSTR_TABLELIST_COLLATION)
    table_class = kCollationClass;
  else
    return XOSTR_ERR_TABLE;

  const void **found = allocate_found_list(headers.count);
  if (found == nullptr) return XOSTR_ERR_TABLE;
  const uint16_t csid = record != nullptr ? record->CSID : QEN_CSID_ANY;
  QEN_find_tables(headers.records, headers.record_size, headers.count,
                  table_class, csid,
                  QEN_REVISION_NEWEST, "**", "**", found);

  // The list holds header addresses; each entry becomes the address of the
  // name shown for it, in place.
  auto **names = reinterpret_cast<const char **>(found);
  for (std::size_t k = 0; found[k] != nullptr; ++k)
    names[k] = listed_name(found[k], TableType);
  // The names point into the header array: the list keeps it until it is
  // freed, whoever releases the cache meanwhile.
  if (!keep_list(names, std::move(hold))) {
    free_found_list(found);
    return XOSTR_ERR_TABLE;
  }
  *ppTableNames = names;
  return XOSTR_OK;
}

xotSTATUS xoSTRSetTable(xotSTRHStr hStr, const char *pTableName) {
  // An absent session or a name outside the header array is refused here:
  // the record that holds the name is found by its distance from the
  // array's start.
  SessionCompanion *companion = companion_of(hStr);
  if (companion == nullptr || pTableName == nullptr) return XOSTR_ERR_FAILED;
  QENInfo *record = reinterpret_cast<QENInfo *>(hStr);
  // The name's own header array, which its list keeps, even when another
  // thread released the cache since. Every reading there is, the cache's
  // too, is held by someone, so a name no reading holds is in no array: the
  // status of reading the library tells a missing library from a bad name.
  LibraryFile file;
  HeaderHold hold;
  if (!hold_reading_of(pTableName, hold)) {
    const xotSTATUS cache = hold_header_cache(hold, file);
    return cache != XOSTR_OK ? cache : XOSTR_ERR_TABLE;
  }
  const HeaderArray &headers = hold.array();

  const auto *array = static_cast<const unsigned char *>(headers.records);
  const auto *name = reinterpret_cast<const unsigned char *>(pTableName);
  const std::size_t size = headers.record_size;
  const unsigned char *header =
      array + static_cast<std::size_t>(name - array) / size * size;

  void *table = nullptr;
  xotSTATUS status = acquire_table(hold, header, file, &table);
  if (status != XOSTR_OK) return status;
  const bool translation = field_u16(header, kClassAt) == kTranslationClass;
  // A pair's first table chosen by name translates with its parts too.
  if (translation && (status = attach_parts(hold, header, file, table)) != XOSTR_OK) {
    release_shared(table);
    return status;
  }
  const uint16_t slot_id = translation ? QEN_TABLE_TRANSLATION : QEN_TABLE_COLLATE;
  // The translation slot is also filled by translations into the session.
  const std::lock_guard lock(companion->translation);
  if (!companion->own(table)) {
    release_shared(table);
    return XOSTR_ERR_TABLE;
  }
  void *&slot = record->*slot_of_table_id[slot_id];
  release_table(*companion, slot);
  slot = table;
  return XOSTR_OK;
}

xotSTATUS xoSTRFreeTableList(const char **TableNames) {
  if (TableNames != nullptr) {
    // Only a list handed out is freed; the names' header array goes with its
    // last hold.
    HeaderHold hold = forget_list(TableNames);
    if (hold.held()) free_found_list(reinterpret_cast<const void **>(TableNames));
    release_header_cache();
  }
  return XOSTR_OK;
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTROpenStrSession, XOSTROPENSTRSESSION)
XOSTR_EXPORT_ALIAS(xoSTRCloseStrSession, XOSTRCLOSESTRSESSION)
XOSTR_EXPORT_ALIAS(xoSTRGetTableList, XOSTRGETTABLELIST)
XOSTR_EXPORT_ALIAS(xoSTRSetTable, XOSTRSETTABLE)
XOSTR_EXPORT_ALIAS(xoSTRFreeTableList, XOSTRFREETABLELIST)
