// The shared tables: one entry per table of a header reading, with the
// number of its uses. A table is known by its reading and its number, and
// holds its reading, so that the number stays meaningful while it lives.
// Tables are read from the file under the mutex, so that two sessions
// opening at once load a table only once.

#include "tables/shared_tables.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "platform/memory_services.h"

namespace xostr::tables {
namespace {

struct SharedTable {
  const void *records;  // the header array the table's number belongs to
  std::uint32_t number;
  void *block;
  std::size_t uses;
  HeaderHold reading;
  // A translation pair's first table: one use of each of its further parts,
  // let go with the table.
  std::vector<void *> parts;
};

struct SharedTables {
  std::mutex mutex;
  std::vector<SharedTable> tables;
};

// Constant-initialised, so that it is destroyed only after every object of
// the program that was built after the library was loaded.
constinit SharedTables the_shared_tables;

SharedTables &shared_tables() { return the_shared_tables; }

// Under the mutex: the entry of a table block, or end().
std::vector<SharedTable>::iterator entry_of(SharedTables &shared, const void *table) {
  return std::find_if(shared.tables.begin(), shared.tables.end(),
                      [table](const SharedTable &t) { return t.block == table; });
}

}  // namespace

xotSTATUS acquire_table(const HeaderHold &hold, const void *record, LibraryFile &file,
                        void **table) {
  *table = nullptr;
  const HeaderArray &headers = hold.array();
  const std::uint32_t number = table_number_of(headers, record);
  if (number == 0) return XOSTR_ERR_TABLE;

  SharedTables &shared = shared_tables();
  const std::lock_guard lock(shared.mutex);
  for (SharedTable &t : shared.tables) {
    if (t.records == headers.records && t.number == number) {
      ++t.uses;
      *table = t.block;
      return XOSTR_OK;
    }
  }
  HeaderHold reading;
  if (!hold_reading_of(headers.records, reading)) return XOSTR_ERR_TABLE;
  void *block = nullptr;
  const xotSTATUS status = read_numbered_table(headers, number, file, &block);
  if (status != XOSTR_OK) return status;
  try {
    shared.tables.push_back({headers.records, number, block, 1, std::move(reading), {}});
  } catch (const std::bad_alloc &) {
    platform::xoMEMPtrFree(block);
    return XOSTR_ERR_TABLE;
  }
  *table = block;
  return XOSTR_OK;
}

void release_shared(void *table) {
  HeaderHold reading;  // let go after the mutex, which it does not need
  void *block = nullptr;
  std::vector<void *> parts;
  {
    SharedTables &shared = shared_tables();
    const std::lock_guard lock(shared.mutex);
    const auto entry = entry_of(shared, table);
    if (entry == shared.tables.end() || --entry->uses != 0) return;
    block = entry->block;
    reading = std::move(entry->reading);
    parts = std::move(entry->parts);
    shared.tables.erase(entry);
  }
  // The block names its parts until it goes, so they go after it.
  platform::xoMEMPtrFree(block);
  for (void *part : parts) release_shared(part);
}

bool keep_parts(void *table, std::vector<void *> &parts) {
  SharedTables &shared = shared_tables();
  const std::lock_guard lock(shared.mutex);
  const auto entry = entry_of(shared, table);
  if (entry == shared.tables.end() || !entry->parts.empty()) return false;
  entry->parts = std::move(parts);
  parts.clear();
  return true;
}

bool is_shared(const void *table) {
  if (table == nullptr) return false;
  SharedTables &shared = shared_tables();
  const std::lock_guard lock(shared.mutex);
  return entry_of(shared, table) != shared.tables.end();
}

}  // namespace xostr::tables
