// Where the running test program lies, found independently of the library.
#pragma once

#include <filesystem>
#include <string>

namespace xostr::testing {

inline std::filesystem::path running_program_directory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The search list entry expected for a directory: its path and one "/".
inline std::string as_entry(const std::filesystem::path &directory) {
  return directory.string() + "/";
}

}  // namespace xostr::testing
