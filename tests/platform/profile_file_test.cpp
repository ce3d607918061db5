#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "search_environment.h"

namespace {

using xostr::platform::read_profile_value;

struct ProfileCase {
  const char *what;
  const char *text;
  std::optional<std::string> expected;  // of key "Common Directory"
};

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

}  // namespace
