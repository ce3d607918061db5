// Forcing a string into another form, character by character, through a
// fixed chain of stages: half pitch, then upper or lower case, then accent
// stripping, then full pitch. Each stage after the first converts the result
// of the one before it.
//
// The walk reads bytes in a byte session and 16-bit units in a Unicode
// session (which the composition flags require); the stages themselves are
// the pitch conversions and table lookups of the session record.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/table_view.h"
#include "engine/target_cursor.h"
#include "engine/text_walk.h"
#include "engine/vexor_model.h"
#include "tables/tlb_layout.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

constexpr std::uint16_t kStageBits = 0x007F;
constexpr std::uint16_t kCompositionBits = QEN_FORCE_PRETOCOMP | QEN_FORCE_COMPTOPRE;
// A stage result is at most 6 bytes, so that a zero character (two bytes in
// a Unicode session) fits after it in the stage area; a table with longer
// results fails the stage.
constexpr std::uint16_t kStageResult = 6;
constexpr std::size_t kStageArea = kStageResult + 2;

// A table takes part only when it is present and begins with a signature;
// a table too short to hold one has none.
bool valid(const void *table) {
  if (table == nullptr) return false;
  const TableView view = view_of_table(table);
  return view.holds(0, 2) && tables::is_signature(view.u16(0));
}

// The pitch rules read VEXOR group bytes, which a Unicode session's 16-bit
// text has none of: there the pitch stages look each unit up in their table
// as it stands, and that needs a table keyed by units, one made for Unicode
// or for every character set. A table of a byte character set has no
// meaning there, and the call is refused rather than turning out garbage.
bool keyed_by_units(const void *table) {
  const TableView view = view_of_table(table);
  if (!view.holds(tables::kCsidAt, 2)) return false;
  const std::uint16_t csid = view.u16(tables::kCsidAt);
  return csid == XOSTR_CSID_UNICODE || csid == QEN_CSID_ANY;
}

QEN_STATUS check_flags(std::uint16_t flags, const QENInfo &info) {
  if ((flags & kStageBits) == 0) return QEN_ERR_BAD_ARG;
  const auto both = [flags](std::uint16_t a, std::uint16_t b) {
    return (flags & a) != 0 && (flags & b) != 0;
  };
  if (both(QEN_FORCE_PRETOCOMP, QEN_FORCE_COMPTOPRE) ||
      both(QEN_FORCE_FULLPITCH, QEN_FORCE_HALFPITCH) || both(QEN_FORCE_LOWER, QEN_FORCE_UPPER)) {
    return QEN_ERR_BAD_ARG;
  }
  if ((flags & kCompositionBits) != 0 && info.CSID != XOSTR_CSID_UNICODE) return QEN_ERR_BAD_ARG;
  return QEN_OK;
}

// The contradictory pairs are refused before this, so each stage asked for
// names its one table.
QEN_STATUS check_tables(std::uint16_t flags, const QENInfo &info) {
  const auto need = [flags](std::uint16_t bit, const void *table) {
    return (flags & bit) != 0 && !valid(table);
  };
  const bool missing = need(QEN_FORCE_UPPER, info.ToUpperCaseTable) ||
                       need(QEN_FORCE_LOWER, info.ToLowerCaseTable) ||
                       need(QEN_FORCE_FULLPITCH, info.ToFullPitchTable) ||
                       need(QEN_FORCE_HALFPITCH, info.ToHalfPitchTable) ||
                       need(QEN_FORCE_PRETOCOMP, info.PreToCompTable) ||
                       need(QEN_FORCE_COMPTOPRE, info.CompToPreTable) ||
                       need(QEN_FORCE_STRIPACC, info.StripAccentsTable);
  if (missing) return QEN_ERR_NO_TABLE;
  if (info.CSID == XOSTR_CSID_UNICODE) {
    const auto unfit = [flags](std::uint16_t bit, const void *table) {
      return (flags & bit) != 0 && !keyed_by_units(table);
    };
    if (unfit(QEN_FORCE_FULLPITCH, info.ToFullPitchTable) ||
        unfit(QEN_FORCE_HALFPITCH, info.ToHalfPitchTable)) {
      return QEN_ERR_NO_TABLE;
    }
  }
  return QEN_OK;
}

// ASCII letters change case by rule, without a table.
std::uint8_t ascii_case(std::uint8_t byte, std::uint16_t flags) {
  if ((flags & QEN_FORCE_UPPER) != 0) return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte;
  if ((flags & QEN_FORCE_LOWER) != 0) return byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte;
  return byte;
}

constexpr bool stage_failed(std::uint16_t status) { return status > QEN_LOOKUP_COMBINED; }

// The unit form of the text: bytes, or 16-bit units low byte first.
struct ByteText {
  static constexpr std::uint8_t width = 1;
  static bool at_end(const std::uint8_t *s) { return s[0] == 0; }
  // The ASCII character at s, or -1.
  static int ascii(const std::uint8_t *s) { return is_ascii_byte(s[0]) ? s[0] : -1; }
  // The bytes of the character at s when it is whole; 0 when the terminator
  // cuts it short.
  static std::uint16_t whole_size(const std::uint8_t *s, const QENInfo &info) {
    const std::uint16_t size = QENINT_sizenonascii(s[0], &info);
    return no_terminator_in(s + 1, size - 1u) ? size : 0;
  }
};

struct UnitText {
  static constexpr std::uint8_t width = 2;
  static bool at_end(const std::uint8_t *s) { return (s[0] | s[1]) == 0; }
  static int ascii(const std::uint8_t *s) {
    return s[1] == 0 && is_ascii_byte(s[0]) ? s[0] : -1;
  }
  static std::uint16_t whole_size(const std::uint8_t *, const QENInfo &) { return 2; }
};

template <class Text>
class Forcing {
 public:
  Forcing(const std::uint8_t *source, std::uint16_t Len, std::uint16_t flags, const QENInfo &info,
          Count count, TargetCursor &out)
      : s_(source), len_(Len), flags_(flags), info_(info), count_(count), out_(out) {}

  // Forces every character; QEN_ERR_NO_TABLE as soon as a stage fails.
  QEN_STATUS run() {
    // Runs of ASCII skip the stages in every mode that changes ASCII by
    // case alone.
    const bool ascii_runs =
        Text::width == 1 && (flags_ & (kCompositionBits | QEN_FORCE_FULLPITCH)) == 0;
    while (len_ != 0 && !Text::at_end(s_)) {
      if (ascii_runs && Text::ascii(s_) >= 0) {
        ascii_run();
        continue;
      }
      const std::uint8_t *before = s_;
      const std::uint16_t consumed_chars = character();
      if (consumed_chars == 0) return failure_;
      take(consumed_chars, static_cast<std::uint16_t>(s_ - before));
    }
    return QEN_OK;
  }

 private:
  void take(std::uint16_t chars, std::uint16_t bytes) {
    len_ = remaining(len_, count_, chars, bytes);
  }

  void ascii_run() {
    const std::uint16_t i = QENINT_ascii_bytesINT(s_, len_);
    for (std::uint16_t k = 0; k < i; ++k) out_.put_cut(ascii_case(s_[k], flags_));
    s_ += i;
    len_ = static_cast<std::uint16_t>(len_ - i);
  }

  // Runs one stage from *input into `into`; the later stages read the result
  // of the one before. Returns false when the stage fails.
  template <class Stage>
  bool stage(Stage convert, std::uint8_t *into, std::uint16_t &size) {
    size = kStageResult;
    std::uint16_t status = QEN_LOOKUP_NONE;
    convert(input_, len2_, into, &size, &status);
    if (first_) {
      status1_ = status;
      first_ = false;
    }
    // A Unicode session's stage must give whole units; a table that gives
    // an odd number of bytes there fails the stage.
    if (stage_failed(status) || size % Text::width != 0) return false;
    std::memset(into + size, 0, Text::width);
    // The next stage reads this result, with no bound but its zero.
    len2_ = kWholeText;
    work_ = into;
    input_ = &work_;
    return true;
  }

  // Forces the character at the source, writes its result and returns the
  // characters the first stage consumed (1 or 2); 0 when the walk must end
  // (failure_ says how).
  std::uint16_t character() {
    // Two stage areas, so that no stage reads the bytes it is writing.
    std::uint8_t areas[2][kStageArea] = {};
    int area = 0;
    std::uint16_t size = 0;
    len2_ = len_;
    input_ = &s_;
    first_ = true;
    const auto lookup = [this](const void *table) {
      return [this, table](const std::uint8_t **in, std::uint16_t n, std::uint8_t *res,
                           std::uint16_t *bytes, std::uint16_t *status) {
        QENINT_lookup(in, n, table, res, bytes, status, &info_, 0);
      };
    };
    // Units have no pitch rules: each is looked up in the pitch table.
    const auto pitch = [&](auto convert, const void *table) {
      if constexpr (Text::width == 2) {
        return lookup(table);
      } else {
        return [this, convert](const std::uint8_t **in, std::uint16_t n, std::uint8_t *res,
                               std::uint16_t *bytes, std::uint16_t *status) {
          convert(in, n, res, bytes, status, &info_);
        };
      }
    };

    if (const int ascii = Text::ascii(s_); ascii >= 0) {
      // ASCII changes case by rule and skips the table stages.
      std::uint8_t *into = areas[area];
      into[0] = ascii_case(static_cast<std::uint8_t>(ascii), flags_);
      size = Text::width;
      s_ += Text::width;
      status1_ = QEN_LOOKUP_ONE;
      first_ = false;
      work_ = into;
      input_ = &work_;
      area ^= 1;
    } else if (Text::whole_size(s_, info_) == 0) {
      // A character cut short by the terminator ends the text.
      failure_ = QEN_OK;
      return 0;
    } else {
      bool ok = true;
      if (ok && (flags_ & QEN_FORCE_HALFPITCH) != 0) {
        ok = stage(pitch(QENINT_tohalfpitch, info_.ToHalfPitchTable), areas[area], size);
        area ^= 1;
      }
      if (ok && (flags_ & (QEN_FORCE_UPPER | QEN_FORCE_LOWER)) != 0) {
        const void *table = (flags_ & QEN_FORCE_UPPER) != 0 ? info_.ToUpperCaseTable
                                                              : info_.ToLowerCaseTable;
        ok = stage(lookup(table), areas[area], size);
        area ^= 1;
      }
      if (ok && (flags_ & QEN_FORCE_STRIPACC) != 0) {
        ok = stage(lookup(info_.StripAccentsTable), areas[area], size);
        area ^= 1;
      }
      if (!ok) {
        failure_ = QEN_ERR_NO_TABLE;
        return 0;
      }
    }
    if ((flags_ & QEN_FORCE_FULLPITCH) != 0) {
      if (!stage(pitch(QENINT_tofullpitch, info_.ToFullPitchTable), areas[area], size)) {
        failure_ = QEN_ERR_NO_TABLE;
        return 0;
      }
    }
    if (first_) {
      // No stage was asked for (only a composition flag): the character is
      // copied as it stands.
      const std::uint16_t whole = Text::whole_size(s_, info_);
      out_.put_whole(s_, whole);
      s_ += whole;
      return 1;
    }
    out_.put_whole(work_, size);
    // A first stage that read a character and a sound mark together used
    // up two characters.
    return status1_ == QEN_LOOKUP_COMBINED ? 2 : 1;
  }

  const std::uint8_t *s_;
  std::uint16_t len_;
  const std::uint16_t flags_;
  const QENInfo &info_;
  const Count count_;
  TargetCursor &out_;

  // The state of the character in hand.
  const std::uint8_t **input_ = nullptr;
  const std::uint8_t *work_ = nullptr;
  std::uint16_t len2_ = 0;
  std::uint16_t status1_ = QEN_LOOKUP_NONE;
  bool first_ = true;
  QEN_STATUS failure_ = QEN_OK;
};

template <class Text>
QEN_STATUS force_text(const std::uint8_t *pString, std::uint16_t Len, std::uint8_t *pTarget,
                      std::uint16_t *pSize, std::uint16_t flags, const QENInfo &info, Count count) {
  const Terminator terminator{Text::width, Len == kWholeText};
  TargetCursor out(pTarget, terminator.room(*pSize));
  Forcing<Text> forcing(pString, Len, flags, info, count, out);
  // A failing stage leaves the output before it and no terminator, and the
  // size is not reported.
  if (const QEN_STATUS status = forcing.run(); status != QEN_OK) return status;
  return terminator.finish(out, pSize);
}

QEN_STATUS force(const std::uint8_t *pString, std::uint16_t Len, std::uint8_t *pTarget,
                 std::uint16_t *pSize, std::uint16_t ControlFlags, const QENInfo *pInfo,
                 Count count) {
  if (pInfo == nullptr || pSize == nullptr) return QEN_ERR_BAD_ARG;
  if (const QEN_STATUS status = check_flags(ControlFlags, *pInfo); status != QEN_OK) return status;
  if (pString == nullptr || (pTarget == nullptr && *pSize != 0)) return QEN_ERR_BAD_ARG;
  if (const QEN_STATUS status = check_tables(ControlFlags, *pInfo); status != QEN_OK) return status;
  if (pInfo->CSID == XOSTR_CSID_UNICODE) {
    return force_text<UnitText>(pString, Len, pTarget, pSize, ControlFlags, *pInfo, count);
  }
  return force_text<ByteText>(pString, Len, pTarget, pSize, ControlFlags, *pInfo, count);
}

}  // namespace
}  // namespace xostr::engine

extern "C" {

QEN_STATUS QEN_string_force(const uint8_t *pString, uint16_t Len, uint8_t *pTarget,
                            uint16_t *pSize, uint16_t ControlFlags, const QENInfo *pInfo) {
  return xostr::engine::force(pString, Len, pTarget, pSize, ControlFlags, pInfo,
                              xostr::engine::Count::characters);
}

QEN_STATUS QEN_b_string_force(const uint8_t *pString, uint16_t Len, uint8_t *pTarget,
                              uint16_t *pSize, uint16_t ControlFlags, const QENInfo *pInfo) {
  return xostr::engine::force(pString, Len, pTarget, pSize, ControlFlags, pInfo,
                              xostr::engine::Count::bytes);
}

}  // extern "C"
