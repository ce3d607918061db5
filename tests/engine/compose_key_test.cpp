// Tests of key composition: QENINT_scanchar, which reads the numeric key
// notation "group-character", and QEN_compose_key, which builds a VEXOR
// character from that notation or from a pair of keys in the session's
// compose table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

using namespace conversion_test;

constexpr uint16_t kUntouched = 0xBEEF;

// ---- the numeric notation ---------------------------------------------------

TEST(ScanChar, ReadsGroupAndCharacterNumbers) {
  struct Row {
    const char *text;
    uint16_t read;
    uint16_t group;
    uint16_t ch;
  } rows[] = {
      {"12-34", 2, 12, 34},
      {"12", 1, 12, 0},
      {"12abc-7", 2, 12, 7},
      {"1-130", 2, 1, 130},
      {"3-4-5", 2, 3, 4},       // the first hyphen
      {"5-", 2, 5, 0},          // a number without digits is 0
      {"1-x", 2, 1, 0},
      {"1- 7", 2, 1, 7},        // white space before a number
      {"1-+7", 2, 1, 7},        // and a sign
      {"1--7", 2, 1, 0xFFF9},   // stored as its low 16 bits
      {"007-08", 2, 7, 8},      // always decimal
      {"1-0x1F", 2, 1, 0},
      {"70000-70001", 2, 4464, 4465},
      // Not the notation: nothing is stored.
      {"x12-34", 0, kUntouched, kUntouched},
      {" 12-34", 0, kUntouched, kUntouched},
      {"-12", 0, kUntouched, kUntouched},
      {"", 0, kUntouched, kUntouched},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string("'") + r.text + "'");
    const Text text(str(r.text));
    uint16_t group = kUntouched;
    uint16_t ch = kUntouched;
    EXPECT_EQ(QENINT_scanchar(text.chars(), &group, &ch), r.read);
    EXPECT_EQ(group, r.group);
    EXPECT_EQ(ch, r.ch);
  }
}

// ---- composing ----------------------------------------------------------------

// Pairs of keys: 'a' '^' (0x615E), '6' '5' (0x3635), 'e' and the group-1
// acute 0xB4 (0x6501B4), 'k' 'a' (0x6B61, a double-byte character).
TableBlock &compose_table() {
  static auto table = table_of(QEN_TABLE_COMPOSE, kVexor, 0x43, 0,
                               {tlb::search_subtable(4, 3,
                                                     {{0x3635, {0x01, 0xC1}},
                                                      {0x615E, {0x01, 0xE2}},
                                                      {0x6B61, {0x10, 0x82, 0xA0}},
                                                      {0x6501B4, {0x01, 0xE9}}})});
  return *table;
}

QENInfo session(uint8_t group, void *compose = compose_table().get(),
                void *lead_byte_table = nullptr) {
  QENInfo info = record(kVexor, group);
  info.ComposeTable = compose;
  info.LeadByteTable = lead_byte_table;
  return info;
}

struct Result {
  uint16_t status = 0;
  Bytes character;  // the whole 3-byte result area

  bool operator==(const Result &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Result &r) {
  return out << "status " << hex16(r.status) << ", character " << hex(r.character);
}
void PrintTo(const Result &r, std::ostream *out) { *out << r; }

Result compose(const Bytes &keys, const QENInfo &info) {
  const Text text(keys);
  Target character(3);
  Result r;
  r.status = QEN_compose_key(text.chars(), character.get(), &info);
  r.character = character.bytes();
  return r;
}

// A result of 1 to 3 bytes; the rest of the area stays unwritten.
Result composed(const Bytes &character) {
  return {QEN_OK, cat({character, free_bytes(3 - character.size())})};
}
Result nothing(uint16_t status = QEN_OK) { return {status, {0, kFree, kFree}}; }

struct Row {
  const char *keys;
  uint8_t group;  // the session's optimization group
  Result expected;
  bool own_lead_bytes = false;
};

void run_rows(const std::vector<Row> &rows) {
  auto leads = lead_byte_table({0xB1});
  for (const Row &r : rows) {
    SCOPED_TRACE(std::string("'") + r.keys + "' in group " + std::to_string(r.group));
    EXPECT_EQ(compose(str(r.keys), session(r.group, compose_table().get(),
                                           r.own_lead_bytes ? leads->get() : nullptr)),
              r.expected);
  }
}

TEST(ComposeKey, NumericNotationForSingleByteGroups) {
  run_rows({
      {"1-130", 1, composed({0x82})},
      {"1-130", 0, composed({0x01, 0x82})},
      {"1-130x", 0, composed({0x01, 0x82})},
      {"1-65", 1, composed({0x01, 0x41})},
      {"15-200", 15, composed({0xC8})},
      {"2-200", 1, composed({0x02, 0xC8})},
      {"1-386", 0, composed({0x01, 0x82})},  // the low byte is written
      // Groups 24 to 31 always keep their group byte.
      {"24-65", 0, composed({0x18, 0x41})},
      {"24-200", 24, composed({0x18, 0xC8})},
      {"31-200", 0, composed({0x1F, 0xC8})},
  });
}

TEST(ComposeKey, NumericNotationForDoubleByteGroups) {
  run_rows({
      // 0x82A0: lead byte 0x82.
      {"16-33440", 0x10, composed({0x82, 0xA0})},
      {"16-33440", 0, composed({0x10, 0x82, 0xA0})},
      // 0x00B1: no lead byte, a one-byte character.
      {"16-177", 0x10, composed({0xB1})},
      {"16-177", 0, composed({0x10, 0x10, 0xB1})},
      // 0xB161: 0xB1 is no lead byte of group 16, unless the session's
      // table says so.
      {"16-45409", 0, composed({0x10, 0x10, 0x61})},
      {"16-45409", 0, composed({0x10, 0xB1, 0x61}), true},
      {"16-33440", 0, composed({0x10, 0x10, 0xA0}), true},
      {"17-41377", 0, composed({0x11, 0xA1, 0xA1})},
      {"20-16706", 0, composed({0x14, 0x41, 0x42})},
      {"20-65", 0, composed({0x14, 0x14, 0x41})},
  });
}

TEST(ComposeKey, NumbersOutOfRangeAreBadArguments) {
  std::vector<Row> rows;
  for (const char *keys : {"0-65", "32-65", "65536-65", "5-0", "1-256", "16-33280", "1-65536"}) {
    rows.push_back({keys, 0, nothing(QEN_ERR_BAD_ARG)});
  }
  run_rows(rows);
}

TEST(ComposeKey, OtherKeysAreLookedUpAsAPair) {
  run_rows({
      {"a^", 0, composed({0x01, 0xE2})},
      {"a^", 1, composed({0xE2})},
      {"a^x", 0, composed({0x01, 0xE2})},  // only the first two count
      {"65", 0, composed({0x01, 0xC1})},    // one number is no notation
      {"ka", 0, composed({0x10, 0x82, 0xA0})},
      {"ka", 0x10, composed({0x82, 0xA0})},
      // Unknown pairs, and keys that are no pair, give an empty result.
      {"zz", 0, nothing()},
      {"a", 0, nothing()},
      {"", 0, nothing()},
      {"x1-130", 0, nothing()},
  });
  // The second key may be a group character, in any form.
  EXPECT_EQ(compose({'e', 0x01, 0xB4}, session(0)), composed({0x01, 0xE9}));
  EXPECT_EQ(compose({'e', 0xB4}, session(1)), composed({0xE9}));
}

TEST(ComposeKey, LookupFailuresGiveAnEmptyResult) {
  auto bad_signature = table_of(QEN_TABLE_COMPOSE, kVexor, 0x43, 0,
                                {tlb::search_subtable(4, 3, {{0x615E, {0x01, 0xE2}}})}, 0x1234);
  // Results wider than the 3-byte result area.
  auto too_wide = table_of(QEN_TABLE_COMPOSE, kVexor, 0x45, 0,
                           {tlb::search_subtable(4, 3, {{0x615E, {0x01, 0xE2}}})});
  tlb::Body broken_body(0x43, 0, {tlb::search_subtable(4, 3, {{0x615E, {0x01, 0xE2}}})});
  broken_body.subtables[0].type = 9;
  auto broken = block_of(tlb::lookup_table_bytes(header_of(QEN_TABLE_COMPOSE, kVexor), broken_body));
  for (TableBlock *table : {bad_signature.get(), too_wide.get(), broken.get()}) {
    EXPECT_EQ(compose(str("a^"), session(0, table->get())), nothing());
  }
  // Without a compose table only the numeric notation works.
  EXPECT_EQ(compose(str("a^"), session(0, nullptr)), nothing(QEN_ERR_NO_TABLE));
  EXPECT_EQ(compose(str("65"), session(0, nullptr)), nothing(QEN_ERR_NO_TABLE));
  EXPECT_EQ(compose(str("1-130"), session(0, nullptr)), composed({0x01, 0x82}));
}

// The key text is bytes in every session. A Unicode session's lookup reads
// units, so the keys are looked up as units of their byte values: the
// caller's bytes are never read as units, past their terminator.
TEST(ComposeKey, UnicodeSessionsWidenTheKeyBytes) {
  auto any_set = table_of(QEN_TABLE_COMPOSE, QEN_CSID_ANY, 0x43, 0,
                          {tlb::search_subtable(4, 3, {{0x0061, {0x01, 0xE2}}})});
  QENInfo info = record(kUnicode);
  info.ComposeTable = any_set->get();
  EXPECT_EQ(compose(str("a"), info), composed({0x01, 0xE2}));
  EXPECT_EQ(compose(str("ab"), info), composed({0x01, 0xE2}));
  EXPECT_EQ(compose(str("ba"), info), nothing());
  EXPECT_EQ(compose(str(""), info), nothing());
  EXPECT_EQ(compose(str("1-130"), info), composed({0x01, 0x82}));
}

TEST(ComposeKey, RejectsMissingArguments) {
  const QENInfo info = session(0);
  const Text keys(str("a^"));
  uint8_t character[3] = {kFree, kFree, kFree};
  EXPECT_EQ(QEN_compose_key(nullptr, character, &info), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_compose_key(keys.chars(), nullptr, &info), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_compose_key(keys.chars(), character, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(Bytes(character, character + 3), free_bytes(3));
}

}  // namespace
