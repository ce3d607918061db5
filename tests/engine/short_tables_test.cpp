// Tables too short for what they claim, in every slot of a session record:
// no engine operation may read past the end of a table whose size the
// library knows, whatever slot it sits in and whatever the session's
// character set. The sanitizer build sees any read outside the blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "conversion_fixture.h"

namespace {

using namespace conversion_test;

// Blocks that end before the signature, inside it, just before the CSID of
// the common header, inside it, and before the end of the header; the ones
// long enough begin with a signature.
std::vector<Bytes> short_tables() {
  std::vector<Bytes> tables;
  for (const size_t size : {0u, 1u, 2u, 130u, 131u, 191u}) {
    Bytes bytes(size, 0);
    if (size >= 2) {
      bytes[0] = 0x54;
      bytes[1] = 0x33;
    }
    tables.push_back(bytes);
  }
  return tables;
}

// Every operation that reads tables, on a text that reaches their lookups;
// the statuses are the operations' own business here.
void run_everything(const QENInfo &info, const QENInfo &other, const Bytes &text, size_t width) {
  const Text source(text, width);
  const auto into = [](uint16_t size, auto call) {
    Target target(size);
    uint16_t in_out = size;
    call(target.get(), &in_out);
  };
  for (const QENInfo *to : {&info, &other}) {
    for (const uint16_t flags : {0x0000, 0x0001, 0x0010}) {
      into(32, [&](uint8_t *t, uint16_t *n) {
        uint16_t detail = 0;
        QEN_xlate_string(source.get(), kNoLimit, &info, t, n, flags, to, &detail);
      });
      into(32, [&](uint8_t *t, uint16_t *n) {
        uint16_t detail = 0;
        QEN_b_xlate_string(source.get(), kNoLimit, &info, t, n, flags, to, &detail);
      });
    }
  }
  for (const uint16_t flags : {0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0001, 0x0002, 0x0068}) {
    into(32, [&](uint8_t *t, uint16_t *n) { QEN_string_force(source.get(), kNoLimit, t, n, flags, &info); });
  }
  into(32, [&](uint8_t *t, uint16_t *n) { QEN_string_force_dov(source.get(), kNoLimit, t, n, 1, &info); });
  into(32, [&](uint8_t *t, uint16_t *n) { QEN_canonical(source.get(), kNoLimit, &info, t, n, &info); });
  Target character(3);
  QEN_compose_key("ab", character.get(), &info);
  for (uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
    void *table = nullptr;
    QEN_get_info_table(&info, id, &table);
    const uint8_t *at = source.get();
    Target result(8);
    uint16_t bytes = 8;
    uint16_t status = 0;
    QENINT_lookup(&at, kNoLimit, table, result.get(), &bytes, &status, &info, 0);
  }
}

TEST(ShortTables, NoOperationReadsPastATableInAnySlot) {
  struct Session {
    uint16_t csid;
    uint8_t group;
    Bytes text;
  };
  // Text with ASCII, group characters, a double-byte character and, in
  // Unicode, units that are not ASCII.
  const Session sessions[] = {
      {kVexor, 1, {'a', 0x82, 0x01, 0xE9, 0x10, 0x82, 0xA0, 0x10, 0x10, 0xB1}},
      {kVexor, 0x10, {'A', 0xB1, 0x82, 0xA0, 0x01, 0xC9}},
      {kUnicode, 0, units({'a', 0x00E9, 0x0301, 0xFF21, 0x3042})},
      {kCp932, 0, {'a', 0x82, 0xA0, 0xB1}},
      {kLatin, 0, {'a', 0xE9}},
  };
  for (const Bytes &bytes : short_tables()) {
    auto table = block_of(bytes);
    for (const Session &s : sessions) {
      for (uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) {
        SCOPED_TRACE(testing::Message() << bytes.size() << "-byte table in slot " << id
                                        << ", CSID " << s.csid);
        // Both records hold the short table, and a translation table
        // between their character sets unless the short one takes its slot,
        // so that translations reach the other slots.
        const uint16_t other_csid = s.csid == kUnicode ? kVexor : kUnicode;
        auto xlate = xlate_table_of(s.csid, other_csid, tlb::Body(0x41, 1, {}),
                                    tlb::Body(0x41, 1, {}));
        QENInfo info = record(s.csid, s.group);
        QENInfo other = record(other_csid);
        for (QENInfo *r : {&info, &other}) {
          r->TranslationTable = xlate->get();
          ASSERT_EQ(QEN_set_info_table(r, id, table->get()), QEN_OK);
        }
        run_everything(info, other, s.text, s.csid == kUnicode ? 2 : 1);
      }
    }
  }
}

}  // namespace
