// The table slots of a session record, addressed by TableID.
#pragma once

#include <array>
#include <cstdint>

#include "xostr/engine.h"

namespace xostr::tables {

// The slot member of each TableID, index 0 unused. The record's field order
// differs from TableID order; this table is the one place that joins them.
inline constexpr std::array<void *QENInfo::*, QEN_TABLE_COUNT + 1> slot_of_table_id{
    nullptr,
    &QENInfo::TranslationTable,  // 1
    &QENInfo::LeadByteTable,     // 2
    &QENInfo::UnicodeNSMTable,   // 3
    &QENInfo::CollateTable,      // 4
    &QENInfo::Collate2to1Table,  // 5
    &QENInfo::ComposeTable,      // 6
    &QENInfo::ToHalfPitchTable,  // 7
    &QENInfo::ToFullPitchTable,  // 8
    &QENInfo::ToUpperCaseTable,  // 9
    &QENInfo::ToLowerCaseTable,  // 10
    &QENInfo::PreToCompTable,    // 11
    &QENInfo::CompToPreTable,    // 12
    &QENInfo::PropertyTable,     // 13
    &QENInfo::FallbackTable,     // 14
    &QENInfo::StripAccentsTable, // 15
    &QENInfo::Collate1to2Table,  // 16
    &QENInfo::CSIDStr2ValTable,  // 17
    &QENInfo::CSIDVal2StrTable,  // 18
};

inline constexpr bool is_table_id(std::uint16_t table_id) {
  return table_id >= 1 && table_id <= QEN_TABLE_COUNT;
}

}  // namespace xostr::tables
