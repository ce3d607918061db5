/*
 * Exercises opening, reading, seeking and closing files through the platform layer, where 0 means
 * success and 1 failure. The fixture writes a small file whose bytes equal their positions, so a
 * byte that was read tells where the read took place. Tests turn a path into a file record, open
 * it, and close the handle they got. Opens that could block run under a time limit on another
 * thread.
 */
#include "platform/file_services.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bounded_call.h"
#include "search_environment.h"

namespace {

using xostr::platform::xoFILEClose;
using xostr::platform::xoFILEOpen;
using xostr::platform::xoFILERead;
using xostr::platform::xoFILESeek;
using xostr::platform::xotFILEHandle;
using xostr::platform::xotFILESpecTag;

// 39 bytes whose values are their positions.
class FileServices : public ::testing::Test {
 protected:
  // The size stays below 128, so each position fits in a char of either sign.
  static constexpr std::uint16_t kFileSize = 39;

  void SetUp() override {
    path_ = (env_.root() / "data.bin").string();
    std::ofstream out(path_, std::ios::binary);
    for (std::uint16_t i = 0; i < kFileSize; ++i) out.put(static_cast<char>(i));
  }

  xotFILESpecTag spec_of(const std::string &path) const {
    xotFILESpecTag spec{};
    // The record starts zeroed and the copy leaves out the last byte, so the name is terminated; a
    // longer path would be cut.
    std::strncpy(spec.FileName, path.c_str(), sizeof spec.FileName - 1);
    return spec;
  }

  // Answers null when the open fails. ASSERT macros cannot be used in a function that returns a
  // value, so each caller asserts on the handle itself.
  xotFILEHandle open_data() const {
    const xotFILESpecTag spec = spec_of(path_);
    xotFILEHandle file = nullptr;
    EXPECT_EQ(xoFILEOpen(&spec, 0, &file), 0u);
    return file;
  }

  xostr::testing::SearchEnvironment env_;
  std::string path_;
};

TEST_F(FileServices, ShortReadFailsButReportsWhatWasRead) {
  xotFILEHandle file = open_data();
  ASSERT_NE(file, nullptr);
  // One byte more than the file holds, so the request for 40 comes up short at 39.
  unsigned char buffer[40] = {};
  std::uint16_t actual = 0;
  EXPECT_EQ(xoFILERead(file, buffer, 40, &actual), 1u);
  EXPECT_EQ(actual, kFileSize);
  // The last byte of the file, at position 38, was delivered although the read reports failure.
  EXPECT_EQ(buffer[38], 38);
  EXPECT_EQ(xoFILEClose(file), 0u);
}

TEST_F(FileServices, ExactReadsAndSeeksFromTheStart) {
  xotFILEHandle file = open_data();
  ASSERT_NE(file, nullptr);
  unsigned char buffer[8] = {};
  std::uint16_t actual = 0;

  EXPECT_EQ(xoFILERead(file, buffer, 4, &actual), 0u);
  EXPECT_EQ(actual, 4);
  EXPECT_EQ(buffer[3], 3);

  // The offset counts from the start whatever the seek type or position.
  const std::uint32_t offset = 30;
  // The position is 4 after the first read, so a seek relative to it would land on 34 and
  // buffer[0] would show that instead of 30.
  EXPECT_EQ(xoFILESeek(file, &offset, 1), 0u);
  EXPECT_EQ(xoFILERead(file, buffer, 8, &actual), 0u);
  EXPECT_EQ(buffer[0], 30);
  EXPECT_EQ(buffer[7], 37);
  // The read of eight bytes ended at 38; going back to 30 with another seek type shows that
  // neither the position nor the type counts.
  EXPECT_EQ(xoFILESeek(file, &offset, 2), 0u);
  EXPECT_EQ(xoFILERead(file, buffer, 1, &actual), 0u);
  EXPECT_EQ(buffer[0], 30);

  // At the end nothing more is read.
  const std::uint32_t end = kFileSize;
  // Seeking to 39, just past the last byte, succeeds; it is the read after it that fails, with a
  // count of 0.
  EXPECT_EQ(xoFILESeek(file, &end, 0), 0u);
  EXPECT_EQ(xoFILERead(file, buffer, 1, &actual), 1u);
  EXPECT_EQ(actual, 0);
  EXPECT_EQ(xoFILEClose(file), 0u);
}

TEST_F(FileServices, OpenReadsWhateverTheModeSays) {
  const xotFILESpecTag spec = spec_of(path_);
  xotFILEHandle file = nullptr;
  // A mode with all its low eight bits set still gives a handle from which the whole file can be
  // read.
  ASSERT_EQ(xoFILEOpen(&spec, 0xFF, &file), 0u);
  unsigned char buffer[kFileSize] = {};
  std::uint16_t actual = 0;
  EXPECT_EQ(xoFILERead(file, buffer, kFileSize, &actual), 0u);
  EXPECT_EQ(xoFILEClose(file), 0u);
}

TEST_F(FileServices, FailedOpenLeavesNoHandle) {
  int marker = 0;
  // A value that is not null, so that a null found after a failed open must have been stored by
  // the call. It is reset before each attempt for the same reason.
  auto *const stale = reinterpret_cast<xotFILEHandle>(&marker);

  xotFILEHandle file = stale;
  const xotFILESpecTag missing = spec_of((env_.root() / "missing").string());
  EXPECT_EQ(xoFILEOpen(&missing, 0, &file), 1u);
  EXPECT_EQ(file, nullptr);

  // A name that fills the record without a terminator is not read past it.
  xotFILESpecTag unterminated;
  // Every byte of the name is filled, leaving no terminator inside the field.
  std::memset(unterminated.FileName, 'a', sizeof unterminated.FileName);
  file = stale;
  EXPECT_EQ(xoFILEOpen(&unterminated, 0, &file), 1u);
  EXPECT_EQ(file, nullptr);

  file = stale;
  EXPECT_EQ(xoFILEOpen(nullptr, 0, &file), 1u);
  EXPECT_EQ(file, nullptr);
  // With nowhere to store a handle the open still answers failure.
  EXPECT_EQ(xoFILEOpen(&missing, 0, nullptr), 1u);
}

TEST_F(FileServices, AbsentHandlesAndReferencesFail) {
  xotFILEHandle file = open_data();
  ASSERT_NE(file, nullptr);
  unsigned char buffer[4];
  // The 7 is there to be overwritten: the failed read on a null handle must set the count to 0.
  std::uint16_t actual = 7;
  const std::uint32_t offset = 0;

  EXPECT_EQ(xoFILERead(nullptr, buffer, 4, &actual), 1u);
  EXPECT_EQ(actual, 0);
  EXPECT_EQ(xoFILERead(file, nullptr, 4, &actual), 1u);
  EXPECT_EQ(xoFILERead(file, buffer, 4, nullptr), 1u);
  EXPECT_EQ(xoFILESeek(nullptr, &offset, 0), 1u);
  EXPECT_EQ(xoFILESeek(file, nullptr, 0), 1u);
  EXPECT_EQ(xoFILEClose(nullptr), 1u);
  // The handle still closes normally after the failed calls made with it.
  EXPECT_EQ(xoFILEClose(file), 0u);
}

// Only a regular file opens. A FIFO would make the open wait for a writer
// for ever, and a device or a directory is no table library; each is refused
// at once, a link to one too.
TEST_F(FileServices, OnlyRegularFilesOpen) {
  namespace fs = std::filesystem;
  using xostr::testing::within_time;
  // One kind of path that must be refused: what labels the failure and also names the entry under
  // the test directory, and make creates it there.
  struct Case {
    const char *what;
    std::function<void(const fs::path &)> make;
  };
  const Case cases[] = {
      {"FIFO", xostr::testing::make_fifo},
      {"directory", [](const fs::path &p) { fs::create_directory(p); }},
      {"link to a device", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); }},
      {"link to a directory", [](const fs::path &p) { fs::create_directory_symlink("/", p); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = env_.root() / c.what;
    c.make(path);
    const xotFILESpecTag spec = spec_of(path.string());
    // The lambda may refer to spec because within_time joins the thread before it returns, or else
    // ends the program.
    const auto opened = within_time<xotFILEHandle>(
        [&spec] {
          int marker = 0;
          auto file = reinterpret_cast<xotFILEHandle>(&marker);
          EXPECT_EQ(xoFILEOpen(&spec, 0, &file), 1u);
          return file;
        },
        xostr::testing::release_fifo(path));
    // The result is empty when the open did not return in time, and must not be dereferenced then.
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, nullptr);
    if (*opened != nullptr) xoFILEClose(*opened);
  }
  // A link to a regular file is that file.
  const fs::path link = env_.root() / "link.bin";
  // Reading a byte through the link shows that links are followed and that the target's type
  // decides.
  fs::create_symlink(path_, link);
  const xotFILESpecTag spec = spec_of(link.string());
  xotFILEHandle file = nullptr;
  ASSERT_EQ(xoFILEOpen(&spec, 0, &file), 0u);
  char byte = 0;
  std::uint16_t actual = 0;
  EXPECT_EQ(xoFILERead(file, &byte, 1, &actual), 0u);
  EXPECT_EQ(xoFILEClose(file), 0u);
}

}  // namespace
