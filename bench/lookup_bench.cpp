// Lookups per second of QENINT_lookup: each iteration walks a text of a few
// KiB character by character through one table, then starts over. Before
// timing, one known character must give its target and the walk must reach
// the terminator with every lookup a success, so that a broken engine cannot
// post a fast figure.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bench_tables.h"

namespace xostr::bench {
namespace {

constexpr std::uint16_t kNoLimit = 0xFFFF;

// Larger than any target or echoed character of the tables here.
using ResultArea = std::array<std::uint8_t, 8>;

bool is_success(std::uint16_t status) {
  return status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
}

// Why the expected character does not give its target, or nothing when it
// does.
std::optional<std::string> check_expected(const LookupCase &c) {
  Bytes text = c.expected.character;
  // A zero unit closes a Unicode text and a byte text alike.
  text.insert(text.end(), {0, 0});
  const std::uint8_t *at = text.data();
  ResultArea result{};
  std::uint16_t bytes = result.size();
  std::uint16_t status = 0;
  const std::uint16_t consumed =
      QENINT_lookup(&at, kNoLimit, c.table->get(), result.data(), &bytes, &status, &c.session, 0);
  if (status != c.expected.status) return "status " + std::to_string(status);
  if (consumed != c.expected.character.size() || at != text.data() + consumed) {
    return "consumed " + std::to_string(consumed) + " bytes";
  }
  if (Bytes(result.begin(), result.begin() + bytes) != c.expected.target) {
    return "wrong target of " + std::to_string(bytes) + " bytes";
  }
  return std::nullopt;
}

// The number of characters in the text, when every one of them is looked up
// with success and the walk ends at the terminator.
std::optional<std::size_t> count_characters(const LookupCase &c) {
  const std::uint8_t *at = c.text.data();
  ResultArea result{};
  std::size_t characters = 0;
  for (;;) {
    std::uint16_t bytes = result.size();
    std::uint16_t status = 0;
    QENINT_lookup(&at, kNoLimit, c.table->get(), result.data(), &bytes, &status, &c.session, 0);
    if (!is_success(status)) break;
    ++characters;
  }
  const std::size_t terminator = c.session.CSID == XOSTR_CSID_UNICODE ? 2 : 1;
  if (at != c.text.data() + c.text.size() - terminator) return std::nullopt;
  return characters;
}

void walk_text(benchmark::State &state, const LookupCase &c) {
  if (const auto error = check_expected(c)) {
    state.SkipWithError(("the expected character gives " + *error).c_str());
    return;
  }
  const auto characters = count_characters(c);
  if (!characters) {
    state.SkipWithError("a lookup of the text fails before its end");
    return;
  }
  ResultArea result{};
  for (auto _ : state) {
    const std::uint8_t *at = c.text.data();
    for (std::size_t i = 0; i < *characters; ++i) {
      std::uint16_t bytes = result.size();
      std::uint16_t status;
      QENINT_lookup(&at, kNoLimit, c.table->get(), result.data(), &bytes, &status, &c.session, 0);
      benchmark::DoNotOptimize(status);
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * *characters));
}

// Single bytes of code page 850 through a case table of two index subtables.
void BM_lookup_cp850_upper_case(benchmark::State &state) { walk_text(state, cp850_case()); }

// VEXOR double-byte characters through a search subtable of 5700 entries.
void BM_lookup_vexor_double_byte_weights(benchmark::State &state) {
  walk_text(state, vexor_case());
}

// Unicode letters and combining marks, each unit after a letter tested
// through the session's non-spacing-mark table, through a composition table.
void BM_lookup_unicode_compose_marks(benchmark::State &state) {
  walk_text(state, unicode_case());
}

BENCHMARK(BM_lookup_cp850_upper_case);
BENCHMARK(BM_lookup_vexor_double_byte_weights);
BENCHMARK(BM_lookup_unicode_compose_marks);

}  // namespace
}  // namespace xostr::bench
