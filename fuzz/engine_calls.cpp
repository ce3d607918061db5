// The engine calls: the string operations and single-character routines on
// the records of sessions of the default table library, and the header
// accessors and table selection on header records and arrays of any
// content, each in a block of exactly its size.
#include <cstdint>
#include <string>
#include <vector>

#include "default_sessions.h"
#include "engine_exercise.h"

namespace {

using namespace xostr::fuzz;

// The shortest header record: the common header, the second character set
// of a translation table and the table-number mark.
constexpr std::size_t kHeaderRecord = 324;

void header_accessors(const Bytes &record) {
  HeapBytes header(record);
  const void *h = header.get();
  std::uint32_t table_class = 0;
  std::uint16_t value = 0;
  const char *text = nullptr;
  std::uint16_t charsets[2] = {};
  const char *names[2] = {};
  QEN_get_table_class(h, &table_class);
  QEN_get_table_charset(h, &value);
  QEN_get_table_rev(h, &value);
  QEN_get_table_name(h, &text);
  QEN_get_table_countries(h, &text);
  QEN_get_table_languages(h, &text);
  QEN_get_table_xlate_charsets(h, charsets);
  QEN_get_table_xlate_names(h, names);
}

// Results are dropped; the calls only have to stay inside their blocks. The draws share one input
// stream, so adding, removing or reordering one changes what every later draw yields for a saved
// input.
void selection(FuzzedDataProvider &in) {
  const auto header_size = in.ConsumeIntegralInRange<std::uint16_t>(0, 400);
  const auto headers = in.ConsumeIntegralInRange<std::uint16_t>(0, 6);
  const auto table_class = in.ConsumeIntegralInRange<std::uint16_t>(0, 19);
  // The bound 11 is the last index of the twelve entries in kCharSets and has to follow that list.
  const auto csid = kCharSets[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
  const auto other = in.ConsumeBool() ? std::uint16_t{0xFFFE}
                                      : kCharSets[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
  const auto revision = in.ConsumeIntegral<std::uint16_t>();
  const std::string country = in.ConsumeRandomLengthString(4);
  const std::string language = in.ConsumeRandomLengthString(4);
  Bytes array = in.ConsumeBytes<std::uint8_t>(std::size_t{header_size} * headers);
  // ConsumeBytes gives fewer bytes when the input runs short. Six headers of 400 bytes need 2400;
  // with 100 bytes left, the other 2300 become zeros, so the block still matches the size and
  // count passed on.
  array.resize(std::size_t{header_size} * headers, 0);
  // With a header size or count of 0 the array is empty, and get() hands the engine a null
  // pointer.
  HeapBytes block(array);
  HeapBytes country_text(widened(country, 1));
  HeapBytes language_text(widened(language, 1));
  const auto *c = reinterpret_cast<const char *>(country_text.get());
  const auto *l = reinterpret_cast<const char *>(language_text.get());
  // One slot more than there are headers, so data() points at a real element even when the count
  // is 0.
  std::vector<const void *> found(headers + 1u);
  QEN_find_tables(block.get(), header_size, headers, table_class, csid, revision, c, l, found.data());
  QEN_find_xlate_tables(block.get(), header_size, headers, csid, other, revision, c, l,
                        found.data());
  QENInfo info{};
  std::vector<const void *> chosen(headers + 1u);
  std::uint16_t detail = 0;
  QEN_setup_info(&info, csid, in.ConsumeIntegral<std::uint8_t>(), nullptr, c, l, csid, other,
                 block.get(), chosen.data(), header_size, headers, &detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &sessions = default_sessions();
  FuzzedDataProvider in(data, size);
  const auto pick = [&] { return in.ConsumeIntegralInRange<std::size_t>(0, sessions.size() - 1); };
  const Session &s1 = sessions[pick()];
  const Session &s2 = sessions[pick()];
  // The session handle is used directly as a pointer to the engine's record. Both picks may land
  // on the same session.
  const auto *info1 = reinterpret_cast<const QENInfo *>(s1.handle);
  const auto *info2 = reinterpret_cast<const QENInfo *>(s2.handle);
  const auto what = in.ConsumeIntegral<std::uint8_t>();
  // The low three bits switch their blocks independently: 5 runs the header accessors and the
  // character routines but not the selection. A block that runs also uses up input, so the text
  // below starts later.
  if (what & 0x01) {
    Bytes record = in.ConsumeBytes<std::uint8_t>(kHeaderRecord);
    record.resize(kHeaderRecord, 0);
    header_accessors(record);
  }
  if (what & 0x02) selection(in);
  const auto capacity = in.ConsumeIntegralInRange<std::uint16_t>(0, 8);
  const auto lookup_flags = in.ConsumeIntegral<std::uint16_t>();
  // The text is cut at its first zero unit in the width of s1, so string_operations must take
  // info1 as the source side.
  const Bytes text = terminated(in.ConsumeRemainingBytes<std::uint8_t>(), s1.width);
  HeapBytes heap_text(text);
  if (what & 0x04) character_routines(*info1, heap_text, capacity, lookup_flags);
  // The first provider is empty by now and would give only minimum values, so length, target size
  // and flags would always be 0. A second one over the same data rereads the bytes that also chose
  // the sessions.
  FuzzedDataProvider operations(data, size);
  string_operations(operations, *info1, *info2, text);
  return 0;
}
