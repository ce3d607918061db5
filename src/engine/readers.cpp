// The readers. None of them looks past the terminating zero: a character
// whose bytes stop at the terminator is no character at all, so that a
// caller walking the text ends there instead of stepping past it.
#include "engine/readers.h"

#include <cstring>

#include "engine/lead_bytes.h"
#include "engine/nonspacing_marks.h"
#include "engine/vexor_model.h"

namespace xostr::engine {
namespace {

// A half-width katakana that a following voiced or semi-voiced sound mark
// joins, and the two marks.
inline constexpr std::uint32_t kFirstComposingKana = 0x1010A6;
inline constexpr std::uint32_t kLastComposingKana = 0x1010DD;
inline constexpr std::uint8_t kVoicedMark = 0xDE;
inline constexpr std::uint8_t kSemiVoicedMark = 0xDF;
inline constexpr unsigned kKanaGroup = 0x10;

// A Unicode base character takes at most 5 marks; the 7th unit read shows
// that there are too many.
inline constexpr std::uint16_t kMostUnitsRead = 7;

// CSID 97 splits its text like code page 932.
inline constexpr std::uint16_t kCodePage932Csid = 18;
inline constexpr std::uint16_t kCodePage932LikeCsid = 97;

bool is_lead_byte(const std::uint8_t *byte, const QENInfo &info, unsigned group) {
  return engine::is_lead_byte(info.LeadByteTable, group, byte);
}

std::uint16_t unit_at(const std::uint8_t *text, std::size_t index) {
  std::uint16_t unit;
  std::memcpy(&unit, text + 2 * index, sizeof unit);
  return unit;
}

ReadResult one_value(InputKey &key, std::uint32_t value, std::uint16_t size_code,
                     std::uint16_t consumed, std::uint16_t outcome) {
  key.InputChar = value;
  key.InputInfo = size_code;
  key.consumed = consumed;
  key.outcome = outcome;
  return ReadResult::key;
}

// A half-width katakana of group 0x10 followed by a sound mark, each in any
// of its written forms, is one key 0x10KKMM. pos is where the kana ended.
// The mark must belong to group 0x10 too: 0xDE or 0xDF of another group is
// a character of its own and would be lost inside the kana's key.
void join_sound_mark(const std::uint8_t *text, std::size_t &pos, std::uint32_t &value,
                     std::uint16_t &outcome, const QENInfo &info) {
  std::size_t p = pos;
  unsigned group = info.OptimizationGroup;
  if (text[p] < kFirstAsciiByte) group = text[p++];
  if (group != kKanaGroup) return;
  // The repeated group byte of the form g, g, b; the terminator stays put.
  if (text[p] != 0 && text[p] < kFirstAsciiByte) ++p;
  if (text[p] != kVoicedMark && text[p] != kSemiVoicedMark) return;
  value = ((value & 0xFFFF) << 8) | text[p];
  pos = p + 1;
  outcome = QEN_LOOKUP_COMBINED;
}

ReadResult read_vexor(const std::uint8_t *text, std::uint16_t Len, const QENInfo &info,
                      std::uint16_t Flags, InputKey &key) {
  if (Len == 0 || text[0] == 0) return ReadResult::nothing;
  const std::uint8_t first = text[0];
  const bool has_group_byte = first < kFirstAsciiByte;
  std::size_t pos = 0;
  unsigned group = info.OptimizationGroup;
  std::uint32_t value = first >= kFirstHighByte ? group << 8 : 0;
  if (has_group_byte) {
    group = first;
    value = group << 8;
    pos = 1;
  }
  const std::uint8_t b = text[pos];
  if (b == 0) return ReadResult::nothing;
  ++pos;
  value |= b;
  std::uint16_t outcome = QEN_LOOKUP_ONE;

  // A bare ASCII byte is one character whatever the optimization group: the
  // lead bytes of a group only split bytes that belong to it.
  if (is_double_byte_group(group) && (has_group_byte || first >= kFirstHighByte)) {
    // After the repeated group byte of g, g, b any byte is the character.
    const bool repeated_group = b < kFirstAsciiByte;
    const bool lead = !repeated_group && is_lead_byte(&b, info, group);
    const std::uint8_t trail = text[pos];
    if ((repeated_group || lead) && trail == 0) return ReadResult::nothing;
    if (repeated_group || (lead && is_trail_byte(trail))) {
      ++pos;
      value = (value << 8) | trail;
    } else if (b >= kFirstHighByte) {
      value |= group << 16;
    }
    // Whatever form the kana was written in, g, g, b or bare.
    if (group == kKanaGroup && value >= kFirstComposingKana && value <= kLastComposingKana &&
        Len != 1 && text[pos] != 0) {
      join_sound_mark(text, pos, value, outcome, info);
    }
  }

  std::uint16_t size_code = kVexorSizeCode;
  if ((Flags & QEN_LOOKUP_PAIR) != 0) {
    const std::uint8_t next = text[pos];
    if (next == 0) return ReadResult::nothing;
    if (next < kFirstAsciiByte) {
      value = (value << 16) | (static_cast<std::uint32_t>(next) << 8);
      ++pos;
    } else if (next >= kFirstHighByte) {
      value = (value << 16) | (static_cast<std::uint32_t>(info.OptimizationGroup) << 8);
    } else {
      value <<= 8;
    }
    const std::uint8_t last = text[pos];
    if (last == 0) return ReadResult::nothing;
    ++pos;
    value |= last;
    outcome = QEN_LOOKUP_COMBINED;
    size_code = kVexorPairSizeCode;
  }
  return one_value(key, value, size_code, static_cast<std::uint16_t>(pos), outcome);
}

ReadResult read_unicode(const std::uint8_t *text, std::uint16_t Len, const QENInfo &info,
                        InputKey &key) {
  if (Len == 0) return ReadResult::nothing;
  const std::uint16_t base = unit_at(text, 0);
  if (base == 0) return ReadResult::nothing;
  if (info.UnicodeNSMTable == nullptr) return one_value(key, base, 2, 2, QEN_LOOKUP_ONE);

  auto &units = key.MultiCharInputBuffer;
  units[0] = base;
  std::uint16_t count = 1;
  while (count < kMostUnitsRead) {
    const std::uint16_t unit = unit_at(text, count);
    if (unit == 0) break;
    if (!is_nonspacing_mark(info.UnicodeNSMTable, text + 2 * count)) break;
    units[count++] = unit;
  }
  if (count == kMostUnitsRead) return ReadResult::too_many_marks;
  units[count] = 0;
  const auto bytes = static_cast<std::uint16_t>(2 * count);
  key.InputInfo = bytes;
  key.consumed = bytes;
  key.outcome = QEN_LOOKUP_ONE;
  if (count == 1) key.InputChar = base;
  if (count == 2) key.InputChar = (static_cast<std::uint32_t>(base) << 16) | units[1];
  return ReadResult::key;
}

ReadResult read_platform_double_byte(const std::uint8_t *text, std::uint16_t Len,
                                     const QENInfo &info, std::uint16_t capacity,
                                     InputKey &key) {
  if (Len == 0 || text[0] == 0) return ReadResult::nothing;
  const bool lead_byte = is_lead_byte(text, info, platform_group(info.CSID));
  if (lead_byte && text[1] == 0) return ReadResult::nothing;
  const bool lead = lead_byte && is_trail_byte(text[1]);
  const std::uint16_t size = lead ? 2 : 1;
  if (capacity < 3) {
    key.consumed = size;
    return ReadResult::size_probe;
  }
  const std::uint32_t value = lead ? (static_cast<std::uint32_t>(text[0]) << 8) | text[1] : text[0];
  return one_value(key, value, size, size, QEN_LOOKUP_ONE);
}

}  // namespace

bool is_platform_double_byte(std::uint16_t csid) {
  return csid == 18 || csid == 24 || csid == 26 || csid == 27 || csid == kCodePage932LikeCsid;
}

std::uint16_t platform_group(std::uint16_t csid) {
  return QENINT_CSTOGRPMAP[csid == kCodePage932LikeCsid ? kCodePage932Csid : csid];
}

ReadResult read_key(const std::uint8_t *text, std::uint16_t Len, const QENInfo &info,
                    std::uint16_t Flags, std::uint16_t capacity, InputKey &key) {
  switch (info.CSID) {
    case QEN_CSID_GROUP_PROBE:
      return one_value(key, ((static_cast<std::uint32_t>(Flags) << 8) & 0xFFFF) | text[0], 2, 0,
                       QEN_LOOKUP_PEEK);
    case QEN_CSID_UNIT_PROBE:
      return one_value(key, unit_at(text, 0), 2, 0, QEN_LOOKUP_PEEK);
    case XOSTR_CSID_VEXOR:
      return read_vexor(text, Len, info, Flags, key);
    case XOSTR_CSID_UNICODE:
      return read_unicode(text, Len, info, key);
    default:
      break;
  }
  if (is_platform_double_byte(info.CSID)) {
    return read_platform_double_byte(text, Len, info, capacity, key);
  }
  if (Len == 0 || text[0] == 0) return ReadResult::nothing;
  return one_value(key, text[0], 1, 1, QEN_LOOKUP_ONE);
}

}  // namespace xostr::engine
