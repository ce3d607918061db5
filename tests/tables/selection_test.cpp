/*
 * Runs the two table searches, QEN_find_tables and QEN_find_xlate_tables, over header arrays built
 * in memory and compares the status and the chosen records with what is expected. The find helpers
 * give the search the raw array with its record size and count, then turn the addresses it stored
 * into record indexes, so expectations read as positions in the list of shapes. The rules are
 * taken in groups: locale, specific over generic tables, revision, character set, signature and
 * arguments, and last the pair of a translation table. Several tests combine two rules to fix the
 * order in which they apply.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "header_array_fixture.h"
#include "xostr/engine.h"

namespace {

using namespace xostr::testing;

// Comparing indexes also checks the form of the found list: a missing 0 entry shows as a trailing
// -2, and an address that is no record start as -1.
struct Found {
  QEN_STATUS status;
  std::vector<int> indexes;
};

Found find(const HeaderArray &array, std::uint16_t table_class,
           std::uint16_t csid, std::uint16_t revision, const char *country,
           const char *language) {
  std::vector<const void *> list = found_list_for(array);
  const QEN_STATUS status =
      QEN_find_tables(array.data(), array.size(), array.count(), table_class,
                      csid, revision, country, language, list.data());
  return {status, found_indexes(array, list)};
}

Found find_xlate(const HeaderArray &array, std::uint16_t from,
                 std::uint16_t to, std::uint16_t revision,
                 const char *country = "US", const char *language = "en") {
  std::vector<const void *> list = found_list_for(array);
  const QEN_STATUS status =
      QEN_find_xlate_tables(array.data(), array.size(), array.count(), from,
                            to, revision, country, language, list.data());
  return {status, found_indexes(array, list)};
}

// The default revision 0 finds the revision 1 tables that TableShape makes by default, so it is no
// exact revision number. Tests that depend on the difference between newest and any pass the named
// constant.
Found find_us_en(const HeaderArray &array, std::uint16_t revision = 0,
                 std::uint16_t csid = QEN_CSID_ANY) {
  return find(array, 4, csid, revision, "US", "en");
}

using Indexes = std::vector<int>;

// ---- Locale -----------------------------------------------------------

struct LocaleCase {
  const char *what;
  // Entry i here and entry i of languages form one pair; the order of both lists matters.
  std::vector<std::string> countries;
  std::vector<std::string> languages;
  // A null pointer is a request without a country; the same holds for language.
  const char *country;
  const char *language;
  bool matches;
};

// With two specific codes, one position must fit in both lists: {"US", "GB"} with {"fr", "en"}
// gives the pairs US/fr and GB/en, so US/en fails although both codes are listed. Once one code is
// generic (null or containing "**"), the other is looked for in its whole list whatever its
// position: null/"fr" fits {"US", "DE"} with {"en", "fr"}. "**" in the record fits every code.
const LocaleCase locale_cases[] = {
    {"a ** pair serves a specific request", {"**"}, {"**"}, "US", "en", true},
    {"exact pair", {"US"}, {"en"}, "US", "en", true},
    {"a later pair", {"GB", "US"}, {"en", "en"}, "US", "en", true},
    {"country and language only in different pairs",
     {"US", "GB"}, {"fr", "en"}, "US", "en", false},
    {"the pair's language differs", {"US"}, {"fr"}, "US", "en", false},
    {"** country in a later pair", {"US", "**"}, {"fr", "en"}, "US", "en",
     true},
    {"** language in the pair", {"US"}, {"**"}, "US", "en", true},
    {"codes are case-sensitive", {"us"}, {"en"}, "US", "en", false},
    {"pairs end with the shorter list", {"GB", "US"}, {"en"}, "US", "en",
     false},
    {"only the first two characters of a request count", {"US"}, {"en"},
     "USA", "eng", true},
    {"absent country: the language anywhere in the list",
     {"US", "DE"}, {"en", "fr"}, nullptr, "fr", true},
    {"** country: the language at a specific country's position",
     {"US"}, {"fr"}, "**", "fr", true},
    {"a request containing ** is generic", {"US"}, {"en"}, "X**", "en", true},
    {"generic country, language not in the list", {"US"}, {"en"}, nullptr,
     "fr", false},
    {"generic country, language not listed, yet a ** pair fits",
     {"**"}, {"**"}, "**", "fr", true},
    {"absent language: the country anywhere in the list",
     {"US", "DE"}, {"en", "en"}, "DE", nullptr, true},
    {"generic language, country not in the list", {"US"}, {"en"}, "DE", "**",
     false},
    {"both generic", {"US"}, {"en"}, nullptr, nullptr, true},
};

// Each record stands alone in its array, so no other table can push it out. A failed match must
// still write the 0 entry at the start of the list; otherwise indexes would hold -1 and -2 instead
// of being empty.
TEST(FindTables, MatchesTheLocale) {
  for (const LocaleCase &c : locale_cases) {
    SCOPED_TRACE(c.what);
    TableShape shape;
    shape.countries = c.countries;
    shape.languages = c.languages;
    // The temporary array lives until the end of this statement, and find has turned the addresses
    // into indexes by then.
    const Found found = find(HeaderArray({shape}), 4, QEN_CSID_ANY, 0,
                             c.country, c.language);
    EXPECT_EQ(found.status, c.matches ? QEN_OK : QEN_NOT_FOUND);
    EXPECT_EQ(found.indexes, c.matches ? Indexes{0} : Indexes{});
  }
}

// A list that fills its 24 bytes has no terminator; a search must not run
// on into the next field.
TEST(FindTables, ListsEndAfterTwentyFourBytes) {
  HeaderArray array({TableShape{}});
  std::uint8_t *record = array.record(0);
  // Countries take offsets 136 to 159 and languages 160 to 183. The bytes are laid so that "DE"
  // exists only across the border at 159/160, and "fr" only across 183/184.
  std::memset(record + 136, 'x', 23);
  record[159] = 'D';
  std::memset(record + 160, 'y', 23);
  record[160] = 'E';
  record[183] = 'f';
  record[184] = 'r';  // first byte of Data

  // The absent language makes this a search through the whole country list, so the result depends
  // on where that list ends.
  EXPECT_EQ(find(array, 4, QEN_CSID_ANY, 0, "DE", nullptr).status,
            QEN_NOT_FOUND);
  EXPECT_EQ(find(array, 4, QEN_CSID_ANY, 0, nullptr, "fr").status,
            QEN_NOT_FOUND);
  // "xD" lies at offsets 158 and 159, the last two bytes of the list. It must be found, so the
  // limit may not cut the search short either.
  EXPECT_EQ(find(array, 4, QEN_CSID_ANY, 0, "xD", nullptr).indexes,
            Indexes{0});
}

// ---- Specific tables over generic ones ----------------------------------

TEST(FindTables, SpecificTablesPushOutTablesForEveryLocale) {
  const TableShape specific{.countries = {"US"}, .languages = {"en"}};
  const TableShape generic{};
  EXPECT_EQ(find_us_en(HeaderArray({specific, generic})).indexes, Indexes{0});
  // The generic record comes first here, so it has already matched when the specific one turns up
  // and must still be dropped.
  EXPECT_EQ(find_us_en(HeaderArray({generic, specific})).indexes, Indexes{1});
  // Only a record generic in both lists goes.
  const TableShape any_country{.countries = {"**"}, .languages = {"en"}};
  // A record with "**" in just one list stays beside a specific one. It does not count as specific
  // itself when "**" stands for the country: the last check keeps both generic records next to
  // any_country.
  const TableShape any_language{.countries = {"US"}, .languages = {"**"}};
  EXPECT_EQ(
      find_us_en(HeaderArray({generic, any_country, any_language, specific}))
          .indexes,
      (Indexes{1, 2, 3}));
  // Without a specific match the generic tables stay.
  EXPECT_EQ(find_us_en(HeaderArray({generic, any_country, generic})).indexes,
            (Indexes{0, 1, 2}));
}

TEST(FindTables, RecordWithSpecificAndGenericPairsRemovesItself) {
  const TableShape both{.countries = {"US", "**"}, .languages = {"en", "**"}};
  const Found found = find_us_en(HeaderArray({both}));
  EXPECT_EQ(found.status, QEN_OK);
  EXPECT_EQ(found.indexes, Indexes{});
}

// Record 0 is for set 9 and the request is for set 5. Its US/en pair still pushes out the generic
// record 1, which is for any set, and then record 0 fails on its own set. Nothing is left, and the
// status is QEN_OK.
TEST(FindTables, SpecificPairCountsEvenWhenItsRecordFailsTheCharset) {
  const TableShape specific_csid9{
      .csid = 9, .countries = {"US"}, .languages = {"en"}};
  const Found found = find_us_en(HeaderArray({specific_csid9, TableShape{}}),
                                 0, 5);
  EXPECT_EQ(found.status, QEN_OK);
  EXPECT_EQ(found.indexes, Indexes{});
}

// The class is tested before the locale counts: the class 5 record fits US/en but leaves the
// generic class 4 record in place.
TEST(FindTables, SpecificRecordOfAnotherClassDoesNotCount) {
  const TableShape other_class{
      .table_class = 5, .countries = {"US"}, .languages = {"en"}};
  EXPECT_EQ(find_us_en(HeaderArray({other_class, TableShape{}})).indexes,
            Indexes{1});
}

// ---- Revision -----------------------------------------------------------

struct RevisionCase {
  // Entry k is the revision of record k.
  std::vector<std::uint16_t> revisions;
  std::uint16_t requested;
  Indexes expected;
};

// The newest request keeps all records that share the highest revision: {1, 2, 2} gives 1 and 2.
// 0x8000 beats 1, so revisions compare as unsigned numbers; as a signed 16-bit value it would be
// negative and lose. In {0, 0} the highest is 0, which must not be taken for no table found.
const RevisionCase revision_cases[] = {
    {{1, 2, 2}, QEN_REVISION_NEWEST, {1, 2}},
    {{1, 2, 2}, QEN_REVISION_ANY, {0, 1, 2}},
    {{1, 2, 2}, 1, {0}},
    {{1, 2, 2}, 3, {}},
    {{0x8000, 1}, QEN_REVISION_NEWEST, {0}},
    {{0, 0}, QEN_REVISION_NEWEST, {0, 1}},
};

TEST(FindTables, SelectsByRevision) {
  for (const RevisionCase &c : revision_cases) {
    SCOPED_TRACE(::testing::Message() << "requested " << c.requested);
    std::vector<TableShape> shapes;
    for (std::uint16_t revision : c.revisions)
      shapes.push_back(TableShape{.revision = revision});
    const Found found = find_us_en(HeaderArray(shapes), c.requested);
    EXPECT_EQ(found.status, c.expected.empty() ? QEN_NOT_FOUND : QEN_OK);
    EXPECT_EQ(found.indexes, c.expected);
  }
}

// The newest revision is taken among the tables that survive the preference
// for specific ones.
TEST(FindTables, NewestIsChosenAfterGenericTablesLeave) {
  // If the newest were taken first, revision 2 would win, the generic record holding it would then
  // leave, and nothing would remain.
  const TableShape specific{
      .revision = 1, .countries = {"US"}, .languages = {"en"}};
  const TableShape generic{.revision = 2};
  EXPECT_EQ(find_us_en(HeaderArray({specific, generic}), QEN_REVISION_NEWEST)
                .indexes,
            Indexes{0});
}

// ---- Character set ------------------------------------------------------

struct CharsetCase {
  const char *what;
  std::uint16_t table_class;
  std::uint16_t csid;
  std::uint16_t at_320;  // XlateCSID of a translation record
  std::uint16_t requested;
  bool matches;
};

// The second set at offset 320 counts for class 1 alone: 256 there fits a request for 256 in a
// translation record, while the last row has the same bytes in a class 4 record and must fail.
const CharsetCase charset_cases[] = {
    {"same set", 4, 9, 0, 9, true},
    {"other set", 4, 9, 0, 10, false},
    {"table for every set", 4, QEN_CSID_ANY, 0, 10, true},
    {"request for any set", 4, 9, 0, QEN_CSID_ANY, true},
    {"translation table's second set", 1, 9, 256, 256, true},
    {"translation table, neither set", 1, 9, 256, 10, false},
    {"offset 320 of another class is no second set", 4, 9, 256, 256, false},
};

TEST(FindTables, MatchesTheCharacterSet) {
  for (const CharsetCase &c : charset_cases) {
    SCOPED_TRACE(c.what);
    HeaderArray array({TableShape{.table_class = c.table_class, .csid = c.csid}});
    // Patched into the finished record, low byte first, so that the class 4 rows carry a chosen
    // value at this offset as well.
    put_u16(array.record(0) + 320, c.at_320);
    const Found found =
        find(array, c.table_class, c.requested, 0, "US", "en");
    EXPECT_EQ(found.indexes, c.matches ? Indexes{0} : Indexes{});
  }
}

// A record that ends before offset 322 holds no XlateCSID: what lies there
// belongs to the next record.
TEST(FindTables, ShortTranslationRecordHasNoSecondSet) {
  const TableShape translation{.table_class = 1, .csid = 9, .xlate_csid = 256};
  // With 200-byte records, offset 320 of record 0 is byte 120 of record 1, where 257 is planted. A
  // search that ignored the record size would match it, and for record 1 it would read at 520,
  // past the 400 bytes of the array.
  HeaderArray array({translation, translation}, 200);
  put_u16(array.record(1) + 120, 257);  // offset 320 of record 0

  EXPECT_EQ(find(array, 1, 257, 0, "US", "en").status, QEN_NOT_FOUND);
  EXPECT_EQ(find_xlate(array, 9, 257, 0).status, QEN_NOT_FOUND);
  // The first set lies within the short record and goes on matching in both.
  EXPECT_EQ(find(array, 1, 9, 0, "US", "en").indexes, (Indexes{0, 1}));
}

// ---- Signature and arguments ------------------------------------------

TEST(FindTables, WrongSignatureStopsTheScan) {
  // The middle record has class 7, which neither search asks for, yet its signature is checked.
  // Record 0 has already matched in the first search, and the error still replaces QEN_OK.
  HeaderArray array({TableShape{}, TableShape{.table_class = 7}, TableShape{}});
  put_u16(array.record(1), 0x3355);
  EXPECT_EQ(find_us_en(array).status, QEN_ERR_BAD_TABLE);
  EXPECT_EQ(find_xlate(array, 9, 256, 0).status, QEN_ERR_BAD_TABLE);
}

// Only the signature changes; the other fields stay as written. The record is still found by class
// 4, so this value does not make the search swap the bytes of the class, which would then read
// 0x0400.
TEST(FindTables, SwappedSignatureIsAccepted) {
  HeaderArray array({TableShape{}});
  put_u16(array.record(0), 0x5433);
  EXPECT_EQ(find_us_en(array).indexes, Indexes{0});
}

TEST(FindTables, RecordOfTheCommonHeaderAloneIsEnough) {
  EXPECT_EQ(find_us_en(HeaderArray({TableShape{}}, 192)).indexes, Indexes{0});
}

TEST(FindTables, RefusesBadArguments) {
  const HeaderArray array({TableShape{}}, 192);
  struct ArgCase {
    const char *what;
    const void *headers;
    std::uint16_t size;
    std::uint16_t count;
    bool with_list;
  };
  // Each row differs from a valid call in one argument. 191 is one byte short of the 192 that the
  // test above accepts, and a count of 0 is a bad argument, not QEN_NOT_FOUND.
  const ArgCase cases[] = {
      {"no header array", nullptr, 192, 1, true},
      {"no found list", array.data(), 192, 1, false},
      {"record size 0", array.data(), 0, 1, true},
      {"record smaller than the common header", array.data(), 191, 1, true},
      {"no records", array.data(), 192, 0, true},
  };
  for (const ArgCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<const void *> list = found_list_for(array);
    // The filler address. A refused call may write nothing to the list, not even the 0 entry.
    const void *const untouched = list[0];
    const void **target = c.with_list ? list.data() : nullptr;
    EXPECT_EQ(QEN_find_tables(c.headers, c.size, c.count, 4, QEN_CSID_ANY, 0,
                              "US", "en", target),
              QEN_ERR_BAD_ARG);
    EXPECT_EQ(QEN_find_xlate_tables(c.headers, c.size, c.count, 9, 256, 0,
                                    "US", "en", target),
              QEN_ERR_BAD_ARG);
    EXPECT_EQ(list[0], untouched);
  }
}

// ---- Translation tables -------------------------------------------------

const TableShape xlate_9_256{.table_class = 1, .csid = 9, .xlate_csid = 256};

TEST(FindXlateTables, MatchesThePairInEitherOrder) {
  // Record 0 has set 9 but class 4, so a search that ignored the class could report index 0.
  const HeaderArray array({TableShape{.csid = 9}, xlate_9_256});
  struct PairCase {
    std::uint16_t from, to;
    bool matches;
  };
  // Each requested set is compared on its own with the table's two, so one
  // set named twice fits as well; 0xFFFE is no wildcard here.
  const PairCase cases[] = {
      {9, 256, true},  {256, 9, true},         {9, 850, false},
      {9, 9, true},    {0xFFFF, 0xFFFF, false}, {QEN_CSID_ANY, 256, false},
  };
  for (const PairCase &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " and " << c.to);
    const Found found = find_xlate(array, c.from, c.to, 0);
    EXPECT_EQ(found.status, c.matches ? QEN_OK : QEN_NOT_FOUND);
    EXPECT_EQ(found.indexes, c.matches ? Indexes{1} : Indexes{});
  }
}

// Revisions 1 and 2 are compared before the sets are. The newest is 2, which leaves only the 9/850
// table, so a request for 9/256 fails although an older table fits. QEN_REVISION_ANY still reaches
// it.
TEST(FindXlateTables, NewestRevisionIsChosenBeforeThePair) {
  TableShape old_pair = xlate_9_256;
  TableShape newer_other{
      .table_class = 1, .csid = 9, .revision = 2, .xlate_csid = 850};
  const HeaderArray array({old_pair, newer_other});
  EXPECT_EQ(find_xlate(array, 9, 256, QEN_REVISION_NEWEST).status,
            QEN_NOT_FOUND);
  EXPECT_EQ(find_xlate(array, 9, 256, QEN_REVISION_ANY).indexes, Indexes{0});
  EXPECT_EQ(find_xlate(array, 9, 850, QEN_REVISION_NEWEST).indexes,
            Indexes{1});
}

TEST(FindXlateTables, SelectsByLocale) {
  TableShape german = xlate_9_256;
  german.countries = {"DE"};
  german.languages = {"de"};
  EXPECT_EQ(find_xlate(HeaderArray({german}), 9, 256, 0).status,
            QEN_NOT_FOUND);
  // A generic table for the pair gives way to a specific one for another.
  TableShape specific_other = xlate_9_256;
  // The US/en table for 9/850 pushes out the generic 9/256 table and then fails the pair itself.
  // The empty result is QEN_NOT_FOUND here, while QEN_find_tables answers QEN_OK when its last
  // table fails on the character set.
  specific_other.xlate_csid = 850;
  specific_other.countries = {"US"};
  specific_other.languages = {"en"};
  EXPECT_EQ(find_xlate(HeaderArray({xlate_9_256, specific_other}), 9, 256, 0)
                .status,
            QEN_NOT_FOUND);
}

}  // namespace
