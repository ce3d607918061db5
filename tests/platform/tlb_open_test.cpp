#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/tlb_search_list.h"
#include "bounded_call.h"
#include "running_program.h"
#include "search_environment.h"

namespace {

namespace fs = std::filesystem;
using xostr::platform::kTableLibraryFileName;
using xostr::platform::xoFILEClose;
using xostr::platform::xoFILERead;
using xostr::platform::xoSTRIOpenTLB;
using xostr::platform::xotFILEHandle;
using xostr::testing::running_program_directory;
using xostr::testing::SearchEnvironment;

// Each copy of the library holds the name of its place, so the copy opened
// tells which place won.
void write_copy(const fs::path &directory, const std::string &place) {
  std::ofstream(directory / kTableLibraryFileName, std::ios::binary) << place;
}

// A copy next to the test program, removed again however the test ends.
// This program runs from a directory of its own, so no other program
// finds it.
class ProgramDirectoryCopy {
 public:
  ProgramDirectoryCopy()
      : path_(running_program_directory() / kTableLibraryFileName) {
    write_copy(running_program_directory(), "program");
  }
  ~ProgramDirectoryCopy() {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  ProgramDirectoryCopy(const ProgramDirectoryCopy &) = delete;
  ProgramDirectoryCopy &operator=(const ProgramDirectoryCopy &) = delete;

 private:
  fs::path path_;
};

// The content of the copy xoSTRIOpenTLB opens, or nullopt when it finds none.
std::optional<std::string> opened_copy() {
  xotFILEHandle file = nullptr;
  const xotSTATUS status = xoSTRIOpenTLB(&file);
  if (status != XOSTR_OK) {
    EXPECT_EQ(status, XOSTR_ERR_NO_LIBRARY);
    return std::nullopt;
  }
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return std::nullopt;
  char buffer[64] = {};
  std::uint16_t actual = 0;
  xoFILERead(file, buffer, sizeof buffer, &actual);
  EXPECT_EQ(xoFILEClose(file), 0u);
  return std::string(buffer, actual);
}

class TlbOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(
        fs::exists(running_program_directory() / kTableLibraryFileName))
        << "a copy left next to the test program would win every search";
  }
};

TEST_F(TlbOpen, FirstPlaceHoldingACopyWins) {
  struct Case {
    std::vector<std::string> copies;
    std::optional<std::string> winner;
  };
  const Case cases[] = {
      {{"profile", "program", "system", "current", "cls"}, "profile"},
      {{"program", "system", "current", "cls"}, "program"},
      {{"system", "current", "cls"}, "system"},
      {{"current", "cls"}, "current"},
      {{"cls"}, "cls"},
      {{}, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.winner.value_or("no copy"));
    SearchEnvironment env;
    // The profile and the variable always name a directory; one without a
    // copy must not stop the search.
    const fs::path profile_dir = env.make_dir("profile");
    const fs::path cls_dir = env.make_dir("cls");
    env.write_profile("[Korvo Applications]\nCommon Directory=" +
                      profile_dir.string() + "\n");
    env.set_korvo_cls(cls_dir.string());

    std::optional<ProgramDirectoryCopy> program_copy;
    for (const std::string &place : c.copies) {
      if (place == "profile") write_copy(profile_dir, place);
      if (place == "program") program_copy.emplace();
      if (place == "system") write_copy(env.system_dir(), place);
      if (place == "current") write_copy(env.current_dir(), place);
      if (place == "cls") write_copy(cls_dir, place);
    }
    EXPECT_EQ(opened_copy(), c.winner);
  }
}

// A directory whose path with "/tablelib.tlb" makes exactly 257 characters
// is searched; one a character longer cannot be named and is left out.
TEST_F(TlbOpen, LongestSearchableDirectory) {
  for (const std::size_t spec_length : {257u, 258u}) {
    SCOPED_TRACE(spec_length);
    SearchEnvironment env;
    const std::size_t fixed =
        env.root().string().size() + 1 + std::string("/tablelib.tlb").size();
    const fs::path dir = env.make_dir(std::string(spec_length - fixed, 'd'));
    ASSERT_EQ((dir / kTableLibraryFileName).string().size(), spec_length);
    write_copy(dir, "cls");
    env.set_korvo_cls(dir.string());
    const std::optional<std::string> expected =
        spec_length == 257 ? std::optional<std::string>("cls") : std::nullopt;
    EXPECT_EQ(opened_copy(), expected);
  }
}

// Something that is not a regular file, named like the library or the
// profile in the first places searched, is no copy and no profile: the
// search goes on to the copy in the current directory without waiting on a
// FIFO or reading a device without end.
TEST_F(TlbOpen, OnlyRegularFilesCount) {
  struct Case {
    const char *what;
    bool is_profile;  // else it stands for the library in every early place
    std::function<void(const fs::path &)> make;
  };
  const auto device = [](const fs::path &p) { fs::create_symlink("/dev/zero", p); };
  const auto directory = [](const fs::path &p) { fs::create_directory(p); };
  const Case cases[] = {
      {"FIFO library", false, xostr::testing::make_fifo},
      {"directory library", false, directory},
      {"device library", false, device},
      {"FIFO profile", true, xostr::testing::make_fifo},
      {"device profile", true, device},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SearchEnvironment env;
    const fs::path profile_dir = env.make_dir("profile");
    write_copy(env.current_dir(), "current");
    std::vector<fs::path> odd;
    if (c.is_profile) {
      odd.push_back(env.system_dir() / "KORVO.INI");
    } else {
      env.write_profile("[Korvo Applications]\nCommon Directory=" + profile_dir.string() + "\n");
      odd.push_back(profile_dir / kTableLibraryFileName);
      odd.push_back(env.system_dir() / kTableLibraryFileName);
    }
    for (const fs::path &path : odd) c.make(path);
    const auto opened = xostr::testing::within_time<std::optional<std::string>>(
        opened_copy, [&odd] {
          for (const fs::path &path : odd) xostr::testing::release_fifo(path)();
        });
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, std::optional<std::string>("current"));
  }
}

TEST_F(TlbOpen, AbsentHandleReferenceIsRefused) {
  SearchEnvironment env;
  write_copy(env.current_dir(), "current");
  EXPECT_EQ(xoSTRIOpenTLB(nullptr), XOSTR_ERR_NO_LIBRARY);
}

}  // namespace
