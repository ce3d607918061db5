// Running a call that must not block, so that a fault shows as a failed test
// instead of a run that never ends.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace xostr::testing {

// Far longer than any of these calls takes when it does not block.
inline constexpr std::chrono::seconds kCallTimeLimit{5};

// Runs call on a thread of its own and answers its result, or nothing when
// it did not return in time. Then release (when given) is run to make it
// return; a call that still does not end stops the test program, since a
// thread stuck inside the library cannot be left behind.
template <class Result>
std::optional<Result> within_time(std::function<Result()> call,
                                  const std::function<void()> &release = {}) {
  std::packaged_task<Result()> task(std::move(call));
  std::future<Result> result = task.get_future();
  std::thread runner(std::move(task));
  if (result.wait_for(kCallTimeLimit) == std::future_status::ready) {
    runner.join();
    return result.get();
  }
  ADD_FAILURE() << "the call did not return within " << kCallTimeLimit.count() << " s";
  if (release) release();
  if (result.wait_for(kCallTimeLimit) != std::future_status::ready) {
    std::fprintf(stderr, "a call blocked for good; stopping\n");
    std::_Exit(EXIT_FAILURE);
  }
  runner.join();
  return std::nullopt;
}

// Makes a FIFO at path.
inline void make_fifo(const std::filesystem::path &path) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
}

// Lets a reader that waits in the open of the FIFO at path go on: a writer
// comes and goes, so the reader sees an empty file.
inline std::function<void()> release_fifo(const std::filesystem::path &path) {
  return [path] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  };
}

}  // namespace xostr::testing
