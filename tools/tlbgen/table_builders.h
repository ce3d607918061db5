// Builds one table of the library from its manifest entry and the
// repertoires of the character sets.
#pragma once

#include "manifest.h"
#include "table_common.h"

namespace xostr::tools::tlbgen {

struct Context {
  const Manifest &manifest;
  const Charsets &charsets;

  const Charset &charset(const TableEntry &entry, std::uint16_t csid) const;
  // The code page of a VEXOR group; nullptr when the manifest gives the
  // group none.
  const Charset *group_charset(const TableEntry &entry, std::uint8_t group) const;
};

// Throws std::runtime_error when the entry cannot be built or its table
// does not fit in 65535 bytes. One table, or the parts of a translation
// pair the entry splits.
std::vector<BuiltTable> build_table(const TableEntry &entry, const Context &context);

// The builders, by kind of table.
BuiltTable properties_table(const TableEntry &entry, const Charset &set);
BuiltTable case_table(const TableEntry &entry, const Charset &set, bool upper);
BuiltTable strip_table(const TableEntry &entry, const Charset &set);
BuiltTable marks_table(const TableEntry &entry, const Charset &set);
BuiltTable collation_table(const TableEntry &entry, const Charset &set, const Context &context);
BuiltTable leadbyte_table(const TableEntry &entry, const Context &context);
std::vector<BuiltTable> translation_table(const TableEntry &entry, const Context &context);
BuiltTable pitch_table(const TableEntry &entry, const Context &context, bool to_half);
BuiltTable compose_table(const TableEntry &entry, const Charset &vexor);

}  // namespace xostr::tools::tlbgen
