// Records built by hand in the tests: a handle names a session only once
// the library knows the record as open, so the handle is taken through here.
#pragma once

#include <mutex>
#include <vector>

#include "frame/session_registry.h"
#include "tables/open_sessions.h"
#include "xostr/engine.h"

namespace xostr::testing {

// The records registered here, unregistered when the program ends, before
// the register itself goes.
class RegisteredRecords {
 public:
  ~RegisteredRecords() {
    for (xotSTRHStr handle : handles_) tables::unregister_record(handle);
  }
  void add(QENInfo &record) {
    const auto handle = reinterpret_cast<xotSTRHStr>(&record);
    const std::lock_guard lock(mutex_);
    if (frame::find_session(handle)) return;
    if (tables::register_record(&record)) handles_.push_back(handle);
  }

 private:
  std::mutex mutex_;
  std::vector<xotSTRHStr> handles_;
};

// The handle of `record`, registered as an open session on first use and
// left registered: a record of a test lives until the test ends, and one
// that reuses its address is the same kind of record.
inline xotSTRHStr registered_handle(QENInfo &record) {
  static RegisteredRecords records;
  records.add(record);
  return reinterpret_cast<xotSTRHStr>(&record);
}

}  // namespace xostr::testing
