// The run-length coder: a Unicode text encoded run by run into buffers of
// exactly BuffSize + 1 bytes and decoded again into buffers of exactly the
// units each run gives; a text without a unit whose low byte is 0 comes back
// whole.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace xostr::fuzz;
  FuzzedDataProvider in(data, size);
  const auto buff_size = in.ConsumeIntegralInRange<std::uint16_t>(0, 40);
  const auto extra_bytes = in.ConsumeIntegralInRange<std::uint16_t>(0, 3);
  HeapBytes text(terminated(in.ConsumeRemainingBytes<std::uint8_t>(), 2));
  const std::size_t units = text.size() / 2 - 1;
  bool survives = true;
  for (std::size_t k = 0; k < units; ++k) survives = survives && text.get()[2 * k] != 0;

  std::vector<std::uint8_t> decoded;
  xotSTRConstUniStr at = text.get();
  // BuffSize 0 takes nothing: one call shows that, and the walk stops.
  for (std::size_t guard = 0; guard <= units + 1; ++guard) {
    HeapBytes run(std::vector<std::uint8_t>(buff_size + 1u, 0xEE));
    xotSTRSizeT count = 0xFFFF;
    std::uint16_t high = 0xFFFF;
    const xotSTRConstUniStr before = at;
    if (xoSTRRunLenEncode(run.get(), &at, buff_size, &count, &high) != XOSTR_OK) std::abort();
    if (count > buff_size || high > 0xFF) std::abort();
    if (static_cast<std::size_t>(static_cast<const std::uint8_t *>(at) -
                                 static_cast<const std::uint8_t *>(before)) != 2u * count) {
      std::abort();
    }
    if (run.get()[count] != 0) std::abort();
    if (count == 0) break;
    // Room for every unit the decoder may write and its zero unit.
    const std::uint16_t limit = static_cast<std::uint16_t>(count + extra_bytes);
    HeapBytes out(std::vector<std::uint8_t>(2u * (count + 1u), 0xEE));
    if (xoSTRRunLenDecode(out.get(), run.get(), limit, high) != XOSTR_OK) std::abort();
    std::size_t k = 0;
    while (out.get()[2 * k] != 0 || out.get()[2 * k + 1] != 0) ++k;
    decoded.insert(decoded.end(), out.get(), out.get() + 2 * k);
  }
  const bool whole = static_cast<const std::uint8_t *>(at) == text.get() + 2 * units;
  if (buff_size != 0 && !whole) std::abort();
  if (buff_size != 0 && survives &&
      !std::equal(decoded.begin(), decoded.end(), text.get(), text.get() + 2 * units)) {
    std::abort();
  }
  return 0;
}
