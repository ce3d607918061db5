#include "tables/xlate_setup.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/continuation_parts.h"

#include "frame/session_handle.h"
#include "platform/memory_services.h"
#include "tables/found_list.h"
#include "tables/header_cache.h"
#include "tables/open_sessions.h"
#include "tables/shared_tables.h"
#include "tables/tlb_layout.h"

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

// The number a translation table's header record gives its part: 0 or 1
// for a pair's first (or only) table, 2, 3, ... for its further parts.
std::uint8_t part_number(const void *record) {
  return static_cast<const std::uint8_t *>(record)[kDataAt];
}

// Naming parts is one step for the whole process: a table that has parts
// is never taken as a part, and this test and the naming must not interleave
// with another pair's, or two pairs of a damaged library that name each
// other's first tables as parts, attached at once, would still keep each
// other: a cycle of uses that no closing ends.
std::mutex &naming_lock() {
  static std::mutex lock;
  return lock;
}

// Whether `record` is a further part of the pair whose first table's
// record is `first`: a translation table for the same character sets,
// locales and revision with a part number of 2 or more.
bool is_part_of(const std::uint8_t *record, const std::uint8_t *first) {
  constexpr std::size_t kLocalesSize = kLanguagesAt + kLocaleListSize - kCountriesAt;
  return part_number(record) >= 2 && field_u16(record, kClassAt) == kTranslationClass &&
         field_u16(record, kCsidAt) == field_u16(first, kCsidAt) &&
         field_u16(record, kXlateCsidAt) == field_u16(first, kXlateCsidAt) &&
         field_u16(record, kRevisionAt) == field_u16(first, kRevisionAt) &&
         std::memcmp(record + kCountriesAt, first + kCountriesAt, kLocalesSize) == 0;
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
      status = attach_parts(hold, found[0], file, table);
      if (status != XOSTR_OK) release_shared(table);
    }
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

// The parts are the later records of the array that are parts of the
// first's pair, in the array's order. Loaded once, while `first` names none
// yet; it names them from then on and keeps a use of each until it goes. A
// part that cannot be read fails the pair, which would otherwise translate
// only part of its characters.
xotSTATUS attach_parts(const HeaderHold &hold, const void *first_record, LibraryFile &file,
                       void *first) {
  const auto *head = static_cast<const std::uint8_t *>(first_record);
  if (part_number(head) >= 2 || engine::continuation_parts_of(first) != nullptr) return XOSTR_OK;
  const HeaderArray &headers = hold.array();
  const auto *records = static_cast<const std::uint8_t *>(headers.records);
  const std::uint8_t *const end = records + std::size_t{headers.count} * headers.record_size;
  std::vector<void *> loaded, dropped;
  xotSTATUS status = XOSTR_OK;
  try {
    for (const std::uint8_t *record = head + headers.record_size;
         record < end && status == XOSTR_OK; record += headers.record_size) {
      if (!is_part_of(record, head)) continue;
      void *part = nullptr;
      status = acquire_table(hold, record, file, &part);
      if (status == XOSTR_OK) loaded.push_back(part);
    }
    if (status == XOSTR_OK) {
      const std::lock_guard lock(naming_lock());
      // A damaged library may name the first table, or a table that has
      // parts of its own, as a part: such a part is not kept.
      auto parts = std::make_unique<engine::ContinuationParts>();
      std::vector<void *> kept;
      for (void *part : loaded) {
        const bool cycle = part == first || engine::continuation_parts_of(part) != nullptr;
        (cycle ? dropped : kept).push_back(part);
        if (!cycle) parts->tables.push_back(engine::view_of_table(part));
      }
      loaded = std::move(kept);
      // Named before they are kept, so that no translation sees the first
      // table without them; the uses of a thread that lost the race go.
      const engine::ContinuationParts *ours = parts.get();
      if (!loaded.empty() && engine::name_continuation_parts(first, std::move(parts)) == ours &&
          keep_parts(first, loaded))
        loaded.clear();
    }
  } catch (const std::bad_alloc &) {
    status = XOSTR_ERR_TABLE;
  }
  for (void *part : loaded) release_shared(part);
  for (void *part : dropped) release_shared(part);
  return status;
}

xotSTATUS xoSTRISetupXlateTables(xotSTRHStr hStr1, xotSTRHStr hStr2) {
  return setup(hStr1, hStr2, nullptr);
}

xotSTATUS translation_target(xotSTRHStr hStr1, xotSTRHStr hStr2, QENInfo &target) {
  return setup(hStr1, hStr2, &target);
}

}  // namespace xostr::tables
