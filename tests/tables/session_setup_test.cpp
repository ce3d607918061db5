/*
 * Checks how QEN_setup_info picks a table for each class out of a header array and puts its
 * address in the session record. A test builds shapes with full_set or table_of_class, turns them
 * into a HeaderArray, and runs setup on a Session whose slots were marked beforehand. Afterwards a
 * slot holds its mark, the address of a record in the array, or null, and the tests tell these
 * outcomes apart by address. Missing and conflicting tables still return QEN_OK and show in the
 * detail value. An array passed to index_of_class must still be alive, because the slots point
 * into it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "header_array_fixture.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;

constexpr std::uint16_t kSessionCsid = 9;
constexpr std::uint16_t kSecondCsid = 256;
constexpr std::uint16_t kNoCharset = 0xFFFF;
const char kUnkchar[] = "?";

// Written out from the list of classes a complete session needs, apart from
// the library's own.
bool required(std::uint16_t table_class) {
  switch (table_class) {
    // Leaving out one of these five keeps the detail at QEN_DETAIL_NONE; leaving out another class
    // gives QEN_DETAIL_MISSING. The slot keeps its mark either way.
    case 2: case 5: case 11: case 12: case 16: return false;
    default: return true;
  }
}

// A table of the class for the session's set and locale; the translation
// table links the session's set with a second one.
TableShape table_of_class(std::uint16_t table_class) {
  TableShape shape{.table_class = table_class,
                 .csid = kSessionCsid,
                 .countries = {"US"},
                 .languages = {"en"}};
  // Class 1 needs both ends of the pair: this table goes from 9 to 256, which are also the default
  // from and to of Session::setup.
  if (table_class == 1) shape.xlate_csid = kSecondCsid;
  return shape;
}

// One table of each class, listed from class 18 down so that a slot can
// only be right by class, not by position.
std::vector<TableShape> full_set(std::uint16_t except = 0) {
  std::vector<TableShape> shapes;
  // With nothing left out, class c lands at index QEN_TABLE_COUNT - c, so of 18 classes class 18
  // is at 0 and class 1 at 17. The tests compute their expected indexes from this order. The
  // default except of 0 matches no class.
  for (std::uint16_t c = QEN_TABLE_COUNT; c >= 1; --c)
    if (c != except) shapes.push_back(table_of_class(c));
  return shapes;
}

// A record whose slots hold marks that no selection produces.
struct Session {
  // The record keeps addresses of this object's own marks, so a copied Session would still point
  // at the marks of the one it was copied from.
  Session() {
    for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
      QEN_set_info_table(&record, id, &marks[id]);
  }
  void *slot(std::uint16_t id) const {
    void *table = nullptr;
    QEN_get_info_table(&record, id, &table);
    return table;
  }
  bool untouched(std::uint16_t id) const { return slot(id) == &marks[id]; }

  QEN_STATUS setup(const HeaderArray &array, std::uint16_t from = kSessionCsid,
                   std::uint16_t to = kSecondCsid) {
    // The list is rebuilt for each call and dropped on return, while the slots go on pointing into
    // the array.
    std::vector<const void *> list = found_list_for(array);
    return QEN_setup_info(&record, kSessionCsid, 3, kUnkchar, "US", "en", from,
                          to, array.data(), list.data(), array.size(),
                          array.count(), &detail);
  }

  QENInfo record{};
  // One element more than there are classes, so that a TableID counted from 1 is the index;
  // element 0 is unused.
  std::array<char, QEN_TABLE_COUNT + 1> marks{};
  // A value other than the details the tests expect, so a passing check shows that the call wrote
  // it.
  std::uint16_t detail = 0x7777;
};

int index_of_class(const HeaderArray &array, const Session &session,
                   std::uint16_t id) {
  return array.index_of(session.slot(id));
}

TEST(SetupInfo, EveryClassFillsItsOwnSlot) {
  const HeaderArray array(full_set());
  Session session;
  ASSERT_EQ(session.setup(array), QEN_OK);
  EXPECT_EQ(session.detail, QEN_DETAIL_NONE);
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
    EXPECT_EQ(index_of_class(array, session, id), QEN_TABLE_COUNT - id)
        << "TableID " << id;
  EXPECT_EQ(session.record.Unkchar, kUnkchar);
  EXPECT_EQ(session.record.CSID, kSessionCsid);
  EXPECT_EQ(session.record.OptimizationGroup, 3);
}

TEST(SetupInfo, MissingRequiredClassIsReported) {
  for (std::uint16_t missing = 1; missing <= QEN_TABLE_COUNT; ++missing) {
    SCOPED_TRACE(::testing::Message() << "class " << missing << " missing");
    Session session;
    // The array is a temporary and gone after this statement. That is enough here, since the slots
    // are then compared with the marks and never followed.
    ASSERT_EQ(session.setup(HeaderArray(full_set(missing))), QEN_OK);
    EXPECT_EQ(session.detail,
              required(missing) ? QEN_DETAIL_MISSING : QEN_DETAIL_NONE);
    for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
      EXPECT_EQ(session.untouched(id), id == missing) << "TableID " << id;
  }
}

TEST(SetupInfo, NothingMatchingLeavesEverySlot) {
  std::vector<TableShape> other_set = full_set();
  // Every table now belongs to set 10 while the session asks for 9, so each class has a table but
  // none is a candidate.
  for (TableShape &shape : other_set) shape.csid = 10;
  Session session;
  ASSERT_EQ(session.setup(HeaderArray(other_set)), QEN_OK);
  EXPECT_EQ(session.detail, QEN_DETAIL_MISSING);
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
    EXPECT_TRUE(session.untouched(id)) << "TableID " << id;
}

// One extra table is appended to a full set, and missing_class, unless 0, is left out of that set.
// The extra competes with the table of its class by revision: for class 9, revision 1 ties, 2 wins
// and 0 loses.
struct ConflictCase {
  const char *what;
  std::uint16_t extra_class;
  std::uint16_t extra_revision;
  std::uint16_t missing_class;
  std::uint16_t detail;
  bool extra_chosen;
};

const ConflictCase conflict_cases[] = {
    {"two of a class, the first wins", 9, 1, 0, QEN_DETAIL_CONFLICT, false},
    {"two translation tables", 1, 1, 0, QEN_DETAIL_CONFLICT, false},
    {"two of a class that is not required", 2, 1, 0, QEN_DETAIL_CONFLICT,
     false},
    {"a newer one replaces the other", 9, 2, 0, QEN_DETAIL_NONE, true},
    {"an older one is dropped", 9, 0, 0, QEN_DETAIL_NONE, false},
    {"a missing required class outweighs a conflict", 9, 1, 3,
     QEN_DETAIL_MISSING, false},
};

TEST(SetupInfo, SeveralCandidatesForASlot) {
  for (const ConflictCase &c : conflict_cases) {
    SCOPED_TRACE(c.what);
    std::vector<TableShape> shapes = full_set(c.missing_class);
    TableShape extra = table_of_class(c.extra_class);
    extra.revision = c.extra_revision;
    shapes.push_back(extra);
    const HeaderArray array(shapes);
    Session session;
    ASSERT_EQ(session.setup(array), QEN_OK);
    EXPECT_EQ(session.detail, c.detail);
    // A left-out class listed ahead of the extra's class moves that table up by one. For class 9
    // the index is 18 - 9 = 9, and leaving out class 3 keeps it there because 3 comes later in the
    // list.
    const int first = QEN_TABLE_COUNT - c.extra_class -
                      (c.missing_class > c.extra_class ? 1 : 0);
    // The extra was appended last, so when chosen it is at count - 1, which is 18 in a set of 19
    // tables.
    EXPECT_EQ(index_of_class(array, session, c.extra_class),
              c.extra_chosen ? array.count() - 1 : first);
  }
}

// As a session opening asks: no pair of character sets.
TEST(SetupInfo, NoCharacterSetPairLeavesTheTranslationSlot) {
  Session session;
  ASSERT_EQ(session.setup(HeaderArray(full_set()), kNoCharset, kNoCharset),
            QEN_OK);
  // The 9 to 256 table does not match the absent pair, and class 1 is required, so its absence is
  // reported although the array holds such a table.
  EXPECT_EQ(session.detail, QEN_DETAIL_MISSING);
  EXPECT_TRUE(session.untouched(QEN_TABLE_TRANSLATION));
  EXPECT_FALSE(session.untouched(QEN_TABLE_COLLATE));
}

// A selection that matched only tables pushed out by a more specific one
// still succeeds: the slot is emptied and nothing counts as missing.
TEST(SetupInfo, SelectionLeftEmptyClearsTheSlot) {
  // The ordinary collation table is left out, so the one appended below is the only candidate for
  // the slot.
  std::vector<TableShape> shapes = full_set(QEN_TABLE_COLLATE);
  TableShape collate = table_of_class(QEN_TABLE_COLLATE);
  collate.countries = {"US", "**"};
  collate.languages = {"en", "**"};
  shapes.push_back(collate);
  Session session;
  ASSERT_EQ(session.setup(HeaderArray(shapes)), QEN_OK);
  EXPECT_EQ(session.detail, QEN_DETAIL_NONE);
  // Null rather than the mark: the slot was written, unlike that of a class with no matching
  // table.
  EXPECT_EQ(session.slot(QEN_TABLE_COLLATE), nullptr);
}

TEST(SetupInfo, WrongSignatureStopsTheSetup) {
  HeaderArray array(full_set());
  // One bad record among otherwise good ones is enough: no slot is filled, not even for the
  // classes whose records are intact.
  put_u16(array.record(5), 0);
  Session session;
  EXPECT_EQ(session.setup(array), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(session.detail, QEN_DETAIL_NONE);
  for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id)
    EXPECT_TRUE(session.untouched(id)) << "TableID " << id;
  // The character set is stored even though the setup fails, so a failed call does change the
  // record.
  EXPECT_EQ(session.record.CSID, kSessionCsid);
}

TEST(SetupInfo, RefusesAbsentArgumentsWithoutTouchingAnything) {
  const HeaderArray array(full_set());
  std::vector<const void *> list = found_list_for(array);
  Session session;
  // Separate from the session's own detail because the first call has no record; the same variable
  // then shows that none of the three calls wrote it.
  std::uint16_t detail = 0x7777;
  EXPECT_EQ(QEN_setup_info(nullptr, 9, 0, kUnkchar, "US", "en", 9, 256,
                           array.data(), list.data(), array.size(),
                           array.count(), &detail),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_setup_info(&session.record, 9, 0, kUnkchar, "US", "en", 9,
                           256, nullptr, list.data(), array.size(),
                           array.count(), &detail),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_setup_info(&session.record, 9, 0, kUnkchar, "US", "en", 9,
                           256, array.data(), nullptr, array.size(),
                           array.count(), &detail),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(detail, 0x7777);
  EXPECT_EQ(session.record.Unkchar, nullptr);
  EXPECT_EQ(session.record.CSID, 0);
  EXPECT_TRUE(session.untouched(QEN_TABLE_COLLATE));
}

TEST(SetupInfo, WorksWithoutADetailReference) {
  const HeaderArray array(full_set());
  std::vector<const void *> list = found_list_for(array);
  Session session;
  EXPECT_EQ(QEN_setup_info(&session.record, kSessionCsid, 0, kUnkchar, "US",
                           "en", kSessionCsid, kSecondCsid, array.data(),
                           list.data(), array.size(), array.count(), nullptr),
            QEN_OK);
  // Class 1 is listed last in the full set, so its index is 17 of 18.
  EXPECT_EQ(index_of_class(array, session, QEN_TABLE_TRANSLATION),
            QEN_TABLE_COUNT - 1);
}

}  // namespace
