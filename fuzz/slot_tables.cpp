// Tables of any content put straight into the slots of session records,
// then every engine operation and the string calls that read tables. Each
// table is a block of the library's memory services, as a loaded table is,
// so that the library knows its size: no call may read outside it, nor
// outside the texts.
#include <cstdint>
#include <vector>

#include "default_sessions.h"
#include "engine_exercise.h"
#include "platform/memory_services.h"

namespace {

using namespace xostr::fuzz;

// Sessions opened without a table library, so that every slot is empty
// until the harness fills it; one per character set.
const std::vector<Session> &bare_sessions() {
  static const OpenSessions open = [] {
    const std::string none = private_directory("none");
    search_only(none, none);
    std::vector<Session> opened;
    for (const xotSTRCharSet csid : kCharSets) {
      Session s{0, csid, width_of(csid)};
      if (xoSTROpenStrSession(&s.handle, &kCountry, kLanguage, csid) != XOSTR_OK) std::abort();
      opened.push_back(s);
    }
    return OpenSessions{opened};
  }();
  return open.sessions;
}

// A block of the memory services holding bytes; freed with the object.
class TableBlock {
 public:
  explicit TableBlock(const Bytes &bytes) {
    if (xostr::platform::xoMEMPtrAllocate(static_cast<std::uint32_t>(bytes.size()), 0, &block_) != 0) {
      std::abort();
    }
    if (!bytes.empty()) std::memcpy(block_, bytes.data(), bytes.size());
  }
  ~TableBlock() { xostr::platform::xoMEMPtrFree(block_); }
  TableBlock(const TableBlock &) = delete;
  TableBlock &operator=(const TableBlock &) = delete;
  void *get() const { return block_; }

 private:
  void *block_ = nullptr;
};

// A table: mostly a well-formed start (signature, CSID, class), so that the
// bodies get read, then the fuzzer's bytes.
Bytes table_bytes(FuzzedDataProvider &in, std::uint16_t id) {
  const auto size = in.ConsumeIntegralInRange<std::size_t>(0, 1024);
  Bytes bytes = in.ConsumeBytes<std::uint8_t>(size);
  if (in.ConsumeBool() && bytes.size() >= 192) {
    bytes[0] = 0x54;
    bytes[1] = 0x33;
    const std::uint16_t csid = kCharSets[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
    const std::uint16_t any = in.ConsumeBool() ? 0xFFFE : csid;
    bytes[130] = static_cast<std::uint8_t>(any);
    bytes[131] = static_cast<std::uint8_t>(any >> 8);
    bytes[132] = static_cast<std::uint8_t>(id);
    bytes[133] = 0;
  }
  return bytes;
}

void string_calls(xotSTRHStr h, int width, const Bytes &a, const Bytes &b, std::uint16_t flags) {
  HeapBytes ha(a);
  HeapBytes hb(b);
  using Test = xotSTATUS (*)(xotSTRHStr, xotSTRConstUniStr);
  for (std::size_t at = 0; at + width <= a.size(); at += width) {
    for (const Test test : {xoSTRIsalpha, xoSTRIsalnum, xoSTRIscntrl, xoSTRIsdigit, xoSTRIslower,
                            xoSTRIspunct, xoSTRIsspace, xoSTRIsforcebrk, xoSTRIsupper,
                            xoSTRIsxdigit}) {
      test(h, ha.get() + at);
    }
  }
  std::int16_t order = 0;
  xoSTREqual(h, ha.get(), hb.get(), flags, &order);
  xoSTRnEqual(h, ha.get(), hb.get(), flags, flags & 0xFF, &order);
  for (auto map : {xoSTRIUpr, xoSTRILwr}) {
    HeapBytes copy(a);
    map(h, copy.get());
  }
  HeapBytes target(Bytes(a.size(), 0xEE));
  xoSTRConv(h, target.get(), a.data(), flags);
  walk_breaks(h, ha, width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &sessions = bare_sessions();
  FuzzedDataProvider in(data, size);
  const auto pick = [&] { return in.ConsumeIntegralInRange<std::size_t>(0, sessions.size() - 1); };
  const xotSTRHStr h1 = sessions[pick()].handle;
  const xotSTRHStr h2 = sessions[pick()].handle;
  auto *info1 = reinterpret_cast<QENInfo *>(h1);
  auto *info2 = reinterpret_cast<QENInfo *>(h2);
  const std::uint8_t own_group = info1->OptimizationGroup;
  QEN_set_info_charset(info1, info1->CSID, in.ConsumeIntegral<std::uint8_t>());

  // Up to four tables, each into a slot of one of the two records.
  std::vector<std::unique_ptr<TableBlock>> tables;
  const auto count = in.ConsumeIntegralInRange<int>(1, 4);
  for (int k = 0; k < count; ++k) {
    const bool second = in.ConsumeBool();
    const auto id = in.ConsumeIntegralInRange<std::uint16_t>(1, QEN_TABLE_COUNT);
    tables.push_back(std::make_unique<TableBlock>(table_bytes(in, id)));
    QEN_set_info_table(second ? info2 : info1, id, tables.back()->get());
  }
  const auto capacity = in.ConsumeIntegralInRange<std::uint16_t>(0, 8);
  const auto lookup_flags = in.ConsumeIntegral<std::uint16_t>();
  const auto flags = in.ConsumeIntegral<std::uint16_t>();
  const int width = unit_width(*info1);
  const Bytes a = terminated(in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 64)), width);
  const Bytes rest = in.ConsumeRemainingBytes<std::uint8_t>();
  const Bytes b = terminated(rest, width);

  HeapBytes text(a);
  character_routines(*info1, text, capacity, lookup_flags);
  FuzzedDataProvider operations(rest.data(), rest.size());
  string_operations(operations, *info1, *info2, a);
  string_calls(h1, width, a, b, flags);

  // The records go back to empty slots; the tables are the harness's.
  for (QENInfo *info : {info1, info2}) {
    for (std::uint16_t id = 1; id <= QEN_TABLE_COUNT; ++id) QEN_set_info_table(info, id, nullptr);
  }
  QEN_set_info_charset(info1, info1->CSID, own_group);
  return 0;
}
