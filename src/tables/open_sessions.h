// The sessions the library knows as open: each record registered with the
// companion the table layer keeps beside it.
#pragma once

#include <mutex>
#include <vector>

#include "tables/header_cache.h"
#include "xostr/engine.h"

namespace xostr::tables {

// What a session needs beside its record.
struct SessionCompanion {
  // Guards the translation slot, which translations into the session fill
  // on first use, whichever thread translates, and the two lists below.
  std::mutex translation;
  // The tables the session lets go when it closes, one entry per use: its
  // uses of shared tables, and tables a caller put into a slot that the
  // session took over.
  std::vector<void *> owned;
  // Every translation table the slot has held, one per source character
  // set, kept until the session closes: a translation of another thread may
  // still be reading one that the slot no longer shows, and each serves its
  // source again at no cost.
  std::vector<void *> translations;
  // The header reading the session's tables came from, cached while the
  // session lives.
  HeaderHold reading;

  bool owns(const void *table) const;
  bool keeps(const void *table) const;
  // Takes over one use of `table`; false when memory ran out.
  bool own(void *table);
};

// Lets go of a table that leaves a slot of the session: a translation table
// the session keeps stays until it closes; a use the session owns ends; a
// table shared by others is left alone; any other block is freed.
void release_table(SessionCompanion &companion, void *table);

// Registers a record as an open session with its companion (a fresh one
// when none is given); false when memory ran out or it is registered
// already, the companion then still the caller's. A session opening
// registers its record; code that builds records by hand registers them
// the same way before handing them to the string calls.
bool register_record(QENInfo *record, SessionCompanion *companion = nullptr);

// Closes the session of `handle`: unregisters it, then lets go of the
// tables of its slots and those it owns, and frees the record; false, with
// nothing read through the handle, for a handle that names no open session.
bool close_record(xotSTRHStr handle);

// Unregisters a record that register_record registered and lets go of what
// its companion owns; the record and the tables of its slots stay the
// caller's. false for a handle of no open session.
bool unregister_record(xotSTRHStr handle);

// Lets go of everything the companion owns, then of the companion.
void free_companion(SessionCompanion *companion);

// The companion of an open session; nullptr for any other handle.
SessionCompanion *companion_of(xotSTRHStr handle);

}  // namespace xostr::tables
