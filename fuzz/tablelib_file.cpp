// A table library file of any content, written where KORVO_CLS points, then
// read through every call that reaches it: sessions opened on it, table
// lists, tables put into sessions, translations between sessions, and the
// string calls that use the loaded tables.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tables/header_cache.h"

namespace {

using namespace xostr::fuzz;
using Bytes = std::vector<std::uint8_t>;

const std::string &library_directory() {
  static const std::string directory = [] {
    std::string d = private_directory("tlb");
    search_only(d, private_directory("system"));
    return d;
  }();
  return directory;
}

void write_library(const std::uint8_t *data, std::size_t size) {
  const std::string path = library_directory() + "/tablelib.tlb";
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// Lists the tables of a type and puts up to three of them into the session.
void list_and_set(xotSTRHStr h, std::uint16_t type) {
  const char **names = nullptr;
  if (xoSTRGetTableList(h, type, &names) != XOSTR_OK || names == nullptr) return;
  for (int k = 0; k < 3 && names[k] != nullptr; ++k) {
    if (h != 0) xoSTRSetTable(h, names[k]);
  }
  xoSTRFreeTableList(names);
}

void use(xotSTRHStr h, int width, const Bytes &text, xotSTRHStr other, int other_width) {
  HeapBytes source(text);
  for (std::size_t at = 0; at + width <= text.size(); at += width) {
    xoSTRIsalpha(h, source.get() + at);
    xoSTRIsupper(h, source.get() + at);
    xoSTRIsforcebrk(h, source.get() + at);
  }
  std::int16_t order = 0;
  xoSTREqual(h, source.get(), source.get() + (text.size() > 2u * width ? width : 0), 0, &order);
  HeapBytes upper(text);
  xoSTRIUpr(h, upper.get());
  HeapBytes converted(Bytes(text.size(), 0xEE));
  xoSTRConv(h, converted.get(), text.data(), 0x1F);
  // A translation gives each source character at most 26 bytes, the result
  // area of a lookup, whatever the tables hold: room for that and the
  // terminator, and not a byte more.
  HeapBytes target(Bytes(26 * (text.size() / width) + other_width, 0xEE));
  xoSTRCpyXlate(other, h, target.get(), text.data(), 0);
  xotSTRUniStr at = source.get();
  for (std::size_t guard = 0; guard <= text.size() && xoSTRNextWord(h, &at) == XOSTR_OK; ++guard) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  library_directory();
  FuzzedDataProvider in(data, size);
  // The choices come from the end of the input, the file is the rest.
  const auto first = kCharSets[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
  const auto second = kCharSets[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
  const auto what = in.ConsumeIntegral<std::uint8_t>();
  Bytes raw_text(in.ConsumeIntegralInRange<std::size_t>(0, 24));
  for (std::uint8_t &byte : raw_text) byte = in.ConsumeIntegral<std::uint8_t>();
  const Bytes file = in.ConsumeRemainingBytes<std::uint8_t>();
  write_library(file.data(), file.size());

  xotSTRHStr a = 0;
  xotSTRHStr b = 0;
  if (xoSTROpenStrSession(&a, &kCountry, kLanguage, first) != XOSTR_OK) std::abort();
  if (xoSTROpenStrSession(&b, &kCountry, kLanguage, second) != XOSTR_OK) std::abort();
  if (what & 0x01) list_and_set(a, XOSTR_TABLELIST_TRANSLATION);
  if (what & 0x02) list_and_set(a, XOSTR_TABLELIST_COLLATION);
  if (what & 0x04) list_and_set(0, (what & 0x08) != 0 ? 2 : 1);
  use(a, width_of(first), terminated(raw_text, width_of(first)), b, width_of(second));
  if (what & 0x10) use(b, width_of(second), terminated(raw_text, width_of(second)), a, width_of(first));
  xoSTRCloseStrSession(a);
  xoSTRCloseStrSession(b);
  // Every run reads the file afresh.
  xostr::tables::xoSTRIFreeTableHeaders();
  return 0;
}
