// The built-in lead byte table, laid out like a table of the table library so
// that the lookup engine can read it as it reads any other: a common header,
// a main header and one index subtable whose targets are the lead-byte flags.
#include "engine/leadbyte_table.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/body_layout.h"
#include "engine/vexor_model.h"
#include "tables/tlb_layout.h"
#include "xostr/engine.h"

static_assert(sizeof(VEXORLEADBYTESTRUCT) == 1234,
              "the built-in table must keep the size of its file form");

namespace xostr::engine {
namespace {

using tables::kClassAt;
using tables::kCountriesAt;
using tables::kCsidAt;
using tables::kLanguagesAt;
using tables::kLocaleListSize;
using tables::kNameAt;
using tables::kRevisionAt;
using tables::kSignatureAt;
// The 8 table-specific Data bytes at offset 184 stay 0.
constexpr std::size_t kNameSize = tables::kCsidAt - tables::kNameAt;

constexpr std::uint16_t kRevision = 0x0100;
constexpr std::string_view kName = "VEXOR Lead Byte Table";
constexpr std::string_view kEveryCountryOrLanguage = "**";
static_assert(kName.size() < kNameSize && kEveryCountryOrLanguage.size() < kLocaleListSize,
              "texts keep their terminating zero");

constexpr std::uint8_t kTargetIsOneByte = 1;      // TargInfo: 1 byte copied
constexpr std::uint8_t kFailureAnswersOne = 3;    // keys past the index: 1
constexpr std::uint8_t kOneByteTargets = 1;
constexpr std::uint16_t kEndOfChain = 0;

// Offsets in the body are relative to the structure that holds them; the
// struct has only byte arrays, so its member offsets are the file offsets.
constexpr auto kFirstSubtableOffset = static_cast<std::uint16_t>(
    offsetof(VEXORLEADBYTESTRUCT, SubHeader1) - offsetof(VEXORLEADBYTESTRUCT, MHeader));
constexpr auto kDataOffset = static_cast<std::uint16_t>(
    offsetof(VEXORLEADBYTESTRUCT, Data1) - offsetof(VEXORLEADBYTESTRUCT, SubHeader1));

constexpr std::uint32_t kLowKey = lead_byte_key(kFirstDoubleByteGroup, 0x00);
constexpr std::uint32_t kHighKey = lead_byte_key(kLastIndexedLeadByteGroup, 0xFF);
static_assert(kHighKey - kLowKey + 1 == sizeof(VEXORLEADBYTESTRUCT::Data1),
              "one flag per key of the index subtable");

// Multi-byte fields are stored low byte first.
constexpr void put_u16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void put_u32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
  put_u16(bytes, at, static_cast<std::uint16_t>(value));
  put_u16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// The rest of the field is already zero.
constexpr void put_text(std::span<std::uint8_t> bytes, std::size_t at, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(text[i]);
  }
}

constexpr VEXORLEADBYTESTRUCT make_leadbyte_table() {
  VEXORLEADBYTESTRUCT table{};

  const std::span<std::uint8_t> header{table.Header};
  put_u16(header, kSignatureAt, tables::kSignature);
  put_text(header, kNameAt, kName);
  put_u16(header, kCsidAt, XOSTR_CSID_VEXOR);
  put_u16(header, kClassAt, QEN_TABLE_LEADBYTE);
  put_u16(header, kRevisionAt, kRevision);
  put_text(header, kCountriesAt, kEveryCountryOrLanguage);
  put_text(header, kLanguagesAt, kEveryCountryOrLanguage);

  const std::span<std::uint8_t> main_header{table.MHeader};
  main_header[kTargInfoAt] = kTargetIsOneByte;
  main_header[kFailureActionAt] = kFailureAnswersOne;
  put_u16(main_header, kFirstSubtableAt, kFirstSubtableOffset);

  const std::span<std::uint8_t> index{table.SubHeader1};
  index[kTypeAt] = QENINT_SUB_INDEX;
  index[kTargSizeAt] = kOneByteTargets;
  put_u16(index, kNextAt, kEndOfChain);
  put_u16(index, kDataAt, kDataOffset);
  put_u32(index, kLowValAt, kLowKey);
  put_u32(index, kHighValAt, kHighKey);

  for (unsigned group = kFirstDoubleByteGroup; group <= kLastIndexedLeadByteGroup; ++group) {
    for (unsigned byte = 0; byte <= 0xFF; ++byte) {
      const auto b = static_cast<std::uint8_t>(byte);
      table.Data1[lead_byte_flag_index(group, b)] = is_builtin_lead_byte(group, b) ? 1 : 0;
    }
  }
  return table;
}

}  // namespace
}  // namespace xostr::engine

extern "C" constexpr VEXORLEADBYTESTRUCT QENINT_vexor_leadbyte_table =
    xostr::engine::make_leadbyte_table();
