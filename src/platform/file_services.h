// File services: the only way the table-library code reaches a file. Each
// service answers 0 for success and 1 for failure.
#pragma once

#include <cstdint>
#include <cstdio>

namespace xostr::platform {

// The path of a file to open: zero-terminated, at most 257 characters.
struct xotFILESpecTag {
  char FileName[258];
};

// An open file; nullptr is no file.
using xotFILEHandle = std::FILE *;

// Opens path for reading when it names a regular file, and answers its
// descriptor; -1 for anything else. The open never waits: a FIFO, a device
// or a directory of that name is refused, not read, so no search can hang
// on one or read one without end.
int open_regular_file(const char *path);

// Opens pFileSpec->FileName for binary reading, whatever mode says, and
// stores the handle (nullptr on failure) through pHandle. Only a regular
// file opens (see open_regular_file).
std::uint32_t xoFILEOpen(const xotFILESpecTag *pFileSpec, std::uint8_t mode,
                         xotFILEHandle *pHandle);

// Closes the file.
std::uint32_t xoFILEClose(xotFILEHandle handle);

// Reads up to count bytes and stores the number read through pActual; only a
// read of exactly count bytes succeeds.
std::uint32_t xoFILERead(xotFILEHandle handle, void *pBuffer,
                         std::uint16_t count, std::uint16_t *pActual);

// Positions the file *pOffset bytes from its start, whatever seekType says.
std::uint32_t xoFILESeek(xotFILEHandle handle, const std::uint32_t *pOffset,
                         std::uint8_t seekType);

}  // namespace xostr::platform
