// VEXOR's half- and full-pitch tables, from ICU's compatibility
// decompositions of the half-width and full-width forms. Full-width forms
// are written in group 0x10 (code page 932), the one group with half-width
// katakana; a double-byte group's full-width ASCII and katakana go to half
// pitch whatever their group.
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <map>
#include <vector>

#include "table_builders.h"
#include "vexor_charset.h"

namespace xostr::tools::tlbgen {
namespace {

constexpr std::uint8_t kKanaGroup = 0x10;

// The narrow form of each wide character: full-width ASCII and the
// ideographic space become ASCII, katakana become half-width katakana (a
// voiced one becomes the kana and its sound mark).
std::map<char32_t, std::u32string> narrow_forms() {
  std::map<char32_t, std::u32string> forms;
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(error);
  auto wide_of = [&](const std::u32string &narrow) -> char32_t {
    icu::UnicodeString text;
    for (const char32_t c : narrow) text.append(static_cast<UChar32>(c));
    const icu::UnicodeString wide = nfkc->normalize(text, error);
    return wide.countChar32() == 1 ? static_cast<char32_t>(wide.char32At(0)) : 0;
  };
  // Built by emplace, not by assigning a braced list: g++ 12 at -O3 raises a
  // false -Wrestrict on the latter.
  for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) forms.emplace(c, std::u32string(1, c - 0xFEE0));
  forms.emplace(0x3000, std::u32string(1, 0x20));
  for (char32_t h = 0xFF61; h <= 0xFF9F; ++h) {
    if (const char32_t w = wide_of({h})) forms.emplace(w, std::u32string{h});
    for (const char32_t mark : {char32_t{0xFF9E}, char32_t{0xFF9F}})
      if (const char32_t w = wide_of({h, mark}); w != 0 && w != wide_of({h}))
        forms.emplace(w, std::u32string{h, mark});
  }
  return forms;
}

// The value of a character in group 0x10, or 0 when the group lacks it.
std::uint32_t kana_group_value(const Charset &code_page, char32_t c) {
  const auto found = code_page.from_unicode.find(c);
  if (found == code_page.from_unicode.end()) return 0;
  return found->second < 0x80 ? found->second : vexor_value(kKanaGroup, found->second);
}

}  // namespace

BuiltTable pitch_table(const TableEntry &entry, const Context &context, bool to_half) {
  const Charset &vexor = context.charset(entry, entry.csid);
  if (!vexor.vexor) fail(entry, "pitch tables are tables of VEXOR");
  const Charset *kana = context.group_charset(entry, kKanaGroup);
  if (kana == nullptr) fail(entry, "pitch tables need group 0x10");

  const std::map<char32_t, std::u32string> forms = narrow_forms();
  PlanInput input;
  std::size_t wide_forms = 0;  // characters with another pitch form
  input.key_width = 3;
  input.unused = unused_in(vexor);
  if (to_half) {
    input.width = 6;
    for (const auto &[value, character] : vexor.to_unicode) {
      const std::uint8_t group = static_cast<std::uint8_t>(value >> 16);
      const auto form = forms.find(character);
      if (value <= 0xFFFF || !is_double_byte_group(group) || form == forms.end()) continue;
      ++wide_forms;
      tlb::Bytes target;
      bool whole = true;
      for (const char32_t narrow : form->second) {
        const std::uint32_t v = kana_group_value(*kana, narrow);
        whole = whole && v != 0;
        const tlb::Bytes part = vexor_target(v, 3);
        target.insert(target.end(), part.begin(), part.end());
      }
      if (form->second.size() == 1) target.insert(target.begin(), 3, 0);
      if (whole) input.targets.emplace_back(value, target);
    }
  } else {
    input.width = 3;
    for (const auto &[wide, narrow] : forms) {
      const std::uint32_t to = kana_group_value(*kana, wide);
      ++wide_forms;
      std::uint32_t key = 0;
      for (const char32_t c : narrow) {
        const std::uint32_t v = kana_group_value(*kana, c);
        if (v == 0) key = 0xFFFFFFFF;
        // A kana and its sound mark reach the table as one key, 0x10KKMM.
        else if (key != 0xFFFFFFFF)
          key = key == 0 ? v : ((key & 0xFFFF) << 8) | (v & 0xFF);
      }
      if (to != 0 && key != 0 && key != 0xFFFFFFFF)
        input.targets.emplace_back(key, vexor_target(to, 3));
    }
  }
  const tlb::Body body(to_half ? kFormatVexor2 : kFormatVexor1, kFailCopy, plan_subtables(input));
  return single_body(entry, body, key_count(input), wide_forms);
}

}  // namespace xostr::tools::tlbgen
