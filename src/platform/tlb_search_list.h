// Finding the table library: the list of directories searched for it and the
// open of its first readable copy.
#pragma once

#include "platform/file_services.h"
#include "xostr/xostr.h"

namespace xostr::platform {

// The file searched for in each directory.
inline constexpr char kTableLibraryFileName[] = "tablelib.tlb";

// Builds the search list: up to 5 directory paths, each ending in "/", in
// the order profile setting, program directory, system directory, "./",
// KORVO_CLS, followed by nullptr entries. nullptr when memory ran out.
char **xoSTRIPlatformGetTLBSearchList();

// Releases every entry up to the first nullptr, then the list; nullptr is
// ignored.
void xoSTRIPlatformFreeTLBSearchList(char **ppSearchPathList);

// Opens the first "tablelib.tlb" of the search list and stores its handle.
// XOSTR_OK, or XOSTR_ERR_NO_LIBRARY when no copy could be opened.
xotSTATUS xoSTRIOpenTLB(xotFILEHandle *pIFile);

}  // namespace xostr::platform
