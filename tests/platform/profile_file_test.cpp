/*
 * Writes small INI files under the root of a SearchEnvironment and compares what
 * read_profile_value finds there for one fixed section and key. The cases cover how lines are
 * parsed, how much of a file is read, and what happens when the path names no regular file. An
 * absent value is std::nullopt, kept apart from an empty string. Calls that could block or run on
 * without end go through within_time.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "bounded_call.h"
#include "search_environment.h"

namespace {

using xostr::platform::read_profile_value;

// The two empty outcomes differ: "" means the key is there with nothing after its '=', while
// std::nullopt means no usable key was found.
struct ProfileCase {
  const char *what;
  const char *text;
  std::optional<std::string> expected;  // of key "Common Directory"
};

// Together the cases fix the search order: find the first section of the name, then take the first
// matching key before the next header. A line splits at its first '=', so "Common Directory=/a=b"
// gives "/a=b".
const ProfileCase kCases[] = {
    {"plain", "[Korvo Applications]\nCommon Directory=/opt/tables\n",
     "/opt/tables"},
    {"names in any case",
     "[korvo APPLICATIONS]\ncommon DIRECTORY=/opt/tables\n", "/opt/tables"},
    {"blanks around names and value, inner blanks kept",
     "  [ Korvo Applications ]  \n\t Common Directory \t=  /my tables/ \t\n",
     "/my tables/"},
    {"CR LF lines", "[Korvo Applications]\r\nCommon Directory=/opt\r\n",
     "/opt"},
    {"comment lines are skipped",
     "[Korvo Applications]\n; Common Directory=/old\n  ;Common "
     "Directory=/older\nCommon Directory=/new\n",
     "/new"},
    {"first of two keys wins",
     "[Korvo Applications]\nCommon Directory=/first\nCommon "
     "Directory=/second\n",
     "/first"},
    {"value may hold '='", "[Korvo Applications]\nCommon Directory=/a=b\n",
     "/a=b"},
    {"empty value is present", "[Korvo Applications]\nCommon Directory=\n", ""},
    {"other sections are passed over",
     "[Other]\nCommon Directory=/other\n[Korvo Applications]\nCommon "
     "Directory=/ours\n[Later]\nCommon Directory=/later\n",
     "/ours"},
    {"last line without LF", "[Korvo Applications]\nCommon Directory=/opt",
     "/opt"},
    {"missing section", "[Other]\nCommon Directory=/other\n", std::nullopt},
    {"missing key", "[Korvo Applications]\nCommon=/x\nDirectory=/y\n",
     std::nullopt},
    {"key only in a later section",
     "[Korvo Applications]\nOther=1\n[Next]\nCommon Directory=/next\n",
     std::nullopt},
    {"key before any section", "Common Directory=/x\n[Korvo Applications]\n",
     std::nullopt},
    {"only the first section of the name is searched",
     "[Korvo Applications]\nOther=1\n[Korvo Applications]\nCommon "
     "Directory=/second\n",
     std::nullopt},
    {"line without '=' is no key", "[Korvo Applications]\nCommon Directory\n",
     std::nullopt},
    {"unclosed bracket is no section",
     "[Korvo Applications\nCommon Directory=/x\n", std::nullopt},
    {"prefix of the key does not match",
     "[Korvo Applications]\nCommon Directory2=/x\nCommon Dir=/y\n",
     std::nullopt},
};

TEST(ProfileFile, ReadsTheFirstValueOfTheKeyInItsSection) {
  xostr::testing::SearchEnvironment env;
  const std::string path = (env.root() / "test.ini").string();
  for (const ProfileCase &c : kCases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // read. Truncation removes the previous case, and binary mode keeps CR LF as written.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(
        read_profile_value(path, "Korvo Applications", "Common Directory"),
        c.expected);
  }
}

TEST(ProfileFile, MissingFileHasNoValue) {
  xostr::testing::SearchEnvironment env;
  EXPECT_EQ(read_profile_value((env.root() / "absent.ini").string(),
                               "Korvo Applications", "Common Directory"),
            std::nullopt);
}

// Lines of comment filling n bytes exactly, each of them short.
std::string padding(std::size_t n) {
  std::string text;
  // Each piece counts its LF: padding(250) gives lines of 100, 100 and 50 bytes. A remainder of 1
  // becomes a bare LF, and 0 gives an empty string.
  while (text.size() < n) {
    const std::size_t line = std::min<std::size_t>(n - text.size(), 100);
    text += std::string(line - 1, ';') + "\n";
  }
  return text;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
const std::string kHeader = "[Korvo Applications]\n";
const std::string kKey = "Common Directory=/x";

// Only the first MiB is read, and lines of at most 4096 bytes. A longer line
// is ignored whole, never cut into a shorter value; a line that the MiB cuts
// short is ignored the same way.
TEST(ProfileFile, ReadsOnlyBoundedLinesOfTheFirstMiB) {
  struct Case {
    const char *what;
    std::string text;
    std::optional<std::string> expected;
  };
  // The key text is 19 bytes, so 4077 bytes of 'v' bring the line to exactly 4096 without its LF.
  const std::string long_value(4096 - kKey.size(), 'v');
  // A CR counts toward the 4096 bytes even though it is no part of the value. The header is 21
  // bytes, so padding of 1048576 - 21 - 19 makes the key end exactly at the limit. It counts if
  // the file ends there; with "yz" following, answering "/x" would be a shortened value, so there
  // must be none.
  const Case cases[] = {
      {"line of 4096 bytes", kHeader + kKey + long_value + "\n", "/x" + long_value},
      {"line of 4096 bytes and CR", kHeader + kKey + long_value + "\r\n", std::nullopt},
      {"line of 4097 bytes", kHeader + kKey + long_value + "w\n", std::nullopt},
      {"long line, then the key",
       kHeader + "Common Directory=" + std::string(100000, 'z') + "\n" + kKey + "\n", "/x"},
      {"key ending the MiB", kHeader + padding(kMiB - kHeader.size() - kKey.size()) + kKey,
       "/x"},
      {"key cut by the MiB",
       kHeader + padding(kMiB - kHeader.size() - kKey.size()) + kKey + "yz\n", std::nullopt},
      {"key after the MiB", kHeader + padding(kMiB) + kKey + "\n", std::nullopt},
  };
  xostr::testing::SearchEnvironment env;
  const std::string path = (env.root() / "test.ini").string();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    EXPECT_EQ(read_profile_value(path, "Korvo Applications", "Common Directory"), c.expected);
  }
}

// Only a regular file is a profile: a FIFO is not waited on, a device is not
// read without end, a directory is not read; each has no value.
TEST(ProfileFile, AnythingButARegularFileHasNoValue) {
  namespace fs = std::filesystem;
  struct Case {
    const char *what;
    std::function<void(const fs::path &)> make;
  };
  // Opening a FIFO for reading normally waits for a writer, and the zero device never reports an
  // end of file, so a plain open and read would hang on the first and not finish on the second.
  const Case cases[] = {
      {"FIFO", xostr::testing::make_fifo},
      {"link to the zero device", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); }},
      {"directory", [](const fs::path &p) { fs::create_directory(p); }},
  };
  xostr::testing::SearchEnvironment env;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The case names differ, so the three objects can stand side by side in one root.
    const fs::path path = env.root() / c.what;
    c.make(path);
    // Two optionals are nested here: the inner one is the answer of read_profile_value, the outer
    // one comes from within_time. The outer must be checked before it is dereferenced, and an
    // empty inner one is the expected result.
    const auto value = xostr::testing::within_time<std::optional<std::string>>(
        [&path] {
          return read_profile_value(path.string(), "Korvo Applications", "Common Directory");
        },
        xostr::testing::release_fifo(path));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, std::nullopt);
  }
}

}  // namespace
