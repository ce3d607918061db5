// Character sets and locales as a user names them on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xostr/xostr.hpp"

namespace xostr::cli {

// How the bytes of a stream hold text: bytes of a session's character set,
// or Unicode in one of its encodings (the Unicode session's text).
enum class Form { bytes, utf8, utf16le, utf16be };

struct Charset {
  std::string name;  // as the user will read it: "cp850", "utf-8"
  xotSTRCharSet csid;
  Form form;
  bool unicode() const { return form != Form::bytes; }
};

// The character set of a name (case-insensitive): a code page number, cpNNN,
// ibmNNN, windows-NNN, a common name, vexor, utf-8, utf-16le, utf-16be.
// Failure (exit 2) naming the closest names when there is none.
Charset charset_named(const std::string &name);

// Every character set the table library serves, in code-page order.
std::vector<Charset> served_charsets();
// The names a character set is known by, the preferred first.
std::vector<std::string> names_of(const Charset &charset);

struct Locale {
  std::uint16_t country;
  std::string language;
};

// "sv", "de"... or "country:language" ("46:sve"). Failure (exit 2) otherwise.
Locale locale_named(const std::string &name);

// A session of the locale for the character set.
Session open_session(const Locale &locale, const Charset &charset);

}  // namespace xostr::cli
