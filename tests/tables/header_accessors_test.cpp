/*
 * Checks the QEN_get_table_* accessors against tables that the library writer builds in memory.
 * Each test describes a table, has OddPlaced lay out its bytes, and reads fields through the raw
 * header pointer. Beyond the values themselves, the tests fix which status answers a null
 * argument, a bad signature or a table of another class, and what the two translation accessors
 * leave in their result arrays in each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace {

namespace tlb = xostr::tools::tlb;

tlb::Table translation_table() {
  tlb::Table table;
  table.header.name = "cp850 to vexor";
  table.header.csid = 9;
  table.header.table_class = 1;
  // The two bytes differ, so a read in the wrong byte order would give 0x0312 and fail the check.
  table.header.revision = 0x1203;
  table.header.countries = {"US", "GB"};
  table.header.languages = {"en", "en"};
  table.xlate_name = "vexor";
  // 256 is 0x0100, so reading only the low byte would give 0 and swapping the bytes would give 1.
  table.xlate_csid = 256;
  return table;
}

// Only the class differs from the translation table's description; the translation name and
// character set stay filled in, so a refusal by the translation accessors is down to the class.
tlb::Table collation_table() {
  tlb::Table table = translation_table();
  table.header.table_class = 4;
  return table;
}

// The table's bytes at an odd address, so that no field can be read through
// an aligned 16-bit pointer.
struct OddPlaced {
  // The vector's heap storage starts at an even address, so copying to index 1 puts the header at
  // an odd one. The extra byte in the size makes room for that shift.
  explicit OddPlaced(const tlb::Table &table) {
    const tlb::Bytes bytes = tlb::table_bytes(table);
    storage.assign(bytes.size() + 1, 0);
    std::memcpy(storage.data() + 1, bytes.data(), bytes.size());
  }
  const std::uint8_t *header() const { return storage.data() + 1; }
  std::uint8_t *header() { return storage.data() + 1; }
  tlb::Bytes storage;
};

TEST(HeaderAccessors, ReadEachField) {
  const OddPlaced table(translation_table());
  const std::uint8_t *header = table.header();

  uint32_t table_class = 0;
  uint16_t csid = 0, revision = 0;
  const char *name = nullptr, *countries = nullptr, *languages = nullptr;
  ASSERT_EQ(QEN_get_table_class(header, &table_class), QEN_OK);
  ASSERT_EQ(QEN_get_table_charset(header, &csid), QEN_OK);
  ASSERT_EQ(QEN_get_table_rev(header, &revision), QEN_OK);
  ASSERT_EQ(QEN_get_table_name(header, &name), QEN_OK);
  ASSERT_EQ(QEN_get_table_countries(header, &countries), QEN_OK);
  ASSERT_EQ(QEN_get_table_languages(header, &languages), QEN_OK);
  EXPECT_EQ(table_class, 1u);
  EXPECT_EQ(csid, 9);
  EXPECT_EQ(revision, 0x1203);
  // Comparing addresses shows that the accessor returns a pointer into the header at offset 2, not
  // a copy, so the text lives only as long as the table's storage.
  EXPECT_EQ(name, reinterpret_cast<const char *>(header + 2));
  EXPECT_STREQ(name, "cp850 to vexor");
  EXPECT_EQ(countries, reinterpret_cast<const char *>(header + 136));
  // Only the five characters of the two joined codes are compared, so the check does not depend on
  // what follows them in the field.
  EXPECT_EQ(std::string(countries, 5), "US,GB");
  EXPECT_EQ(languages, reinterpret_cast<const char *>(header + 160));
  EXPECT_EQ(std::string(languages, 5), "en,en");

  uint16_t charsets[2] = {};
  const char *names[2] = {};
  ASSERT_EQ(QEN_get_table_xlate_charsets(header, charsets), QEN_OK);
  ASSERT_EQ(QEN_get_table_xlate_names(header, names), QEN_OK);
  // Index 0 is the table's own character set and index 1 the one it translates to; the names below
  // follow the same order.
  EXPECT_EQ(charsets[0], 9);
  EXPECT_EQ(charsets[1], 256);
  // The first name is the very pointer that QEN_get_table_name gave, while the second lies at
  // offset 192, after the header fields read above.
  EXPECT_EQ(names[0], name);
  EXPECT_EQ(names[1], reinterpret_cast<const char *>(header + 192));
  EXPECT_STREQ(names[1], "vexor");
}

TEST(HeaderAccessors, SwappedSignatureIsAccepted) {
  tlb::Table table = collation_table();
  // The signature is changed before OddPlaced writes the table, so the bytes under test carry it.
  table.header.signature = tlb::kSignature3T;
  const OddPlaced placed(table);
  uint32_t table_class = 0;
  EXPECT_EQ(QEN_get_table_class(placed.header(), &table_class), QEN_OK);
  EXPECT_EQ(table_class, 4u);
}

TEST(HeaderAccessors, RefuseAbsentReferences) {
  // The table is valid, so each refusal below can come only from the null argument.
  const OddPlaced table(translation_table());
  const void *header = table.header();
  uint32_t table_class = 0;
  uint16_t value = 0;
  const char *text = nullptr;
  EXPECT_EQ(QEN_get_table_class(nullptr, &table_class), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_class(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_charset(nullptr, &value), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_charset(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_rev(nullptr, &value), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_rev(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_name(nullptr, &text), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_name(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_countries(nullptr, &text), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_countries(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_languages(nullptr, &text), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_languages(header, nullptr), QEN_ERR_BAD_ARG);

  // The translation accessors leave their result alone when the header is
  // absent: the marking as empty comes after the reference checks.
  uint16_t charsets[2] = {7, 7};
  const char *names[2] = {"kept", "kept"};
  EXPECT_EQ(QEN_get_table_xlate_charsets(nullptr, charsets), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_xlate_names(nullptr, names), QEN_ERR_BAD_ARG);
  EXPECT_EQ(charsets[0], 7);
  EXPECT_EQ(charsets[1], 7);
  EXPECT_STREQ(names[0], "kept");
  EXPECT_STREQ(names[1], "kept");
  EXPECT_EQ(QEN_get_table_xlate_charsets(header, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_get_table_xlate_names(header, nullptr), QEN_ERR_BAD_ARG);
}

TEST(HeaderAccessors, RefuseAWrongSignature) {
  OddPlaced table(translation_table());
  // One changed byte at the start of the signature is enough to have the table refused, although
  // every other field is intact.
  table.header()[0] = 'X';
  const void *header = table.header();
  uint32_t table_class = 0;
  uint16_t value = 0;
  const char *text = nullptr;
  EXPECT_EQ(QEN_get_table_class(header, &table_class), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_charset(header, &value), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_rev(header, &value), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_name(header, &text), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_countries(header, &text), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_languages(header, &text), QEN_ERR_BAD_TABLE);

  // The arrays start with believable answers, so the 0xFFFF and null results below prove that the
  // accessors overwrote them. Unlike with a null header, a failed signature check comes after the
  // results are marked empty.
  uint16_t charsets[2] = {9, 256};
  const char *names[2] = {"a", "b"};
  EXPECT_EQ(QEN_get_table_xlate_charsets(header, charsets), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(QEN_get_table_xlate_names(header, names), QEN_ERR_BAD_TABLE);
  EXPECT_EQ(charsets[0], 0xFFFF);
  EXPECT_EQ(charsets[1], 0xFFFF);
  EXPECT_EQ(names[0], nullptr);
  EXPECT_EQ(names[1], nullptr);
}

// A well-formed table of class 4 gets QEN_ERR_NO_TABLE rather than QEN_ERR_BAD_TABLE, so a caller
// can tell a table without a translation from a damaged one. The results are still marked empty.
TEST(HeaderAccessors, TranslationFieldsOfAnotherClassAreNoTable) {
  const OddPlaced table(collation_table());
  uint16_t charsets[2] = {9, 256};
  const char *names[2] = {"a", "b"};
  EXPECT_EQ(QEN_get_table_xlate_charsets(table.header(), charsets),
            QEN_ERR_NO_TABLE);
  EXPECT_EQ(QEN_get_table_xlate_names(table.header(), names),
            QEN_ERR_NO_TABLE);
  EXPECT_EQ(charsets[0], 0xFFFF);
  EXPECT_EQ(charsets[1], 0xFFFF);
  EXPECT_EQ(names[0], nullptr);
  EXPECT_EQ(names[1], nullptr);
}

}  // namespace
