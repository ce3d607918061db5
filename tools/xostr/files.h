// The streams of a command: its inputs, read in blocks, and its output,
// written to a temporary file beside the named one and renamed at the end,
// so that a failed run leaves no half-written file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace xostr::cli {

class Input {
 public:
  // "-" or an empty name is standard input.
  explicit Input(const std::string &name);
  ~Input();
  Input(const Input &) = delete;
  Input &operator=(const Input &) = delete;

  // Appends up to size bytes to buffer; false at the end of the input.
  bool read(std::string &buffer, std::size_t size);
  // Reads one line, its line end included; false at the end.
  bool read_line(std::string &line);
  const std::string &name() const { return name_; }
  // The size of a regular file, 0 when it is not known.
  std::size_t size() const { return size_; }

 private:
  std::string name_;
  std::FILE *file_;
  bool owned_;
  std::size_t size_ = 0;
};

class Output {
 public:
  // An empty name is standard output.
  explicit Output(const std::string &name);
  // Removes the temporary file unless commit() was called.
  ~Output();
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  void write(std::string_view bytes);
  // Flushes and puts the file in its place.
  void commit();

 private:
  std::string name_;
  std::string temporary_;
  std::FILE *file_;
  bool committed_ = false;
};

}  // namespace xostr::cli
