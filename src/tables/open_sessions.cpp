#include "tables/open_sessions.h"

#include <algorithm>
#include <new>

#include "frame/session_registry.h"
#include "platform/memory_services.h"
#include "tables/session_slots.h"

namespace xostr::tables {

bool SessionCompanion::keeps(const void *table) const {
  return std::find(translations.begin(), translations.end(), table) != translations.end();
}

void release_table(const SessionCompanion &companion, void *table) {
  if (!companion.keeps(table)) platform::xoMEMPtrFree(table);
}

bool register_record(QENInfo *record) {
  auto *companion = new (std::nothrow) SessionCompanion;
  if (companion == nullptr) return false;
  if (!frame::add_session(reinterpret_cast<xotSTRHStr>(record), companion)) {
    delete companion;
    return false;
  }
  return true;
}

namespace {

void free_companion(SessionCompanion *companion) {
  for (void *table : companion->translations) platform::xoMEMPtrFree(table);
  delete companion;
}

}  // namespace

bool close_record(xotSTRHStr handle) {
  void *companion = nullptr;
  if (!frame::remove_session(handle, &companion)) return false;
  auto *kept = static_cast<SessionCompanion *>(companion);
  auto *record = reinterpret_cast<QENInfo *>(handle);
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
    release_table(*kept, record->*slot_of_table_id[id]);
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
