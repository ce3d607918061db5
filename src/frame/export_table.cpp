// The export table. Ordinals are the lasting identifiers of the calls: an
// importer that links by ordinal finds the same call in every release, so a
// row's ordinal never changes and ordinals in the gaps stay unused.

#include "frame/export_table.h"

#include <cstring>

#include "frame/exported_stub.h"
#include "xostr/xostr.h"

namespace xostr::frame {
namespace {

// The type is deduced from the argument, so functions of differing signatures can be passed by
// plain name; an overloaded name would not deduce.
template <class Call>
xotSTRProc proc(Call *call) {
  // A function pointer may be cast to another function pointer type and back unchanged, but
  // calling through the wrong type is undefined. Whoever takes an address from a row must first
  // cast it back to that call's own signature.
  return reinterpret_cast<xotSTRProc>(call);
}

// Nothing here checks a row's ordinal, names and address against one another, so all must be
// entered for the same call. An export name is not simply the call's name in upper case: ordinal
// 1661 pairs "_XOSTRSPRINTF" with xoSTRSprintf. The array has static storage, so pointers to its
// rows stay valid while the library is loaded. It cannot be constexpr, because a constant
// expression may not contain reinterpret_cast.
const xotSTRExport rows[] = {
    {1, "WEP", "WEP", proc(WEP)},
    {2, "XOSTRIUPR", "xoSTRIUpr", proc(xoSTRIUpr)},
    {3, "___EXPORTEDSTUB", "___EXPORTEDSTUB", proc(xostr_exported_stub)},
    {4, "XOSTRILWR", "xoSTRILwr", proc(xoSTRILwr)},
    {1010, "XOSTROPENSTRSESSION", "xoSTROpenStrSession", proc(xoSTROpenStrSession)},
    {1020, "XOSTRCLOSESTRSESSION", "xoSTRCloseStrSession", proc(xoSTRCloseStrSession)},
    {1030, "XOSTRGETTABLELIST", "xoSTRGetTableList", proc(xoSTRGetTableList)},
    {1040, "XOSTRSETTABLE", "xoSTRSetTable", proc(xoSTRSetTable)},
    {1050, "XOSTRFREETABLELIST", "xoSTRFreeTableList", proc(xoSTRFreeTableList)},
    {1060, "XOSTRCAT", "xoSTRCat", proc(xoSTRCat)},
    {1070, "XOSTRNCAT", "xoSTRnCat", proc(xoSTRnCat)},
    {1080, "XOSTRCPY", "xoSTRCpy", proc(xoSTRCpy)},
    {1090, "XOSTRNCPY", "xoSTRnCpy", proc(xoSTRnCpy)},
    {1100, "XOSTRTERM", "xoSTRTerm", proc(xoSTRTerm)},
    {1110, "XOSTRCPYXLATE", "xoSTRCpyXlate", proc(xoSTRCpyXlate)},
    {1120, "XOSTRNCPYXLATE", "xoSTRnCpyXlate", proc(xoSTRnCpyXlate)},
    {1150, "XOSTRHALF", "xoSTRHalf", proc(xoSTRHalf)},
    {1160, "XOSTRFULL", "xoSTRFull", proc(xoSTRFull)},
    {1170, "XOSTRCONV", "xoSTRConv", proc(xoSTRConv)},
    {1240, "XOSTRATOI", "xoSTRAtoi", proc(xoSTRAtoi)},
    {1250, "XOSTRATOL", "xoSTRAtol", proc(xoSTRAtol)},
    {1260, "XOSTRATOF", "xoSTRAtof", proc(xoSTRAtof)},
    {1290, "XOSTRCHR", "xoSTRChr", proc(xoSTRChr)},
    {1300, "XOSTRRCHR", "xoSTRrChr", proc(xoSTRrChr)},
    {1330, "XOSTRCSPN", "xoSTRcSpn", proc(xoSTRcSpn)},
    {1340, "XOSTRSPN", "xoSTRSpn", proc(xoSTRSpn)},
    {1350, "XOSTRSTR", "xoSTRStr", proc(xoSTRStr)},
    {1360, "XOSTRLINEBRK", "xoSTRLineBrk", proc(xoSTRLineBrk)},
    {1370, "XOSTRNEXTWORD", "xoSTRNextWord", proc(xoSTRNextWord)},
    {1380, "XOSTRPREVWORD", "xoSTRPrevWord", proc(xoSTRPrevWord)},
    {1390, "XOSTRNEXT", "xoSTRNext", proc(xoSTRNext)},
    {1400, "XOSTRPREV", "xoSTRPrev", proc(xoSTRPrev)},
    {1410, "XOSTRPBRK", "xoSTRPbrk", proc(xoSTRPbrk)},
    {1420, "XOSTRTOK", "xoSTRTok", proc(xoSTRTok)},
    {1430, "XOSTRCMP", "xoSTRCmp", proc(xoSTRCmp)},
    {1440, "XOSTRNCMP", "xoSTRnCmp", proc(xoSTRnCmp)},
    {1470, "XOSTREQUAL", "xoSTREqual", proc(xoSTREqual)},
    {1471, "XOSTRNEQUAL", "xoSTRnEqual", proc(xoSTRnEqual)},
    {1480, "XOSTRLEN", "xoSTRLen", proc(xoSTRLen)},
    {1490, "XOSTRLENBYTES", "xoSTRLenBytes", proc(xoSTRLenBytes)},
    {1500, "XOSTRNLENBYTES", "xoSTRnLenBytes", proc(xoSTRnLenBytes)},
    {1510, "XOSTRSIZEOFNULL", "xoSTRSizeofNull", proc(xoSTRSizeofNull)},
    {1520, "XOSTRISALPHA", "xoSTRIsalpha", proc(xoSTRIsalpha)},
    {1530, "XOSTRISALNUM", "xoSTRIsalnum", proc(xoSTRIsalnum)},
    {1550, "XOSTRISASCII", "xoSTRIsascii", proc(xoSTRIsascii)},
    {1570, "XOSTRISCNTRL", "xoSTRIscntrl", proc(xoSTRIscntrl)},
    {1580, "XOSTRISDIGIT", "xoSTRIsdigit", proc(xoSTRIsdigit)},
    {1590, "XOSTRISLOWER", "xoSTRIslower", proc(xoSTRIslower)},
    {1600, "XOSTRISPUNCT", "xoSTRIspunct", proc(xoSTRIspunct)},
    {1610, "XOSTRISSPACE", "xoSTRIsspace", proc(xoSTRIsspace)},
    {1620, "XOSTRISFORCEBRK", "xoSTRIsforcebrk", proc(xoSTRIsforcebrk)},
    {1630, "XOSTRISUPPER", "xoSTRIsupper", proc(xoSTRIsupper)},
    {1640, "XOSTRISXDIGIT", "xoSTRIsxdigit", proc(xoSTRIsxdigit)},
    {1650, "XOSTRISLEADBYTE", "xoSTRIsleadbyte", proc(xoSTRIsleadbyte)},
    {1660, "XOSTRCSIDCONV", "xoSTRCsidConv", proc(xoSTRCsidConv)},
    {1661, "_XOSTRSPRINTF", "xoSTRSprintf", proc(xoSTRSprintf)},
    {1670, "XOSTRRUNLENENCODE", "xoSTRRunLenEncode", proc(xoSTRRunLenEncode)},
    {1680, "XOSTRRUNLENDECODE", "xoSTRRunLenDecode", proc(xoSTRRunLenDecode)},
};

}  // namespace

// The span takes its length from the array, so an added row reaches both lookups with no count to
// update.
std::span<const xotSTRExport> export_table() { return rows; }

}  // namespace xostr::frame

extern "C" {

// Searches linearly for an equal ordinal, so a number in a gap, such as 1130 between 1120 and
// 1150, passes every row and gives nullptr.
const xotSTRExport *xoSTRExportByOrdinal(uint16_t Ordinal) {
  // The loop variable must stay a reference: with a copy, the address returned would be that of a
  // local gone on return.
  for (const xotSTRExport &row : xostr::frame::export_table())
    if (row.Ordinal == Ordinal) return &row;
  return nullptr;
}

// The match is exact and case-sensitive: "XOSTRCAT" gives the row of ordinal 1060, while
// "xoSTRCat" gives nullptr.
const xotSTRExport *xoSTRExportByName(const char *pExportName) {
  // strcmp on a null pointer is undefined, so null is answered like an unknown name.
  if (pExportName == nullptr) return nullptr;
  for (const xotSTRExport &row : xostr::frame::export_table())
    if (std::strcmp(row.ExportName, pExportName) == 0) return &row;
  return nullptr;
}

}  // extern "C"
