// The sessions the library knows as open: each record registered with the
// companion the table layer keeps beside it.
#pragma once

#include <mutex>
#include <vector>

#include "xostr/engine.h"

namespace xostr::tables {

// What a session needs beside its record.
struct SessionCompanion {
  // Guards the translation slot, which translations into the session fill
  // on first use, whichever thread translates, and `translations`.
  std::mutex translation;
  // Every translation table the slot has held, kept until the session
  // closes: a translation of another thread may still be reading one that
  // the slot no longer shows.
  std::vector<void *> translations;

  bool keeps(const void *table) const;
};

// Releases a table that leaves a slot of the session: a translation table
// the session keeps stays until it closes, any other goes now.
void release_table(const SessionCompanion &companion, void *table);

// Registers a record as an open session, with a fresh companion; false when
// memory ran out or it is registered already. A session opening registers
// its record; code that builds records by hand registers them the same way
// before handing them to the string calls.
bool register_record(QENInfo *record);

// Closes the session of `handle`: unregisters it, then frees the tables of
// its slots, the translation tables it keeps and the record; false, with
// nothing read through the handle, for a handle that names no open session.
bool close_record(xotSTRHStr handle);

// Unregisters a record that register_record registered and frees its
// companion with the translation tables it keeps; the record and the tables
// of its slots stay the caller's. false for a handle of no open session.
bool unregister_record(xotSTRHStr handle);

// The companion of an open session; nullptr for any other handle.
SessionCompanion *companion_of(xotSTRHStr handle);

}  // namespace xostr::tables
