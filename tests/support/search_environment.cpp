/*
 * Gives one object its own directory tree and points the process at it. The constructor saves the
 * old current directory and two variables before changing them; the destructor restores them and
 * deletes the tree. That state belongs to the whole process, so objects whose lifetimes overlap
 * must be destroyed in reverse order.
 */
#include "search_environment.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace xostr::testing {
namespace {

std::optional<std::string> get_env(const char *name) {
  const char *value = std::getenv(name);
  // Unset and empty stay distinct, so put_env can later restore either one exactly.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void put_env(const char *name, const std::optional<std::string> &value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

std::filesystem::path make_temp_root() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "xostr-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the directory made.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

}  // namespace

SearchEnvironment::SearchEnvironment()
    : root_(make_temp_root()),
      saved_current_(std::filesystem::current_path()),
      saved_system_dir_(get_env("XOSTR_SYSTEM_DIR")),
      saved_korvo_cls_(get_env("KORVO_CLS")) {
  std::filesystem::create_directories(system_dir());
  std::filesystem::create_directories(current_dir());
  put_env("XOSTR_SYSTEM_DIR", system_dir().string());
  put_env("KORVO_CLS", std::nullopt);
  std::filesystem::current_path(current_dir());
}

SearchEnvironment::~SearchEnvironment() {
  std::error_code ignored;
  // The process leaves the tree before it is deleted, and the error_code overloads keep a failure
  // from throwing out of the destructor.
  std::filesystem::current_path(saved_current_, ignored);
  put_env("XOSTR_SYSTEM_DIR", saved_system_dir_);
  put_env("KORVO_CLS", saved_korvo_cls_);
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path SearchEnvironment::make_dir(
    const std::string &name) const {
  std::filesystem::path dir = root_ / name;
  std::filesystem::create_directories(dir);
  return dir;
}

void SearchEnvironment::set_korvo_cls(
    const std::optional<std::string> &value) {
  put_env("KORVO_CLS", value);
}

void SearchEnvironment::write_profile(const std::string &text) const {
  std::ofstream(system_dir() / "KORVO.INI", std::ios::binary) << text;
}

}  // namespace xostr::testing
