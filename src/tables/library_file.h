// One open of the table library for one operation: the search runs, and the
// file opens, on the first need only, so that an operation that reads the
// header array and several tables searches for the library once.
#pragma once

#include "platform/file_services.h"
#include "xostr/xostr.h"

namespace xostr::tables {

class LibraryFile {
 public:
  LibraryFile() = default;
  ~LibraryFile();
  LibraryFile(const LibraryFile &) = delete;
  LibraryFile &operator=(const LibraryFile &) = delete;

  // Stores the open file; XOSTR_ERR_NO_LIBRARY when the search found none,
  // now or at an earlier need of this operation.
  xotSTATUS get(platform::xotFILEHandle *file);

 private:
  platform::xotFILEHandle file_ = nullptr;
  bool searched_ = false;
};

}  // namespace xostr::tables
