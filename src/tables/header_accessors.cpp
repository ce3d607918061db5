// Single fields of the common header that begins every header record and
// every loaded table. The header carries no size, so each accessor reads only
// the fixed fields of its kind of header.

#include <cstdint>

#include "tables/tlb_layout.h"
#include "xostr/engine.h"

namespace xostr::tables {
namespace {

const unsigned char *bytes_of(const void *header) {
  return static_cast<const unsigned char *>(header);
}

bool has_signature(const void *header) {
  return is_signature(field_u16(header, kSignatureAt));
}

const char *text_at(const void *header, std::size_t offset) {
  return reinterpret_cast<const char *>(bytes_of(header) + offset);
}

// The checks every plain accessor makes before storing its field.
QEN_STATUS check_header(const void *header, const void *result) {
  if (header == nullptr || result == nullptr) return QEN_ERR_BAD_ARG;
  if (!has_signature(header)) return QEN_ERR_BAD_TABLE;
  return QEN_OK;
}

// Stores the 16-bit field at offset into *result after the checks.
template <typename Result>
QEN_STATUS store_u16(const void *header, std::size_t offset, Result *result) {
  const QEN_STATUS status = check_header(header, result);
  if (status == QEN_OK) *result = field_u16(header, offset);
  return status;
}

// Stores the address of the text at offset into *result after the checks.
QEN_STATUS store_text(const void *header, std::size_t offset,
                      const char **result) {
  const QEN_STATUS status = check_header(header, result);
  if (status == QEN_OK) *result = text_at(header, offset);
  return status;
}

// The translation accessors mark their result as holding nothing before the
// header is examined, so a caller that ignores the status sees no table.
QEN_STATUS check_translation(const void *header) {
  if (!has_signature(header)) return QEN_ERR_BAD_TABLE;
  if (field_u16(header, kClassAt) != kTranslationClass)
    return QEN_ERR_NO_TABLE;
  return QEN_OK;
}

}  // namespace
}  // namespace xostr::tables

extern "C" {

QEN_STATUS QEN_get_table_class(const void *TableHeader, uint32_t *pClass) {
  return xostr::tables::store_u16(TableHeader, xostr::tables::kClassAt, pClass);
}

QEN_STATUS QEN_get_table_charset(const void *TableHeader, uint16_t *pCSID) {
  return xostr::tables::store_u16(TableHeader, xostr::tables::kCsidAt, pCSID);
}

QEN_STATUS QEN_get_table_name(const void *TableHeader, const char **ppName) {
  return xostr::tables::store_text(TableHeader, xostr::tables::kNameAt, ppName);
}

QEN_STATUS QEN_get_table_rev(const void *TableHeader, uint16_t *pRevision) {
  return xostr::tables::store_u16(TableHeader, xostr::tables::kRevisionAt,
                                  pRevision);
}

QEN_STATUS QEN_get_table_countries(const void *TableHeader,
                                   const char **ppCountries) {
  return xostr::tables::store_text(TableHeader, xostr::tables::kCountriesAt,
                                   ppCountries);
}

QEN_STATUS QEN_get_table_languages(const void *TableHeader,
                                   const char **ppLanguages) {
  return xostr::tables::store_text(TableHeader, xostr::tables::kLanguagesAt,
                                   ppLanguages);
}

QEN_STATUS QEN_get_table_xlate_charsets(const void *TableHeader,
                                        uint16_t pCharsets[2]) {
  using namespace xostr::tables;
  if (pCharsets == nullptr || TableHeader == nullptr) return QEN_ERR_BAD_ARG;
  pCharsets[0] = pCharsets[1] = 0xFFFF;
  const QEN_STATUS status = check_translation(TableHeader);
  if (status != QEN_OK) return status;
  pCharsets[0] = field_u16(TableHeader, kCsidAt);
  pCharsets[1] = field_u16(TableHeader, kXlateCsidAt);
  return QEN_OK;
}

QEN_STATUS QEN_get_table_xlate_names(const void *TableHeader,
                                     const char *pNames[2]) {
  using namespace xostr::tables;
  if (pNames == nullptr || TableHeader == nullptr) return QEN_ERR_BAD_ARG;
  pNames[0] = pNames[1] = nullptr;
  const QEN_STATUS status = check_translation(TableHeader);
  if (status != QEN_OK) return status;
  pNames[0] = text_at(TableHeader, kNameAt);
  pNames[1] = text_at(TableHeader, kXlateNameAt);
  return QEN_OK;
}

}  // extern "C"
