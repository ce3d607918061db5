// The data derived from the default library's tables answers exactly what
// the general lookup answers: the mark bitmap for every unit, the lead-byte
// bitmaps for every group and byte, the dense translation rows for every
// key of every table between a code page and Unicode, both ways; and whole
// translations through the dense rows give what the general path gives
// over the same table held in memory the library did not allocate.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "engine/dense_translation.h"
#include "engine/lead_bytes.h"
#include "engine/nonspacing_marks.h"
#include "engine/text_walk.h"
#include "installed_library.h"
#include "platform/memory_services.h"
#include "tables/xlate_setup.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kGuardByte = 0xEE;
constexpr std::uint16_t kCodePages[] = {8, 9, 2, 80, 81, 82, 18, 27, 24, 26};

class DerivedTables : public ::testing::Test {
 protected:
  InstalledLibrary library_;
  Session unicode_{1, "enu", 160};
};

TEST_F(DerivedTables, MarkBitmapAgreesWithTheMarkTableForEveryUnit) {
  const void *table = unicode_.info()->UnicodeNSMTable;
  ASSERT_NE(table, nullptr);
  const engine::MarkSet *marks = engine::marks_of(table);
  ASSERT_NE(marks, nullptr);
  unsigned found = 0;
  for (unsigned u = 0; u <= 0xFFFF; ++u) {
    const std::uint8_t unit[2] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)};
    const std::uint8_t *at = unit;
    const bool general = QENINT_unicode_isnonspacing(&at, table) != 0;
    ASSERT_EQ(marks->is_mark(static_cast<std::uint16_t>(u)), general) << std::hex << u;
    ASSERT_EQ(engine::is_nonspacing_mark(table, unit), general) << std::hex << u;
    found += general;
  }
  EXPECT_GT(found, 100u) << "the table should hold the combining marks";
}

TEST_F(DerivedTables, LeadByteBitmapsAgreeWithTheLeadByteTableForEveryGroupAndByte) {
  const void *table = unicode_.info()->LeadByteTable;
  ASSERT_NE(table, nullptr);
  for (const void *lead_table : {table, static_cast<const void *>(nullptr)}) {
    for (unsigned group = 0x10; group <= 0x17; ++group) {
      const auto leads = engine::lead_bytes_of(lead_table, group);
      ASSERT_TRUE(leads.has_value());
      for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const bool general = QENINT_is_leadbyte(&byte, lead_table, static_cast<std::uint16_t>(group)) != 0;
        ASSERT_EQ(leads->test(b), general) << std::hex << group << " " << b;
        ASSERT_EQ(engine::is_lead_byte(lead_table, group, &byte), general) << std::hex << group << " " << b;
      }
    }
  }
}

// Every key of a source character set, as the text a reader takes it from.
std::vector<Bytes> keys_of(const QENInfo &source, const engine::DenseTranslation &dense) {
  std::vector<Bytes> keys;
  switch (dense.form()) {
    case engine::SourceForm::unicode:
      for (unsigned u = 1; u <= 0xFFFF; ++u)
        keys.push_back({static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), 0, 0});
      break;
    case engine::SourceForm::single_byte:
    case engine::SourceForm::double_byte:
      for (unsigned b = 1; b < 256; ++b) {
        const auto first = static_cast<std::uint8_t>(b);
        if (dense.form() == engine::SourceForm::single_byte || !dense.is_lead(first)) {
          keys.push_back({first, 0});
          continue;
        }
        for (unsigned t = 1; t < 256; ++t) keys.push_back({first, static_cast<std::uint8_t>(t), 0});
      }
      break;
  }
  (void)source;
  return keys;
}

struct Pair {
  const Session *source;
  const Session *target;
};

class DensePairs : public DerivedTables {
 protected:
  // Every code page into Unicode and back, and Unicode and every code page
  // into VEXOR (whose results the dense rows hold in full form when the
  // target's optimization group is 0).
  std::vector<Pair> pairs() {
    std::vector<Pair> all;
    for (const std::uint16_t csid : kCodePages) {
      code_pages_.push_back(std::make_unique<Session>(1, "enu", csid));
      all.push_back({code_pages_.back().get(), &unicode_});
      all.push_back({&unicode_, code_pages_.back().get()});
      all.push_back({code_pages_.back().get(), &vexor_});
    }
    all.push_back({&unicode_, &vexor_});
    return all;
  }
  // The target's record, its VEXOR results in full form.
  static QENInfo target_of(const Pair &pair) {
    QENInfo target = *pair.target->info();
    if (target.CSID == XOSTR_CSID_VEXOR) target.OptimizationGroup = 0;
    return target;
  }
  Session vexor_{1, "enu", XOSTR_CSID_VEXOR};
  // Gives the target the table a translating copy would attach.
  static void attach(const Pair &pair) {
    ASSERT_EQ(tables::xoSTRISetupXlateTables(pair.source->handle(), pair.target->handle()), XOSTR_OK);
  }
  std::vector<std::unique_ptr<Session>> code_pages_;
};

TEST_F(DensePairs, DenseRowsAnswerEveryKeyExactlyAsTheLookupDoes) {
  for (const Pair &pair : pairs()) {
    attach(pair);
    const QENInfo &source = *pair.source->info();
    const void *table = pair.target->info()->TranslationTable;
    SCOPED_TRACE(::testing::Message() << "CSID " << source.CSID << " to " << pair.target->info()->CSID);
    const engine::DenseTranslation *dense =
        engine::dense_translation_for(table, source, QEN_LOOKUP_XLATE);
    ASSERT_NE(dense, nullptr);
    std::size_t answered = 0;
    std::size_t compact = 0;
    for (const Bytes &key : keys_of(source, *dense)) {
      std::uint8_t result[26];
      std::uint16_t size = sizeof result;
      std::uint16_t status = 0;
      const std::uint8_t *at = key.data();
      const std::uint16_t consumed =
          QENINT_lookup(&at, 0xFFFF, table, result, &size, &status, &source, QEN_LOOKUP_XLATE);
      const bool expressible = status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED &&
                               size >= 1 && size <= engine::kDenseResultBytes;
      const auto entry = engine::dense_lookup(*dense, key.data(), source);
      ASSERT_EQ(entry.has_value(), expressible) << "key " << std::hex << unsigned{key[0]} << " "
                                                << unsigned{key[1]};
      if (dense->form() == engine::SourceForm::unicode) {
        // The compact entry, where it answers, is the lookup's result too.
        const engine::CompactEntry c = dense->compact_unit(engine::unit_at(key.data(), 0));
        if (c != engine::kFullEntry) {
          ++compact;
          const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)};
          ASSERT_TRUE(expressible);
          ASSERT_EQ(consumed, 2);
          ASSERT_EQ(engine::compact_size(c), size) << "key " << std::hex << engine::unit_at(key.data(), 0);
          ASSERT_EQ(std::memcmp(bytes, result, size), 0) << "key " << std::hex << engine::unit_at(key.data(), 0);
        }
      }
      if (!entry) continue;
      ++answered;
      ASSERT_EQ(engine::entry_size(*entry), size);
      ASSERT_EQ(engine::entry_consumed(*entry), consumed);
      std::uint8_t dense_bytes[4];
      const std::uint32_t bytes = engine::entry_bytes(*entry);
      std::memcpy(dense_bytes, &bytes, sizeof dense_bytes);
      ASSERT_EQ(std::memcmp(dense_bytes, result, size), 0) << "key " << std::hex << unsigned{key[0]};
    }
    EXPECT_GT(answered, 100u);
    // Into a code page most of a Unicode source's answers are compact.
    if (source.CSID == 160 && pair.target->info()->CSID != XOSTR_CSID_VEXOR) {
      EXPECT_GT(compact, 100u);
    }
  }
}

// Text of every kind a source may hold: ASCII, characters of the set,
// controls, and for Unicode units followed by marks and unmapped units.
Bytes random_text(std::mt19937 &random, const QENInfo &source, const Bytes &alphabet) {
  Bytes text;
  const std::size_t unit = source.CSID == 160 ? 2 : 1;
  for (int k = 0; k < 600; ++k) {
    const unsigned pick = random() % 10;
    if (pick < 4) {
      const auto c = static_cast<std::uint8_t>(0x20 + random() % 0x5F);
      text.push_back(c);
      if (unit == 2) text.push_back(0);
    } else {
      const std::size_t n = alphabet.size() / unit;
      const std::size_t at = (random() % n) * unit;
      text.insert(text.end(), alphabet.begin() + static_cast<std::ptrdiff_t>(at),
                  alphabet.begin() + static_cast<std::ptrdiff_t>(at + unit));
    }
  }
  text.insert(text.end(), unit, 0);
  return text;
}

// The characters a source's text is drawn from.
Bytes alphabet_of(const QENInfo &source) {
  Bytes alphabet;
  if (source.CSID == 160) {
    for (const std::uint16_t u : {0x00E9, 0x0301, 0x0308, 0x00FC, 0x3042, 0x30AB, 0x3099, 0x65E5,
                                  0x0410, 0x0142, 0x20AC, 0xE000, 0xFFFF, 0x000A, 0x0065, 0x0041})
      alphabet.insert(alphabet.end(), {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8)});
    return alphabet;
  }
  // The upper half, and now and then a control byte, which ends every
  // block of bytes widened together.
  for (unsigned b = 0x80; b < 256; ++b) alphabet.push_back(static_cast<std::uint8_t>(b));
  alphabet.insert(alphabet.end(), {0x01, 0x0A, 0x1F});
  return alphabet;
}

// The target record with its translation table copied into `copy`: memory
// the library did not allocate has no derived data, so the copy takes the
// general path.
QENInfo general_path(const QENInfo &target, Bytes &copy) {
  const auto size = platform::xoMEMPtrSize(target.TranslationTable);
  EXPECT_TRUE(size.has_value());
  copy.assign(0xFFFF, 0);
  std::memcpy(copy.data(), target.TranslationTable, size.value_or(0));
  QENInfo general = target;
  general.TranslationTable = copy.data();
  return general;
}

TEST_F(DensePairs, TranslationsThroughDenseRowsEqualTheGeneralPath) {
  std::mt19937 random(1616);
  for (const Pair &pair : pairs()) {
    attach(pair);
    const QENInfo &source = *pair.source->info();
    const QENInfo target = target_of(pair);
    SCOPED_TRACE(::testing::Message() << "CSID " << source.CSID << " to " << target.CSID);
    Bytes copy;
    const QENInfo general = general_path(target, copy);
    ASSERT_NE(engine::dense_translation_for(target.TranslationTable, source, QEN_LOOKUP_XLATE), nullptr);
    ASSERT_EQ(engine::dense_translation_for(copy.data(), source, QEN_LOOKUP_XLATE), nullptr);

    const Bytes alphabet = alphabet_of(source);
    for (int round = 0; round < 20; ++round) {
      const Bytes text = random_text(random, source, alphabet);
      for (const std::uint16_t flags : {QEN_XLATE_TERMINATE, QEN_XLATE_TERMINATE | QEN_XLATE_NOUNKCHAR}) {
        for (const std::uint16_t room : {std::uint16_t{0xFFFF}, std::uint16_t{301}, std::uint16_t{40}}) {
          for (const std::uint16_t len : {std::uint16_t{0xFFFF}, std::uint16_t{123}}) {
            Bytes fast(room, kGuardByte), slow(room, kGuardByte);
            std::uint16_t fast_size = room, slow_size = room, fast_detail = 0, slow_detail = 0;
            const auto fast_status = QEN_xlate_string(text.data(), len, &source, fast.data(), &fast_size,
                                                      flags, &target, &fast_detail);
            const auto slow_status = QEN_xlate_string(text.data(), len, &source, slow.data(), &slow_size,
                                                      flags, &general, &slow_detail);
            ASSERT_EQ(fast_status, slow_status);
            ASSERT_EQ(fast_size, slow_size);
            ASSERT_EQ(fast_detail, slow_detail);
            ASSERT_EQ(fast, slow) << "room " << room << " count " << len;
            fast_size = slow_size = room;
            ASSERT_EQ(QEN_b_xlate_string(text.data(), len, &source, fast.data(), &fast_size, flags,
                                         &target, nullptr),
                      QEN_b_xlate_string(text.data(), len, &source, slow.data(), &slow_size, flags,
                                         &general, nullptr));
            ASSERT_EQ(fast_size, slow_size);
            ASSERT_EQ(fast, slow) << "byte count " << len << " room " << room;
          }
        }
      }
    }
  }
}

// Threads that reach a table's dense rows first at the same moment each
// build some of them and agree on what is published: every translation
// equals the general path's.
TEST_F(DensePairs, ThreadsBuildingTheDenseRowsAtOnceAllTranslateAlike) {
  for (const Pair &pair : pairs()) {
    if (pair.source->info()->CSID != 160 && pair.target->info()->CSID != 160) continue;
    // Fresh sessions, whose tables are loaded anew and have nothing derived yet.
    const Session source(1, "enu", pair.source->info()->CSID);
    const Session target(1, "enu", pair.target->info()->CSID);
    attach({&source, &target});
    const QENInfo &from = *source.info();
    const QENInfo &into = *target.info();
    SCOPED_TRACE(::testing::Message() << "CSID " << from.CSID << " to " << into.CSID);
    Bytes copy;
    const QENInfo general = general_path(into, copy);

    std::mt19937 random(9);
    const Bytes text = random_text(random, from, alphabet_of(from));
    auto translate = [&](const QENInfo &record) {
      Bytes out(4 * text.size() + 4, kGuardByte);
      std::uint16_t room = static_cast<std::uint16_t>(out.size());
      EXPECT_EQ(QEN_xlate_string(text.data(), 0xFFFF, &from, out.data(), &room, QEN_XLATE_TERMINATE,
                                 &record, nullptr),
                QEN_OK);
      return out;
    };
    const Bytes expected = translate(general);
    std::vector<Bytes> results(4);
    std::vector<std::thread> threads;
    for (Bytes &result : results) threads.emplace_back([&] { result = translate(into); });
    for (std::thread &thread : threads) thread.join();
    for (const Bytes &result : results) EXPECT_EQ(result, expected);
  }
}

}  // namespace
}  // namespace xostr::testing
