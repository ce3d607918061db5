#include "tables/open_sessions.h"

#include <algorithm>
#include <new>

#include "frame/session_registry.h"
#include "platform/memory_services.h"
#include "tables/session_slots.h"
#include "tables/shared_tables.h"

namespace xostr::tables {
namespace {

bool contains(const std::vector<void *> &tables, const void *table) {
  return std::find(tables.begin(), tables.end(), table) != tables.end();
}

// One use of a table ends: a shared table loses a user, a block of the
// session's own is freed.
void let_go(void *table) {
  if (is_shared(table))
    release_shared(table);
  else
    platform::xoMEMPtrFree(table);
}

}  // namespace

bool SessionCompanion::owns(const void *table) const { return contains(owned, table); }

bool SessionCompanion::keeps(const void *table) const { return contains(translations, table); }

bool SessionCompanion::own(void *table) {
  try {
    owned.push_back(table);
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

void release_table(SessionCompanion &companion, void *table) {
  if (table == nullptr || companion.keeps(table)) return;
  const auto use = std::find(companion.owned.begin(), companion.owned.end(), table);
  if (use != companion.owned.end()) {
    companion.owned.erase(use);
    let_go(table);
  } else if (!is_shared(table)) {
    platform::xoMEMPtrFree(table);
  }
}

void free_companion(SessionCompanion *companion) {
  for (void *table : companion->owned) let_go(table);
  delete companion;
}

bool register_record(QENInfo *record, SessionCompanion *companion) {
  SessionCompanion *fresh = nullptr;
  if (companion == nullptr) {
    fresh = new (std::nothrow) SessionCompanion;
    if (fresh == nullptr) return false;
    companion = fresh;
  }
  if (!frame::add_session(reinterpret_cast<xotSTRHStr>(record), companion)) {
    delete fresh;
    return false;
  }
  return true;
}

bool close_record(xotSTRHStr handle) {
  void *companion = nullptr;
  if (!frame::remove_session(handle, &companion)) return false;
  auto *kept = static_cast<SessionCompanion *>(companion);
  auto *record = reinterpret_cast<QENInfo *>(handle);
  // A slot's table that the session does not own was put there by a caller
  // and is the session's to free, unless other sessions share it.
  // (Once, should it fill more than one slot.)
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
    void *table = record->*slot_of_table_id[id];
    bool earlier = false;
    for (std::uint16_t k = 1; k < id; ++k) earlier = earlier || record->*slot_of_table_id[k] == table;
    if (table != nullptr && !earlier && !kept->owns(table) && !is_shared(table))
      platform::xoMEMPtrFree(table);
  }
  free_companion(kept);
  platform::xoMEMPtrFree(record);
  return true;
}

bool unregister_record(xotSTRHStr handle) {
  void *companion = nullptr;
  if (!frame::remove_session(handle, &companion)) return false;
  free_companion(static_cast<SessionCompanion *>(companion));
  return true;
}

SessionCompanion *companion_of(xotSTRHStr handle) {
  void *companion = nullptr;
  if (!frame::find_session(handle, &companion)) return nullptr;
  return static_cast<SessionCompanion *>(companion);
}

}  // namespace xostr::tables
