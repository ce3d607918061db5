/*
 * Looks up the character sets a table needs and hands its manifest entry to the builder for its
 * class. build_table is the entry point; it gives a list because a translation pair may become
 * several tables, while the other classes give one each.
 */
#include "table_builders.h"

namespace xostr::tools::tlbgen {

const Charset &Context::charset(const TableEntry &entry, std::uint16_t csid) const {
  const auto found = charsets.find(csid);
  if (found == charsets.end()) fail(entry, "needs the characters of CSID " + std::to_string(csid));
  return found->second;
}

// nullptr means that the manifest has no such group; a group whose code page is not loaded throws
// instead.
const Charset *Context::group_charset(const TableEntry &entry, std::uint8_t group) const {
  for (const GroupEntry &g : manifest.groups)
    if (g.group == group) return &charset(entry, g.csid);
  return nullptr;
}

namespace {

BuiltTable one_table(const TableEntry &entry, const Context &context) {
  // Class 2 gets no charset looked up here, since its entry may carry 0xFFFE, which the manifest
  // accepts undeclared and the lookup would refuse.
  switch (entry.table_class) {
    case 2:
      return leadbyte_table(entry, context);
    case 3:
      return marks_table(entry, context.charset(entry, entry.csid));
    case 4:
      return collation_table(entry, context.charset(entry, entry.csid), context);
    case 6:
      return compose_table(entry, context.charset(entry, entry.csid));
    case 7:
      return pitch_table(entry, context, true);
    case 8:
      return pitch_table(entry, context, false);
    case 9:
      return case_table(entry, context.charset(entry, entry.csid), true);
    case 10:
      return case_table(entry, context.charset(entry, entry.csid), false);
    case 13:
      return properties_table(entry, context.charset(entry, entry.csid));
    case 15:
      return strip_table(entry, context.charset(entry, entry.csid));
    default:
      fail(entry, "no builder for class " + std::to_string(entry.table_class));
  }
}

}  // namespace

std::vector<BuiltTable> build_table(const TableEntry &entry, const Context &context) {
  if (entry.table_class == 1) return translation_table(entry, context);
  std::vector<BuiltTable> built;
  built.push_back(one_table(entry, context));
  return built;
}

}  // namespace xostr::tools::tlbgen
