// The version of the library that runs.

#include "xostr/xostr.h"

// Compiled from the same header that programs include, so a program sees
// the version it was built for in XOSTR_VERSION and the one it runs with
// here.
extern "C" uint32_t xoSTRVersion(void) { return XOSTR_VERSION; }
