// Exports a call a second time under its upper-case export name.
#pragma once

// Placed after the definition of `call`, in the same file: the linker makes
// `export_name` a second symbol for the same code. Both names leave the
// shared library, so importers may link by either.
#define XOSTR_EXPORT_ALIAS(call, export_name)                                \
  extern "C" __attribute__((alias(#call), visibility("default")))            \
  decltype(call) export_name;

// Exports a call a second time under an export name that is no identifier of
// ours (names with leading underscores are reserved in C++): `local_name` is
// only the alias's name in this file, `symbol` the name importers see.
#define XOSTR_EXPORT_SYMBOL(call, local_name, symbol)                       \
  extern "C" __attribute__((alias(#call), visibility("default")))            \
  decltype(call) local_name __asm__(symbol);
