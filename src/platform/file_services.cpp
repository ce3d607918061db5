// File services on the C library's buffered streams. The table library is
// only ever read, so every file is opened for binary reading.

#include "platform/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace xostr::platform {

int open_regular_file(const char *path) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  // Reads of a regular file never wait anyway; the flag goes so that the
  // descriptor behaves as an ordinary one.
  const int flags = regular ? ::fcntl(fd, F_GETFL) : -1;
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint32_t xoFILEOpen(const xotFILESpecTag *pFileSpec, std::uint8_t /*mode*/,
                         xotFILEHandle *pHandle) {
  if (pHandle == nullptr) return 1;
  *pHandle = nullptr;
  if (pFileSpec == nullptr) return 1;
  // A name without its terminator inside the record would be read past it.
  if (std::memchr(pFileSpec->FileName, '\0', sizeof pFileSpec->FileName) ==
      nullptr)
    return 1;
  const int fd = open_regular_file(pFileSpec->FileName);
  if (fd < 0) return 1;
  *pHandle = ::fdopen(fd, "rb");
  if (*pHandle == nullptr) {
    ::close(fd);
    return 1;
  }
  return 0;
}

std::uint32_t xoFILEClose(xotFILEHandle handle) {
  if (handle == nullptr) return 1;
  return std::fclose(handle) == 0 ? 0 : 1;
}

std::uint32_t xoFILERead(xotFILEHandle handle, void *pBuffer,
                         std::uint16_t count, std::uint16_t *pActual) {
  if (pActual == nullptr) return 1;
  *pActual = 0;
  if (handle == nullptr || pBuffer == nullptr) return 1;
  const std::size_t got = std::fread(pBuffer, 1, count, handle);
  // fread never returns more than count, so the count read fits 16 bits.
  *pActual = static_cast<std::uint16_t>(got);
  return got == count ? 0 : 1;
}

std::uint32_t xoFILESeek(xotFILEHandle handle, const std::uint32_t *pOffset,
                         std::uint8_t /*seekType*/) {
  if (handle == nullptr || pOffset == nullptr) return 1;
  // fseek takes a long; where long is 32 bits the upper offsets do not fit.
  if (!std::in_range<long>(*pOffset)) return 1;
  return std::fseek(handle, static_cast<long>(*pOffset), SEEK_SET) == 0 ? 0 : 1;
}

}  // namespace xostr::platform
