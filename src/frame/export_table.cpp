// The export table. Ordinals are the lasting identifiers of the calls: an
// importer that links by ordinal finds the same call in every release, so a
// row's ordinal never changes and ordinals in the gaps stay unused.

#include "frame/export_table.h"

#include <cstring>

#include "xostr/xostr.h"

namespace xostr::frame {
namespace {

template <class Call>
xotSTRProc proc(Call *call) {
  return reinterpret_cast<xotSTRProc>(call);
}

const xotSTRExport rows[] = {
    {1, "WEP", "WEP", proc(WEP)},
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
    {1660, "XOSTRCSIDCONV", "xoSTRCsidConv", proc(xoSTRCsidConv)},
};

}  // namespace

std::span<const xotSTRExport> export_table() { return rows; }

}  // namespace xostr::frame

extern "C" {

const xotSTRExport *xoSTRExportByOrdinal(uint16_t Ordinal) {
  for (const xotSTRExport &row : xostr::frame::export_table())
    if (row.Ordinal == Ordinal) return &row;
  return nullptr;
}

const xotSTRExport *xoSTRExportByName(const char *pExportName) {
  if (pExportName == nullptr) return nullptr;
  for (const xotSTRExport &row : xostr::frame::export_table())
    if (std::strcmp(row.ExportName, pExportName) == 0) return &row;
  return nullptr;
}

}  // extern "C"
