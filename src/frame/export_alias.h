// Exports a call a second time under its upper-case export name.
#pragma once

// Placed after the definition of `call`, in the same file: the linker makes
// `export_name` a second symbol for the same code. Both names leave the
// shared library, so importers may link by either.
#define XOSTR_EXPORT_ALIAS(call, export_name)                                \
  extern "C" __attribute__((alias(#call), visibility("default")))            \
  decltype(call) export_name;
