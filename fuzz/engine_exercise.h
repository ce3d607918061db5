// Every engine operation on texts of a session record, with exactly sized
// sources, targets and result areas; the records may hold any tables.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "xostr/engine.h"

namespace xostr::fuzz {

using Bytes = std::vector<std::uint8_t>;

inline int unit_width(const QENInfo &info) { return info.CSID == 160 ? 2 : 1; }

// One engine string operation into a target of exactly *size bytes.
template <class Call>
void into_target(std::uint16_t size, Call call) {
  HeapBytes target(Bytes(size, 0xEE));
  std::uint16_t in_out = size;
  call(target.get(), &in_out);
}

// The single-character routines at every position of the text.
inline void character_routines(const QENInfo &info, HeapBytes &text, std::uint16_t capacity,
                               std::uint16_t flags) {
  void *tables[QEN_TABLE_COUNT + 1] = {};
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) QEN_get_info_table(&info, id, &tables[id]);
  // Positions of whole units only: a Unicode text read from between two
  // of its units has no terminator.
  const int width = unit_width(info);
  for (std::size_t at = 0; at + width < text.size(); at += width) {
    const std::uint8_t *position = text.get() + at;
    QENINT_sizenonascii(*position, &info);
    QENINT_is_leadbyte(position, info.LeadByteTable, info.OptimizationGroup);
    QENINT_ascii_bytesINT(position, static_cast<std::uint16_t>(text.size() - at));
    for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
      if (tables[id] == nullptr) continue;
      HeapBytes result(Bytes(capacity, 0xEE));
      const std::uint8_t *in = position;
      std::uint16_t bytes = capacity;
      std::uint16_t status = 0;
      QENINT_lookup(&in, 0xFFFF, tables[id], capacity == 0 ? nullptr : result.get(), &bytes, &status,
                    &info, flags);
    }
    // The pitch routines write up to 3 bytes on their copy paths.
    const std::uint16_t pitch_capacity = capacity < 3 ? 3 : capacity;
    for (auto pitch : {QENINT_tohalfpitch, QENINT_tofullpitch}) {
      HeapBytes result(Bytes(pitch_capacity, 0xEE));
      const std::uint8_t *in = position;
      std::uint16_t bytes = pitch_capacity;
      std::uint16_t status = 0;
      pitch(&in, 0xFFFF, result.get(), &bytes, &status, &info);
    }
    HeapBytes result(Bytes(6, 0xEE));
    const std::uint8_t *in = position;
    std::uint16_t bytes = 6;
    std::uint16_t status = 0;
    QENINT_convert(&in, 0xFFFF, result.get(), &bytes, flags & 3, &status, &info);
    if (info.UnicodeNSMTable != nullptr && width == 2) {
      const std::uint8_t *mark = position;
      QENINT_unicode_isnonspacing(&mark, info.UnicodeNSMTable);
    }
  }
}

// The string operations of the engine from info1's text into info2's form.
inline void string_operations(FuzzedDataProvider &in, const QENInfo &info1, const QENInfo &info2,
                              const Bytes &text) {
  const auto len = in.ConsumeBool() ? std::uint16_t{0xFFFF} : in.ConsumeIntegral<std::uint16_t>();
  const auto size = in.ConsumeIntegralInRange<std::uint16_t>(0, 2048);
  const auto flags = in.ConsumeIntegral<std::uint16_t>();
  HeapBytes source(text);
  const std::uint8_t *s = source.get();
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    std::uint16_t detail = 0;
    QEN_xlate_string(s, len, &info1, t, n, flags, &info2, &detail);
  });
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    std::uint16_t detail = 0;
    QEN_b_xlate_string(s, len, &info1, t, n, flags, &info2, &detail);
  });
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    QEN_string_force(s, len, t, n, flags, &info1);
  });
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    QEN_b_string_force(s, len, t, n, flags, &info1);
  });
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    QEN_string_force_dov(s, len, t, n, flags, &info1);
  });
  into_target(size, [&](std::uint8_t *t, std::uint16_t *n) {
    QEN_canonical(s, len, &info1, t, n, &info2);
  });
  // The key text is bytes in every session.
  HeapBytes keys(terminated(text, 1));
  HeapBytes character(Bytes(3, 0xEE));
  QEN_compose_key(reinterpret_cast<const char *>(keys.get()), character.get(), &info1);
  std::uint16_t group = 0;
  std::uint16_t ch = 0;
  QENINT_scanchar(reinterpret_cast<const char *>(keys.get()), &group, &ch);
  if (unit_width(info1) == 2) QENINT_UNI_sized(s);
}

}  // namespace xostr::fuzz
