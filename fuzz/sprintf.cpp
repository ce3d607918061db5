// The formatter against glibc's snprintf, on formats built by a grammar
// from the input: literal text and up to two conversions with flags, width,
// precision and size prefix, with values of the types they take. The output
// lies in a block of exactly the size snprintf says the text needs. A byte
// session must give snprintf's text; a Unicode session its text widened,
// on the part of the grammar that both forms read alike (one flag, no
// "%%", integer, character and string conversions).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <variant>
#include <vector>

#include "default_sessions.h"

namespace {

using namespace xostr::fuzz;
using Value = std::variant<int, unsigned, long, unsigned long, double, std::string>;

struct Format {
  std::string text;
  std::vector<Value> values;
};

std::string literal(FuzzedDataProvider &in, bool percent) {
  std::string text;
  const auto n = in.ConsumeIntegralInRange<int>(0, 4);
  for (int k = 0; k < n; ++k) {
    const auto c = in.ConsumeIntegralInRange<char>(' ', '~');
    if (c != '%') text += c;
    if (c == '%' && percent) text += "%%";
  }
  return text;
}

std::string printable(FuzzedDataProvider &in) {
  std::string text;
  const auto n = in.ConsumeIntegralInRange<int>(0, 12);
  for (int k = 0; k < n; ++k) text += in.ConsumeIntegralInRange<char>(' ', '~');
  return text;
}

void conversion(FuzzedDataProvider &in, bool wide, Format &f) {
  static constexpr char kTypes[] = "diouxXcseEfgG";
  const char type = kTypes[in.ConsumeIntegralInRange<int>(0, wide ? 7 : 12)];
  const bool integer = std::strchr("diouxX", type) != nullptr;
  const bool real = std::strchr("eEfgG", type) != nullptr;
  const bool is_signed = type == 'd' || type == 'i' || real;
  const bool alternate = std::strchr("oxX", type) != nullptr || real;
  std::string directive = "%";
  const int flags = in.ConsumeIntegralInRange<int>(0, wide ? 1 : 3);
  for (int k = 0; k < flags; ++k) {
    const char flag = "-+ #0"[in.ConsumeIntegralInRange<int>(0, wide ? 3 : 4)];
    if (flag == '-' || (flag == '0' && (integer || real)) || ((flag == '+' || flag == ' ') && is_signed) ||
        (flag == '#' && alternate)) {
      directive += flag;
    }
  }
  if (in.ConsumeBool()) {
    // A "0" before the width digits is a flag in one form, a width digit in
    // the other; both read it as zero padding.
    if (wide && (integer || real) && in.ConsumeBool()) directive += '0';
    directive += std::to_string(in.ConsumeIntegralInRange<int>(1, 99));
  }
  if (type != 'c' && in.ConsumeBool()) directive += "." + std::to_string(in.ConsumeIntegralInRange<int>(0, 99));
  const bool long_size = integer && in.ConsumeBool();
  if (long_size) directive += 'l';
  directive += type;
  f.text += directive;
  // Without the "l" an integer conversion takes a value of 2 bytes.
  if (type == 'c') {
    f.values.emplace_back(static_cast<int>(in.ConsumeIntegralInRange<int>(' ', '~')));
  } else if (type == 's') {
    f.values.emplace_back(printable(in));
  } else if (real) {
    f.values.emplace_back(in.ConsumeFloatingPointInRange<double>(-1e30, 1e30));
  } else if (long_size) {
    if (is_signed) {
      f.values.emplace_back(static_cast<long>(in.ConsumeIntegral<std::int32_t>()));
    } else {
      f.values.emplace_back(static_cast<unsigned long>(in.ConsumeIntegral<std::uint32_t>()));
    }
  } else if (is_signed) {
    f.values.emplace_back(static_cast<int>(in.ConsumeIntegral<std::int16_t>()));
  } else {
    f.values.emplace_back(static_cast<unsigned>(in.ConsumeIntegral<std::uint16_t>()));
  }
}

// Calls f with the values as C arguments; strings as byte strings or, when
// wide, as 16-bit strings kept in `wide_strings`.
template <int Depth, class F, class... V>
void with_values(const std::vector<Value> &values, std::size_t k, bool wide,
                 std::list<std::vector<std::uint16_t>> &wide_strings, F &f, V... v) {
  if constexpr (Depth == 0) {
    f(v...);
  } else {
    if (k == values.size()) {
      f(v...);
      return;
    }
    std::visit(
        [&](const auto &value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            if (wide) {
              wide_strings.emplace_back(value.begin(), value.end());
              wide_strings.back().push_back(0);
              with_values<Depth - 1>(values, k + 1, wide, wide_strings, f, v...,
                                     static_cast<const void *>(wide_strings.back().data()));
            } else {
              with_values<Depth - 1>(values, k + 1, wide, wide_strings, f, v...,
                                     static_cast<const void *>(value.c_str()));
            }
          } else {
            with_values<Depth - 1>(values, k + 1, wide, wide_strings, f, v..., value);
          }
        },
        values[k]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &sessions = default_sessions();
  FuzzedDataProvider in(data, size);
  const Session &s = sessions[in.ConsumeIntegralInRange<std::size_t>(0, sessions.size() - 1)];
  const bool wide = s.width == 2;
  Format format;
  format.text = literal(in, !wide);
  const auto conversions = in.ConsumeIntegralInRange<int>(0, 2);
  for (int k = 0; k < conversions; ++k) {
    conversion(in, wide, format);
    format.text += literal(in, !wide);
  }

  std::string expected;
  std::list<std::vector<std::uint16_t>> strings;
  auto reference = [&](auto... v) {
    const int n = std::snprintf(nullptr, 0, format.text.c_str(), v...);
    if (n < 0) std::abort();
    expected.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(expected.data(), expected.size(), format.text.c_str(), v...);
    expected.resize(static_cast<std::size_t>(n));
  };
  with_values<2>(format.values, 0, false, strings, reference);

  HeapBytes pattern(widened(format.text, s.width));
  HeapBytes output(room(expected.size() + 1, s.width));
  xotSTRSizeT count = 0xFFFF;
  auto ours = [&](auto... v) { xoSTRSprintf(s.handle, &count, output.get(), pattern.get(), v...); };
  with_values<2>(format.values, 0, wide, strings, ours);
  const std::vector<std::uint8_t> want = widened(expected, s.width);
  if (count != expected.size() || std::memcmp(output.get(), want.data(), want.size()) != 0) {
    std::fprintf(stderr, "format \"%s\": expected \"%s\", count %u\n", format.text.c_str(),
                 expected.c_str(), static_cast<unsigned>(count));
    std::abort();
  }
  return 0;
}
