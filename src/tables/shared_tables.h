// Tables loaded once per process and shared, read-only, by every session
// that uses them: each is counted by its users and freed with the last.
#pragma once

#include <vector>

#include "tables/header_cache.h"
#include "xostr/xostr.h"

namespace xostr::tables {

// The table that the header record `record` of the held reading names,
// with one use more: loaded through `file` when no session uses it yet.
// The status of loading it; no table and no use on failure.
xotSTATUS acquire_table(const HeaderHold &hold, const void *record, LibraryFile &file,
                        void **table);

// One use fewer of a table of acquire_table; the table goes with its last.
void release_shared(void *table);

// Gives a shared table (a translation pair's first) one use of each of
// `parts`, the pair's further tables, which it lets go after itself with
// its last use; false, with the uses still the caller's, when it keeps
// parts already or is no shared table.
bool keep_parts(void *table, std::vector<void *> &parts);

// Whether `table` is a table of acquire_table still in use.
bool is_shared(const void *table);

}  // namespace xostr::tables
