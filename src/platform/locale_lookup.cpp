#include "platform/locale_lookup.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/locale_tables.h"

namespace xostr::platform {
namespace {

// The caller's 16-bit values may lie at any address.
template <typename T>
T load(const T *p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
void store(T *p, T value) {
  std::memcpy(p, &value, sizeof value);
}

// Binary search of an ordered table; `compare` returns the sign of the sought
// key against a row.
template <typename Table, typename Compare>
auto find_row(const Table &table, Compare compare)
    -> decltype(std::data(table)) {
  std::size_t low = 0;
  std::size_t high = std::size(table);
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const int order = compare(table[mid]);
    if (order == 0) return &table[mid];
    if (order < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return nullptr;
}

// The rows of the code-page table before the row with DosCP 0 that ends it.
template <typename Matches>
const xotSTRIDosCPToCsidtag *find_code_page_row(Matches matches) {
  for (const auto *row = xogSTRIDosCPToCsid; row->DosCP != 0; ++row) {
    if (matches(*row)) return row;
  }
  return nullptr;
}

}  // namespace

const char *xoSTRIPlatformCtry2ISO(const uint16_t *pCountry) {
  if (pCountry == nullptr) return nullptr;
  const int sought = load(pCountry);
  const auto *row = find_row(xogSTRIMSDOSCtry2ISO, [sought](const auto &r) {
    return sought - static_cast<int>(r.MSDOSCountryCode);
  });
  return row != nullptr ? row->ISOCountryCode : nullptr;
}

const char *xoSTRIPlatformLang2ISO(const char *pLanguage) {
  if (pLanguage == nullptr) return nullptr;
  const auto *row = find_row(xogSTRIWinLang2ISO, [pLanguage](const auto &r) {
    return compare_ignoring_case(pLanguage, r.WinLangStr);
  });
  return row != nullptr ? row->ISOLangStr : nullptr;
}

// An absent reference, on either side, fails the conversion with
// XOSTR_ERR_FAILED and nothing is stored: a caller that passes no variable
// learns of it instead of having the value dropped silently.

xotSTATUS xoSTRIConvCSIDFromPlat(xotSTRCharSet *pxoSTRCsid,
                                 const uint16_t *pPlatCsid) {
  if (pxoSTRCsid == nullptr || pPlatCsid == nullptr) return XOSTR_ERR_FAILED;
  const uint16_t code_page = load(pPlatCsid);
  const auto *row = find_code_page_row(
      [code_page](const auto &r) { return r.DosCP == code_page; });
  if (row == nullptr) return XOSTR_ERR_NOT_FOUND;
  store(pxoSTRCsid, row->CSID);
  return XOSTR_OK;
}

xotSTATUS xoSTRIConvCSIDToPlat(const xotSTRCharSet *pxoSTRCsid,
                               uint16_t *pPlatCsid) {
  if (pxoSTRCsid == nullptr || pPlatCsid == nullptr) return XOSTR_ERR_FAILED;
  const xotSTRCharSet csid = load(pxoSTRCsid);
  const auto *row =
      find_code_page_row([csid](const auto &r) { return r.CSID == csid; });
  if (row == nullptr) return XOSTR_ERR_NOT_FOUND;
  store(pPlatCsid, row->DosCP);
  return XOSTR_OK;
}

}  // namespace xostr::platform
