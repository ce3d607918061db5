// xostr-tlbgen <manifest> <output>: compiles a manifest into a table
// library and reports every table's size and coverage.
#include <chrono>
#include <cstdio>
#include <exception>
#include <map>

#include "charset.h"
#include "manifest.h"
#include "table_builders.h"
#include "tablelib_writer.h"
#include "vexor_charset.h"

namespace tlbgen = xostr::tools::tlbgen;
namespace tlb = xostr::tools::tlb;

namespace {

// The header array of a library may hold at most this many bytes.
constexpr std::size_t kHeaderArrayLimit = 32200;

// Returns the program's exit status: 0 once the library is written, 1 when the header array is too
// large. Mistakes in the manifest or in a table arrive as exceptions, which pass through here to
// main.
int run(const char *manifest_path, const char *output_path) {
  const auto start = std::chrono::steady_clock::now();
  const tlbgen::Manifest manifest = tlbgen::read_manifest(manifest_path);
  tlbgen::Charsets charsets;
  for (const auto &entry : manifest.charsets)
    if (entry.converter != "vexor")
      charsets.emplace(entry.csid, tlbgen::load_charset(entry.csid, entry.converter, entry.label));
  // VEXOR is made of the code pages of its groups, so it comes last.
  std::vector<tlbgen::VexorGroup> groups;
  // Each group keeps a pointer into charsets. A std::map does not move its elements, so adding
  // VEXOR below leaves the pointers valid; the manifest reader refuses a group whose charset is
  // undeclared, so at() finds each one.
  for (const auto &group : manifest.groups)
    groups.push_back({group.group, &charsets.at(group.csid)});
  for (const auto &entry : manifest.charsets)
    if (entry.converter == "vexor")
      charsets.emplace(entry.csid, tlbgen::vexor_charset(entry.csid, entry.label, groups));
  // The context holds references, so manifest and charsets must outlive it, and charsets must be
  // complete by now.
  const tlbgen::Context context{manifest, charsets};

  tlb::Library library;
  library.name = manifest.library_name;
  std::printf("%-44s %5s %5s %6s %s\n", "table", "class", "csid", "bytes", "coverage");
  for (const auto &entry : manifest.tables) {
    for (tlbgen::BuiltTable &built : tlbgen::build_table(entry, context)) {
      // Printed before the move below, which takes the name away with the table.
      std::printf("%-44s %5u %5u %6zu %zu of %zu\n", built.table.header.name.c_str(),
                  entry.table_class, entry.csid, built.size, built.covered, built.repertoire);
      library.tables.push_back(std::move(built.table));
    }
  }
  tlb::Layout layout;
  const tlb::Bytes bytes = tlb::library_bytes(library, &layout);
  // If header and padding took 140 bytes together, 230 tables would need exactly 32200 and still
  // pass; one more would end the run before write_file.
  const std::size_t header_array = (layout.header_size + layout.pad_size) * library.tables.size();
  if (header_array > kHeaderArrayLimit) {
    std::fprintf(stderr, "xostr-tlbgen: the header array needs %zu bytes, more than %zu\n",
                 header_array, kHeaderArrayLimit);
    return 1;
  }
  tlb::write_file(output_path, bytes);
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  std::printf("%s: %zu tables, %zu bytes (header array %zu bytes), %.2f s\n", output_path,
              library.tables.size(), bytes.size(), header_array, elapsed.count());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  // argc counts the program's own name. Status 2 sets wrong usage apart from a failed run, which
  // gives 1.
  if (argc != 3) {
    std::fprintf(stderr, "usage: xostr-tlbgen <manifest> <output>\n");
    return 2;
  }
  try {
    return run(argv[1], argv[2]);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "xostr-tlbgen: %s\n", error.what());
    return 1;
  }
}
