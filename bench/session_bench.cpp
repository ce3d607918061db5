// Sessions over the default table library: the check of a handle that every
// call makes, alone and inside a call, with few and many sessions open and
// from several threads; and the opening and closing of a session.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "frame/session_registry.h"
#include "search_environment.h"
#include "xostr/xostr.h"

namespace {

constexpr xotSTRCharSet kCp850 = 9;

// The default library where the sessions find it, for the whole run.
xostr::testing::SearchEnvironment &environment() {
  static auto *env = [] {
    auto *e = new xostr::testing::SearchEnvironment;
    std::filesystem::copy_file(XOSTR_TABLELIB, e->system_dir() / "tablelib.tlb");
    return e;
  }();
  return *env;
}

xotSTRHStr open_session(xotSTRCharSet csid, std::uint16_t country = 1,
                        const char *language = "enu") {
  environment();
  xotSTRHStr handle = 0;
  xoSTROpenStrSession(&handle, &country, language, csid);
  return handle;
}

// Sessions kept open beside the one measured, so that the register holds
// state.range(0) of them.
class OpenSessions {
 public:
  explicit OpenSessions(std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) handles_.push_back(open_session(kCp850));
  }
  ~OpenSessions() {
    for (xotSTRHStr h : handles_) xoSTRCloseStrSession(h);
  }
  xotSTRHStr last() const { return handles_.back(); }

 private:
  std::vector<xotSTRHStr> handles_;
};

void BM_HandleCheck(benchmark::State &state) {
  const OpenSessions sessions(state.range(0));
  const xotSTRHStr handle = sessions.last();
  for (auto _ : state) benchmark::DoNotOptimize(xostr::frame::find_session(handle));
}
BENCHMARK(BM_HandleCheck)->Arg(1)->Arg(1000);

void BM_HandleCheckUnknown(benchmark::State &state) {
  const OpenSessions sessions(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(xostr::frame::find_session(12345));
}
BENCHMARK(BM_HandleCheckUnknown)->Arg(1)->Arg(1000);

// Every thread checks the same session's handle at once.
void BM_HandleCheckThreads(benchmark::State &state) {
  // Open for the rest of the run.
  static const xotSTRHStr shared = open_session(kCp850);
  for (auto _ : state) benchmark::DoNotOptimize(xostr::frame::find_session(shared));
}
BENCHMARK(BM_HandleCheckThreads)->Threads(1)->Threads(8)->UseRealTime();

// A whole call that does little beyond its check.
void BM_SizeofNull(benchmark::State &state) {
  const OpenSessions sessions(1);
  std::uint16_t size = 0;
  for (auto _ : state) benchmark::DoNotOptimize(xoSTRSizeofNull(sessions.last(), &size));
}
BENCHMARK(BM_SizeofNull);

// A call of the same shape that takes no handle, to subtract.
void BM_CallWithoutHandle(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(xoSTRCsidConv(nullptr, nullptr, 0));
}
BENCHMARK(BM_CallWithoutHandle);

// Opening and closing a session while another of its locale stays open.
void BM_OpenCloseWarm(benchmark::State &state) {
  const auto csid = static_cast<xotSTRCharSet>(state.range(0));
  const xotSTRHStr kept = open_session(csid);
  for (auto _ : state) {
    const xotSTRHStr handle = open_session(csid);
    benchmark::DoNotOptimize(handle);
    xoSTRCloseStrSession(handle);
  }
  xoSTRCloseStrSession(kept);
}
BENCHMARK(BM_OpenCloseWarm)->Arg(160)->Arg(9)->Arg(18)->Unit(benchmark::kMicrosecond);

// The heap that each further session of a locale takes, while one of them
// is open already: the counter bytes_per_session.
void BM_FurtherSessionBytes(benchmark::State &state) {
  const auto csid = static_cast<xotSTRCharSet>(state.range(0));
  constexpr int kSessions = 200;
  const xotSTRHStr kept = open_session(csid);
  double bytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    std::vector<xotSTRHStr> handles;
    handles.reserve(kSessions);
    const std::size_t reserved = mallinfo2().uordblks;
    for (int k = 0; k < kSessions; ++k) handles.push_back(open_session(csid));
    const std::size_t after = mallinfo2().uordblks;
    bytes = static_cast<double>(after - reserved) / kSessions;
    benchmark::DoNotOptimize(before);
    for (xotSTRHStr h : handles) xoSTRCloseStrSession(h);
  }
  state.counters["bytes_per_session"] = bytes;
  xoSTRCloseStrSession(kept);
}
BENCHMARK(BM_FurtherSessionBytes)->Arg(160)->Arg(9)->Arg(18)->Iterations(3);

}  // namespace
