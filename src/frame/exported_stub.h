// The placeholder entry of the export table.
#pragma once

#include <cstdint>

// Ordinal 3, exported as "___EXPORTEDSTUB": takes nothing, touches nothing and
// returns 0. That export name is reserved in C++, so it is the symbol name
// only; this declaration gives the entry a name of ours.
extern "C" __attribute__((visibility("default"))) std::int16_t
xostr_exported_stub(void) __asm__("___EXPORTEDSTUB");
