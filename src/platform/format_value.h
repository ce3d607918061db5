// One value to format, already fetched from wherever the caller keeps it.
#pragma once

#include <cstdint>

namespace xostr::platform {

// The conversion's type letter says which member it reads; the others stay
// 0. An integer conversion cuts `integer` to the size its prefix gives.
struct FormatValue {
  std::uint32_t integer = 0;        // d i o u x X, and the byte of c
  double real = 0;                  // e E f g G
  const void *address = nullptr;    // s (the string), p, n

  static FormatValue of_integer(std::uint32_t v) { return {v, 0, nullptr}; }
  static FormatValue of_real(double v) { return {0, v, nullptr}; }
  static FormatValue of_address(const void *v) { return {0, 0, v}; }
};

}  // namespace xostr::platform
