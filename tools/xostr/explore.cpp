// xostr classify and xostr breaks: what the library makes of each
// character of a text, and where it finds words and line breaks.
#include <cstdio>

#include "charsets.h"
#include "commands.h"
#include "failure.h"
#include "unicode_edges.h"

namespace xostr::cli {
namespace {

const Charset kUtf8{"utf-8", XOSTR_CSID_UNICODE, Form::utf8};

// The text of the command line in the session's form.
struct SessionText {
  // The order of these members matters: both sessions are opened in the initializer list, and
  // session is opened from charset, which must be set by then.
  Charset charset;
  Session session;
  Session unicode;
  std::u16string units;
  std::string bytes;

  explicit SessionText(const ExploreOptions &options)
      : charset(charset_named(options.charset)),
        session(open_session(locale_named(options.locale), charset)),
        unicode(open_session(locale_named(options.locale), kUtf8)),
        units(from_utf8(options.text)) {
    // units is filled for any set, bytes for a byte set only. The methods below pick between them
    // by charset.unicode(), and their positions and sizes count units or bytes accordingly.
    if (!charset.unicode()) bytes = translate(session, unicode, units);
  }
  // The text of part of the session's text, for the terminal.
  std::string shown(std::size_t at, std::size_t size) const {
    if (charset.unicode()) return to_utf8(std::u16string_view(units).substr(at, size));
    return to_utf8(translate<std::u16string>(unicode, session, std::string_view(bytes).substr(at, size)));
  }
  std::size_t size() const { return charset.unicode() ? units.size() : bytes.size(); }
  const void *at(std::size_t i) const {
    // The pointer leads into this object's own string and, coming from c_str(), has a terminator
    // after the text. It holds only as long as the string is unchanged.
    return charset.unicode() ? static_cast<const void *>(units.c_str() + i) : bytes.c_str() + i;
  }
  // The size of the character at i.
  std::size_t character(std::size_t i) const {
    // Raises the limit until a boundary above 0 fits in it. If a limit of 1 gives 0 and a limit of
    // 2 gives 2, the character takes two bytes. The result is never 0, which keeps the loop in
    // run_classify moving. Callers pass an i below size().
    for (std::size_t limit = 1;; ++limit) {
      const std::size_t cut = charset.unicode()
                                  ? character_boundary(session, std::u16string_view(units).substr(i), limit)
                                  : character_boundary(session, std::string_view(bytes).substr(i), limit);
      if (cut > 0) return cut;
    }
  }
  bool holds(CharClass c, std::size_t at, std::size_t size) const {
    return charset.unicode() ? is(session, c, std::u16string_view(units).substr(at, size))
                             : is(session, c, std::string_view(bytes).substr(at, size));
  }
  std::string code(std::size_t at, std::size_t size) const {
    std::string text;
    char digits[12];
    // Writes one group per unit or byte, so the bytes 0x83 0x41 become "83 41" and the unit 0x00C5
    // becomes "U+00C5". A surrogate pair shows as two groups.
    for (std::size_t k = 0; k < size; ++k) {
      if (charset.unicode())
        std::snprintf(digits, sizeof digits, "%sU+%04X", k ? " " : "", static_cast<unsigned>(units[at + k]));
      else
        std::snprintf(digits, sizeof digits, "%s%02X", k ? " " : "", static_cast<unsigned char>(bytes[at + k]));
      text += digits;
    }
    return text;
  }
};

std::string collation_value(const SessionText &text, std::size_t at) {
  const void *table = text.session.table(QEN_TABLE_COLLATE);
  if (table == nullptr) return "none";
  std::uint8_t result[26] = {};
  // size goes in as the room in result and is read afterwards as the number of bytes to print.
  std::uint16_t size = sizeof result, status = 0;
  const auto *p = static_cast<const std::uint8_t *>(text.at(at));
  QENINT_lookup(&p, 0xFFFF, table, result, &size, &status,
                reinterpret_cast<const QENInfo *>(text.session.handle()), 0);
  // The test takes a range of statuses, so it relies on the numeric order of the constants from
  // QEN_LOOKUP_PEEK to QEN_LOOKUP_COMBINED.
  if (status < QEN_LOOKUP_PEEK || status > QEN_LOOKUP_COMBINED) return "none";
  std::string value = "0x";
  char digits[4];
  // Prints from the last byte to the first: 0x34, 0x12 with size 2 gives 0x1234. Counting k down
  // to 1 and indexing with k - 1 keeps the unsigned counter from wrapping.
  for (std::uint16_t k = size; k > 0; --k) {
    std::snprintf(digits, sizeof digits, "%02X", result[k - 1]);
    value += digits;
  }
  return value;
}

}  // namespace

int run_classify(const ExploreOptions &options) {
  const SessionText text(options);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = text.character(i);
    std::string classes;
    for (const CharClass c : kCharClasses) {
      if (text.holds(c, i, size)) classes += std::string(classes.empty() ? "" : ",") + char_class_name(c);
    }
    // Maps the one character at i in the session's own form and brings the result back to UTF-8
    // for the terminal. A value that is neither upper nor lower means stripping accents.
    auto form = [&](LineMap map) {
      if (text.charset.unicode()) {
        const std::u16string_view one = std::u16string_view(text.units).substr(i, size);
        const std::u16string mapped = map == LineMap::upper ? upper(text.session, one)
                                      : map == LineMap::lower ? lower(text.session, one)
                                                              : strip_accents(text.session, one);
        return to_utf8(mapped);
      }
      const std::string_view one = std::string_view(text.bytes).substr(i, size);
      const std::string mapped = map == LineMap::upper ? upper(text.session, one)
                                 : map == LineMap::lower ? lower(text.session, one)
                                                         : strip_accents(text.session, one);
      return to_utf8(translate<std::u16string>(text.unicode, text.session, mapped));
    };
    // The strings behind these c_str() calls are temporaries that live until the whole printf call
    // is done, so the pointers must not be kept beyond it.
    std::printf("%-16s %-4s %-28s upper %-4s lower %-4s stripped %-4s collation %s\n",
                text.code(i, size).c_str(), text.shown(i, size).c_str(),
                classes.empty() ? "-" : classes.c_str(), form(LineMap::upper).c_str(),
                form(LineMap::lower).c_str(), form(LineMap::strip_accents).c_str(),
                collation_value(text, i).c_str());
    i += size;
  }
  return 0;
}

int run_breaks(const ExploreOptions &options) {
  const SessionText text(options);
  const std::size_t unit = text.charset.unicode() ? 2 : 1;
  const auto *start = static_cast<const std::uint8_t *>(text.at(0));
  // Turns a pointer from the library into an index. The distance is in bytes, so 6 bytes into a
  // Unicode text is unit 3, and 6 bytes into a byte text stays 6.
  auto offset = [&](void *p) { return static_cast<std::size_t>(static_cast<const std::uint8_t *>(p) - start) / unit; };

  std::printf("word starts:");
  // The library moves this cursor through the text on each call; it is set back to the start
  // before the second walk.
  void *position = const_cast<void *>(text.at(0));
  // The text's start is a word start when a word begins there.
  if (text.size() > 0 && text.holds(CharClass::alnum, 0, text.character(0))) std::printf(" 0");
  while (xoSTRNextWord(text.session.handle(), &position) == XOSTR_OK) std::printf(" %zu", offset(position));
  std::printf("\nline pieces: ");
  position = const_cast<void *>(text.at(0));
  std::size_t last = 0;
  // Each break closes the piece that began at the previous one, and a status other than XOSTR_OK
  // ends the walk. In a text of 21 units, breaks at 7 and 13 give the pieces 0 to 7 and 7 to 13
  // here.
  while (xoSTRLineBrk(text.session.handle(), &position) == XOSTR_OK) {
    const std::size_t now = offset(position);
    std::printf("[%s]", text.shown(last, now - last).c_str());
    last = now;
  }
  // What follows the last break, 13 to 21 in that case, is printed here. Without any break this is
  // the whole text.
  std::printf("[%s]\n", text.shown(last, text.size() - last).c_str());
  return 0;
}

}  // namespace xostr::cli
