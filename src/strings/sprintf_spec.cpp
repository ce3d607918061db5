#include "strings/sprintf_spec.h"

#include <algorithm>
#include <cstring>

#include "platform/formatter.h"

namespace xostr::strings {
namespace {

// Each of the two scratch areas of a numeric conversion, one for its
// narrowed spec and one for its text, holds 256 bytes.
constexpr std::size_t kScratchBytes = 256;

// The letters that end a spec when it is narrowed to bytes.
constexpr char kSpecEnds[] = "diuoxXfeEgGcspn*";

std::uint16_t unit_at(const void *p) { return WideUnits::load(p, 0); }
std::uint8_t low_byte(const void *p, std::size_t i) {
  return static_cast<std::uint8_t>(WideUnits::load(p, i) & 0xFFu);
}

// Decimal digits at *ppFormat, accumulated in 16 bits; kSprintfUnspecified
// when there are none.
std::uint16_t read_number(const void **ppFormat) {
  std::uint16_t unit = unit_at(*ppFormat);
  if (unit < '0' || unit > '9') return kSprintfUnspecified;
  std::uint16_t value = 0;
  do {
    value = static_cast<std::uint16_t>(value * 10 + (unit - '0'));
    *ppFormat = next_unit(*ppFormat);
    unit = unit_at(*ppFormat);
  } while (unit >= '0' && unit <= '9');
  return value;
}

bool ends_spec(std::uint8_t byte) {
  return byte != 0 && std::strchr(kSpecEnds, byte) != nullptr;
}

void put_spaces(SprintfOutput &out, std::size_t n) {
  for (; n > 0 && !out.full(); --n) out.put(0x0020);
}

// Writes the 16-bit string s with the width and precision of its spec.
void put_string(SprintfOutput &out, const void *s, std::uint16_t flags, std::uint16_t width,
                std::uint16_t precision) {
  // An absent string is written as an empty one.
  static constexpr std::uint16_t kEmpty = 0;
  if (s == nullptr) s = &kEmpty;

  if (width == kSprintfUnspecified && precision == kSprintfUnspecified) {
    for (std::size_t i = 0; !out.full(); ++i) {
      const std::uint16_t unit = WideUnits::load(s, i);
      if (unit == 0) break;
      out.put(unit);
    }
    return;
  }
  if ((flags & kSprintfLeft) != 0) {
    std::uint16_t width_left = width;
    std::size_t i = 0;
    for (; !out.full() && (precision == kSprintfUnspecified || i < precision); ++i) {
      const std::uint16_t unit = WideUnits::load(s, i);
      if (unit == 0) break;
      out.put(unit);
      if (width != kSprintfUnspecified && width_left > 0) --width_left;
    }
    if (width != kSprintfUnspecified) put_spaces(out, width_left);
    return;
  }
  // Without a precision no more than the output can hold is measured: a
  // longer string leaves no room for padding either way.
  const std::size_t length = bounded_length<WideUnits>(
      s, precision == kSprintfUnspecified ? SprintfOutput::kMaxUnits : precision);
  if (width != kSprintfUnspecified && width > length) put_spaces(out, width - length);
  for (std::size_t i = 0; i < length && !out.full(); ++i) out.put(WideUnits::load(s, i));
}

// Narrows the spec at pSpec to bytes: "%", then the low byte of each unit
// up to and including the first that ends a spec. A spec that does not fit
// the area with its terminator keeps its first units and its size prefix and
// type letter, so the value is still read at the size it was taken at.
void narrow_spec(const void *pSpec, std::uint16_t flags, char (&area)[kScratchBytes]) {
  std::size_t length = 1;
  while (!ends_spec(low_byte(pSpec, length))) ++length;
  ++length;
  const std::size_t tail = (flags & (kSprintfShort | kSprintfLong)) != 0 ? 2 : 1;
  const std::size_t head = std::min(length - tail, kScratchBytes - 1 - tail);
  // head + tail never exceeds the area less its terminator; the test in put
  // says so to the compiler as well.
  std::size_t n = 0;
  const auto put = [&](std::size_t i) {
    if (n < kScratchBytes - 1) area[n++] = static_cast<char>(low_byte(pSpec, i));
  };
  for (std::size_t i = 0; i < head; ++i) put(i);
  for (std::size_t i = length - tail; i < length; ++i) put(i);
  area[n] = 0;
}

}  // namespace

bool xoSTRISprintfGetFlags(const void **ppFormat, std::uint16_t *pFlags) {
  *pFlags = 0;
  switch (unit_at(*ppFormat)) {
    case 0: return false;
    case '-': *pFlags = kSprintfLeft; break;
    case '+': *pFlags = kSprintfPlus; break;
    case ' ': *pFlags = kSprintfSpace; break;
    case '#': *pFlags = kSprintfAlternate; break;
    default: return true;
  }
  *ppFormat = next_unit(*ppFormat);
  return true;
}

void xoSTRISprintfGetWidth(const void **ppFormat, std::uint16_t *pWidth) {
  *pWidth = read_number(ppFormat);
}

void xoSTRISprintfGetPrecision(const void **ppFormat, std::uint16_t *pPrecision) {
  *pPrecision = kSprintfUnspecified;
  if (unit_at(*ppFormat) != '.') return;
  *ppFormat = next_unit(*ppFormat);
  *pPrecision = read_number(ppFormat);
}

bool xoSTRISprintfGetPrefix(const void **ppFormat, std::uint16_t *pFlags) {
  switch (unit_at(*ppFormat)) {
    case 0: return false;
    case 'h': *pFlags |= kSprintfShort; break;
    case 'l':
    case 'L': *pFlags |= kSprintfLong; break;
    default: return true;
  }
  *ppFormat = next_unit(*ppFormat);
  return true;
}

bool xoSTRISprintfGetType(const void **ppFormat, std::uint16_t *pType, std::uint16_t flags,
                          std::va_list *args, platform::FormatValue *pValue) {
  using Value = platform::FormatValue;
  const std::uint16_t unit = unit_at(*ppFormat);
  if (unit == 0) return false;
  const std::uint16_t type = unit & 0xFFu;
  switch (type) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      if ((flags & kSprintfLong) != 0)
        *pValue = Value::of_integer(static_cast<std::uint32_t>(va_arg(*args, long)));
      else
        *pValue = Value::of_integer(static_cast<std::uint32_t>(va_arg(*args, int)) & 0xFFFFu);
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G': *pValue = Value::of_real(va_arg(*args, double)); break;
    case 'n':
    case 'p':
    case 's': *pValue = Value::of_address(va_arg(*args, const void *)); break;
    case 'c':
      *pValue = Value::of_integer(static_cast<std::uint32_t>(va_arg(*args, int)) & 0xFFFFu);
      break;
    default: return false;
  }
  *pType = type;
  *ppFormat = next_unit(*ppFormat);
  return true;
}

void xoSTRISprintfOutput(SprintfOutput &out, const void *pSpec, std::uint16_t type,
                         std::uint16_t flags, std::uint16_t width, std::uint16_t precision,
                         const platform::FormatValue &value) {
  if (type == 'c') {
    const std::uint16_t one_unit[2] = {static_cast<std::uint16_t>(value.integer), 0};
    put_string(out, one_unit, flags, width, precision);
    return;
  }
  if (type == 's') {
    put_string(out, value.address, flags, width, precision);
    return;
  }
  char spec[kScratchBytes];
  narrow_spec(pSpec, flags, spec);
  char text[kScratchBytes];
  const std::size_t length = platform::format_value(text, sizeof text, spec, value);
  for (std::size_t i = 0; i < length; ++i) out.put(static_cast<std::uint8_t>(text[i]));
}

}  // namespace xostr::strings
