// The running program and the system data directory, as Linux tells them.

#include "platform/system_paths.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace xostr::platform {
namespace {

// The canonical form of an existing directory's path; nullopt when the path
// does not name a directory.
std::optional<std::string> existing_directory(const std::string &path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(
      ::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) return std::nullopt;
  struct stat status {};
  if (::stat(resolved.get(), &status) != 0 || !S_ISDIR(status.st_mode))
    return std::nullopt;
  return std::string(resolved.get());
}

// The data directory of the install tree that holds the file this code was
// loaded from. The shared library lies in the tree's library directory; a
// static copy lies in a program, which lies in the tree's program
// directory. The ways from each to the data directory were fixed at
// configuration, relative, so they hold in a moved tree too.
std::optional<std::string> install_tree_directory() {
  Dl_info info{};
  link_map *image = nullptr;
  if (::dladdr1(reinterpret_cast<void *>(&install_tree_directory), &info,
                reinterpret_cast<void **>(&image), RTLD_DL_LINKMAP) == 0 ||
      image == nullptr || image->l_name == nullptr)
    return std::nullopt;
  // The program itself has no name in the loader's list.
  const bool in_program = image->l_name[0] == '\0';
  const std::string file = in_program ? program_file_name() : image->l_name;
  const std::size_t last = file.rfind('/');
  if (last == std::string::npos) return std::nullopt;
  return existing_directory(
      file.substr(0, last + 1) +
      (in_program ? XOSTR_DATA_FROM_PROGRAM_DIR : XOSTR_DATA_FROM_LIBRARY_DIR));
}

}  // namespace

std::string program_file_name() {
  // readlink neither terminates nor reports a cut name, so a name that
  // fills the buffer is read again into a larger one.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length =
        ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size())
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

std::string system_directory() {
  const char *value = std::getenv("XOSTR_SYSTEM_DIR");
  if (value != nullptr && *value != '\0') return value;
  if (auto installed = install_tree_directory()) return *std::move(installed);
  return XOSTR_SYSTEM_DATA_DIR;
}

}  // namespace xostr::platform
