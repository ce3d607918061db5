// The shared library as a program that loads it at run time sees it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace {

// Loads the library anew for each test and closes it afterwards. Pointers obtained through symbol,
// and the rows reached through them, must not be used after TearDown.
class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW makes an unresolved reference fail at the load instead of at a later call, and
    // RTLD_LOCAL keeps the library's names out of the global scope.
    handle_ = dlopen(XOSTR_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (handle_ != nullptr) dlclose(handle_);
  }
  template <class T>
  T symbol(const char *name) {
    // dlsym answers null for a name that is not found, so callers check the result before they use
    // it.
    return reinterpret_cast<T>(dlsym(handle_, name));
  }
  void *handle_ = nullptr;
};

TEST_F(SharedLibrary, EveryRowOfItsExportTableResolvesUnderBothNames) {
  auto by_ordinal = symbol<decltype(&xoSTRExportByOrdinal)>("xoSTRExportByOrdinal");
  ASSERT_NE(by_ordinal, nullptr);
  int rows = 0;
  // The counter is wider than the ordinal: a uint16_t would wrap from 65535 to 0 and the loop
  // would not end.
  for (unsigned ordinal = 1; ordinal <= 0xFFFF; ++ordinal) {
    const xotSTRExport *row = by_ordinal(static_cast<uint16_t>(ordinal));
    if (row == nullptr) continue;
    ++rows;
    EXPECT_EQ(symbol<xotSTRProc>(row->ExportName), row->Address) << row->ExportName;
    EXPECT_EQ(symbol<xotSTRProc>(row->CallName), row->Address) << row->CallName;
  }
  // Without this, a table that answered no row at all would pass, since the loop would have
  // compared nothing.
  EXPECT_GT(rows, 0);
}

// Calls added beside the numbered ones have no export row and no ordinal,
// yet leave the library under both names like every call.
TEST_F(SharedLibrary, AdditionsWithoutOrdinalResolveUnderBothNames) {
  const struct {
    const char *call, *export_name;
  } additions[] = {{"xoSTRSortKey", "XOSTRSORTKEY"}};
  for (const auto &addition : additions) {
    const auto call = symbol<xotSTRProc>(addition.call);
    // Two missing names would both give null and compare equal below, so the first must be shown
    // to exist.
    EXPECT_NE(call, nullptr) << addition.call;
    EXPECT_EQ(symbol<xotSTRProc>(addition.export_name), call) << addition.export_name;
  }
}

TEST_F(SharedLibrary, UpperCaseNameCallsTheSameCode) {
  auto copy = symbol<decltype(&xoSTRCpy)>("XOSTRCPY");
  auto open = symbol<decltype(&xoSTROpenStrSession)>("XOSTROPENSTRSESSION");
  auto close = symbol<decltype(&xoSTRCloseStrSession)>("XOSTRCLOSESTRSESSION");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(close, nullptr);
  const std::uint16_t country = 1;
  xotSTRHStr session = 0;
  ASSERT_EQ(open(&session, &country, "enu", 850), XOSTR_OK);
  // The buffer starts full of z, so the comparison with "abc" holds only if the copy also writes
  // the terminator.
  char out[8] = "zzzzzzz";
  EXPECT_EQ(copy(session, out, "abc"), XOSTR_OK);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(close(session), XOSTR_OK);
}

}  // namespace
