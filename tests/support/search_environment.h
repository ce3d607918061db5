// A test's own world for finding the table library: an empty system data
// directory, an empty current directory and no KORVO_CLS, all under one
// temporary directory that goes away with the object. What it changes in the
// process (environment, current directory) is put back on destruction.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace xostr::testing {

class SearchEnvironment {
 public:
  SearchEnvironment();
  ~SearchEnvironment();
  SearchEnvironment(const SearchEnvironment &) = delete;
  SearchEnvironment &operator=(const SearchEnvironment &) = delete;

  // The temporary directory that holds everything below.
  const std::filesystem::path &root() const { return root_; }
  // The system data directory (XOSTR_SYSTEM_DIR points here).
  std::filesystem::path system_dir() const { return root_ / "system"; }
  // The current directory while the object lives.
  std::filesystem::path current_dir() const { return root_ / "current"; }
  // A fresh directory root()/name, made if missing.
  std::filesystem::path make_dir(const std::string &name) const;

  // Sets KORVO_CLS, or unsets it for std::nullopt.
  void set_korvo_cls(const std::optional<std::string> &value);
  // Writes KORVO.INI into the system data directory.
  void write_profile(const std::string &text) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path saved_current_;
  std::optional<std::string> saved_system_dir_;
  std::optional<std::string> saved_korvo_cls_;
};

}  // namespace xostr::testing
