// The library's start and exit entries.
//
// Start: loading the library runs no code of ours. All shared state is
// constant-initialised, so nothing is read or allocated before the first call
// that needs the table library.
//
// Exit ("WEP"): the library releases nothing of its own at unload. Sessions
// that callers left open and a header cache that a table list still uses stay
// as they are; the file service never keeps a stream open between calls, so
// there is nothing of the run-time support's to close either.

#include "frame/exported_stub.h"
#include "xostr/xostr.h"

extern "C" int16_t WEP(int16_t /*nExitType*/) { return 1; }

// Kept so that an importer linking by ordinal finds every ordinal it knows.
int16_t xostr_exported_stub(void) { return 0; }
