/// @file
/// The C++20 layer of xostr: sessions that close themselves, strings of any
/// length, and one exception type for every failure.
///
/// The layer is header-only and calls only the calls of xostr.h and
/// engine.h: a program that uses it links the library as a C program does
/// (xostr::xostr or xostr::xostr_static) and is compiled as C++20.
///
/// Text of a Unicode session (CSID 160) is std::u16string; text of every
/// other session is std::string holding the bytes of its character set. The
/// C calls stop at a zero unit; these functions treat a zero unit inside a
/// text as a character of its own, which every operation keeps where it is,
/// so nothing of a text is lost.
///
/// Every failure is thrown as xostr::Error. The layer follows the thread
/// rules of the C calls (docs/threads.md): several threads may use one
/// Session at once, but none may use it while it is moved from, assigned to
/// or destroyed.
#ifndef XOSTR_XOSTR_HPP
#define XOSTR_XOSTR_HPP

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "xostr/engine.h"
#include "xostr/xostr.h"

/// The C++ layer: Session, translate, compare, Collator, upper, lower,
/// strip_accents, is and Error.
namespace xostr {

// ---- Errors -------------------------------------------------------------

/// The English text of a status of the interface or of the engine, as
/// xoSTRStatusText gives it ("unknown status 0x..." for any other value).
inline std::string status_text(xotSTATUS status) { return xoSTRStatusText(status); }

/// Every failure of a call: the status it answered, and what was being done.
///
/// what() reads "what was being done: status text", for instance
/// "translating a text: no table library: tablelib.tlb was found nowhere in
/// the search list".
class Error : public std::runtime_error {
 public:
  /// An error of status, met while doing what doing names.
  Error(xotSTATUS status, const std::string &doing)
      : std::runtime_error(doing + ": " + status_text(status)), status_(status) {}
  /// The status the call answered (XOSTR_ERR_... or QEN_ERR_...).
  xotSTATUS status() const noexcept { return status_; }

 private:
  xotSTATUS status_;
};

namespace detail {

inline void check(xotSTATUS status, const char *doing) {
  if (status != XOSTR_OK) throw Error(status, doing);
}

}  // namespace detail

// ---- Sessions -------------------------------------------------------------

/// A string session for a country (an MS-DOS country code such as 1, 46,
/// 49), a language (a Windows abbreviation such as "enu", "sve", "deu") and
/// a character set (a CSID: 160 Unicode, 256 VEXOR, 9 code page 850...).
/// It opens even when no table library is found; the operations that need
/// tables then fall back to their ASCII rules or fail.
///
/// A Session closes in its destructor. It may be moved, not copied; a
/// moved-from Session holds no session, and may only be assigned or
/// destroyed.
class Session {
 public:
  /// Opens the session. Throws Error when the country, the language or the
  /// character set is not accepted, or the library cannot open it.
  Session(std::uint16_t country, const std::string &language, xotSTRCharSet csid)
      : csid_(csid) {
    detail::check(xoSTROpenStrSession(&handle_, &country, language.c_str(), csid),
                  "opening a session");
  }
  /// Closes the session.
  ~Session() { xoSTRCloseStrSession(handle_); }
  /// Takes over the session of other, which then holds none.
  Session(Session &&other) noexcept
      : handle_(std::exchange(other.handle_, 0)), csid_(other.csid_) {}
  /// Closes this session and takes over the session of other, which then
  /// holds none.
  Session &operator=(Session &&other) noexcept {
    if (this != &other) {
      xoSTRCloseStrSession(handle_);
      handle_ = std::exchange(other.handle_, 0);
      csid_ = other.csid_;
    }
    return *this;
  }
  /// A session is not copied: it owns its handle.
  Session(const Session &) = delete;
  /// A session is not copied: it owns its handle.
  Session &operator=(const Session &) = delete;

  /// The handle, for the C calls; it stays the Session's, which closes it.
  xotSTRHStr handle() const noexcept { return handle_; }
  /// The session's character set.
  xotSTRCharSet csid() const noexcept { return csid_; }
  /// Whether the session's text is Unicode (std::u16string).
  bool unicode() const noexcept { return csid_ == XOSTR_CSID_UNICODE; }

  /// The session's table in the slot of a TableID (QEN_TABLE_...), or null
  /// when the session has none there.
  // The handle is the address of the session's record.
  const void *table(std::uint16_t table_id) const noexcept {
    void *table = nullptr;
    QEN_get_info_table(reinterpret_cast<const QENInfo *>(handle_), table_id, &table);
    return table;
  }
  /// The session's optimization group: the VEXOR group whose characters its
  /// VEXOR text writes without their group byte.
  std::uint8_t optimization_group() const noexcept {
    std::uint16_t csid = 0;
    std::uint8_t group = 0;
    QEN_get_info_charset(reinterpret_cast<const QENInfo *>(handle_), &csid, &group);
    return group;
  }

 private:
  xotSTRHStr handle_ = 0;
  xotSTRCharSet csid_;
};

/// Text of the byte form: std::string, std::string_view, a C string.
template <class T>
concept ByteText = std::convertible_to<const T &, std::string_view>;
/// Text of the Unicode form: std::u16string, std::u16string_view, a u"" string.
template <class T>
concept UnicodeText = std::convertible_to<const T &, std::u16string_view>;

namespace detail {

inline void require_form(const Session &session, bool unicode_text, const char *doing) {
  if (session.unicode() != unicode_text)
    throw Error(XOSTR_ERR_FAILED, std::string(doing) + ": the text is not in the session's form");
}

// A text as the C calls take it: ended by a zero unit. A std::string or a
// C string already is; any other view is copied.
template <class Char>
class Terminated {
 public:
  template <class T>
  explicit Terminated(const T &text) {
    using View = std::basic_string_view<Char>;
    if constexpr (std::is_same_v<T, std::basic_string<Char>>) {
      data_ = text.c_str();
      size_ = text.size();
    } else if constexpr (std::is_convertible_v<const T &, const Char *>) {
      data_ = text;
      size_ = View(text).size();
    } else {
      const View view(text);
      copy_.assign(view.begin(), view.end());
      data_ = copy_.c_str();
      size_ = copy_.size();
    }
  }
  const Char *data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }

 private:
  std::basic_string<Char> copy_;
  const Char *data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace detail

// ---- Character boundaries -------------------------------------------------

/// Where a text may be cut: the largest position at or below limit (limit
/// below text.size()) where a character of the session's character set
/// begins that does not join the one before it. A position is no cut inside
/// a double-byte character or a VEXOR group sequence, between a surrogate
/// pair, before a Unicode non-spacing mark, or between a half-width katakana
/// and its sound mark. The text is taken to begin with a character; 0 when
/// no cut lies in (0, limit]. A limit at or past the end gives text.size().
std::size_t character_boundary(const Session &session, std::string_view text, std::size_t limit);
/// @overload
/// The same for the text of a Unicode session, in 16-bit units.
std::size_t character_boundary(const Session &session, std::u16string_view text,
                               std::size_t limit);

namespace detail {

constexpr std::uint8_t kFirstAscii = 0x20;
constexpr std::uint8_t kFirstHigh = 0x80;
constexpr std::uint8_t kKanaGroup = 0x10;

constexpr bool double_byte_group(unsigned group) { return (group & 0x18) == 0x10; }

// The lead bytes the session's reader uses: its own table, else the
// built-in rule.
class LeadBytes {
 public:
  explicit LeadBytes(const Session &session) : table_(session.table(QEN_TABLE_LEADBYTE)) {}
  bool lead(std::uint8_t byte, unsigned group) const {
    return double_byte_group(group) &&
           QENINT_is_leadbyte(&byte, table_, static_cast<std::uint16_t>(group)) != 0;
  }

 private:
  const void *table_;
};

// Walks the characters of a VEXOR text as the library reads them.
class VexorWalk {
 public:
  VexorWalk(const Session &session, std::string_view text)
      : lead_(session), group_(session.optimization_group()), text_(text) {}

  std::uint8_t at(std::size_t i) const {
    return i < text_.size() ? static_cast<std::uint8_t>(text_[i]) : 0;
  }

  // The size of the character at i, and whether it is a half-width
  // katakana that a sound mark after it joins.
  std::size_t size(std::size_t i, bool &kana) const {
    kana = false;
    const std::uint8_t first = at(i);
    if (first == 0 || (first >= kFirstAscii && first < kFirstHigh)) return 1;
    unsigned group = group_;
    std::size_t pos = i;
    if (first < kFirstAscii) {
      group = first;
      ++pos;
    }
    const std::uint8_t b = at(pos);
    // A group byte at the end of the text is a character cut short.
    if (b == 0) return pos - i;
    ++pos;
    std::uint32_t value = (group << 8) | b;
    if (double_byte_group(group)) {
      if (b < kFirstAscii || lead_.lead(b, group)) {
        value = (value << 8) | at(pos);
        if (at(pos) != 0) ++pos;
      } else if (b >= kFirstHigh) {
        value |= group << 16;
      }
      kana = group == kKanaGroup && value >= 0x1010A6 && value <= 0x1010DD;
    }
    return pos - i;
  }

  // Whether a sound mark of the kana group may begin at i: one that the
  // end of the text cuts short may.
  bool sound_mark(std::size_t i) const {
    unsigned group = group_;
    if (at(i) != 0 && at(i) < kFirstAscii) group = at(i++);
    if (group != kKanaGroup) return false;
    if (at(i) != 0 && at(i) < kFirstAscii) ++i;
    return i >= text_.size() || at(i) == 0xDE || at(i) == 0xDF;
  }

 private:
  LeadBytes lead_;
  unsigned group_;
  std::string_view text_;
};

// The character set whose group a set's strings are read by: its own, or
// 932's for CSID 97, which reads as 932 does.
inline xotSTRCharSet reading_csid(xotSTRCharSet csid) { return csid == 97 ? 18 : csid; }

inline bool platform_double_byte(xotSTRCharSet csid) {
  csid = reading_csid(csid);
  return csid >= 0 && csid < 32 && double_byte_group(QENINT_CSTOGRPMAP[csid]);
}

}  // namespace detail

inline std::size_t character_boundary(const Session &session, std::string_view text,
                                      std::size_t limit) {
  if (limit >= text.size()) return text.size();
  if (session.csid() == XOSTR_CSID_VEXOR) {
    const detail::VexorWalk walk(session, text);
    std::size_t cut = 0;
    bool kana = false;
    for (std::size_t i = 0; i <= limit;) {
      if (i > 0 && !(kana && walk.sound_mark(i))) cut = i;
      i += walk.size(i, kana);
    }
    return cut;
  }
  if (detail::platform_double_byte(session.csid())) {
    const detail::LeadBytes lead(session);
    const unsigned group = QENINT_CSTOGRPMAP[detail::reading_csid(session.csid())];
    std::size_t cut = 0;
    for (std::size_t i = 0; i <= limit;) {
      cut = i;
      i += lead.lead(static_cast<std::uint8_t>(text[i]), group) ? 2 : 1;
    }
    return cut;
  }
  return limit;
}

inline std::size_t character_boundary(const Session &session, std::u16string_view text,
                                      std::size_t limit) {
  if (limit >= text.size()) return text.size();
  const void *marks = session.table(QEN_TABLE_UNICODE_NSM);
  // A base character takes at most six units with its marks; past that the
  // library reads the marks as characters of their own.
  constexpr std::size_t kLongestCharacter = 8;
  for (std::size_t i = limit; i > 0 && limit - i < kLongestCharacter; --i) {
    const char16_t unit = text[i];
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;
    const auto *at = reinterpret_cast<const std::uint8_t *>(text.data() + i);
    if (unit != 0 && marks != nullptr && QENINT_unicode_isnonspacing(&at, marks) != 0) continue;
    return i;
  }
  const char16_t unit = text[limit];
  return unit >= 0xDC00 && unit <= 0xDFFF ? limit - 1 : limit;
}

// ---- Translation ------------------------------------------------------------

/// The flags translate takes: QEN_XLATE_NOUNKCHAR drops characters that
/// have no translation instead of writing the target's unknown character;
/// QEN_XLATE_PAD keeps the target session's fallback table out. Other bits
/// are ignored.
inline constexpr std::uint16_t kTranslateFlags = QEN_XLATE_NOUNKCHAR | QEN_XLATE_PAD;

namespace detail {

// One call translates at most this many source units; a result that does
// not fit the call's 65535 bytes is tried again with half as many.
constexpr std::size_t kTranslateUnits = 16384;
constexpr std::size_t kResultRoom = 65536;
// The most bytes the translation of one character takes.
constexpr std::size_t kLongestTranslation = 26;

template <class Out, class Char>
std::size_t translate_piece(const Session &to, const Session &from, std::basic_string_view<Char> source,
                            std::uint16_t flags, Out &out, xotSTATUS &status) {
  using Unit = typename Out::value_type;
  const std::size_t at = out.size();
  // The call is told no size: the room holds the longest result it can write.
  const std::size_t room = std::min(kResultRoom, kLongestTranslation * (source.size() + 1));
  out.resize(at + room / sizeof(Unit) + 1);
  status = xoSTRCpyXlate(to.handle(), from.handle(), out.data() + at, source.data(), flags);
  std::size_t length = 0;
  if (status == XOSTR_OK)
    length = std::basic_string_view<Unit>(out.data() + at).size();
  out.resize(at + length);
  return length;
}

// Translates text (of any length, zero units included) and appends it to
// out; counts the characters that had no translation when asked to.
template <class Out, class Char>
void translate_into(const Session &to, const Session &from, std::basic_string_view<Char> text,
                    std::uint16_t flags, Out &out, std::size_t *untranslated) {
  using Unit = typename Out::value_type;
  flags &= kTranslateFlags;
  std::basic_string<Char> piece;
  Out other;
  std::size_t begin = 0;
  std::size_t units = kTranslateUnits;
  // An empty text still attaches the table, so a missing one is reported.
  bool first = true;
  while (first || begin < text.size()) {
    first = false;
    const std::size_t zero = text.find(Char{0}, begin);
    const std::size_t segment_end = zero == text.npos ? text.size() : zero;
    const std::basic_string_view<Char> segment = text.substr(begin, segment_end - begin);
    std::size_t length = segment.size();
    if (length > units) length = character_boundary(from, segment, units);
    if (length == 0 && !segment.empty()) length = std::min(units, segment.size());
    piece.assign(segment.substr(0, length));
    xotSTATUS status = XOSTR_OK;
    const std::size_t written =
        translate_piece(to, from, std::basic_string_view<Char>(piece), flags, out, status);
    if (status == XOSTR_ERR_FAILED && length > 1 && units > 1) {
      units /= 2;
      continue;
    }
    check(status, "translating a text");
    if (untranslated != nullptr) {
      // Each character without a translation is the one-unit unknown
      // character in one result and absent from the other.
      const std::basic_string_view<Unit> result(out.data() + out.size() - written, written);
      if ((flags & QEN_XLATE_NOUNKCHAR) != 0 || result.find(Unit{'?'}) != result.npos) {
        other.clear();
        const std::size_t alternative = translate_piece(
            to, from, std::basic_string_view<Char>(piece),
            static_cast<std::uint16_t>(flags ^ QEN_XLATE_NOUNKCHAR), other, status);
        check(status, "translating a text");
        *untranslated += written > alternative ? written - alternative : alternative - written;
      }
    }
    begin += length;
    if (begin == segment_end && zero != text.npos) {
      out.push_back(Unit{0});
      ++begin;
    }
    units = kTranslateUnits;
  }
}

}  // namespace detail

/// Translates text of the session from into the character set of the session
/// to. Out is std::string for a byte target and std::u16string for a Unicode
/// one. Characters without a translation become the target's unknown
/// character, or are dropped with QEN_XLATE_NOUNKCHAR; their number is added
/// to *untranslated when it is given.
///
/// The text may have any length: it is translated in pieces cut at
/// character boundaries (character_boundary), never between a character and
/// its marks. Throws Error when a text's form does not match its session
/// (XOSTR_ERR_FAILED) or when the translation fails, for instance with
/// XOSTR_ERR_NO_LIBRARY when no table library was found.
template <class Out = std::string, ByteText Text>
  requires std::same_as<Out, std::string> || std::same_as<Out, std::u16string>
Out translate(const Session &to, const Session &from, const Text &text, std::uint16_t flags = 0,
              std::size_t *untranslated = nullptr) {
  detail::require_form(from, false, "translating a text");
  detail::require_form(to, std::same_as<Out, std::u16string>, "translating a text");
  Out out;
  detail::translate_into(to, from, std::string_view(text), flags, out, untranslated);
  return out;
}
/// The text may as well be of the Unicode form (UnicodeText) when from is a
/// Unicode session.
template <class Out = std::string, UnicodeText Text>
  requires std::same_as<Out, std::string> || std::same_as<Out, std::u16string>
Out translate(const Session &to, const Session &from, const Text &text, std::uint16_t flags = 0,
              std::size_t *untranslated = nullptr) {
  detail::require_form(from, true, "translating a text");
  detail::require_form(to, std::same_as<Out, std::u16string>, "translating a text");
  Out out;
  detail::translate_into(to, from, std::u16string_view(text), flags, out, untranslated);
  return out;
}

// ---- Comparison -------------------------------------------------------------

namespace detail {

// Compares two terminated texts by collation, piece by piece between their
// zero units: the first piece that differs decides, and a text that runs
// out of pieces first sorts first.
template <class Char>
int compare_terminated(const Session &session, const Terminated<Char> &a,
                       const Terminated<Char> &b, std::uint16_t flags) {
  std::size_t i = 0, j = 0;
  for (;;) {
    std::int16_t value = 0;
    check(xoSTREqual(session.handle(), a.data() + i, b.data() + j, flags, &value),
          "comparing texts");
    if (value != 0) return value;
    i += std::basic_string_view<Char>(a.data() + i).size() + 1;
    j += std::basic_string_view<Char>(b.data() + j).size() + 1;
    const bool a_done = i > a.size(), b_done = j > b.size();
    if (a_done || b_done) return a_done == b_done ? 0 : (a_done ? -1 : 1);
  }
}

}  // namespace detail

/// -1, 0 or 1 as a sorts before, with or after b by the session's collation
/// and the XOSTR_COLLATE_ flags, as xoSTREqual compares. Throws Error when
/// the texts' form does not match the session.
template <ByteText A, ByteText B>
int compare(const Session &session, const A &a, const B &b, std::uint16_t flags = 0) {
  detail::require_form(session, false, "comparing texts");
  return detail::compare_terminated(session, detail::Terminated<char>(a),
                                    detail::Terminated<char>(b), flags);
}
/// The texts may as well be of the Unicode form (UnicodeText) when the
/// session is a Unicode one.
template <UnicodeText A, UnicodeText B>
int compare(const Session &session, const A &a, const B &b, std::uint16_t flags = 0) {
  detail::require_form(session, true, "comparing texts");
  return detail::compare_terminated(session, detail::Terminated<char16_t>(a),
                                    detail::Terminated<char16_t>(b), flags);
}

/// A strict weak order by collation, for std::sort and the ordered
/// containers. Texts held in std::string or std::u16string are compared
/// without copying. A Collator refers to its session, which must outlive it.
class Collator {
 public:
  /// Orders by the collation of session with the XOSTR_COLLATE_ flags.
  explicit Collator(const Session &session, std::uint16_t flags = 0)
      : session_(&session), flags_(flags) {}
  /// Whether a sorts before b; throws Error as compare does.
  template <class A, class B>
  bool operator()(const A &a, const B &b) const {
    return compare(*session_, a, b, flags_) < 0;
  }

 private:
  const Session *session_;
  std::uint16_t flags_;
};

// ---- Case and accents -------------------------------------------------------

namespace detail {

template <class Char, class Map>
std::basic_string<Char> map_pieces(const Session &session, std::basic_string_view<Char> text,
                                   Map map, const char *doing) {
  require_form(session, std::is_same_v<Char, char16_t>, doing);
  std::basic_string<Char> result(text);
  for (std::size_t i = 0; i <= result.size(); ++i) {
    check(map(session.handle(), result.data() + i), doing);
    i += std::basic_string_view<Char>(result.data() + i).size();
  }
  return result;
}

inline xotSTATUS strip_in_place(xotSTRHStr session, void *text) {
  return xoSTRConv(session, text, text, XOSTR_CONV_STRIPACC);
}

}  // namespace detail

/// The text in upper case, as a new text of the same length, unit for unit
/// (a letter whose capital is two letters stays as it is). Throws Error when
/// the text's form does not match the session.
inline std::string upper(const Session &s, std::string_view text) {
  return detail::map_pieces(s, text, xoSTRIUpr, "upper-casing a text");
}
/// @overload
inline std::u16string upper(const Session &s, std::u16string_view text) {
  return detail::map_pieces(s, text, xoSTRIUpr, "upper-casing a text");
}
/// The text in lower case, as a new text of the same length, unit for unit.
/// Throws Error when the text's form does not match the session.
inline std::string lower(const Session &s, std::string_view text) {
  return detail::map_pieces(s, text, xoSTRILwr, "lower-casing a text");
}
/// @overload
inline std::u16string lower(const Session &s, std::u16string_view text) {
  return detail::map_pieces(s, text, xoSTRILwr, "lower-casing a text");
}
/// The text with its accents stripped (an e with a grave accent becomes a
/// plain e), as a new text of the same length, unit for unit. Throws Error
/// when the text's form does not match the session.
inline std::string strip_accents(const Session &s, std::string_view text) {
  return detail::map_pieces(s, text, detail::strip_in_place, "stripping accents");
}
/// @overload
inline std::u16string strip_accents(const Session &s, std::u16string_view text) {
  return detail::map_pieces(s, text, detail::strip_in_place, "stripping accents");
}

// ---- Character tests --------------------------------------------------------

/// The classes of a character that is() tests, one for each xoSTRIs... call.
enum class CharClass {
  alpha,     ///< a letter
  alnum,     ///< a letter or a decimal digit
  ascii,     ///< a unit below 0x80
  cntrl,     ///< a control character
  digit,     ///< a decimal digit
  lower,     ///< a lower-case letter
  punct,     ///< punctuation
  space,     ///< white space
  forcebrk,  ///< a character that is a word by itself, such as an ideograph
  upper,     ///< an upper-case letter
  xdigit,    ///< a hexadecimal digit
};

/// Every character class, in the order of CharClass.
inline constexpr CharClass kCharClasses[] = {
    CharClass::alpha, CharClass::alnum, CharClass::ascii,    CharClass::cntrl,
    CharClass::digit, CharClass::lower, CharClass::punct,    CharClass::space,
    CharClass::forcebrk, CharClass::upper, CharClass::xdigit,
};

/// The name of a class, as CharClass spells it ("alpha", "forcebrk"...).
inline const char *char_class_name(CharClass c) {
  constexpr const char *kNames[] = {"alpha", "alnum", "ascii", "cntrl", "digit", "lower",
                                    "punct", "space", "forcebrk", "upper", "xdigit"};
  return kNames[static_cast<int>(c)];
}

namespace detail {

inline xotSTATUS test_class(CharClass c, xotSTRHStr s, const void *at) {
  switch (c) {
    case CharClass::alpha: return xoSTRIsalpha(s, at);
    case CharClass::alnum: return xoSTRIsalnum(s, at);
    case CharClass::ascii: return xoSTRIsascii(s, at);
    case CharClass::cntrl: return xoSTRIscntrl(s, at);
    case CharClass::digit: return xoSTRIsdigit(s, at);
    case CharClass::lower: return xoSTRIslower(s, at);
    case CharClass::punct: return xoSTRIspunct(s, at);
    case CharClass::space: return xoSTRIsspace(s, at);
    case CharClass::forcebrk: return xoSTRIsforcebrk(s, at);
    case CharClass::upper: return xoSTRIsupper(s, at);
    case CharClass::xdigit: return xoSTRIsxdigit(s, at);
  }
  return XOSTR_ERR_FAILED;
}

template <class Char>
bool is(const Session &session, CharClass c, std::basic_string_view<Char> character) {
  require_form(session, std::is_same_v<Char, char16_t>, "testing a character");
  // The test reads the character that begins the text, up to its end.
  const std::basic_string<Char> terminated(character);
  const xotSTATUS status = test_class(c, session.handle(), terminated.c_str());
  if (status == XOSTR_TRUE) return true;
  check(status, "testing a character");
  return false;
}

}  // namespace detail

/// Whether the character that begins the text has the class c in the
/// session's character set. Throws Error when the text's form does not
/// match the session.
inline bool is(const Session &s, CharClass c, std::string_view character) {
  return detail::is(s, c, character);
}
/// @overload
inline bool is(const Session &s, CharClass c, std::u16string_view character) {
  return detail::is(s, c, character);
}

}  // namespace xostr

#endif  // XOSTR_XOSTR_HPP
