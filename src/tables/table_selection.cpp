// Choosing, from a header array, the tables that serve a character set,
// country, language and revision.

#include <cstddef>
#include <cstdint>

#include "tables/locale_match.h"
#include "tables/tlb_layout.h"
#include "xostr/engine.h"

namespace xostr::tables {
namespace {

using Record = const unsigned char *;

Record record_at(const void *array, std::uint16_t header_size,
                 std::size_t k) {
  return static_cast<Record>(array) + k * header_size;
}

// A record shorter than 322 bytes does not hold XlateCSID; such a
// translation table names no second character set, so nothing matches it
// there. Reading on would take the bytes of the next record.
bool holds_xlate_csid(std::uint16_t header_size) {
  return header_size >= kXlateCsidAt + 2;
}

bool is_translation(Record record) {
  return field_u16(record, kClassAt) == kTranslationClass;
}

bool charset_fits(Record record, std::uint16_t header_size,
                  std::uint16_t csid) {
  const std::uint16_t own = field_u16(record, kCsidAt);
  if (csid == QEN_CSID_ANY || own == QEN_CSID_ANY || own == csid) return true;
  return is_translation(record) && holds_xlate_csid(header_size) &&
         field_u16(record, kXlateCsidAt) == csid;
}

struct Request {
  const char *country;
  const char *language;
  bool country_generic;
  bool language_generic;
};

// The locale tests in their order; the first that succeeds decides, so a
// generic request whose substring test fails may still match a "**" pair. A
// specific pair seen here counts even if the record fails a later test.
bool locale_fits(Record record, const Request &request,
                 bool &found_specific) {
  const Record countries = record + kCountriesAt;
  const Record languages = record + kLanguagesAt;
  if (request.country_generic && request.language_generic) return true;
  // Past the first test at most one code is generic, so the other one is
  // present.
  if (request.country_generic && list_contains(languages, request.language))
    return true;
  if (request.language_generic && list_contains(countries, request.country))
    return true;
  const PairFit fit =
      scan_pairs(countries, languages, request.country, request.language);
  if (fit.specific) found_specific = true;
  return fit.matched;
}

// Keeps, in order, the entries of a 0-ended list that satisfy keep; returns
// whether any was kept.
template <typename Keep>
bool keep_only(const void **list, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; list[i] != nullptr; ++i)
    if (keep(static_cast<Record>(list[i]))) list[kept++] = list[i];
  list[kept] = nullptr;
  return kept != 0;
}

bool is_generic_record(Record record) {
  return list_contains(record + kCountriesAt, "**") &&
         list_contains(record + kLanguagesAt, "**");
}

void keep_newest(const void **list) {
  std::uint16_t newest = 0;
  for (std::size_t i = 0; list[i] != nullptr; ++i) {
    const std::uint16_t revision =
        field_u16(static_cast<Record>(list[i]), kRevisionAt);
    if (revision > newest) newest = revision;
  }
  keep_only(list, [newest](Record record) {
    return field_u16(record, kRevisionAt) == newest;
  });
}

}  // namespace
}  // namespace xostr::tables

extern "C" {

QEN_STATUS QEN_find_tables(const void *HeaderArray, uint16_t HeaderSize,
                           uint16_t NumHeaders, uint16_t Class, uint16_t CSID,
                           uint16_t Revision, const char *pCountry,
                           const char *pLanguage, const void **ppFoundArray) {
  using namespace xostr::tables;
  // A record too small for the common header cannot be examined at all, so
  // such a size is refused like a size of 0.
  if (HeaderArray == nullptr || ppFoundArray == nullptr ||
      HeaderSize < kCommonHeaderSize || NumHeaders == 0)
    return QEN_ERR_BAD_ARG;

  const Request request{pCountry, pLanguage, is_generic_code(pCountry),
                        is_generic_code(pLanguage)};
  bool found_one = false;
  bool found_specific = false;
  std::size_t found = 0;
  for (std::size_t k = 0; k < NumHeaders; ++k) {
    const Record record = record_at(HeaderArray, HeaderSize, k);
    if (!is_signature(field_u16(record, kSignatureAt))) return QEN_ERR_BAD_TABLE;
    if (field_u16(record, kClassAt) != Class) continue;
    const std::uint16_t revision = field_u16(record, kRevisionAt);
    if (Revision != QEN_REVISION_ANY && Revision != QEN_REVISION_NEWEST &&
        Revision != revision)
      continue;
    if (!locale_fits(record, request, found_specific)) continue;
    if (!charset_fits(record, HeaderSize, CSID)) continue;
    ppFoundArray[found++] = record;
    found_one = true;
  }
  ppFoundArray[found] = nullptr;

  // Tables made for the exact locale push out those made for every locale.
  // The request still counts as found when nothing is left.
  if (found_one && found_specific)
    keep_only(ppFoundArray,
              [](Record record) { return !is_generic_record(record); });
  if (Revision == QEN_REVISION_NEWEST && found_one) keep_newest(ppFoundArray);
  return found_one ? QEN_OK : QEN_NOT_FOUND;
}

QEN_STATUS QEN_find_xlate_tables(const void *HeaderArray, uint16_t HeaderSize,
                                 uint16_t NumHeaders, uint16_t FromCharSet,
                                 uint16_t ToCharSet, uint16_t Revision,
                                 const char *pCountry, const char *pLanguage,
                                 const void **ppFoundArray) {
  using namespace xostr::tables;
  // The revision is chosen among all translation tables of the locale, and
  // only then are the character sets compared: an older table for the pair
  // is not found when a newer one for another pair exists.
  const QEN_STATUS status = QEN_find_tables(
      HeaderArray, HeaderSize, NumHeaders, kTranslationClass, QEN_CSID_ANY,
      Revision, pCountry, pLanguage, ppFoundArray);
  if (status != QEN_OK) return status;

  const bool xlate_held = holds_xlate_csid(HeaderSize);
  const bool kept = keep_only(ppFoundArray, [=](Record record) {
    const std::uint16_t first = field_u16(record, kCsidAt);
    const auto is_its_set = [&](std::uint16_t csid) {
      return csid == first ||
             (xlate_held && csid == field_u16(record, kXlateCsidAt));
    };
    return is_its_set(FromCharSet) && is_its_set(ToCharSet);
  });
  return kept ? QEN_OK : QEN_NOT_FOUND;
}

}  // extern "C"
