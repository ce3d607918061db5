// Collation and case speed on a Unicode session for Germany opened from the
// default tablelib.tlb, beside ICU in the same binary on the same 10 000
// German words (from /usr/share/dict/ngerman, Debian's wngerman):
//   - sorting with xoSTREqual as the comparator, against ucol_strcoll at the
//     same strength (flags 0 against tertiary, flags 0x0005 against primary)
//     and against sorting by ucol_getSortKey keys;
//   - sorting by xoSTRSortKey keys against sorting by ICU's keys, and making
//     the keys;
//   - xoSTRIUpr against u_strToUpper.
// Before any timing each case checks its result: a sort by keys must give
// the order of the comparison the keys stand for, the primary sort must
// agree with ICU's primary order, upper-casing must agree with ICU wherever
// ICU keeps the length. With no options the cases run 5 times interleaved
// and the binary ends with the medians' ratios, xostr's time over ICU's.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "installed_library.h"
#include "xostr/xostr.h"

namespace xostr::bench {
namespace {

using testing::InstalledLibrary;
using testing::Session;

constexpr std::size_t kWords = 10000;
constexpr const char *kWordList = "/usr/share/dict/ngerman";
constexpr std::uint16_t kGermany = 49;
constexpr std::uint16_t kPrimaryFlags = XOSTR_COLLATE_IGNORE_CASE | XOSTR_COLLATE_IGNORE_LOW_BITS;

// One word as both libraries take it: 16-bit units closed by a zero unit.
using Word = std::u16string;

// Every k-th word of the list, so that all initial letters are there, in
// an order shuffled with a fixed seed.
std::vector<Word> german_words() {
  std::ifstream in(kWordList);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::vector<Word> words;
  if (lines.size() < kWords) return words;
  for (std::size_t k = 0; k < kWords; ++k) {
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(lines[k * (lines.size() / kWords)]);
    words.emplace_back(text.getBuffer(), static_cast<std::size_t>(text.length()));
  }
  std::shuffle(words.begin(), words.end(), std::mt19937(49));
  return words;
}

struct World {
  InstalledLibrary library;
  Session session{kGermany, "deu", XOSTR_CSID_UNICODE};
  std::vector<Word> words = german_words();
  UCollator *tertiary = nullptr;
  UCollator *primary = nullptr;

  World() {
    UErrorCode error = U_ZERO_ERROR;
    tertiary = ucol_open("de", &error);
    primary = ucol_open("de", &error);
    ucol_setStrength(tertiary, UCOL_TERTIARY);
    ucol_setStrength(primary, UCOL_PRIMARY);
  }
  ~World() {
    ucol_close(tertiary);
    ucol_close(primary);
  }
  xotSTRHStr handle() const { return session.handle(); }
};

World &world() {
  static World instance;
  return instance;
}

int xostr_order(const Word &a, const Word &b, std::uint16_t flags) {
  std::int16_t result = 0;
  xoSTREqual(world().handle(), a.c_str(), b.c_str(), flags, &result);
  return result;
}

int icu_order(UCollator *collator, const Word &a, const Word &b) {
  return ucol_strcoll(collator, a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                      static_cast<std::int32_t>(b.size()));
}

using Key = std::vector<std::uint8_t>;

Key xostr_key(const Word &word, std::uint16_t flags) {
  std::uint32_t size = 0;
  xoSTRSortKey(world().handle(), word.c_str(), flags, nullptr, &size);
  Key key(size);
  xoSTRSortKey(world().handle(), word.c_str(), flags, key.data(), &size);
  return key;
}

Key icu_key(UCollator *collator, const Word &word) {
  const auto length = static_cast<std::int32_t>(word.size());
  Key key(static_cast<std::size_t>(ucol_getSortKey(collator, word.data(), length, nullptr, 0)));
  ucol_getSortKey(collator, word.data(), length, key.data(), static_cast<std::int32_t>(key.size()));
  return key;
}

bool key_less(const Key *a, const Key *b) {
  return std::memcmp(a->data(), b->data(), std::min(a->size(), b->size())) < 0;
}

// The words' order by a comparator, and how many comparisons the sort made.
template <class Less>
std::pair<std::vector<const Word *>, std::size_t> sorted(Less less) {
  std::vector<const Word *> order;
  for (const Word &w : world().words) order.push_back(&w);
  std::size_t comparisons = 0;
  std::sort(order.begin(), order.end(), [&](const Word *a, const Word *b) {
    ++comparisons;
    return less(*a, *b);
  });
  return {order, comparisons};
}

// Whether a sorted list is in order by the comparison `order` (-1, 0, 1).
template <class Order>
std::size_t out_of_order(const std::vector<const Word *> &list, Order order) {
  std::size_t wrong = 0;
  for (std::size_t k = 1; k < list.size(); ++k) wrong += order(*list[k - 1], *list[k]) > 0;
  return wrong;
}

bool have_words(benchmark::State &state) {
  if (world().words.size() == kWords) return true;
  state.SkipWithError("no German word list: install wngerman");
  return false;
}

// ---- sorting with a comparison ---------------------------------------------

template <class Less>
void sort_words(benchmark::State &state, Less less) {
  const std::size_t comparisons = sorted(less).second;
  std::vector<const Word *> order;
  for (auto _ : state) {
    state.PauseTiming();
    order.clear();
    for (const Word &w : world().words) order.push_back(&w);
    state.ResumeTiming();
    std::sort(order.begin(), order.end(),
              [&](const Word *a, const Word *b) { return less(*a, *b); });
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["comparisons"] = static_cast<double>(comparisons);
}

void BM_EqualSort(benchmark::State &state, std::uint16_t flags) {
  if (!have_words(state)) return;
  if (flags == kPrimaryFlags) {
    // ICU expands sharp s into "ss"; a one-pass comparison cannot, so words
    // with it are left out of the check.
    std::vector<const Word *> list;
    for (const Word *w : sorted([](const Word &a, const Word &b) {
                           return xostr_order(a, b, kPrimaryFlags) < 0;
                         }).first) {
      if (w->find(u'\u00df') == Word::npos) list.push_back(w);
    }
    const std::size_t wrong = out_of_order(
        list, [](const Word &a, const Word &b) { return icu_order(world().primary, a, b); });
    if (wrong != 0) {
      state.SkipWithError(
          ("primary order differs from ICU's at " + std::to_string(wrong) + " pairs").c_str());
      return;
    }
  }
  sort_words(state, [flags](const Word &a, const Word &b) { return xostr_order(a, b, flags) < 0; });
}

void BM_IcuStrcollSort(benchmark::State &state, UCollator *collator) {
  if (!have_words(state)) return;
  sort_words(state,
             [collator](const Word &a, const Word &b) { return icu_order(collator, a, b) < 0; });
}

// ---- sorting by keys -------------------------------------------------------

template <class MakeKey, class Order>
void sort_by_keys(benchmark::State &state, MakeKey make_key, Order order) {
  std::vector<Key> keys;
  for (const Word &w : world().words) keys.push_back(make_key(w));
  std::vector<const Key *> list;
  for (const Key &k : keys) list.push_back(&k);
  std::sort(list.begin(), list.end(), key_less);
  // The key order must be the comparison's.
  std::vector<const Word *> words;
  for (const Key *k : list)
    words.push_back(&world().words[static_cast<std::size_t>(k - keys.data())]);
  if (const std::size_t wrong = out_of_order(words, order); wrong != 0) {
    state.SkipWithError(
        ("key order differs from the comparison at " + std::to_string(wrong) + " pairs").c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    list.clear();
    for (const Key &k : keys) list.push_back(&k);
    state.ResumeTiming();
    std::sort(list.begin(), list.end(), key_less);
    benchmark::DoNotOptimize(list.data());
  }
}

void BM_SortKeySort(benchmark::State &state) {
  if (!have_words(state)) return;
  sort_by_keys(
      state, [](const Word &w) { return xostr_key(w, 0); },
      [](const Word &a, const Word &b) { return xostr_order(a, b, 0); });
}

void BM_IcuSortKeySort(benchmark::State &state) {
  if (!have_words(state)) return;
  sort_by_keys(
      state, [](const Word &w) { return icu_key(world().tertiary, w); },
      [](const Word &a, const Word &b) { return icu_order(world().tertiary, a, b); });
}

// Making the keys of every word into one buffer large enough for all;
// write(word, out, room) makes one key and answers its size.
template <class Write>
void make_keys(benchmark::State &state, Write write) {
  if (!have_words(state)) return;
  std::vector<std::uint8_t> buffer(1 << 20);
  for (auto _ : state) {
    std::size_t used = 0;
    for (const Word &w : world().words)
      used += write(w, buffer.data() + used, buffer.size() - used);
    benchmark::DoNotOptimize(used);
  }
}

void BM_SortKeyMake(benchmark::State &state) {
  make_keys(state, [](const Word &w, std::uint8_t *out, std::size_t room) {
    auto size = static_cast<std::uint32_t>(room);
    xoSTRSortKey(world().handle(), w.c_str(), 0, out, &size);
    return std::size_t{size};
  });
}

void BM_IcuSortKeyMake(benchmark::State &state) {
  make_keys(state, [](const Word &w, std::uint8_t *out, std::size_t room) {
    return static_cast<std::size_t>(ucol_getSortKey(world().tertiary, w.data(),
                                                    static_cast<std::int32_t>(w.size()), out,
                                                    static_cast<std::int32_t>(room)));
  });
}

// ---- upper case --------------------------------------------------------------

// Every word one after the other, each closed by its zero unit.
std::u16string word_arena() {
  std::u16string arena;
  for (const Word &w : world().words) arena.append(w).push_back(0);
  return arena;
}

std::u16string icu_upper(const Word &word) {
  std::u16string out(word.size() * 3 + 1, 0);
  UErrorCode error = U_ZERO_ERROR;
  const std::int32_t n =
      u_strToUpper(out.data(), static_cast<std::int32_t>(out.size()), word.data(),
                   static_cast<std::int32_t>(word.size()), "de", &error);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

void BM_Upper(benchmark::State &state) {
  if (!have_words(state)) return;
  std::size_t compared = 0, differing = 0;
  for (const Word &w : world().words) {
    const std::u16string expected = icu_upper(w);
    if (expected.size() != w.size()) continue;  // ICU's ß becomes SS
    Word mine = w;
    xoSTRIUpr(world().handle(), mine.data());
    ++compared;
    differing += mine != expected;
  }
  if (differing != 0) {
    state.SkipWithError(("upper case differs from ICU's in " + std::to_string(differing) + " of " +
                         std::to_string(compared) + " words")
                            .c_str());
    return;
  }
  // Upper-casing text already in upper case does the same work, so the
  // arena is changed in place again and again.
  std::u16string arena = word_arena();
  const xotSTRHStr handle = world().handle();
  for (auto _ : state) {
    for (std::size_t at = 0; at < arena.size();
         at += std::char_traits<char16_t>::length(&arena[at]) + 1) {
      xoSTRIUpr(handle, &arena[at]);
    }
    benchmark::ClobberMemory();
  }
}

void BM_IcuUpper(benchmark::State &state) {
  if (!have_words(state)) return;
  const std::u16string arena = word_arena();
  std::u16string out(arena.size() * 3, 0);
  for (auto _ : state) {
    std::size_t used = 0;
    for (std::size_t at = 0; at < arena.size();) {
      const auto length = static_cast<std::int32_t>(std::char_traits<char16_t>::length(&arena[at]));
      UErrorCode error = U_ZERO_ERROR;
      used += static_cast<std::size_t>(u_strToUpper(out.data() + used,
                                                    static_cast<std::int32_t>(out.size() - used),
                                                    &arena[at], length, "de", &error));
      at += static_cast<std::size_t>(length) + 1;
    }
    benchmark::DoNotOptimize(used);
  }
}

// ---- the ratios --------------------------------------------------------------

struct Comparison {
  const char *workload, *mine, *peer;
  double target;  // the most that xostr's time may be of the peer's
};

const Comparison kComparisons[] = {
    {"xoSTREqual sort, flags 0 / ucol_strcoll tertiary", "equal_sort_tertiary/xostr",
     "equal_sort_tertiary/icu", 1.0},
    {"xoSTREqual sort, flags 0x5 / ucol_strcoll primary", "equal_sort_primary/xostr",
     "equal_sort_primary/icu", 1.0},
    {"xoSTREqual sort, flags 0 / sort by ICU keys", "equal_sort_tertiary/xostr", "sortkey_sort/icu",
     0.0},
    {"sort by xoSTRSortKey keys / by ICU keys", "sortkey_sort/xostr", "sortkey_sort/icu", 1.0},
    {"xoSTRSortKey / ucol_getSortKey, 10 000 keys", "sortkey_make/xostr", "sortkey_make/icu", 0.0},
    {"xoSTRIUpr / u_strToUpper", "upper/xostr", "upper/icu", 0.5},
};

// Keeps the medians (or the single runs) as they are reported. The names
// are workload/library, as the conversion benchmark's are.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration) {
        // The name without the "/real_time" that UseRealTime adds.
        const std::string name = run.run_name.function_name;
        times_[name] = run.GetAdjustedRealTime();
        if (const auto c = run.counters.find("comparisons"); c != run.counters.end())
          comparisons_[name] = c->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    std::printf("\n%-52s %12s %12s %7s %7s\n", "workload (time unit: us)", "xostr", "peer", "ratio",
                "target");
    for (const Comparison &c : kComparisons) {
      const auto mine = times_.find(c.mine), peer = times_.find(c.peer);
      if (mine == times_.end() || peer == times_.end()) {
        std::printf("%-52s not measured\n", c.workload);
        continue;
      }
      char target[16] = "-";
      if (c.target > 0) std::snprintf(target, sizeof target, "%.2f", c.target);
      std::printf("%-52s %12.1f %12.1f %7.2f %7s\n", c.workload, mine->second, peer->second,
                  mine->second / peer->second, target);
    }
    for (const auto &[name, count] : comparisons_) {
      std::printf("%-52s %9.1f ns per comparison\n", name.c_str(),
                  times_.at(name) * 1000.0 / count);
    }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, double> comparisons_;
};

void register_cases() {
  auto add = [](const char *name, auto function) {
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond)->UseRealTime();
  };
  add("equal_sort_tertiary/xostr", [](benchmark::State &s) { BM_EqualSort(s, 0); });
  add("equal_sort_primary/xostr", [](benchmark::State &s) { BM_EqualSort(s, kPrimaryFlags); });
  add("equal_sort_tertiary/icu",
      [](benchmark::State &s) { BM_IcuStrcollSort(s, world().tertiary); });
  add("equal_sort_primary/icu", [](benchmark::State &s) { BM_IcuStrcollSort(s, world().primary); });
  add("sortkey_sort/xostr", BM_SortKeySort);
  add("sortkey_sort/icu", BM_IcuSortKeySort);
  add("sortkey_make/xostr", BM_SortKeyMake);
  add("sortkey_make/icu", BM_IcuSortKeyMake);
  add("upper/xostr", BM_Upper);
  add("upper/icu", BM_IcuUpper);
}

}  // namespace
}  // namespace xostr::bench

int main(int argc, char **argv) {
  // Without options: 5 runs of every case, interleaved, medians only.
  std::vector<char *> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5",
              interleave = "--benchmark_enable_random_interleaving=true",
              aggregates = "--benchmark_report_aggregates_only=true";
  if (argc == 1) {
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    args.push_back(aggregates.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  xostr::bench::register_cases();
  xostr::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
