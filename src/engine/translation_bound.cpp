#include "engine/translation_bound.h"

#include <algorithm>

#include "engine/body_layout.h"
#include "engine/continuation_parts.h"
#include "engine/lookup.h"
#include "engine/subtables.h"
#include "engine/table_view.h"

namespace xostr::engine {
namespace {

// No lookup result exceeds the translation's result area.
constexpr std::size_t kResultArea = 26;

// The most bytes a target of a subtable with this TargSize can give in a
// table of this TargInfo, by the target formats.
std::size_t widest_target(std::uint8_t TargInfo, std::uint8_t TargSize) {
  const std::uint8_t width = TargSize & kSizeBits;
  const std::uint8_t format = TargInfo == kTargetPerSubtable ? width : TargInfo;
  switch (format) {
    case kTargetString:
      // A string runs on to its zero byte, wherever that lies.
      return kResultArea;
    case kTargetVexor1:
    case kTargetVexor1 + 1:
    case kTargetVexor3:
      // Short forms never write more than the target's bytes.
      return width;
    case kTargetU16:
      return 2;
    case kTargetU32:
      return 4;
    default:
      return format & kSizeBits;
  }
}

// What the failure action writes, for a character of at most `character` bytes.
std::size_t widest_failure(std::uint8_t action, std::size_t character) {
  switch (action) {
    case 1:
      return character;
    case 2:
    case 3:
    case 4:
      return 1;
    case 5:
      return 2;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// The widest result of one direction of a table: every subtable of its
// chain and its failure action. Whatever cannot be bounded counts as the
// whole result area.
std::size_t widest_direction(const void *table, const QENInfo &reader, std::uint16_t flags,
                             std::size_t character) {
  const TableView view = view_of_table(table);
  const auto main = main_header_of(view, reader, flags);
  if (!main || !view.holds(*main, kMainHeaderSize)) return 0;  // a broken table gives nothing
  const std::uint8_t TargInfo = view.u8(*main + kTargInfoAt);
  std::size_t widest = widest_failure(view.u8(*main + kFailureActionAt), character);
  const std::uint16_t first = view.u16(*main + kFirstSubtableAt);
  // Every Next is a forward distance, so the walk ends where the table does.
  for (std::size_t at = *main + first; first != 0;) {
    QENINT_INDEXSUBTABLESTRUCT desc;
    if (!read_descriptor(view, at, desc)) break;
    // A range-relative result is built from the bytes of one value.
    widest = std::max(widest, desc.Type == QENINT_SUB_RANGEREL ? kResultArea
                                                              : widest_target(TargInfo, desc.TargSize));
    if (desc.Next == 0) break;
    at += desc.Next;
  }
  return std::min(widest, kResultArea);
}

constexpr bool is_unicode_csid(std::uint16_t csid) { return csid >= 160 && csid <= 207; }

}  // namespace

std::size_t widest_translation(const QENInfo &source, const QENInfo &target) {
  // The bytes a failure action may echo: a Unicode base with five marks,
  // else a VEXOR pair at most.
  const std::size_t character = is_unicode_csid(source.CSID) ? 12 : 8;
  // An ASCII byte written as a unit; a VEXOR fast path writes 2 bytes at most.
  std::size_t widest = 2;
  if (target.TranslationTable != nullptr) {
    const std::uint16_t group = target.CSID == XOSTR_CSID_VEXOR
                                    ? target.OptimizationGroup
                                    : (source.CSID == XOSTR_CSID_VEXOR ? source.OptimizationGroup : 0);
    const auto flags = static_cast<std::uint16_t>(QEN_LOOKUP_XLATE | group);
    widest = std::max(widest, widest_direction(target.TranslationTable, source, flags, character));
    if (const ContinuationParts *parts = continuation_parts_of(target.TranslationTable))
      for (const TableView &part : parts->tables)
        widest = std::max(widest, widest_direction(part.bytes, source, flags, character));
  }
  if (target.FallbackTable != nullptr)
    widest = std::max(widest, widest_direction(target.FallbackTable, source, 0, character));
  if (target.Unkchar != nullptr) {
    const auto *unknown = static_cast<const std::uint8_t *>(target.Unkchar);
    // The whole unknown string for a Unicode target, else its first
    // character, at most a VEXOR character's 3 bytes.
    widest = std::max<std::size_t>(widest, is_unicode_csid(target.CSID) ? QENINT_UNI_sized(unknown) : 3);
  }
  // A Unicode base and the marks after it that no table holds together
  // count as one character, but the base and each mark give a result of
  // their own: six at most, the base and five marks.
  constexpr std::size_t kMostResultsOfOneCharacter = 6;
  if (is_unicode_csid(source.CSID) && source.UnicodeNSMTable != nullptr)
    widest *= kMostResultsOfOneCharacter;
  return widest;
}

}  // namespace xostr::engine
