// Runs the xostr command as a process in a temporary directory of its own.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace xostr::testing {

struct Result {
  int status;
  std::string out, err;
};

inline std::string read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::filesystem::path &path, const std::string &bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class Workspace {
 public:
  Workspace() {
    std::string name = (std::filesystem::temp_directory_path() / "xostr-cli-XXXXXX").string();
    dir_ = mkdtemp(name.data());
  }
  ~Workspace() { std::filesystem::remove_all(dir_); }
  Workspace(const Workspace &) = delete;
  Workspace &operator=(const Workspace &) = delete;

  std::filesystem::path path(const std::string &name) const { return dir_ / name; }
  std::string file(const std::string &name, const std::string &bytes) const {
    write_file(path(name), bytes);
    return path(name).string();
  }

  // Runs the program with arguments (a shell word list), standard input
  // from the bytes given and settings of the environment ("NAME=value ...").
  Result run(const std::string &arguments, const std::string &input = {},
             const std::string &environment = {}) const {
    write_file(path("stdin"), input);
    const std::string command = "cd '" + dir_.string() + "' && env " + environment + " '" +
                                XOSTR_PROGRAM + "' " + arguments + " < stdin > stdout 2> stderr";
    const int raw = std::system(command.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(path("stdout")),
                  read_file(path("stderr"))};
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace xostr::testing
