#include "tables/locale_match.h"

#include <cstring>
#include <string_view>

#include "tables/tlb_layout.h"

namespace xostr::tables {
namespace {

constexpr const char *kAnyCode = "**";
// Codes start every third byte: two characters and a separator.
constexpr std::size_t kCodeStride = 3;
constexpr std::size_t kCodesPerList = 8;

bool is_any_code(const unsigned char *code) {
  return code[0] == '*' && code[1] == '*';
}

// The two bytes of a list code against the first two characters of a
// zero-terminated request; a request shorter than two characters fits only
// a code that ends as early.
bool same_code(const unsigned char *code, const char *request) {
  for (std::size_t i = 0; i < 2; ++i) {
    if (code[i] != static_cast<unsigned char>(request[i])) return false;
    if (request[i] == '\0') return true;
  }
  return true;
}

}  // namespace

bool is_generic_code(const char *code) {
  return code == nullptr || std::strstr(code, kAnyCode) != nullptr;
}

bool list_contains(const unsigned char *list, const char *text) {
  const void *end = std::memchr(list, 0, kLocaleListSize);
  const std::size_t length =
      end ? static_cast<std::size_t>(static_cast<const unsigned char *>(end) -
                                     list)
          : kLocaleListSize;
  const std::string_view held(reinterpret_cast<const char *>(list), length);
  return held.find(text) != std::string_view::npos;
}

PairFit scan_pairs(const unsigned char *countries,
                   const unsigned char *languages, const char *country,
                   const char *language) {
  if (country == nullptr) country = kAnyCode;
  if (language == nullptr) language = kAnyCode;
  for (std::size_t k = 0; k < kCodesPerList; ++k) {
    const unsigned char *c = countries + k * kCodeStride;
    const unsigned char *l = languages + k * kCodeStride;
    if (c[0] == 0 || l[0] == 0) break;
    if (!is_any_code(c) && !same_code(c, country)) continue;
    if (!is_any_code(l) && !same_code(l, language)) continue;
    return {true, !is_any_code(c) && !is_any_code(l)};
  }
  return {};
}

}  // namespace xostr::tables
