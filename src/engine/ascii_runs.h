// ASCII runs (bytes 0x20 to 0x7F) found, widened into 16-bit units and
// narrowed out of them 16 or 32 bytes at a time. ASCII needs no table in a
// byte source, and in a Unicode source its units translate to themselves in
// every code page, so these loops carry most of a Western text.
//
// Every kernel reads exactly the bytes it is given: the callers bound them
// by what is known to lie before the text's terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xostr::engine {

struct AsciiKernels {
  // The number of leading bytes of the n at s that are ASCII.
  std::size_t (*byte_prefix)(const std::uint8_t *s, std::size_t n);
  // The number of leading 16-bit units (low byte first) of the n at s whose
  // values are ASCII.
  std::size_t (*unit_prefix)(const std::uint8_t *s, std::size_t n);
  // Writes the n bytes at s as n 16-bit units, low byte first, at out.
  void (*widen)(const std::uint8_t *s, std::size_t n, std::uint8_t *out);
  // Writes the low bytes of the n units at s, which are all below 0x100, at out.
  void (*narrow)(const std::uint8_t *s, std::size_t n, std::uint8_t *out);
};

// One byte or unit at a time: what the vector kernels must equal.
const AsciiKernels &scalar_ascii_kernels();
// 16 bytes at a time; every x86-64 processor has SSE2.
const AsciiKernels &sse2_ascii_kernels();
// 32 bytes at a time; nullptr when the processor has no AVX2.
const AsciiKernels *avx2_ascii_kernels();
// The widest kernels this processor runs.
const AsciiKernels &ascii_kernels();

}  // namespace xostr::engine
