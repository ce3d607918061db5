// The running program and the system data directory, as Linux tells them.

#include "platform/system_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace xostr::platform {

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
  return XOSTR_SYSTEM_DATA_DIR;
}

}  // namespace xostr::platform
