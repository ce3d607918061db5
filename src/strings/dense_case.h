// Case and accent maps laid out densely: one page of 256 mapped units for
// every 256 keys, derived from a session's upper-case, lower-case or
// accent-stripping table through the real per-character lookup on first
// use. The in-place calls consult them before the general lookup, which
// walks the table's subtables for every character.
//
// A map belongs to the table's block (a cell beside it, released with it),
// so every session that uses the table shares it. It holds what the general
// path makes of a character read by itself: a Unicode unit with no mark
// after it, a byte of a single-byte code page, or a character of one or two
// bytes of a double-byte code page (what is written over the character,
// which is the character itself where no mapping of its size exists). A
// Unicode unit with a non-spacing mark after it is read with its marks as
// one key, which the map cannot express, so it takes the general lookup.
// VEXOR text (whose characters change with their neighbours and the
// session's group), tables in the caller's memory and sessions that read
// otherwise than the one that built the map have no map.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/derived.h"
#include "engine/nonspacing_marks.h"
#include "xostr/engine.h"

namespace xostr::strings {

// What a map answers, each kind in its own cell beside the table's block.
enum class CaseKind : std::size_t {
  upper = static_cast<std::size_t>(engine::Derived::upper_case),
  lower = static_cast<std::size_t>(engine::Derived::lower_case),
  strip = static_cast<std::size_t>(engine::Derived::strip_accents),
};

// The mapping of the character at pChar in the session's table for `kind`,
// through the general lookup: the per-character lookups of case_lookup.h.
std::uint16_t general_mapping(const QENInfo &session, CaseKind kind, const void *pChar);

// Maps the character of `size` bytes at `at` of a session whose characters
// may be longer than one byte where it lies: it is replaced by its mapping
// when that is one character of the same size, else left as it is. A
// stripping result that begins with 0 is nothing to strip.
void map_whole(const QENInfo &session, CaseKind kind, std::uint8_t *at, std::uint16_t size);

class DenseCase {
 public:
  using Page = std::array<std::uint16_t, 256>;

  DenseCase(const QENInfo &session, CaseKind kind)
      : csid_(session.CSID), lead_bytes_(session.LeadByteTable), kind_(kind) {}
  ~DenseCase();
  DenseCase(const DenseCase &) = delete;
  DenseCase &operator=(const DenseCase &) = delete;

  // Whether the map holds the session's answers: a session of the same
  // character set and, for a double-byte set, of the same lead byte table,
  // which splits its text into characters.
  bool serves(const QENInfo &session) const;

  // The mapping of the key read by itself: a Unicode unit, a byte, or the
  // lead and trail bytes of a double-byte character as lead << 8 | trail;
  // for a double-byte session its bytes, the first one low. `session` is
  // one that this serves; it builds a missing page.
  std::uint16_t mapped(const QENInfo &session, std::uint16_t key) const {
    const Page *page = pages_[key >> 8].load(std::memory_order_acquire);
    if (page == nullptr) page = build_page(session, key >> 8);
    return page != nullptr ? (*page)[key & 0xFF] : alone(session, key);
  }

 private:
  std::uint16_t alone(const QENInfo &session, std::uint16_t key) const;
  const Page *build_page(const QENInfo &session, unsigned index) const;

  std::uint16_t csid_;
  const void *lead_bytes_;
  CaseKind kind_;
  mutable std::array<std::atomic<const Page *>, 256> pages_{};
};

// The map of the session's table for `kind`; nullptr when the session has
// no such table, when it is no block of the library's or when the session
// has none to use.
const DenseCase *dense_case_of(const QENInfo &session, CaseKind kind);

// The mapping of each unit of a string, through the dense map where it
// holds and through the general lookup where it does not (or where there is
// no map): the same answers as general_mapping at every unit.
class UnitMapper {
 public:
  // Inline, so that the mapper's address never leaves the caller's loop and
  // its fields stay in registers while the loop writes the string.
  UnitMapper(const QENInfo &session, CaseKind kind)
      : session_(session), kind_(kind), dense_(dense_case_of(session, kind)), marks_(marks_for(session)) {}

  // The mapping of the Unicode unit `unit` (not 0) at `at`, whose next unit
  // is `next`.
  std::uint16_t unicode(const std::uint8_t *at, std::uint16_t unit, std::uint16_t next) const {
    if (dense_ == nullptr || (next != 0 && is_mark(at + 2, next)))
      return general_mapping(session_, kind_, at);
    return dense_->mapped(session_, unit);
  }

  // The mapping of the byte at `at` (not 0) of a single-byte session.
  std::uint16_t byte(const std::uint8_t *at) const {
    return dense_ != nullptr ? dense_->mapped(session_, *at) : general_mapping(session_, kind_, at);
  }

  // Maps the character of `size` bytes at `at` of a double-byte or VEXOR
  // session where it lies, as map_whole does.
  void whole(std::uint8_t *at, std::uint16_t size) const {
    if (dense_ == nullptr || size > 2) return map_whole(session_, kind_, at, size);
    const std::uint16_t key = size == 2 ? static_cast<std::uint16_t>(at[0] << 8 | at[1]) : at[0];
    const std::uint16_t bytes = dense_->mapped(session_, key);
    at[0] = static_cast<std::uint8_t>(bytes);
    if (size == 2) at[1] = static_cast<std::uint8_t>(bytes >> 8);
  }

 private:
  bool is_mark(const std::uint8_t *at, std::uint16_t unit) const {
    if (marks_ != nullptr) return marks_->is_mark(unit);
    return session_.UnicodeNSMTable != nullptr &&
           engine::is_nonspacing_mark(session_.UnicodeNSMTable, at);
  }

  // The marks that join a Unicode session's units, where there is a bitmap.
  static const engine::MarkSet *marks_for(const QENInfo &session);

  const QENInfo &session_;
  CaseKind kind_;
  const DenseCase *dense_;
  const engine::MarkSet *marks_;
};

}  // namespace xostr::strings
