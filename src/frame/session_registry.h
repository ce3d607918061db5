// The register of open sessions: every call that takes a session handle asks
// it whether the handle names an open session before reading through it, so
// an invented, closed or twice-closed handle is refused without a read.
//
// Looking a handle up takes no lock and writes no shared memory: the register
// is an open-addressing table of atomic words, read under a sequence count
// that the rare changes (openings and closings) move. A reader that sees the
// count move, or a change under way, asks again under the writers' lock.
#pragma once

#include "xostr/xostr.h"

namespace xostr::frame {

// Registers the session whose handle is `handle` (the address of its record)
// with its companion, the data the table layer keeps beside the record.
// false when memory ran out or the handle is 0 or already registered.
bool add_session(xotSTRHStr handle, void *companion);

// Unregisters the handle and hands back its companion; false (nothing
// changed) for a handle that names no registered session.
bool remove_session(xotSTRHStr handle, void **companion);

// Whether the handle names a registered session; its companion is stored
// through `companion` when it does and `companion` is not null.
bool find_session(xotSTRHStr handle, void **companion = nullptr);

}  // namespace xostr::frame
