// Upper-casing on a Unicode session opened from the default table library,
// beside ICU's u_strToUpper on the same pieces in the same run: a 64 KiB
// text in 8 pieces per iteration, of Western and of Cyrillic and Greek
// text. Before anything is timed each piece's upper case is checked to be
// the same from both, so no figure comes from a wrong result. xostr maps a
// string where it lies, so each of its iterations first copies the piece
// into the buffer it maps, as ICU writes its result into one.
//
// At the end the time of xostr is printed as a ratio to ICU's for each
// text: medians when run with --benchmark_repetitions, e.g.
//   xostr_case_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "installed_library.h"
#include "xlate_tables.h"
#include "xostr/xostr.h"

namespace xostr::bench {
namespace {

using xostr::testing::Session;
using Units = std::u16string;

constexpr std::size_t kPieceUnits = kPieceBytes / 2;

// Western European text: the code page 850 words of the conversion
// benchmark as Unicode, without the sharp s, whose upper case ICU writes
// as two letters where a mapping in place keeps one.
Units western_piece(unsigned piece) {
  const Bytes units = unicode_of_cp850(western_cp850_text(piece));
  Units text;
  for (std::size_t k = 0; k + 1 < units.size() && text.size() < kPieceUnits - 1; k += 2) {
    const auto unit = static_cast<char16_t>(units[k] | units[k + 1] << 8);
    if (unit != 0) text.push_back(unit == u'\u00df' ? u's' : unit);
  }
  return text;
}

// The capital of a basic Cyrillic or Greek small letter (the final sigma
// has none of its own); any other letter itself.
char16_t capital_of(char16_t letter) {
  const bool cyrillic = letter >= u'а' && letter <= u'я';
  const bool greek = letter >= u'α' && letter <= u'ω' && letter != u'ς';
  return cyrillic || greek ? static_cast<char16_t>(letter - 0x20) : letter;
}

// Words of Russian and Greek letters (Greek with its tonos letters and
// final sigma), with spaces and commas, from a fixed seed.
Units cyrillic_greek_piece(unsigned piece) {
  static const Units cyrillic = u"абвгдежзийклмнопрстуфхцчшщъыьэюяё";
  static const Units greek = u"αβγδεζηθικλμνξοπρστυφχψωάέήίόύώς";
  std::mt19937 random(1251 + piece);
  Units text;
  while (text.size() < kPieceUnits - 12) {
    const Units &letters = random() % 2 == 0 ? cyrillic : greek;
    const unsigned length = 2 + random() % 9;
    for (unsigned k = 0; k < length; ++k) {
      const char16_t letter = letters[random() % letters.size()];
      // Now and then a capital, which stays as it is.
      text.push_back(random() % 10 == 0 ? capital_of(letter) : letter);
    }
    text.push_back(random() % 10 == 0 ? u',' : u' ');
  }
  return text;
}

struct Workload {
  std::string name;
  std::vector<Units> pieces;
};

// xostr's upper case of a piece, into `out` (room for the piece and its
// terminator).
void xostr_upper(xotSTRHStr session, const Units &piece, Units &out) {
  std::memcpy(out.data(), piece.c_str(), (piece.size() + 1) * sizeof(char16_t));
  xoSTRIUpr(session, out.data());
}

void icu_upper(const Units &piece, Units &out) {
  UErrorCode error = U_ZERO_ERROR;
  u_strToUpper(out.data(), static_cast<std::int32_t>(out.size()), piece.data(),
               static_cast<std::int32_t>(piece.size()), "", &error);
}

// Whether both give the same upper case for every piece; else the first
// piece and unit where they differ.
bool same_results(xotSTRHStr session, const Workload &w, std::string &where) {
  for (std::size_t k = 0; k < w.pieces.size(); ++k) {
    Units ours(w.pieces[k].size() + 1, u'\0');
    Units theirs(w.pieces[k].size() + 1, u'\0');
    xostr_upper(session, w.pieces[k], ours);
    icu_upper(w.pieces[k], theirs);
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (ours[i] != theirs[i]) {
        char text[96];
        std::snprintf(text, sizeof text, "piece %zu unit %zu: U+%04X, xostr U+%04X, ICU U+%04X", k, i,
                      unsigned{w.pieces[k][i]}, unsigned{ours[i]}, unsigned{theirs[i]});
        where = text;
        return false;
      }
    }
  }
  return true;
}

template <class Upper>
void run(benchmark::State &state, const Workload &w, bool checked, const std::string &where,
         Upper &&upper) {
  if (!checked) {
    state.SkipWithError(("the upper cases differ at " + where).c_str());
    return;
  }
  std::vector<Units> out;
  std::int64_t units = 0;
  for (const Units &piece : w.pieces) {
    out.emplace_back(piece.size() + 1, u'\0');
    units += static_cast<std::int64_t>(piece.size());
  }
  for (auto _ : state) {
    for (std::size_t k = 0; k < w.pieces.size(); ++k) upper(w.pieces[k], out[k]);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * units * 2);
}

// Keeps each benchmark's time (its median, when there are repetitions)
// for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const bool median = run.run_type == Run::RT_Aggregate;
      auto &kept = times_[run.run_name.function_name];
      if (median || !kept.second) kept = {run.GetAdjustedRealTime(), median};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios(const std::vector<Workload> &workloads) const {
    std::printf("\n| Text | xostr ÷ ICU u_strToUpper time | target |\n|---|---|---|\n");
    for (const Workload &w : workloads) {
      const auto ours = times_.find(w.name + "/xostr");
      const auto theirs = times_.find(w.name + "/icu");
      if (ours == times_.end() || theirs == times_.end()) {
        std::printf("| %s | (a result differed) | ≤ 0.5 |\n", w.name.c_str());
        continue;
      }
      const double ratio = ours->second.first / theirs->second.first;
      std::printf("| %s | %.2f | ≤ 0.5 %s |\n", w.name.c_str(), ratio, ratio <= 0.5 ? "met" : "missed");
    }
  }

 private:
  std::map<std::string, std::pair<double, bool>> times_;
};

}  // namespace
}  // namespace xostr::bench

int main(int argc, char **argv) {
  using namespace xostr::bench;
  benchmark::Initialize(&argc, argv);
  const xostr::testing::InstalledLibrary library;
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE);
  const xotSTRHStr session = unicode.handle();

  std::vector<Workload> workloads = {{"upper_western", {}}, {"upper_cyrillic_greek", {}}};
  for (unsigned k = 0; k < kPieces; ++k) {
    workloads[0].pieces.push_back(western_piece(k));
    workloads[1].pieces.push_back(cyrillic_greek_piece(k));
  }
  std::vector<std::string> differences(workloads.size());
  std::vector<bool> checked(workloads.size());
  for (std::size_t k = 0; k < workloads.size(); ++k) {
    const Workload &w = workloads[k];
    checked[k] = same_results(session, w, differences[k]);
    const bool ok = checked[k];
    const std::string &where = differences[k];
    benchmark::RegisterBenchmark((w.name + "/xostr").c_str(), [&w, ok, &where, session](benchmark::State &state) {
      run(state, w, ok, where, [session](const Units &piece, Units &out) { xostr_upper(session, piece, out); });
    });
    benchmark::RegisterBenchmark((w.name + "/icu").c_str(), [&w, ok, &where](benchmark::State &state) {
      run(state, w, ok, where, [](const Units &piece, Units &out) { icu_upper(piece, out); });
    });
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(workloads);
  benchmark::Shutdown();
  return 0;
}
