/*
 * Checks the export table from two directions: a fixed list of rows is looked up in the table, and
 * the table's own rows are walked for order, uniqueness and naming. Both directions use the
 * lookups by ordinal and by name, and comparing the returned pointers shows that the two lead to
 * the same row object. Comparing the sizes is what catches a row that was added to the table
 * alone, since the lookups of the list would still succeed. A last test calls the exit entry
 * directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>

#include "frame/export_table.h"
#include "frame/exported_stub.h"
#include "xostr/xostr.h"

namespace {

// The published entries: ordinal, export name and entry of every call, the
// exit entry and the placeholder entry. Importers link by these, so the
// table must hold exactly these rows.
struct Entry {
  // This is the key of the first lookup, and it is repeated in failure messages to identify the
  // row.
  uint16_t ordinal;
  const char *export_name;
  // Entries have different signatures, so each is cast to the one generic function pointer type
  // and is only compared here, not called.
  xotSTRProc address;
};
// The expected rows are written out by hand rather than derived from the table, so a changed
// ordinal, name or address in the table shows up as a difference.
const Entry kPublished[] = {
    {1, "WEP", reinterpret_cast<xotSTRProc>(WEP)},
    {2, "XOSTRIUPR", reinterpret_cast<xotSTRProc>(xoSTRIUpr)},
    {3, "___EXPORTEDSTUB", reinterpret_cast<xotSTRProc>(xostr_exported_stub)},
    {4, "XOSTRILWR", reinterpret_cast<xotSTRProc>(xoSTRILwr)},
    {1010, "XOSTROPENSTRSESSION", reinterpret_cast<xotSTRProc>(xoSTROpenStrSession)},
    {1020, "XOSTRCLOSESTRSESSION", reinterpret_cast<xotSTRProc>(xoSTRCloseStrSession)},
    {1030, "XOSTRGETTABLELIST", reinterpret_cast<xotSTRProc>(xoSTRGetTableList)},
    {1040, "XOSTRSETTABLE", reinterpret_cast<xotSTRProc>(xoSTRSetTable)},
    {1050, "XOSTRFREETABLELIST", reinterpret_cast<xotSTRProc>(xoSTRFreeTableList)},
    {1060, "XOSTRCAT", reinterpret_cast<xotSTRProc>(xoSTRCat)},
    {1070, "XOSTRNCAT", reinterpret_cast<xotSTRProc>(xoSTRnCat)},
    {1080, "XOSTRCPY", reinterpret_cast<xotSTRProc>(xoSTRCpy)},
    {1090, "XOSTRNCPY", reinterpret_cast<xotSTRProc>(xoSTRnCpy)},
    {1100, "XOSTRTERM", reinterpret_cast<xotSTRProc>(xoSTRTerm)},
    {1110, "XOSTRCPYXLATE", reinterpret_cast<xotSTRProc>(xoSTRCpyXlate)},
    {1120, "XOSTRNCPYXLATE", reinterpret_cast<xotSTRProc>(xoSTRnCpyXlate)},
    {1150, "XOSTRHALF", reinterpret_cast<xotSTRProc>(xoSTRHalf)},
    {1160, "XOSTRFULL", reinterpret_cast<xotSTRProc>(xoSTRFull)},
    {1170, "XOSTRCONV", reinterpret_cast<xotSTRProc>(xoSTRConv)},
    {1240, "XOSTRATOI", reinterpret_cast<xotSTRProc>(xoSTRAtoi)},
    {1250, "XOSTRATOL", reinterpret_cast<xotSTRProc>(xoSTRAtol)},
    {1260, "XOSTRATOF", reinterpret_cast<xotSTRProc>(xoSTRAtof)},
    {1290, "XOSTRCHR", reinterpret_cast<xotSTRProc>(xoSTRChr)},
    {1300, "XOSTRRCHR", reinterpret_cast<xotSTRProc>(xoSTRrChr)},
    {1330, "XOSTRCSPN", reinterpret_cast<xotSTRProc>(xoSTRcSpn)},
    {1340, "XOSTRSPN", reinterpret_cast<xotSTRProc>(xoSTRSpn)},
    {1350, "XOSTRSTR", reinterpret_cast<xotSTRProc>(xoSTRStr)},
    {1360, "XOSTRLINEBRK", reinterpret_cast<xotSTRProc>(xoSTRLineBrk)},
    {1370, "XOSTRNEXTWORD", reinterpret_cast<xotSTRProc>(xoSTRNextWord)},
    {1380, "XOSTRPREVWORD", reinterpret_cast<xotSTRProc>(xoSTRPrevWord)},
    {1390, "XOSTRNEXT", reinterpret_cast<xotSTRProc>(xoSTRNext)},
    {1400, "XOSTRPREV", reinterpret_cast<xotSTRProc>(xoSTRPrev)},
    {1410, "XOSTRPBRK", reinterpret_cast<xotSTRProc>(xoSTRPbrk)},
    {1420, "XOSTRTOK", reinterpret_cast<xotSTRProc>(xoSTRTok)},
    {1430, "XOSTRCMP", reinterpret_cast<xotSTRProc>(xoSTRCmp)},
    {1440, "XOSTRNCMP", reinterpret_cast<xotSTRProc>(xoSTRnCmp)},
    {1470, "XOSTREQUAL", reinterpret_cast<xotSTRProc>(xoSTREqual)},
    {1471, "XOSTRNEQUAL", reinterpret_cast<xotSTRProc>(xoSTRnEqual)},
    {1480, "XOSTRLEN", reinterpret_cast<xotSTRProc>(xoSTRLen)},
    {1490, "XOSTRLENBYTES", reinterpret_cast<xotSTRProc>(xoSTRLenBytes)},
    {1500, "XOSTRNLENBYTES", reinterpret_cast<xotSTRProc>(xoSTRnLenBytes)},
    {1510, "XOSTRSIZEOFNULL", reinterpret_cast<xotSTRProc>(xoSTRSizeofNull)},
    {1520, "XOSTRISALPHA", reinterpret_cast<xotSTRProc>(xoSTRIsalpha)},
    {1530, "XOSTRISALNUM", reinterpret_cast<xotSTRProc>(xoSTRIsalnum)},
    {1550, "XOSTRISASCII", reinterpret_cast<xotSTRProc>(xoSTRIsascii)},
    {1570, "XOSTRISCNTRL", reinterpret_cast<xotSTRProc>(xoSTRIscntrl)},
    {1580, "XOSTRISDIGIT", reinterpret_cast<xotSTRProc>(xoSTRIsdigit)},
    {1590, "XOSTRISLOWER", reinterpret_cast<xotSTRProc>(xoSTRIslower)},
    {1600, "XOSTRISPUNCT", reinterpret_cast<xotSTRProc>(xoSTRIspunct)},
    {1610, "XOSTRISSPACE", reinterpret_cast<xotSTRProc>(xoSTRIsspace)},
    {1620, "XOSTRISFORCEBRK", reinterpret_cast<xotSTRProc>(xoSTRIsforcebrk)},
    {1630, "XOSTRISUPPER", reinterpret_cast<xotSTRProc>(xoSTRIsupper)},
    {1640, "XOSTRISXDIGIT", reinterpret_cast<xotSTRProc>(xoSTRIsxdigit)},
    {1650, "XOSTRISLEADBYTE", reinterpret_cast<xotSTRProc>(xoSTRIsleadbyte)},
    {1660, "XOSTRCSIDCONV", reinterpret_cast<xotSTRProc>(xoSTRCsidConv)},
    {1661, "_XOSTRSPRINTF", reinterpret_cast<xotSTRProc>(xoSTRSprintf)},
    {1670, "XOSTRRUNLENENCODE", reinterpret_cast<xotSTRProc>(xoSTRRunLenEncode)},
    {1680, "XOSTRRUNLENDECODE", reinterpret_cast<xotSTRProc>(xoSTRRunLenDecode)},
};

TEST(FrameExportTable, HoldsExactlyThePublishedEntries) {
  // With equal sizes, and every listed ordinal distinct and found below, the table has no room for
  // an extra row.
  EXPECT_EQ(xostr::frame::export_table().size(), std::size(kPublished));
  for (const Entry &entry : kPublished) {
    const xotSTRExport *row = xoSTRExportByOrdinal(entry.ordinal);
    // A missing row ends the test here, because the checks after it read through the pointer.
    ASSERT_NE(row, nullptr) << entry.ordinal;
    EXPECT_STREQ(row->ExportName, entry.export_name) << entry.ordinal;
    EXPECT_EQ(row->Address, entry.address) << entry.export_name;
    // This compares addresses, not contents: the lookup by name must answer the very row that the
    // lookup by ordinal gave.
    EXPECT_EQ(xoSTRExportByName(entry.export_name), row) << entry.export_name;
  }
}

TEST(FrameExportTable, PlaceholderEntryReturnsZero) {
  const xotSTRExport *stub = xoSTRExportByOrdinal(3);
  ASSERT_NE(stub, nullptr);
  // The row holds a generic function pointer, so it is cast to a type that takes nothing and
  // returns int16_t before it is called.
  EXPECT_EQ(reinterpret_cast<int16_t (*)(void)>(stub->Address)(), 0);
}

// Follows one row from its ordinal and another from its name, and covers the CallName and Ordinal
// fields, which the list of published entries does not compare.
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

// The values sit close to real rows. Ordinals 1079 and 1081 surround 1080, so a search that
// settles for the nearest row would fail. "XOSTRCP" and "XOSTRCPYX" are one letter shorter and
// longer than "XOSTRCPY", which catches a match on a prefix, and the lower-case forms catch a
// comparison that ignores case.
TEST(FrameExportTable, AnswersNothingOutsideItsRows) {
  // 1081 and 1079 lie in gaps; 0 and 65535 are no ordinals at all.
  for (uint16_t ordinal : {0, 1081, 1079, 65535})
    EXPECT_EQ(xoSTRExportByOrdinal(ordinal), nullptr) << ordinal;
  // Export names are matched exactly: the call's own name is no export name.
  for (const char *name : {"xoSTRCpy", "xostrcpy", "XOSTRCP", "XOSTRCPYX", ""})
    EXPECT_EQ(xoSTRExportByName(name), nullptr) << name;
  // A null name is answered like an unknown one, with no row.
  EXPECT_EQ(xoSTRExportByName(nullptr), nullptr);
}

TEST(FrameExportTable, RowsAreOrderedAndDistinct) {
  std::set<std::string> names;
  // Starting at 0 makes the first comparison reject ordinal 0 as well. Because each ordinal must
  // be strictly greater than the one before, duplicates fail along with rows out of order.
  uint16_t previous = 0;
  for (const xotSTRExport &row : xostr::frame::export_table()) {
    EXPECT_GT(row.Ordinal, previous) << row.ExportName;
    previous = row.Ordinal;
    // insert reports false in second when the name is already in the set, so a repeated export
    // name fails here.
    EXPECT_TRUE(names.insert(row.ExportName).second) << row.ExportName;
    EXPECT_NE(row.Address, nullptr) << row.ExportName;
    // The loop variable is a reference, so &row is the address inside the table itself; a lookup
    // that answered a copy would fail.
    EXPECT_EQ(xoSTRExportByOrdinal(row.Ordinal), &row);
    EXPECT_EQ(xoSTRExportByName(row.ExportName), &row);
  }
}

TEST(FrameExportTable, ExportNamesAreTheCallNamesInCapitals) {
  // The variable-argument call carries a leading underscore; the placeholder
  // entry is no call.
  for (const xotSTRExport &row : xostr::frame::export_table()) {
    // The placeholder's export name "___EXPORTEDSTUB" does not follow the naming rule, so its row
    // is left out.
    if (row.Ordinal == 3) continue;
    // The prefix goes in before the call name: row 1661 starts from "_", while row 1080 starts
    // empty and turns "xoSTRCpy" into "XOSTRCPY".
    std::string upper = row.Ordinal == 1661 ? "_" : "";
    upper += row.CallName;
    // toupper is defined only for EOF and values that fit an unsigned char, hence the cast before
    // the call on a char that may be signed.
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(upper, row.ExportName);
  }
}

TEST(FrameLibraryExit, ReturnsSuccessForAnyExitKind) {
  // Success is 1 here, unlike the status calls, where XOSTR_OK is 0.
  for (int16_t kind : {0, 1, -1}) EXPECT_EQ(WEP(kind), 1);
}

}  // namespace
