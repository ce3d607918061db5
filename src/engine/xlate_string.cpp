// Translation of a whole string from one session's character set into
// another's. Text that needs no table (ASCII, and VEXOR text already written
// in the target code page's group) is copied in runs; every other character
// is looked up in the target's translation table, then its fallback table,
// and stands in as the unknown character or is left out when neither has it.
//
// The loop resolves each table's bounds once per string and allocates
// nothing: its only writes are the result, the size and the detail word.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/character_extent.h"
#include "engine/continuation_parts.h"
#include "engine/dense_run.h"
#include "engine/lead_bytes.h"
#include "engine/lookup.h"
#include "engine/readers.h"
#include "engine/table_view.h"
#include "engine/target_cursor.h"
#include "engine/text_walk.h"
#include "engine/unicode_composition.h"
#include "engine/vexor_model.h"
#include "engine/xlate_string.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

constexpr std::uint16_t kVexorCsid = XOSTR_CSID_VEXOR;
constexpr std::uint16_t kCodePage850Csid = 9;
constexpr std::uint16_t kCodePage932Csid = 18;
constexpr std::uint8_t kCodePage850Group = 1;
constexpr std::uint8_t kCodePage932Group = 0x10;
constexpr std::uint16_t kEndModeBits = QEN_XLATE_EXACT | QEN_XLATE_TERMINATE | QEN_XLATE_PAD;
// The largest translation of one character.
constexpr std::uint16_t kResultArea = 26;

constexpr bool is_unicode_csid(std::uint16_t csid) { return csid >= 160 && csid <= 207; }

// Whether a code page 932 character copied through whole may end in this
// byte: its trail byte, or the terminator that cuts it short.
constexpr bool takes_second_byte(std::uint8_t byte) { return byte == 0 || is_trail_byte(byte); }

// The outcomes that are a translation; every other one (a failed lookup, a
// broken table, a result that needs more room than the area has) is none.
constexpr bool translated(std::uint16_t status) {
  return status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
}

// One call's fixed facts, worked out before the loop.
struct Plan {
  const QENInfo &source;
  Count count;
  bool unicode_source;
  bool unicode_target;
  bool cp850_run;     // VEXOR written for code page 850's group, into 850
  bool cp850_group;   // other VEXOR into 850: group-1 characters lose 0x01
  bool cp932_run;     // VEXOR written for code page 932's group, into 932
  bool cp932_group;   // other VEXOR into 932: group-16 characters lose 0x10
  std::uint16_t lookup_flags;
  TableView table;
  const ContinuationParts *parts;  // the pair's further tables, if any
  TableView fallback;  // empty when the fallback does not serve the source
  const std::uint8_t *unknown;
  std::uint16_t unknown_size;
  bool substitute;  // the unknown character stands in for the untranslatable
  const DenseTranslation *dense;  // the table's dense rows for the source, if any
  const MarkSet *marks;           // the source's marks, for a Unicode source
};

std::uint16_t unknown_size_of(const std::uint8_t *unknown, const QENInfo &target, bool unicode) {
  if (unknown == nullptr) return 0;
  if (unicode) return QENINT_UNI_sized(unknown);
  const std::uint8_t first = unknown[0];
  if (is_ascii_byte(first)) return 1;
  // The first character only, and never beyond its own terminator.
  const std::uint16_t size = QENINT_sizenonascii(first, &target);
  std::uint16_t whole = 0;
  while (whole < size && unknown[whole] != 0) ++whole;
  return whole;
}

// The fallback table serves only a source in its own character set; a
// fallback whose header cannot be read serves none.
TableView fallback_for(const QENInfo &source, const QENInfo &target) {
  if (target.FallbackTable == nullptr) return {};
  if (!view_of_table(target.FallbackTable).holds(0, tables::kCsidAt + 2)) return {};
  std::uint16_t csid = 0;
  if (QEN_get_table_charset(target.FallbackTable, &csid) != QEN_OK || csid != source.CSID) {
    return {};
  }
  return view_of_table(target.FallbackTable);
}

Plan plan_for(const QENInfo &source, const QENInfo &target, Count count, std::uint16_t ControlFlags) {
  std::uint8_t group = 0;
  if (target.CSID == kVexorCsid) {
    group = target.OptimizationGroup;
  } else if (source.CSID == kVexorCsid) {
    group = source.OptimizationGroup;
  }
  const bool from_vexor = source.CSID == kVexorCsid && target.CSID != kVexorCsid;
  const bool into850 = from_vexor && target.CSID == kCodePage850Csid;
  const bool into932 = from_vexor && target.CSID == kCodePage932Csid;
  const bool unicode_target = is_unicode_csid(target.CSID);
  const auto *unknown = static_cast<const std::uint8_t *>(target.Unkchar);
  const auto lookup_flags = static_cast<std::uint16_t>(QEN_LOOKUP_XLATE | group);
  const DenseTranslation *dense =
      dense_translation_for(target.TranslationTable, source, lookup_flags);
  // A Unicode source's marks join the character before them; without their
  // bitmap no unit can be taken alone.
  const MarkSet *marks = nullptr;
  if (dense != nullptr && dense->form() == SourceForm::unicode && source.UnicodeNSMTable != nullptr) {
    marks = marks_of(source.UnicodeNSMTable);
    if (marks == nullptr) dense = nullptr;
  }
  return Plan{source,
              count,
              is_unicode_csid(source.CSID),
              unicode_target,
              into850 && group == kCodePage850Group,
              into850 && group != kCodePage850Group,
              into932 && group == kCodePage932Group,
              into932 && group != kCodePage932Group,
              lookup_flags,
              view_of_table(target.TranslationTable),
              continuation_parts_of(target.TranslationTable),
              fallback_for(source, target),
              unknown,
              unknown_size_of(unknown, target, unicode_target),
              (ControlFlags & QEN_XLATE_NOUNKCHAR) == 0 && unknown != nullptr,
              dense,
              marks};
}

class Translation {
 public:
  Translation(const Plan &plan, const std::uint8_t *source, std::uint16_t Len, TargetCursor &out)
      : plan_(plan), s_(source), len_(Len), out_(out),
        ahead_(source, plan.unicode_source ? 2 : 1) {}

  // Translates up to the source's end or until Len is used up.
  void run() {
    while (len_ != 0 && !at_end()) {
      if (plan_.dense != nullptr && dense_run()) continue;
      if (!plan_.unicode_source && is_ascii_byte(s_[0])) {
        ascii_run();
      } else if (plan_.cp850_run && s_[0] >= kFirstAsciiByte) {
        code_page_850_run();
      } else if (plan_.cp932_run && s_[0] >= kFirstAsciiByte) {
        if (!code_page_932_run()) return;
      } else if (plan_.cp850_group && s_[0] == kCodePage850Group && s_[1] >= kFirstHighByte) {
        group_character(2);
      } else if (plan_.cp932_group && s_[0] == kCodePage932Group && s_[1] >= kFirstHighByte &&
                 takes_second_byte(s_[2])) {
        if (s_[2] == 0) return cut_character();
        group_character(3);
      } else if (!table_character()) {
        return;
      }
    }
  }

  std::uint16_t len() const { return len_; }
  std::uint16_t detail() const { return detail_; }
  const std::uint8_t *position() const { return s_; }

 private:
  bool at_end() const { return plan_.unicode_source ? (s_[0] | s_[1]) == 0 : s_[0] == 0; }

  void take(std::uint16_t chars, std::uint16_t bytes) {
    len_ = remaining(len_, plan_.count, chars, bytes);
  }

  void ascii_run() {
    const std::uint16_t i = ascii_run_length(s_, len_, ahead_);
    out_.put_ascii(s_, i, plan_.unicode_target);
    s_ += i;
    len_ = static_cast<std::uint16_t>(len_ - i);
  }

  // Characters the dense rows answer, in one loop.
  bool dense_run() {
    DenseWalk walk{s_, len_, plan_.count};
    const bool moved = engine::dense_run({*plan_.dense, plan_.source, plan_.marks,
                                          plan_.unicode_target},
                                         walk, ahead_, out_);
    s_ = walk.s;
    len_ = walk.len;
    return moved;
  }

  // VEXOR of code page 850's group is that code page's bytes already. Both
  // runs test the count before the byte: the byte after the last character
  // counted may lie past the caller's text.
  void code_page_850_run() {
    std::uint16_t run = 0;
    while (len_ != 0 && s_[run] >= kFirstAsciiByte) {
      ++run;
      --len_;
    }
    out_.put_cut(s_, run);
    s_ += run;
  }

  // VEXOR of code page 932's group is that code page's bytes already; a lead
  // byte takes the byte after it. A lead byte cut short by the terminator
  // ends the run and the translation; one that the next byte cannot follow
  // ends the run and is left to the tables, as an unknown character. Returns
  // false when the translation ends.
  bool code_page_932_run() {
    std::uint16_t run = 0;
    bool cut = false;
    while (len_ != 0 && s_[run] >= kFirstAsciiByte) {
      std::uint16_t size = 1;
      if (is_lead_byte(plan_.source.LeadByteTable, kCodePage932Group, s_ + run)) {
        if (s_[run + 1] == 0) {
          cut = true;
          break;
        }
        if (!takes_second_byte(s_[run + 1])) break;
        size = 2;
      }
      run = static_cast<std::uint16_t>(run + size);
      take(1, size);
    }
    if (run == 0 && !cut) return table_character();
    out_.put_cut(s_, run);
    s_ += run;
    if (cut) cut_character();
    return !cut;
  }

  // A character of the target code page's group written with its group
  // byte: the bytes after the group byte are the code page's.
  void group_character(std::uint16_t size) {
    out_.put_cut(s_ + 1, size - 1u);
    s_ += size;
    take(1, size);
  }

  // A character the terminator cuts short is left out; nothing follows it.
  void cut_character() { detail_ |= QEN_XLATE_DETAIL_DROPPED; }

  // One character through the tables. Returns false when the source ends
  // in a character cut short.
  bool table_character() {
    std::uint8_t result[kResultArea];
    std::uint16_t size = kResultArea;
    std::uint16_t status = QEN_LOOKUP_NONE;
    const std::uint8_t *at = s_;
    std::uint16_t bytes = lookup_through_parts(plan_.table, plan_.parts, &at, len_, result, &size,
                                               &status, plan_.source, plan_.lookup_flags);
    if (!translated(status) && plan_.fallback.bytes != nullptr) {
      size = kResultArea;
      at = s_;
      const std::uint16_t fallback_bytes =
          lookup_in(plan_.fallback, &at, len_, result, &size, &status, plan_.source, 0);
      if (translated(status)) {
        bytes = fallback_bytes;
        detail_ |= QEN_XLATE_DETAIL_FALLBACK;
      }
    }
    if (translated(status)) {
      out_.put_cut(result, size);
      s_ = at;
      take(1, bytes);
      return true;
    }
    // No table gave the character: it still occupies its bytes of source.
    if (bytes == 0) bytes = character_extent(s_, len_, plan_.source, plan_.lookup_flags);
    if (bytes == 0) {
      cut_character();
      return false;
    }
    if (has_marks(bytes) && marked_character(bytes)) return true;
    s_ += bytes;
    take(1, bytes);
    if (plan_.substitute) {
      detail_ |= QEN_XLATE_DETAIL_UNKCHAR;
      out_.put_cut(plan_.unknown, plan_.unknown_size);
    } else {
      detail_ |= QEN_XLATE_DETAIL_DROPPED;
    }
    return true;
  }

  // A Unicode base character with the marks after it that a key holds (at
  // most 5): more than one unit. One with more marks stays one character
  // that nothing translates.
  bool has_marks(std::uint16_t bytes) const {
    constexpr std::uint16_t kMostKeyBytes = 12;
    return plan_.unicode_source && plan_.source.UnicodeNSMTable != nullptr && bytes > 2 &&
           bytes <= kMostKeyBytes;
  }

  std::uint16_t unit(std::size_t index) const {
    std::uint16_t u;
    std::memcpy(&u, s_ + 2 * index, sizeof u);
    return u;
  }

  // The translation of one unit on its own, marks after it or not, into
  // result; false when neither table has one. by_fallback says which table
  // gave it.
  bool unit_translation(std::uint16_t u, std::uint8_t *result, std::uint16_t &size,
                        bool &by_fallback) const {
    QENInfo alone = plan_.source;
    alone.UnicodeNSMTable = nullptr;
    std::uint8_t text[4] = {};
    std::memcpy(text, &u, sizeof u);
    std::uint16_t status = QEN_LOOKUP_NONE;
    const std::uint8_t *at = text;
    size = kResultArea;
    lookup_through_parts(plan_.table, plan_.parts, &at, 1, result, &size, &status, alone,
                         plan_.lookup_flags);
    by_fallback = false;
    if (!translated(status) && plan_.fallback.bytes != nullptr) {
      size = kResultArea;
      at = text;
      lookup_in(plan_.fallback, &at, 1, result, &size, &status, alone, 0);
      by_fallback = true;
    }
    return translated(status);
  }

  // Writes the translation of one unit on its own; false, with nothing
  // written, when there is none.
  bool unit_character(std::uint16_t u) {
    std::uint8_t result[kResultArea];
    std::uint16_t size = 0;
    bool by_fallback = false;
    if (!unit_translation(u, result, size, by_fallback)) return false;
    if (by_fallback) detail_ |= QEN_XLATE_DETAIL_FALLBACK;
    out_.put_cut(result, size);
    return true;
  }

  // A base character with marks that no table holds as one character: its
  // canonical composition as far as the tables translate the composite (a +
  // U+0301 is U+00E1), or else the base alone, and then each mark that did
  // not join it, each through the tables on its own; a mark without a
  // translation is the unknown character or is left out. The whole still
  // counts as one character of Len. Returns false, with nothing written,
  // when the base has no translation either.
  bool marked_character(std::uint16_t bytes) {
    const std::size_t marks = bytes / 2 - 1u;
    const auto mark_at = [this](std::size_t i) { return unit(i + 1); };
    const auto translatable = [this](std::uint16_t c) {
      std::uint8_t result[kResultArea];
      std::uint16_t size = 0;
      bool by_fallback = false;
      return unit_translation(c, result, size, by_fallback);
    };
    const std::uint16_t base = compose(unit(0), marks, mark_at, translatable, [](std::uint16_t) {});
    if (!unit_character(base)) return false;
    compose(unit(0), marks, mark_at, translatable, [this](std::uint16_t mark) {
      if (unit_character(mark)) return;
      if (plan_.substitute) {
        detail_ |= QEN_XLATE_DETAIL_UNKCHAR;
        out_.put_cut(plan_.unknown, plan_.unknown_size);
      } else {
        detail_ |= QEN_XLATE_DETAIL_DROPPED;
      }
    });
    s_ += bytes;
    take(1, bytes);
    return true;
  }

  const Plan &plan_;
  const std::uint8_t *s_;
  std::uint16_t len_;
  TargetCursor &out_;
  ReadAhead ahead_;
  std::uint16_t detail_ = 0;
};

bool end_mode_ok(std::uint16_t ControlFlags, Count count) {
  if (count == Count::bytes) {
    const std::uint16_t mode = ControlFlags & (QEN_XLATE_EXACT | QEN_XLATE_TERMINATE);
    return mode == QEN_XLATE_EXACT || mode == QEN_XLATE_TERMINATE;
  }
  const std::uint16_t mode = ControlFlags & kEndModeBits;
  return mode != 0 && mode != kEndModeBits;
}

Terminator terminator_for(const Plan &plan, std::uint16_t ControlFlags) {
  return Terminator{static_cast<std::uint8_t>(plan.unicode_target ? 2 : 1),
                    (ControlFlags & QEN_XLATE_TERMINATE) != 0};
}

// The walk a translation makes, and its reach makes without writing: every
// character into `out`, then the padding, which fills the count the source
// did not use when asked for and no terminator is due.
void walk(Translation &translation, const Plan &plan, std::uint16_t ControlFlags,
          const Terminator &terminator, TargetCursor &out, bool pad_allowed) {
  translation.run();
  const bool pad = pad_allowed && plan.count == Count::characters && !terminator.due &&
                   (ControlFlags & QEN_XLATE_PAD) != 0;
  if (pad) out.put_zeros(std::size_t{translation.len()} * terminator.width);
}

QEN_STATUS translate(const std::uint8_t *pString, std::uint16_t Len, const QENInfo *pInfo1,
                     std::uint8_t *pTarget, std::uint16_t *pSize, std::uint16_t ControlFlags,
                     const QENInfo *pInfo2, std::uint16_t *pDetail, Count count) {
  if (pDetail != nullptr) *pDetail = 0;
  if (pInfo1 == nullptr || pInfo2 == nullptr || pString == nullptr || pSize == nullptr ||
      (pTarget == nullptr && *pSize != 0) || !end_mode_ok(ControlFlags, count)) {
    return QEN_ERR_BAD_ARG;
  }
  if (pInfo2->TranslationTable == nullptr) return QEN_ERR_NO_TABLE;

  const Plan plan = plan_for(*pInfo1, *pInfo2, count, ControlFlags);
  const Terminator terminator = terminator_for(plan, ControlFlags);
  TargetCursor out(pTarget, terminator.room(*pSize));
  Translation translation(plan, pString, Len, out);
  // A size query counts no padding.
  walk(translation, plan, ControlFlags, terminator, out, pTarget != nullptr);
  if (pDetail != nullptr) *pDetail = translation.detail();
  return terminator.finish(out, pSize);
}

}  // namespace

std::optional<TranslationReach> translation_reach(const std::uint8_t *pString, std::uint16_t Len,
                                                  const QENInfo &source, std::uint16_t size,
                                                  std::uint16_t ControlFlags,
                                                  const QENInfo &target) {
  if (pString == nullptr || !end_mode_ok(ControlFlags, Count::characters) ||
      target.TranslationTable == nullptr) {
    return std::nullopt;
  }
  const Plan plan = plan_for(source, target, Count::characters, ControlFlags);
  const Terminator terminator = terminator_for(plan, ControlFlags);
  // A cursor without room writes nothing and counts everything.
  TargetCursor counter(nullptr, 0);
  Translation translation(plan, pString, Len, counter);
  walk(translation, plan, ControlFlags, terminator, counter, true);

  const std::uint8_t *const stop = translation.position();
  std::size_t read = static_cast<std::size_t>(stop - pString);
  if (translation.len() != 0) {
    // Count was left, so the walk stopped at the source's end: at the
    // terminator, or at a character it cuts short, which was read up to its
    // first zero byte. A Unicode source's end test reads a whole unit.
    const std::uint8_t *zero = stop;
    while (*zero != 0) ++zero;
    const std::size_t end_test = plan.unicode_source ? 2 : 1;
    read = std::max<std::size_t>(zero - pString + 1, read + end_test);
  } else if (plan.unicode_source && source.UnicodeNSMTable != nullptr) {
    // The last character counted was read with a look at the unit after it,
    // for marks that would belong to it.
    read += 2;
  }
  std::size_t written = std::min<std::size_t>(counter.needed(), terminator.room(size));
  if (terminator.due && size >= terminator.width) written += terminator.width;
  return TranslationReach{read, written};
}

}  // namespace xostr::engine

extern "C" {

QEN_STATUS QEN_xlate_string(const uint8_t *pString, uint16_t Len, const QENInfo *pInfo1,
                            uint8_t *pTarget, uint16_t *pSize, uint16_t ControlFlags,
                            const QENInfo *pInfo2, uint16_t *pDetail) {
  return xostr::engine::translate(pString, Len, pInfo1, pTarget, pSize, ControlFlags, pInfo2,
                                  pDetail, xostr::engine::Count::characters);
}

QEN_STATUS QEN_b_xlate_string(const uint8_t *pString, uint16_t Len, const QENInfo *pInfo1,
                              uint8_t *pTarget, uint16_t *pSize, uint16_t ControlFlags,
                              const QENInfo *pInfo2, uint16_t *pDetail) {
  return xostr::engine::translate(pString, Len, pInfo1, pTarget, pSize, ControlFlags, pInfo2,
                                  pDetail, xostr::engine::Count::bytes);
}

uint16_t QENINT_UNI_sized(const uint8_t *pStr) {
  if (pStr == nullptr) return 0;
  uint16_t bytes = 0;
  while ((pStr[bytes] | pStr[bytes + 1]) != 0 && bytes < 0xFFFE) bytes = static_cast<uint16_t>(bytes + 2);
  return bytes;
}

}  // extern "C"
