// Code units of session strings: bytes, or 16-bit units that may lie at any
// address and so are moved through memcpy, never through a uint16_t pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/session_handle.h"

namespace xostr::strings {

// The units of a byte session.
struct ByteUnits {
  using Unit = std::uint8_t;
  static constexpr std::size_t width = 1;

  static Unit load(const void *s, std::size_t i) {
    return static_cast<const Unit *>(s)[i];
  }
  static void store(void *s, std::size_t i, Unit u) {
    static_cast<Unit *>(s)[i] = u;
  }
};

// The units of a Unicode session, in the host's byte order.
struct WideUnits {
  using Unit = std::uint16_t;
  static constexpr std::size_t width = 2;

  static Unit load(const void *s, std::size_t i) {
    Unit u;
    std::memcpy(&u, static_cast<const unsigned char *>(s) + i * width, width);
    return u;
  }
  static void store(void *s, std::size_t i, Unit u) {
    std::memcpy(static_cast<unsigned char *>(s) + i * width, &u, width);
  }
};

// The number of units before the terminator, looking at no more than
// `limit` units.
template <class Units>
std::size_t bounded_length(const void *s, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && Units::load(s, n) != 0) ++n;
  return n;
}

template <class Units>
std::size_t length(const void *s) {
  return bounded_length<Units>(s, SIZE_MAX);
}

// Calls `work` with the unit form of the session's strings.
template <class Work>
decltype(auto) with_units(const QENInfo &record, Work &&work) {
  if (frame::is_unicode(record)) return work(WideUnits{});
  return work(ByteUnits{});
}

// The unit at s in the session's form: a 16-bit unit, or a byte.
inline std::uint16_t first_unit(const QENInfo &record, const void *s) {
  return with_units(record, [s](auto units) -> std::uint16_t { return decltype(units)::load(s, 0); });
}

// -1, 0 or 1 as a sorts before, with or after b.
template <class T>
constexpr std::int16_t order_of(T a, T b) {
  return a == b ? 0 : (a > b ? 1 : -1);
}

}  // namespace xostr::strings
