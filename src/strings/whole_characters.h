// The characters of byte sessions whose characters may be longer than one
// byte: VEXOR, and the code pages whose lead bytes begin two-byte
// characters. The calls that change such text in place step over whole
// characters, so that a trail byte is never taken for a character of its
// own, and they write a character's mapping only when it is one character
// of the same size.
#pragma once

#include <cstdint>

#include "strings/character_lookup.h"
#include "xostr/engine.h"

namespace xostr::strings {

// Whether the session's (byte) strings may hold characters of more than one
// byte.
bool has_multibyte_characters(const QENInfo &session);

// The bytes of the character at text, as the session's reader takes it; 0
// at the terminator and for a character that the terminator cuts short.
std::uint16_t character_size(const QENInfo &session, const std::uint8_t *text);

// Writes `answer`, a lookup's result for the character of `size` bytes at
// text, over that character when the result is one character of the same
// size as the session reads it; returns whether it did. A VEXOR character
// written with its group byte is rewritten in full form, one written
// without it in the short form of the session's optimization group, so
// that a mapping within a group keeps the character's size.
bool replace_whole(const QENInfo &session, std::uint8_t *text, std::uint16_t size,
                   const LookupAnswer &answer);

// Calls map(at, size) for every character of the string at text that is not
// printable ASCII, and ascii(at) for every one that is, up to the
// terminator. A character that the terminator cuts short ends the walk.
template <class Ascii, class Map>
void for_each_character(const QENInfo &session, std::uint8_t *text, Ascii &&ascii, Map &&map) {
  for (std::uint8_t *at = text; *at != 0;) {
    if (*at >= 0x20 && *at < 0x80) {
      ascii(at);
      ++at;
      continue;
    }
    const std::uint16_t size = character_size(session, at);
    if (size == 0) return;
    map(at, size);
    at += size;
  }
}

}  // namespace xostr::strings
