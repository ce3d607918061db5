// The pieces of formatted output in a Unicode session: reading one
// conversion directive of a 16-bit format and writing its conversion.
//
// A directive is "%", at most one flag character, width digits, "." and
// precision digits, one size prefix and the type letter. "0" is no flag
// here: a leading "0" is a width digit, which the byte formatter then reads
// as its "0" flag ("%05d" gives "00042"). Width and precision accumulate in
// 16 bits (value * 10 + digit, wrapping), and 0xFFFF stands for "none".
//
// Format positions are byte addresses of 16-bit units, which may be odd:
// every unit is read through WideUnits.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "platform/format_value.h"
#include "strings/unit_access.h"

namespace xostr::strings {

// Bits of the flags word.
inline constexpr std::uint16_t kSprintfLeft = 0x01;       // "-"
inline constexpr std::uint16_t kSprintfPlus = 0x02;       // "+"
inline constexpr std::uint16_t kSprintfSpace = 0x04;      // " "
inline constexpr std::uint16_t kSprintfAlternate = 0x08;  // "#"
inline constexpr std::uint16_t kSprintfShort = 0x10;      // "h"
inline constexpr std::uint16_t kSprintfLong = 0x20;       // "l" or "L"

// A width or precision that the directive does not give.
inline constexpr std::uint16_t kSprintfUnspecified = 0xFFFF;

// The 16-bit output of one call. It holds at most kMaxUnits units before
// its terminator, so that the 16-bit count is always exact; units beyond
// are dropped.
class SprintfOutput {
 public:
  static constexpr std::size_t kMaxUnits = 65535;

  explicit SprintfOutput(void *start) : start_(start) {}
  bool full() const { return count_ == kMaxUnits; }
  void put(std::uint16_t unit) {
    if (!full()) WideUnits::store(start_, count_++, unit);
  }
  void terminate() { WideUnits::store(start_, count_, 0); }
  std::size_t count() const { return count_; }

 private:
  void *start_;
  std::size_t count_ = 0;
};

// The position of the unit after the one at p.
inline const void *next_unit(const void *p) {
  return static_cast<const unsigned char *>(p) + WideUnits::width;
}

// Clears *pFlags and takes one flag character ("-", "+", " ", "#") if the
// unit at *ppFormat is one. false at the end of the format.
bool xoSTRISprintfGetFlags(const void **ppFormat, std::uint16_t *pFlags);

// Reads the width digits at *ppFormat into *pWidth; kSprintfUnspecified
// when there are none.
void xoSTRISprintfGetWidth(const void **ppFormat, std::uint16_t *pWidth);

// Reads "." and the precision digits at *ppFormat into *pPrecision;
// kSprintfUnspecified when there is no "." or no digit after it (the "." is
// taken all the same).
void xoSTRISprintfGetPrecision(const void **ppFormat, std::uint16_t *pPrecision);

// Takes one size prefix ("h", "l", "L") into *pFlags. false at the end of
// the format.
bool xoSTRISprintfGetPrefix(const void **ppFormat, std::uint16_t *pFlags);

// Stores the type letter (the low byte of the unit at *ppFormat) in *pType,
// takes its value from *args into *pValue and steps past the letter:
// d i o u x X an int (a long with "l" or "L"), e E f g G a double, n p an
// address, s the address of a 16-bit string, c an int whose low 16 bits are
// the unit. false for any other letter and at the end of the format; nothing
// is taken then.
bool xoSTRISprintfGetType(const void **ppFormat, std::uint16_t *pType, std::uint16_t flags,
                          std::va_list *args, platform::FormatValue *pValue);

// Writes the conversion of the directive that starts at the "%" at pDirective, read
// as type, flags, width and precision, with `value`. s and c are written
// here; every other type is narrowed to a byte directive and formatted by the
// platform formatter, its text (at most 255 bytes) widened to units.
void xoSTRISprintfOutput(SprintfOutput &out, const void *pDirective, std::uint16_t type,
                         std::uint16_t flags, std::uint16_t width, std::uint16_t precision,
                         const platform::FormatValue &value);

}  // namespace xostr::strings
