#include "strings/whole_characters.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/character_extent.h"
#include "engine/readers.h"
#include "engine/vexor_model.h"

namespace xostr::strings {
namespace {

using engine::is_double_byte_group;
using engine::kFirstAsciiByte;
using engine::kFirstHighByte;

// No bound on the character: the reader stops at the string's terminator.
constexpr std::uint16_t kNoLength = 0xFFFF;

// The longest character of a byte session: a VEXOR group byte, lead byte
// and trail byte.
constexpr std::size_t kLongestCharacter = 3;

// A result and a terminator after it, so that it can be read as text.
using ResultText = std::array<std::uint8_t, 8>;

// The full form of a VEXOR character written in the short form of the
// session's optimization group: a bare byte of 0x80 or above gets its group
// byte back (twice for a one-byte character of a double-byte group).
ResultText full_form(const QENInfo &session, const ResultText &text) {
  const std::uint8_t first = text[0];
  const unsigned group = session.OptimizationGroup;
  if (first < kFirstHighByte || group == 0) return text;
  ResultText full{};
  const auto g = static_cast<std::uint8_t>(group);
  if (!is_double_byte_group(group)) {
    full = {g, first};
  } else if (QENINT_sizenonascii(first, &session) == 2) {
    full = {g, first, text[1]};
  } else {
    full = {g, g, first};
  }
  return full;
}

}  // namespace

bool has_multibyte_characters(const QENInfo &session) {
  return session.CSID == XOSTR_CSID_VEXOR || engine::is_platform_double_byte(session.CSID);
}

std::uint16_t character_size(const QENInfo &session, const std::uint8_t *text) {
  return engine::character_extent(text, kNoLength, session, 0);
}

bool replace_whole(const QENInfo &session, std::uint8_t *text, std::uint16_t size,
                   const LookupAnswer &answer) {
  if (!answer.found() || size > kLongestCharacter) return false;
  ResultText mapped{};
  std::copy_n(answer.result.begin(), std::min<std::size_t>(answer.size, answer.result.size()),
              mapped.begin());
  if (session.CSID == XOSTR_CSID_VEXOR && text[0] < kFirstAsciiByte) mapped = full_form(session, mapped);
  // One character of the same size, and nothing after it but zero bytes.
  if (character_size(session, mapped.data()) != size) return false;
  if (std::any_of(mapped.begin() + size, mapped.end(), [](std::uint8_t b) { return b != 0; }))
    return false;
  std::memcpy(text, mapped.data(), size);
  return true;
}

}  // namespace xostr::strings
