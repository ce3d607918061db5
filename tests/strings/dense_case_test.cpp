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
#include "strings/dense_case.h"
#include "table_block.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using strings::CaseKind;

constexpr std::uint16_t kSingleByteSets[] = {8, 9, 2, 80, 81, 82};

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
      if (!platform::xoMEMPtrSize(record_.*slot)) continue;
      Bytes &copy = copies_.emplace_back(bytes_of_table(record_.*slot));
      copy.resize(platform::kMaxBlockSize);
      record_.*slot = copy.data();
    }
  }
  CallerTables(const CallerTables &) = delete;
  CallerTables &operator=(const CallerTables &) = delete;

  QENInfo &record() { return record_; }
  xotSTRHStr handle() { return reinterpret_cast<xotSTRHStr>(&record_); }

 private:
  QENInfo record_;
  std::vector<Bytes> copies_;
};

xotSTRHStr handle_of(const QENInfo &record) {
  return reinterpret_cast<xotSTRHStr>(const_cast<QENInfo *>(&record));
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

// Every key alone in the map, and every key within a string of all keys in
// order, where the marks of U+0300 on follow a unit of their own kind.
TEST_F(DenseCase, EveryKeyOfEveryTableMapsAsTheGeneralLookupDoes) {
  std::vector<std::uint16_t> sets = {XOSTR_CSID_UNICODE};
  sets.insert(sets.end(), std::begin(kSingleByteSets), std::end(kSingleByteSets));
  for (const std::uint16_t csid : sets) {
    SCOPED_TRACE("CSID " + std::to_string(csid));
    const Session session(1, "enu", csid);
    const QENInfo &record = *session.info();
    CallerTables general(record);
    const bool wide = csid == XOSTR_CSID_UNICODE;
    const unsigned last = wide ? 0xFFFF : 0xFF;
    for (const Kind &kind : kKinds) {
      SCOPED_TRACE(kind.name);
      ASSERT_NE(record.*kind.slot, nullptr);
      const strings::DenseCase *dense = strings::dense_case_of(record, kind.kind);
      ASSERT_NE(dense, nullptr);
      unsigned differing = 0;
      for (unsigned key = 1; key <= last; ++key) {
        const std::uint8_t alone[4] = {static_cast<std::uint8_t>(key),
                                       static_cast<std::uint8_t>(wide ? key >> 8 : 0)};
        const std::uint16_t expected = strings::general_mapping(general.record(), kind.kind, alone);
        if (dense->mapped(record, static_cast<std::uint16_t>(key)) != expected && differing++ == 0)
          ADD_FAILURE() << "first differing key " << std::hex << key;
      }
      EXPECT_EQ(differing, 0u);
    }
    Bytes every_key;
    for (unsigned key = 1; key <= last; ++key) {
      every_key.push_back(static_cast<std::uint8_t>(key));
      if (wide) every_key.push_back(static_cast<std::uint8_t>(key >> 8));
    }
    every_key.insert(every_key.end(), wide ? 2 : 1, 0);
    expect_same_calls(record, general, every_key, "every key in order");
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
  const Bytes upper_table = bytes_of_table(unicode.info()->ToUpperCaseTable);
  const Bytes wide_text = unit_string(u"\u0436\xe9\u0301x\u03c9\u0345\u0451");
  const Bytes byte_text = {0xE6, 0xE9, 'x', 0xB8, 0x9A, 0xFF, 0};
  const struct {
    const char *what;
    const QENInfo *first;       // the kind of session that uses the block first
    const QENInfo *then;        // and the one then asked about
    bool dense;                 // whether the second has a map
    bool marks_in_caller_memory;
  } cases[] = {
      {"Unicode after Unicode", unicode.info(), unicode.info(), true, false},
      {"Unicode after code page 1251", cp1251.info(), unicode.info(), false, false},
      {"code page 1251 after Unicode", unicode.info(), cp1251.info(), false, false},
      {"marks in the caller's memory", unicode.info(), unicode.info(), true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const TableBlock block(upper_table);
    QENInfo first = *c.first;
    first.ToUpperCaseTable = const_cast<void *>(block.get());
    ASSERT_NE(strings::dense_case_of(first, CaseKind::upper), nullptr);
    CallerTables marks_elsewhere(*c.then, {&QENInfo::UnicodeNSMTable});
    QENInfo then = c.marks_in_caller_memory ? marks_elsewhere.record() : *c.then;
    then.ToUpperCaseTable = first.ToUpperCaseTable;
    EXPECT_EQ(strings::dense_case_of(then, CaseKind::upper) != nullptr, c.dense);
    CallerTables general(then);
    const Bytes &text = frame::is_unicode(then) ? wide_text : byte_text;
    expect_same_calls(then, general, text, "the sample");
    EXPECT_EQ(strings::dense_case_of(general.record(), CaseKind::upper), nullptr);
  }
  for (const std::uint16_t csid : {std::uint16_t{XOSTR_CSID_VEXOR}, std::uint16_t{18}}) {
    const Session multibyte(1, "enu", csid);
    for (const Kind &kind : kKinds)
      EXPECT_EQ(strings::dense_case_of(*multibyte.info(), kind.kind), nullptr) << csid << kind.name;
  }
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
