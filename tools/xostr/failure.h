// How a command fails: one line for standard error and the exit status,
// as iconv uses them (1 some input could not be converted, 2 usage or
// setup).
#pragma once

#include <stdexcept>
#include <string>

namespace xostr::cli {

inline constexpr int kExitInput = 1;
inline constexpr int kExitSetup = 2;

class Failure : public std::runtime_error {
 public:
  Failure(int status, const std::string &message)
      : std::runtime_error(message), status_(status) {}
  int status() const noexcept { return status_; }

 private:
  int status_;
};

}  // namespace xostr::cli
