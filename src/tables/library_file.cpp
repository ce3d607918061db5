/*
 * Opens the table library on demand and closes it on destruction.
 */
#include "tables/library_file.h"

#include "platform/tlb_search_list.h"

namespace xostr::tables {

LibraryFile::~LibraryFile() {
  if (file_ != nullptr) platform::xoFILEClose(file_);
}

xotSTATUS LibraryFile::get(platform::xotFILEHandle *file) {
  if (!searched_) {
    // Set whatever the outcome, so later calls do not repeat a failed search.
    searched_ = true;
    if (platform::xoSTRIOpenTLB(&file_) != XOSTR_OK) file_ = nullptr;
  }
  *file = file_;
  return file_ != nullptr ? XOSTR_OK : XOSTR_ERR_NO_LIBRARY;
}

}  // namespace xostr::tables
