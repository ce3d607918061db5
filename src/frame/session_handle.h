// A session handle is the address of its session record; only a handle that
// names an open session is ever read through.
#pragma once

#include "frame/session_registry.h"
#include "xostr/engine.h"

namespace xostr::frame {

// The record a handle designates; nullptr for 0 and for any handle that
// names no open session (invented, closed, closed twice).
inline QENInfo *record_of(xotSTRHStr handle) {
  if (!find_session(handle)) return nullptr;
  return reinterpret_cast<QENInfo *>(handle);
}

// Strings of a session with this record hold 16-bit units.
inline bool is_unicode(const QENInfo &record) {
  return record.CSID == XOSTR_CSID_UNICODE;
}

}  // namespace xostr::frame
