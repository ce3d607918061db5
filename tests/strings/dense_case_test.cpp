// The dense case and accent maps against the general lookup they stand in
// for. The general path is what a session gets whose tables lie in the
// caller's memory, where nothing can be kept beside them: the same bytes
// there must give the same strings as the library's blocks of them, for
// every key of every case and accent table of the default library, for
// letters with marks after them, whichever kind of session used a block
// first and however many threads build a map at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frame/session_handle.h"
#include "installed_library.h"
#include "platform/memory_services.h"
#include "registered_record.h"
#include "strings/dense_case.h"
#include "strings/whole_characters.h"
#include "table_block.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using strings::CaseKind;

// Unicode, the single-byte and the double-byte code pages.
constexpr std::uint16_t kDenselyMappedSets[] = {XOSTR_CSID_UNICODE, 8, 9, 2, 80, 81, 82, 18, 27, 24, 26};

struct Kind {
  const char *name;
  CaseKind kind;
  void *QENInfo::*slot;
};
constexpr Kind kKinds[] = {
    {"upper", CaseKind::upper, &QENInfo::ToUpperCaseTable},
    {"lower", CaseKind::lower, &QENInfo::ToLowerCaseTable},
    {"strip", CaseKind::strip, &QENInfo::StripAccentsTable},
};

Bytes bytes_of_table(const void *table) {
  const auto *p = static_cast<const std::uint8_t *>(table);
  return Bytes(p, p + platform::xoMEMPtrSize(table).value_or(0));
}

// A session record whose tables (those named, or the case, accent and mark
// tables) lie in memory of the caller's, with room for the largest table;
// those that lie there already stay where they are.
class CallerTables {
 public:
  explicit CallerTables(const QENInfo &session,
                        std::vector<void *QENInfo::*> slots = {&QENInfo::ToUpperCaseTable,
                                                               &QENInfo::ToLowerCaseTable,
                                                               &QENInfo::StripAccentsTable,
                                                               &QENInfo::UnicodeNSMTable})
      : record_(session) {
    for (void *QENInfo::*slot : slots) {
      if (slot == nullptr || !platform::xoMEMPtrSize(record_.*slot)) continue;
      Bytes &copy = copies_.emplace_back(bytes_of_table(record_.*slot));
      copy.resize(platform::kMaxBlockSize);
      record_.*slot = copy.data();
    }
  }
  CallerTables(const CallerTables &) = delete;
  CallerTables &operator=(const CallerTables &) = delete;

  QENInfo &record() { return record_; }
  xotSTRHStr handle() { return registered_handle(record_); }

 private:
  QENInfo record_;
  std::vector<Bytes> copies_;
};

xotSTRHStr handle_of(const QENInfo &record) {
  return registered_handle(const_cast<QENInfo &>(record));
}

// What each call that maps case or accents makes of a string: the call's
// status, then every byte of the string's buffer afterwards.
struct Outcome {
  xotSTATUS status;
  Bytes text;
  bool operator==(const Outcome &) const = default;
};

const struct Call {
  const char *name;
  Outcome (*run)(xotSTRHStr, Bytes);
} kCalls[] = {
    {"xoSTRIUpr", [](xotSTRHStr h, Bytes s) { return Outcome{xoSTRIUpr(h, s.data()), s}; }},
    {"xoSTRILwr", [](xotSTRHStr h, Bytes s) { return Outcome{xoSTRILwr(h, s.data()), s}; }},
    {"xoSTRConv strip",
     [](xotSTRHStr h, Bytes s) {
       Bytes out(s.size(), 0xEE);
       return Outcome{xoSTRConv(h, out.data(), s.data(), XOSTR_CONV_STRIPACC), out};
     }},
    {"xoSTRConv lower and strip",
     [](xotSTRHStr h, Bytes s) {
       return Outcome{xoSTRConv(h, s.data(), s.data(), XOSTR_CONV_LOWER | XOSTR_CONV_STRIPACC), s};
     }},
};

// Every call gives the same through both records.
void expect_same_calls(const QENInfo &dense, CallerTables &general, const Bytes &text,
                       const std::string &what) {
  for (const Call &call : kCalls) {
    const Outcome through_dense = call.run(handle_of(dense), text);
    const Outcome through_general = call.run(general.handle(), text);
    if (!(through_dense == through_general)) {
      ADD_FAILURE() << call.name << " differs on " << what;
      return;
    }
  }
}

Bytes unit_string(const std::u16string &units) {
  Bytes s;
  for (const char16_t u : units) {
    s.push_back(static_cast<std::uint8_t>(u));
    s.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  s.insert(s.end(), {0, 0});
  return s;
}

class DenseCase : public ::testing::Test {
 protected:
  InstalledLibrary library_;
};

// Every key of the session's character set in one string: every unit in
// order, where the marks of U+0300 on follow a unit of their own kind; every
// byte; for a double-byte set every byte before a space, so that a lead byte
// stands alone, then every lead byte with every trail byte.
Bytes every_key(const Session &session) {
  const QENInfo &record = *session.info();
  Bytes text;
  if (frame::is_unicode(record)) {
    for (unsigned unit = 1; unit <= 0xFFFF; ++unit)
      text.insert(text.end(), {static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(unit >> 8)});
    text.insert(text.end(), {0, 0});
    return text;
  }
  const bool double_byte = strings::has_multibyte_characters(record);
  for (unsigned byte = 1; byte <= 0xFF; ++byte) {
    text.push_back(static_cast<std::uint8_t>(byte));
    if (double_byte) text.push_back(' ');
  }
  for (unsigned lead = 0x80; double_byte && lead <= 0xFF; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
      const std::uint8_t character[3] = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
      if (strings::character_size(record, character) == 2) text.insert(text.end(), character, character + 2);
    }
  }
  text.push_back(0);
  return text;
}

// Every key alone in the map, and every key of the set within one string.
TEST_F(DenseCase, EveryKeyOfEveryTableMapsAsTheGeneralPathDoes) {
  for (const std::uint16_t csid : kDenselyMappedSets) {
    SCOPED_TRACE("CSID " + std::to_string(csid));
    const Session session(1, "enu", csid);
    const QENInfo &record = *session.info();
    CallerTables general(record);
    for (const Kind &kind : kKinds) {
      SCOPED_TRACE(kind.name);
      ASSERT_NE(record.*kind.slot, nullptr);
      const strings::DenseCase *dense = strings::dense_case_of(record, kind.kind);
      ASSERT_NE(dense, nullptr);
      // A double-byte character is mapped whole, not by the lookup of its
      // first unit; the string below covers it.
      if (strings::has_multibyte_characters(record)) continue;
      const bool wide = frame::is_unicode(record);
      unsigned differing = 0;
      for (unsigned key = 1; key <= (wide ? 0xFFFFu : 0xFFu); ++key) {
        const std::uint8_t alone[4] = {static_cast<std::uint8_t>(key),
                                       static_cast<std::uint8_t>(wide ? key >> 8 : 0)};
        const std::uint16_t expected = strings::general_mapping(general.record(), kind.kind, alone);
        if (dense->mapped(record, static_cast<std::uint16_t>(key)) != expected && differing++ == 0)
          ADD_FAILURE() << "first differing key " << std::hex << key;
      }
      EXPECT_EQ(differing, 0u);
    }
    expect_same_calls(record, general, every_key(session), "every key");
  }
}

// Letters of several scripts with runs of marks after them, up to more than
// a reader takes at once, and marks at the start and before the terminator.
TEST_F(DenseCase, RandomTextWithMarksMapsAsTheGeneralLookupDoes) {
  const Session session(1, "enu", XOSTR_CSID_UNICODE);
  ASSERT_NE(session.info()->UnicodeNSMTable, nullptr);
  CallerTables general(*session.info());
  const std::u16string letters =
      u"aZ9 \x01\x1f\x7f\x80\xc0\xe9\xdf\xff\u0100\u0131\u0149\u017f\u01c5\u0390\u03a3\u03c2"
      u"\u03c9\u0401\u0416\u0436\u0451\u1e9e\u1f80\u2126\u212a\uff21\uff41\ufb00\u3042";
  const std::u16string marks = u"\u0300\u0301\u0308\u0327\u0345\u036f\u0483\u05b0\u20d7";
  std::mt19937 random(1600);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (std::size_t n = random() % 10 + 1; n > 0; --n) {
      if (random() % 3 != 0) text.push_back(letters[random() % letters.size()]);
      for (std::size_t m = random() % 4 == 0 ? random() % 8 : 0; m > 0; --m)
        text.push_back(marks[random() % marks.size()]);
    }
    expect_same_calls(*session.info(), general, unit_string(text), "random text");
    if (HasFailure()) return;
  }
}

// A map serves the sessions that read as the one that built it did; the
// others, tables in the caller's memory and sessions of multi-byte text take
// the general lookup, and every one of them gives the general result.
TEST_F(DenseCase, SessionsThatTheMapCannotServeTakeTheGeneralLookup) {
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE);
  const Session cp1251(1, "enu", 81);
  const Session cp932(1, "enu", 18);
  ASSERT_NE(cp932.info()->LeadByteTable, nullptr);
  const Bytes wide_text = unit_string(u"\u0436\xe9\u0301x\u03c9\u0345\u0451");
  const Bytes byte_text = {0xE6, 0xE9, 'x', 0xB8, 0x9A, 0xFF, 0};
  // Full-width a, Greek alpha, Cyrillic a, a half-width kana, a lead byte
  // alone.
  const Bytes double_byte_text = {0x82, 0x81, 0x83, 0xBF, 'x', 0x84, 0x70, 0xB1, 0x82, ' ', 0};
  const struct {
    const char *what;
    const QENInfo *first;  // the kind of session that uses the block first
    const QENInfo *then;   // and the one then asked about
    void *QENInfo::*moved;  // a table of the second put into the caller's memory
    bool dense;            // whether the second has a map
  } cases[] = {
      {"Unicode after Unicode", unicode.info(), unicode.info(), nullptr, true},
      {"Unicode after code page 1251", cp1251.info(), unicode.info(), nullptr, false},
      {"code page 1251 after Unicode", unicode.info(), cp1251.info(), nullptr, false},
      {"marks in the caller's memory", unicode.info(), unicode.info(), &QENInfo::UnicodeNSMTable, true},
      {"code page 932 after code page 932", cp932.info(), cp932.info(), nullptr, true},
      {"another lead byte table", cp932.info(), cp932.info(), &QENInfo::LeadByteTable, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const TableBlock block(bytes_of_table(c.first->ToUpperCaseTable));
    QENInfo first = *c.first;
    first.ToUpperCaseTable = const_cast<void *>(block.get());
    ASSERT_NE(strings::dense_case_of(first, CaseKind::upper), nullptr);
    CallerTables moved(*c.then, {c.moved});
    QENInfo then = c.moved != nullptr ? moved.record() : *c.then;
    then.ToUpperCaseTable = first.ToUpperCaseTable;
    EXPECT_EQ(strings::dense_case_of(then, CaseKind::upper) != nullptr, c.dense);
    CallerTables general(then);
    const Bytes &text = frame::is_unicode(then) ? wide_text
                        : strings::has_multibyte_characters(then) ? double_byte_text
                                                                  : byte_text;
    expect_same_calls(then, general, text, "the sample");
    EXPECT_EQ(strings::dense_case_of(general.record(), CaseKind::upper), nullptr);
  }
  const Session vexor(1, "enu", XOSTR_CSID_VEXOR);
  for (const Kind &kind : kKinds) EXPECT_EQ(strings::dense_case_of(*vexor.info(), kind.kind), nullptr);
}

TEST_F(DenseCase, ThreadsBuildingTheSameMapAtOnceAllGetTheGeneralResult) {
  const Session unicode(1, "enu", XOSTR_CSID_UNICODE);
  // A unit of every page, each followed by a letter so that none is marked.
  std::u16string units;
  for (unsigned unit = 0x80; unit <= 0xFFFF; unit += 0x3F) {
    units.push_back(static_cast<char16_t>(unit));
    units.push_back(u'b');
  }
  const Bytes text = unit_string(units);
  CallerTables general(*unicode.info());
  Bytes expected = text;
  xoSTRIUpr(general.handle(), expected.data());
  for (int round = 0; round < 3; ++round) {
    const TableBlock block(bytes_of_table(unicode.info()->ToUpperCaseTable));
    QENInfo record = *unicode.info();
    record.ToUpperCaseTable = const_cast<void *>(block.get());
    std::vector<Bytes> seen(8, text);
    std::vector<std::thread> threads;
    for (Bytes &s : seen) threads.emplace_back([&record, &s] { xoSTRIUpr(handle_of(record), s.data()); });
    for (std::thread &thread : threads) thread.join();
    for (const Bytes &s : seen) EXPECT_EQ(s, expected);
  }
}

}  // namespace
}  // namespace xostr::testing
