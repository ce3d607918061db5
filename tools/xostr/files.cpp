/*
 * Wraps stdio streams so that failures become Failure exceptions carrying the system's reason.
 * Input appends blocks or reads lines from a file or standard input, and closes only what it
 * opened. Output writes either to standard output or to a temporary file; a caller finishes with
 * commit(), which renames that file over the target, and without it the destructor throws the file
 * away.
 */
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "failure.h"

namespace xostr::cli {
namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

Input::Input(const std::string &name)
    : name_(name.empty() || name == "-" ? "standard input" : name),
      file_(name.empty() || name == "-" ? stdin : std::fopen(name.c_str(), "rb")),
      owned_(file_ != stdin) {
  if (file_ == nullptr) throw Failure(kExitSetup, name + ": cannot open: " + reason());
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      // A constructor that throws gets no destructor call, so the file is closed by hand.
      if (owned_) std::fclose(file_);
      throw Failure(kExitSetup, name + ": cannot read: is a directory");
    }
    if (S_ISREG(info.st_mode)) size_ = static_cast<std::size_t>(info.st_size);
  }
}

Input::~Input() {
  if (owned_) std::fclose(file_);
}

bool Input::read(std::string &buffer, std::size_t size) {
  const std::size_t at = buffer.size();
  // Makes room first and trims it to what arrived: with 100 bytes held and 30 of 1000 read, the
  // buffer goes to 1100 and then to 130.
  buffer.resize(at + size);
  const std::size_t got = std::fread(buffer.data() + at, 1, size, file_);
  buffer.resize(at + got);
  if (got == 0 && std::ferror(file_)) throw Failure(kExitSetup, name_ + ": cannot read: " + reason());
  return got != 0;
}

bool Input::read_line(std::string &line) {
  line.clear();
  for (int c; (c = std::getc(file_)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  if (std::ferror(file_)) throw Failure(kExitSetup, name_ + ": cannot read: " + reason());
  // A last line without a line end still counts as a line; only an empty remainder means the end.
  return !line.empty();
}

Output::Output(const std::string &name) : name_(name), file_(stdout) {
  if (name.empty() || name == "-") return;
  // The temporary name differs from the target only by its suffix, so both lie in one directory
  // and the rename replaces the target in one step.
  temporary_ = name + ".XXXXXX";
  const int descriptor = mkstemp(temporary_.data());
  if (descriptor < 0) throw Failure(kExitSetup, name + ": cannot write: " + reason());
  file_ = fdopen(descriptor, "wb");
  if (file_ == nullptr) {
    close(descriptor);
    std::remove(temporary_.c_str());
    throw Failure(kExitSetup, name + ": cannot write: " + reason());
  }
  // A new file gets the usual permissions, not mkstemp's owner-only ones.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
}

Output::~Output() {
  if (temporary_.empty()) {
    std::fflush(file_);
    return;
  }
  if (!committed_) {
    std::fclose(file_);
    std::remove(temporary_.c_str());
  }
}

void Output::write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    throw Failure(kExitSetup, (temporary_.empty() ? std::string("standard output") : name_) +
                                  ": cannot write: " + reason());
}

void Output::commit() {
  if (temporary_.empty()) {
    if (std::fflush(file_) != 0) throw Failure(kExitSetup, "standard output: cannot write: " + reason());
    return;
  }
  const bool closed = std::fclose(file_) == 0;
  // Set even when closing failed, since file_ is gone either way and the destructor must not close
  // it again.
  committed_ = true;
  if (!closed || std::rename(temporary_.c_str(), name_.c_str()) != 0) {
    // The reason is taken before the removal, which could overwrite errno.
    const std::string why = reason();
    std::remove(temporary_.c_str());
    throw Failure(kExitSetup, name_ + ": cannot write: " + why);
  }
}

}  // namespace xostr::cli
