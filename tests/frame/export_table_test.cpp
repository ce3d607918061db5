#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "frame/export_table.h"
#include "xostr/xostr.h"

namespace {

TEST(FrameExportTable, AnswersByOrdinalAndByName) {
  const xotSTRExport *cpy = xoSTRExportByOrdinal(1080);
  ASSERT_NE(cpy, nullptr);
  EXPECT_STREQ(cpy->ExportName, "XOSTRCPY");
  EXPECT_STREQ(cpy->CallName, "xoSTRCpy");
  EXPECT_EQ(cpy->Address, reinterpret_cast<xotSTRProc>(xoSTRCpy));

  const xotSTRExport *conv = xoSTRExportByName("XOSTRCSIDCONV");
  ASSERT_NE(conv, nullptr);
  EXPECT_EQ(conv->Ordinal, 1660);
  EXPECT_EQ(conv->Address, reinterpret_cast<xotSTRProc>(xoSTRCsidConv));
}

TEST(FrameExportTable, AnswersNothingOutsideItsRows) {
  // 1081 lies in a gap; 3 is the placeholder entry, which this library does
  // not carry; 0 and 65535 are no ordinals at all.
  for (uint16_t ordinal : {0, 3, 1081, 1079, 65535})
    EXPECT_EQ(xoSTRExportByOrdinal(ordinal), nullptr) << ordinal;
  // Export names are matched exactly: the call's own name is no export name.
  for (const char *name : {"xoSTRCpy", "xostrcpy", "XOSTRCP", "XOSTRCPYX", ""})
    EXPECT_EQ(xoSTRExportByName(name), nullptr) << name;
  EXPECT_EQ(xoSTRExportByName(nullptr), nullptr);
}

TEST(FrameExportTable, RowsAreOrderedAndDistinct) {
  std::set<std::string> names;
  uint16_t previous = 0;
  for (const xotSTRExport &row : xostr::frame::export_table()) {
    EXPECT_GT(row.Ordinal, previous) << row.ExportName;
    previous = row.Ordinal;
    EXPECT_TRUE(names.insert(row.ExportName).second) << row.ExportName;
    EXPECT_NE(row.Address, nullptr) << row.ExportName;
    EXPECT_EQ(xoSTRExportByOrdinal(row.Ordinal), &row);
    EXPECT_EQ(xoSTRExportByName(row.ExportName), &row);
  }
}

TEST(FrameExportTable, ExportNamesAreTheCallNamesInCapitals) {
  for (const xotSTRExport &row : xostr::frame::export_table()) {
    std::string upper = row.CallName;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upper, row.ExportName);
  }
}

TEST(FrameLibraryExit, ReturnsSuccessForAnyExitKind) {
  for (int16_t kind : {0, 1, -1}) EXPECT_EQ(WEP(kind), 1);
}

}  // namespace
