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
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, pClass);
  if (status == QEN_OK) *pClass = field_u16(TableHeader, kClassAt);
  return status;
}

QEN_STATUS QEN_get_table_charset(const void *TableHeader, uint16_t *pCSID) {
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, pCSID);
  if (status == QEN_OK) *pCSID = field_u16(TableHeader, kCsidAt);
  return status;
}

QEN_STATUS QEN_get_table_name(const void *TableHeader, const char **ppName) {
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, ppName);
  if (status == QEN_OK) *ppName = text_at(TableHeader, kNameAt);
  return status;
}

QEN_STATUS QEN_get_table_rev(const void *TableHeader, uint16_t *pRevision) {
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, pRevision);
  if (status == QEN_OK) *pRevision = field_u16(TableHeader, kRevisionAt);
  return status;
}

QEN_STATUS QEN_get_table_countries(const void *TableHeader,
                                   const char **ppCountries) {
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, ppCountries);
  if (status == QEN_OK) *ppCountries = text_at(TableHeader, kCountriesAt);
  return status;
}

QEN_STATUS QEN_get_table_languages(const void *TableHeader,
                                   const char **ppLanguages) {
  using namespace xostr::tables;
  const QEN_STATUS status = check_header(TableHeader, ppLanguages);
  if (status == QEN_OK) *ppLanguages = text_at(TableHeader, kLanguagesAt);
  return status;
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
