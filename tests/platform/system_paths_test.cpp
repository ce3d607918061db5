// The system data directory: the variable, then the data directory of the
// install tree the code runs from, then the configured one. This program is
// linked statically, so its install tree is the one around its own
// directory; it runs alone in that directory (see CMakeLists.txt), so it
// may put a data directory there.
#include "platform/system_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "running_program.h"
#include "search_environment.h"

namespace {

namespace fs = std::filesystem;
using xostr::platform::system_directory;

// What stands where the install tree's data directory would be.
enum class TreeData { kNone, kDirectory, kFile };
// The answer a case expects.
enum class Source { kVariable, kTree, kConfigured };

// Puts `what` at the tree's data directory; takes it away again at the end.
class TreeDataDirectory {
 public:
  explicit TreeDataDirectory(TreeData what)
      : path_(xostr::testing::running_program_directory() /
              XOSTR_DATA_FROM_PROGRAM_DIR) {
    fs::remove_all(path_);
    if (what == TreeData::kNone) return;
    fs::create_directories(path_.parent_path());
    if (what == TreeData::kDirectory)
      fs::create_directory(path_);
    else
      std::ofstream(path_) << "not a directory";
  }
  ~TreeDataDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TreeDataDirectory(const TreeDataDirectory &) = delete;
  TreeDataDirectory &operator=(const TreeDataDirectory &) = delete;

  std::string canonical() const { return fs::canonical(path_).string(); }

 private:
  fs::path path_;
};

TEST(SystemDirectory, VariableThenInstallTreeThenConfiguredPath) {
  const struct {
    const char *name;
    std::optional<std::string> variable;
    TreeData tree;
    Source expected;
  } cases[] = {
      {"variable over tree", "/from/variable", TreeData::kDirectory, Source::kVariable},
      {"variable without tree", "/from/variable", TreeData::kNone, Source::kVariable},
      {"empty variable", "", TreeData::kDirectory, Source::kTree},
      {"no variable", std::nullopt, TreeData::kDirectory, Source::kTree},
      {"no tree", std::nullopt, TreeData::kNone, Source::kConfigured},
      {"a file in the tree's place", std::nullopt, TreeData::kFile, Source::kConfigured},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    xostr::testing::SearchEnvironment env;  // puts the variable back
    if (c.variable)
      ::setenv("XOSTR_SYSTEM_DIR", c.variable->c_str(), 1);
    else
      ::unsetenv("XOSTR_SYSTEM_DIR");
    const TreeDataDirectory tree(c.tree);
    switch (c.expected) {
      case Source::kVariable: EXPECT_EQ(system_directory(), *c.variable); break;
      case Source::kTree: EXPECT_EQ(system_directory(), tree.canonical()); break;
      case Source::kConfigured: EXPECT_EQ(system_directory(), XOSTR_SYSTEM_DATA_DIR); break;
    }
  }
}

}  // namespace
