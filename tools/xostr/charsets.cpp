/*
 * Turns the names a user types into character sets, locales and sessions, and lists the sets that
 * can be used. A name is lowercased, looked up among the aliases and then read as a code page
 * number with or without a prefix; the number becomes a CSID through xoSTRCsidConv. A name that
 * matches nothing ends in a Failure whose message offers known names, which for character sets
 * means probing the served sets first.
 */
#include "charsets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>

#include "failure.h"

namespace xostr::cli {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string lowered(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Names that are not a code page number with a prefix.
struct Alias {
  const char *name;
  unsigned code_page;  // 0 for the forms of Unicode and VEXOR
  Form form;
  // 0 in the rows that have a code page, whose CSID is looked up when the name is used.
  xotSTRCharSet csid;
};
constexpr Alias kAliases[] = {
    {"utf-8", 0, Form::utf8, XOSTR_CSID_UNICODE},
    {"utf8", 0, Form::utf8, XOSTR_CSID_UNICODE},
    {"utf-16le", 0, Form::utf16le, XOSTR_CSID_UNICODE},
    {"utf16le", 0, Form::utf16le, XOSTR_CSID_UNICODE},
    {"utf-16be", 0, Form::utf16be, XOSTR_CSID_UNICODE},
    {"utf16be", 0, Form::utf16be, XOSTR_CSID_UNICODE},
    {"vexor", 0, Form::bytes, XOSTR_CSID_VEXOR},
    {"shift_jis", 932, Form::bytes, 0},
    {"shift-jis", 932, Form::bytes, 0},
    {"sjis", 932, Form::bytes, 0},
    {"windows-31j", 932, Form::bytes, 0},
    {"gbk", 936, Form::bytes, 0},
    {"uhc", 949, Form::bytes, 0},
    {"big5", 950, Form::bytes, 0},
};

constexpr const char *kPrefixes[] = {"windows-", "ibm-", "ibm", "cp", "ms"};

std::string preferred_name(unsigned code_page) {
  return (code_page >= 1250 && code_page <= 1258 ? "windows-" : "cp") + std::to_string(code_page);
}

// The range check comes before the narrowing cast; without it 66386 would wrap to 850 and name the
// wrong code page.
std::optional<xotSTRCharSet> csid_of(unsigned code_page) {
  if (code_page == 0 || code_page > 0xFFFF) return std::nullopt;
  xotSTRCharSet csid = 0;
  auto platform = static_cast<std::uint16_t>(code_page);
  if (xoSTRCsidConv(&csid, &platform, 0) != XOSTR_OK) return std::nullopt;
  return csid;
}

// The whole text must be digits: "850x" and "-850" give nullopt, and so does a number too large
// for unsigned.
std::optional<unsigned> number_in(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<Charset> code_page_charset(unsigned code_page) {
  const auto csid = csid_of(code_page);
  if (!csid) return std::nullopt;
  // A code page number can also stand for Unicode, and its text is then taken as UTF-16LE rather
  // than as bytes of a code page.
  if (*csid == XOSTR_CSID_UNICODE) return Charset{"utf-16le", *csid, Form::utf16le};
  return Charset{preferred_name(code_page), *csid, Form::bytes};
}

// Levenshtein distance with one row kept instead of the full matrix: before step i, row[j] is the
// distance from the first i - 1 characters of a to the first j of b. "cp85" and "cp850" are 1
// apart.
std::size_t edit_distance(const std::string &a, const std::string &b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since it is the diagonal neighbour of the next column.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Up to three different names, nearest first. The sort is stable, so at equal distance the aliases
// come before the names of served sets.
std::string closest_names(const std::string &wanted) {
  std::vector<std::pair<std::size_t, std::string>> names;
  for (const Alias &alias : kAliases) names.emplace_back(0, alias.name);
  for (const Charset &charset : served_charsets())
    for (const std::string &name : names_of(charset)) names.emplace_back(0, name);
  for (auto &[distance, name] : names) distance = edit_distance(wanted, name);
  std::stable_sort(names.begin(), names.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  // A name can come both from the aliases and from a served set.
  std::vector<std::string> closest;
  for (const auto &[distance, name] : names) {
    if (closest.size() == 3) break;
    if (std::find(closest.begin(), closest.end(), name) == closest.end()) closest.push_back(name);
  }
  std::string text;
  for (const std::string &name : closest) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

Charset charset_named(const std::string &given) {
  const std::string name = lowered(given);
  // An alias whose code page has no CSID does not end the search here; it falls through to the
  // number forms and then to the Failure.
  for (const Alias &alias : kAliases) {
    if (name != alias.name) continue;
    if (alias.code_page == 0) return Charset{alias.name, alias.csid, alias.form};
    if (auto charset = code_page_charset(alias.code_page)) return *charset;
  }
  std::optional<unsigned> number = number_in(name);
  // A bare number has been tried already, so the prefixes matter only when that failed. For
  // "ibm-850" the prefix "ibm-" leaves "850"; "ibm" alone would leave "-850", which number_in
  // rejects.
  for (const char *prefix : kPrefixes) {
    if (number) break;
    if (name.rfind(prefix, 0) == 0) number = number_in(std::string_view(name).substr(std::strlen(prefix)));
  }
  if (number)
    if (auto charset = code_page_charset(*number)) return *charset;
  throw Failure(kExitSetup, "unknown character set '" + given + "' (closest: " + closest_names(name) +
                                "; 'xostr convert -l' lists them)");
}

std::vector<std::string> names_of(const Charset &charset) {
  // VEXOR has Form::bytes like a code page, so it must be picked out by its CSID before the code
  // page conversion below.
  if (charset.csid == XOSTR_CSID_VEXOR) return {"vexor"};
  if (charset.unicode()) return {"utf-8", "utf-16le", "utf-16be"};
  std::uint16_t code_page = 0;
  xotSTRCharSet csid = charset.csid;
  // Without a code page number the set's own name is the only one to give.
  if (xoSTRCsidConv(&csid, &code_page, XOSTR_CSIDCONV_TO_PLATFORM) != XOSTR_OK) return {charset.name};
  std::vector<std::string> names = {preferred_name(code_page), std::to_string(code_page)};
  // Code pages 1250 to 1258 get no ibm name. Code page 932 becomes cp932, 932, ibm932 and then its
  // aliases, such as shift_jis.
  if (code_page < 1250 || code_page > 1258) names.push_back("ibm" + std::to_string(code_page));
  for (const Alias &alias : kAliases)
    if (alias.code_page == code_page) names.emplace_back(alias.name);
  return names;
}

std::vector<Charset> served_charsets() {
  // A character set is served when text can be translated between it and
  // Unicode.
  std::vector<Charset> served;
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE);
  // An Error from translate counts as not served; the session for the candidate set is opened
  // outside the try.
  auto serves = [&unicode](xotSTRCharSet csid) {
    const Session session(1, "enu", csid);
    try {
      translate<std::u16string>(unicode, session, std::string_view());
      return true;
    } catch (const Error &) {
      return false;
    }
  };
  // The counter is wider than 16 bits so that the loop can end: a uint16_t would wrap to 0 after
  // 0xFFFF. Counting upwards gives the code-page order.
  for (unsigned code_page = 1; code_page <= 0xFFFF; ++code_page) {
    const auto csid = csid_of(code_page);
    // Unicode is skipped here because it is added once at the end, where utf-8 stands for all its
    // forms.
    if (!csid || *csid == XOSTR_CSID_UNICODE || !serves(*csid)) continue;
    served.push_back(Charset{preferred_name(code_page), *csid, Form::bytes});
  }
  if (serves(XOSTR_CSID_VEXOR)) served.push_back(Charset{"vexor", XOSTR_CSID_VEXOR, Form::bytes});
  served.push_back(Charset{"utf-8", XOSTR_CSID_UNICODE, Form::utf8});
  return served;
}

namespace {

struct NamedLocale {
  const char *name;
  std::uint16_t country;
  const char *language;
};
constexpr NamedLocale kLocales[] = {
    {"en", 1, "enu"},   {"us", 1, "enu"},    {"gb", 44, "eng"},  {"sv", 46, "sve"},
    {"de", 49, "deu"},  {"es", 34, "esp"},   {"da", 45, "dan"},  {"fi", 358, "fin"},
    {"no", 47, "nor"},  {"fr", 33, "fra"},   {"nl", 31, "nld"},  {"it", 39, "ita"},
    {"pt", 351, "ptg"}, {"is", 354, "isl"},  {"ja", 81, "jpn"},
};

}  // namespace

// Short names are matched without regard to case. Otherwise the text before the colon must be a
// number up to 65535, and the language is taken from the text as given, with its case kept. It is
// not checked here; a language the library refuses shows up in open_session.
Locale locale_named(const std::string &given) {
  const std::string name = lowered(given);
  for (const NamedLocale &locale : kLocales)
    if (name == locale.name) return Locale{locale.country, locale.language};
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos)
    if (const auto country = number_in(std::string_view(name).substr(0, colon));
        country && *country <= 0xFFFF)
      return Locale{static_cast<std::uint16_t>(*country), given.substr(colon + 1)};
  std::string known;
  for (const NamedLocale &locale : kLocales) known += std::string(known.empty() ? "" : ", ") + locale.name;
  throw Failure(kExitSetup, "unknown locale '" + given + "' (known: " + known +
                                ", or country:language such as 46:sve)");
}

// Only the CSID of the character set matters here, so all forms of Unicode get the same kind of
// session. The library's Error becomes a Failure, so the user reads which country and language
// were refused.
Session open_session(const Locale &locale, const Charset &charset) {
  try {
    return Session(locale.country, locale.language, charset.csid);
  } catch (const Error &) {
    throw Failure(kExitSetup, "no session for country " + std::to_string(locale.country) +
                                  " and language '" + locale.language + "'");
  }
}

}  // namespace xostr::cli
