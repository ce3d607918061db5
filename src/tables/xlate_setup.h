// Giving a target session the translation table for a source session's
// character set, on the first translation between them.
#pragma once

#include "tables/header_cache.h"
#include "tables/library_file.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::tables {

// XOSTR_OK once the target's translation slot holds a table one of whose
// two character sets is the source's CSID: kept when it already does, else
// selected and loaded (replacing the table there). XOSTR_ERR_TABLE when the
// library has no table for the pair, XOSTR_ERR_FAILED when either handle
// names no open session, or the status of reading the library or loading
// the table. Safe against other translations into the same target.
xotSTATUS xoSTRISetupXlateTables(xotSTRHStr hStr1, xotSTRHStr hStr2);

// xoSTRISetupXlateTables, then a copy of the target's record as it stands
// with the table for this source, for a translation to read while other
// threads translate into the same target.
xotSTATUS translation_target(xotSTRHStr hStr1, xotSTRHStr hStr2, QENInfo &target);

// Loads the further parts of a pair held in parts and names them on its
// first table `table`, loaded from header record `record` of the held
// array, however the table comes into a slot. XOSTR_OK at once for a table
// that is no pair's first or names its parts already; the status of
// loading a part that cannot be loaded, whose pair then fails.
xotSTATUS attach_parts(const HeaderHold &hold, const void *record, LibraryFile &file,
                       void *table);

}  // namespace xostr::tables
