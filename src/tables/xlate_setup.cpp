#include "tables/xlate_setup.h"

#include <mutex>
#include <new>

#include "frame/session_handle.h"
#include "platform/memory_services.h"
#include "tables/found_list.h"
#include "tables/header_cache.h"
#include "tables/open_sessions.h"
#include "tables/shared_tables.h"

namespace xostr::tables {
namespace {

// Room in both lists of the companion for one table more, so that keeping
// a table cannot fail half-way; false when memory ran out.
bool room_for_one_more(SessionCompanion &companion) {
  try {
    companion.translations.reserve(companion.translations.size() + 1);
    companion.owned.reserve(companion.owned.size() + 1);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

bool serves(const void *table, std::uint16_t source_csid) {
  std::uint16_t charsets[2];
  QEN_get_table_xlate_charsets(table, charsets);
  return charsets[0] == source_csid || charsets[1] == source_csid;
}

// Under the target's translation lock: the slot made to serve the source.
// A table leaving the slot stays with the session, since a translation of
// another thread may still read it, and serves its source again later.
xotSTATUS attach(const QENInfo &source, QENInfo &target, SessionCompanion &companion) {
  const std::uint16_t source_csid = source.CSID;
  const std::uint16_t target_csid = target.CSID;

  if (target.TranslationTable != nullptr) {
    void *held = target.TranslationTable;
    if (serves(held, source_csid)) return XOSTR_OK;
    if (!companion.keeps(held)) {
      // A table the caller chose (xoSTRSetTable, QEN_set_info_table): kept
      // like the others from now on, and let go with the session, unless it
      // is shared by other sessions, whose use it is.
      if (!room_for_one_more(companion)) return XOSTR_ERR_TABLE;
      if (!companion.owns(held) && !is_shared(held)) companion.owned.push_back(held);
      companion.translations.push_back(held);
    }
    target.TranslationTable = nullptr;
  }
  for (void *kept : companion.translations) {
    if (serves(kept, source_csid)) {
      target.TranslationTable = kept;
      return XOSTR_OK;
    }
  }
  if (!room_for_one_more(companion)) return XOSTR_ERR_TABLE;

  LibraryFile file;
  HeaderHold hold;
  const xotSTATUS cache = hold_header_cache(hold, file);
  if (cache != XOSTR_OK) return cache;
  const HeaderArray &headers = hold.array();
  const void **found = allocate_found_list(headers.count);
  if (found == nullptr) return XOSTR_ERR_TABLE;

  QEN_find_xlate_tables(headers.records, headers.record_size, headers.count,
                        target_csid, source_csid, QEN_REVISION_NEWEST, "**",
                        "**", found);
  xotSTATUS status = XOSTR_ERR_TABLE;
  if (found[0] != nullptr) {
    void *table = nullptr;
    status = acquire_table(hold, found[0], file, &table);
    if (status == XOSTR_OK) {
      companion.owned.push_back(table);
      companion.translations.push_back(table);
      target.TranslationTable = table;
    }
  }
  release_header_cache();
  free_found_list(found);
  return status;
}

xotSTATUS setup(xotSTRHStr hStr1, xotSTRHStr hStr2, QENInfo *copy) {
  // Both sessions must be open: the choice rests on both character sets.
  const QENInfo *source = frame::record_of(hStr1);
  SessionCompanion *companion = companion_of(hStr2);
  if (source == nullptr || companion == nullptr) return XOSTR_ERR_FAILED;
  QENInfo &target = *reinterpret_cast<QENInfo *>(hStr2);
  const std::lock_guard lock(companion->translation);
  const xotSTATUS status = attach(*source, target, *companion);
  if (status == XOSTR_OK && copy != nullptr) *copy = target;
  return status;
}

}  // namespace

xotSTATUS xoSTRISetupXlateTables(xotSTRHStr hStr1, xotSTRHStr hStr2) {
  return setup(hStr1, hStr2, nullptr);
}

xotSTATUS translation_target(xotSTRHStr hStr1, xotSTRHStr hStr2, QENInfo &target) {
  return setup(hStr1, hStr2, &target);
}

}  // namespace xostr::tables
