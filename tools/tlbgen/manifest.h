// The manifest: the plain-text recipe of a table library.
//
//   # comment
//   library <name...>
//   charset <csid> <icu-converter | unicode | vexor> <label...>
//   group <vexor group> <csid>
//   codepage <csid> <icu-converter> <label...>
//   include <manifest>
//   table <class> <csid>[/<csid>] <countries> <languages> <revision> <data> <name...>
//
// <class> is a class number or its name (xlate, leadbyte, marks, collate,
// compose, halfpitch, fullpitch, upper, lower, properties, strip); a
// translation table names two character sets, and 0xFFFE stands for every
// character set. <countries> and <languages> are comma
// lists whose k-th codes form a pair ("**" for every one). <data> names what
// the table is made from: "icu" for the character data of the charsets,
// "icu:<locale>" for a collation of that locale, "icu:first=<lo>-<hi>" for a
// table whose double-byte characters with both bytes in lo..hi are
// covered before any other when the table cannot hold them all,
// "icu:parts" (or "icu:first=<lo>-<hi>,parts") for a translation pair that
// is split into parts instead of cut when one table cannot hold it, and
// "x11:<Compose file>" for a compose table. A "group" line gives a VEXOR
// group the characters of a code page. A "codepage" line declares a charset
// and gives it the tables every code page has: translation with Unicode
// (which the manifest must declare as CSID 160), properties, upper and lower
// case, accent stripping and generic collation, each named after the label.
// An "include" line reads another manifest's statements in its place; a
// relative name is taken from the including manifest's folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace xostr::tools::tlbgen {

struct CharsetEntry {
  std::uint16_t csid = 0;
  std::string converter;  // an ICU converter name, or "unicode"
  std::string label;
};

struct GroupEntry {
  std::uint8_t group = 0;
  std::uint16_t csid = 0;
};

struct TableEntry {
  std::uint16_t table_class = 0;
  std::uint16_t csid = 0;
  std::optional<std::uint16_t> xlate_csid;  // translation tables only
  std::vector<std::string> countries;
  std::vector<std::string> languages;
  std::uint16_t revision = 1;
  std::string data;  // "icu", "icu:<argument>" or "x11:<file>"
  std::string name;
  int line = 0;  // for messages
};

struct Manifest {
  std::string library_name = "xostr table library";
  std::vector<CharsetEntry> charsets;
  std::vector<GroupEntry> groups;
  std::vector<TableEntry> tables;

  const CharsetEntry *charset(std::uint16_t csid) const;
  // The VEXOR group of a code page, 0 when it has none.
  std::uint8_t group_of(std::uint16_t csid) const;
};

// Reads a manifest; throws std::runtime_error naming the file and line of
// the first mistake.
Manifest read_manifest(const std::filesystem::path &path);
Manifest parse_manifest(const std::string &text, const std::string &origin);

}  // namespace xostr::tools::tlbgen
