// A session handle is the address of its session record.
#pragma once

#include "xostr/engine.h"

namespace xostr::frame {

// The record a handle designates; nullptr for handle 0.
inline QENInfo *record_of(xotSTRHStr handle) {
  return reinterpret_cast<QENInfo *>(handle);
}

// Strings of a session with this record hold 16-bit units.
inline bool is_unicode(const QENInfo &record) {
  return record.CSID == XOSTR_CSID_UNICODE;
}

}  // namespace xostr::frame
