/*
 * Converts between encoded bytes and 16-bit units, appending to the caller's string in both
 * directions. decode() suits input that arrives in pieces: it returns the bytes it used, and the
 * caller hands in the rest again before the next piece, with offset moved on to match. UTF-8 goes
 * through ICU, while UTF-16 units are only put together or split by byte order, with no check of
 * surrogate pairs.
 */
#include "unicode_edges.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "failure.h"

namespace xostr::cli {
namespace {

constexpr UChar32 kReplacement = 0xFFFD;

std::size_t decode_utf8(std::string_view bytes, bool at_end, bool skip, const std::string &input,
                        std::size_t offset, std::u16string &units) {
  auto length = static_cast<int32_t>(bytes.size());
  const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
  // A character cut off by the end of the piece waits for the next call: 41 E2 82 is shortened to
  // 41. At the end of the input it stays in and counts as invalid.
  if (!at_end) U8_TRUNCATE_IF_INCOMPLETE(s, 0, length);
  const std::size_t at = units.size();
  // No UTF-8 character yields more units than it has bytes (four bytes give two units), so length
  // units are enough.
  units.resize(at + static_cast<std::size_t>(length));
  int32_t written = 0;
  UErrorCode error = U_ZERO_ERROR;
  // U_SENTINEL allows no substitute, so invalid input makes the call fail and leads to the slower
  // loop below.
  u_strFromUTF8WithSub(reinterpret_cast<UChar *>(units.data() + at), length, &written,
                       bytes.data(), length, U_SENTINEL, nullptr, &error);
  if (U_SUCCESS(error)) {
    units.resize(at + static_cast<std::size_t>(written));
    return static_cast<std::size_t>(length);
  }
  // Character by character, to find or to skip what is not UTF-8.
  units.resize(at);
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    // U8_NEXT moves i on even over an invalid sequence, so skipping can't loop forever; start
    // keeps the position to report.
    U8_NEXT(s, i, length, c);
    if (c < 0) {
      if (skip) continue;
      throw Failure(kExitInput, input + ": invalid UTF-8 at byte " +
                                    std::to_string(offset + static_cast<std::size_t>(start)));
    }
    if (U16_LENGTH(c) == 1) {
      units.push_back(static_cast<char16_t>(c));
    } else {
      units.push_back(static_cast<char16_t>(U16_LEAD(c)));
      units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
  }
  return static_cast<std::size_t>(length);
}

}  // namespace

std::size_t decode(Form form, std::string_view bytes, bool at_end, bool skip,
                   const std::string &input, std::size_t offset, std::u16string &units) {
  if (form == Form::utf8) return decode_utf8(bytes, at_end, skip, input, offset, units);
  // Rounds down to an even count: of 7 bytes, 6 are decoded and the last is left over.
  const std::size_t whole = bytes.size() & ~std::size_t{1};
  const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
  const bool little = form == Form::utf16le;
  units.reserve(units.size() + whole / 2);
  for (std::size_t i = 0; i < whole; i += 2)
    units.push_back(static_cast<char16_t>(little ? b[i] | b[i + 1] << 8 : b[i] << 8 | b[i + 1]));
  if (at_end && whole != bytes.size()) {
    if (!skip)
      throw Failure(kExitInput, input + ": incomplete UTF-16 unit at byte " + std::to_string(offset + whole));
    return bytes.size();
  }
  return whole;
}

void encode(Form form, std::u16string_view units, std::string &bytes) {
  const std::size_t at = bytes.size();
  if (form == Form::utf8) {
    // A unit needs at most 3 bytes, as does the replacement for a lone surrogate; a surrogate pair
    // needs 4 for its two units.
    bytes.resize(at + 3 * units.size());
    int32_t written = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strToUTF8WithSub(bytes.data() + at, static_cast<int32_t>(3 * units.size()), &written,
                       reinterpret_cast<const UChar *>(units.data()),
                       static_cast<int32_t>(units.size()), kReplacement, nullptr, &error);
    bytes.resize(at + (U_SUCCESS(error) ? static_cast<std::size_t>(written) : 0));
    return;
  }
  bytes.resize(at + 2 * units.size());
  char *out = bytes.data() + at;
  const bool little = form == Form::utf16le;
  for (const char16_t unit : units) {
    *out++ = static_cast<char>(little ? unit & 0xFF : unit >> 8);
    *out++ = static_cast<char>(little ? unit >> 8 : unit & 0xFF);
  }
}

std::u16string from_utf8(std::string_view text) {
  std::u16string units;
  decode_utf8(text, true, false, "the text", 0, units);
  return units;
}

std::string to_utf8(std::u16string_view units) {
  std::string bytes;
  encode(Form::utf8, units, bytes);
  return bytes;
}

}  // namespace xostr::cli
