// Number parsing in both string forms: a text of bytes and the same text
// widened to 16-bit units must give the same numbers, each string in a
// block of exactly its size.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "default_sessions.h"

namespace {

using namespace xostr::fuzz;
using Bytes = std::vector<std::uint8_t>;

struct Numbers {
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double real = 0;
  double real_with_separator = 0;
};

Numbers parse(xotSTRHStr h, const Bytes &text, const Bytes &separator) {
  HeapBytes s(text);
  HeapBytes sep(separator);
  Numbers n;
  xoSTRAtoi(h, s.get(), &n.i16);
  xoSTRAtol(h, s.get(), &n.i32);
  xoSTRAtof(h, s.get(), &n.real, nullptr);
  xoSTRAtof(h, s.get(), &n.real_with_separator, sep.get());
  return n;
}

bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

Bytes widen(const Bytes &bytes) {
  Bytes out;
  for (const std::uint8_t b : bytes) {
    out.push_back(b);
    out.push_back(0);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &sessions = default_sessions();
  FuzzedDataProvider in(data, size);
  const auto separator = in.ConsumeIntegral<std::uint8_t>();
  const Bytes text = terminated(in.ConsumeRemainingBytes<std::uint8_t>(), 1);
  const Session *unicode = nullptr;
  const Session *bytes = nullptr;
  for (const Session &s : sessions) {
    if (s.width == 2 && unicode == nullptr) unicode = &s;
    if (s.width == 1 && bytes == nullptr) bytes = &s;
  }
  const Numbers narrow = parse(bytes->handle, text, {separator});
  const Numbers wide = parse(unicode->handle, widen(text), {separator, 0});
  // The Unicode form is narrowed into 256 bytes; a byte text is looked at
  // up to 255 bytes for reals only, so the forms agree on shorter texts.
  if (text.size() <= 255) {
    if (narrow.i16 != wide.i16 || narrow.i32 != wide.i32 || !same(narrow.real, wide.real) ||
        !same(narrow.real_with_separator, wide.real_with_separator)) {
      std::abort();
    }
  }
  return 0;
}
