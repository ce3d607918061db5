// A test with its own table library: written by the writer into the current
// directory of a private search environment, with the header cache released
// before and after; and one that also closes the sessions it opens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "search_environment.h"
#include "tables/header_cache.h"
#include "tablelib_writer.h"
#include "xostr/xostr.h"

namespace xostr::testing {

namespace tlb = xostr::tools::tlb;

// A table of a class and character set whose body names it, so that a
// loaded table shows which one was read.
inline tlb::Table table_of(std::uint16_t table_class, std::uint16_t csid,
                           const std::string &name,
                           std::uint16_t revision = 1) {
  tlb::Table table;
  table.header.name = name;
  table.header.table_class = table_class;
  table.header.csid = csid;
  table.header.revision = revision;
  table.body.assign(name.begin(), name.end());
  table.body.push_back(0);
  return table;
}

inline tlb::Library library_with(std::vector<tlb::Table> tables) {
  tlb::Library library;
  library.tables = std::move(tables);
  return library;
}

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() { xostr::tables::xoSTRIFreeTableHeaders(); }
  ~LibraryTest() override { xostr::tables::xoSTRIFreeTableHeaders(); }

  std::filesystem::path library_path() const {
    return env_.current_dir() / "tablelib.tlb";
  }
  // Writes the library where the search finds it and returns its bytes.
  tlb::Bytes install(const tlb::Library &library,
                     tlb::Layout *layout = nullptr) {
    tlb::Bytes bytes = tlb::library_bytes(library, layout);
    tlb::write_file(library_path(), bytes);
    return bytes;
  }
  void install_bytes(const tlb::Bytes &bytes) {
    tlb::write_file(library_path(), bytes);
  }
  void remove_library() { std::filesystem::remove(library_path()); }

  SearchEnvironment env_;
};

// A LibraryTest whose sessions are closed with the test.
class SessionTest : public LibraryTest {
 protected:
  ~SessionTest() override {
    for (xotSTRHStr handle : handles_) xoSTRCloseStrSession(handle);
  }
  // A session for the United States and English.
  xotSTRHStr open(std::uint16_t csid) {
    const std::uint16_t country = 1;
    xotSTRHStr handle = 0;
    EXPECT_EQ(xoSTROpenStrSession(&handle, &country, "enu",
                                  static_cast<xotSTRCharSet>(csid)),
              XOSTR_OK);
    handles_.push_back(handle);
    return handle;
  }

 private:
  std::vector<xotSTRHStr> handles_;
};

}  // namespace xostr::testing
