// Giving a target session the translation table for a source session's
// character set, on the first translation between them.
#pragma once

#include "xostr/xostr.h"

namespace xostr::tables {

// XOSTR_OK once the target's translation slot holds a table one of whose
// two character sets is the source's CSID: kept when it already does, else
// selected and loaded (replacing the table there). XOSTR_ERR_TABLE when the
// library has no table for the pair, XOSTR_ERR_FAILED for an absent session,
// or the status of reading the library or loading the table.
xotSTATUS xoSTRISetupXlateTables(xotSTRHStr hStr1, xotSTRHStr hStr2);

}  // namespace xostr::tables
