// Bytes per second of QEN_xlate_string, and of xoSTRCpyXlate, over a 64 KiB
// text, beside glibc's iconv doing the same conversion where it can. Before timing, each case's
// result is checked against iconv (or against the bytes it must give), so a
// broken translation cannot post a figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "registered_record.h"
#include "xlate_tables.h"

namespace xostr::bench {
namespace {

// Given as the source length, so the terminator ends each text. The longest piece, 8191 UTF-16
// units and a zero unit, is 16384 bytes and stays well under this limit.
constexpr std::uint16_t kWholeText = 0xFFFF;
constexpr std::uint16_t kCp1252Csid = 82;

// One translation ready to run: pieces[k] must give expected[k]. The target's TranslationTable
// points at what `table` owns, so the two must live together; moving the case keeps the pointer
// good, because the TableBlock itself stays where it is on the heap.
struct XlateCase {
  std::unique_ptr<TableBlock> table;
  QENInfo source{};
  QENInfo target{};
  std::vector<Bytes> pieces;           // each closed by its terminator
  std::vector<Bytes> expected;         // each without its terminator
  std::size_t text_bytes = 0;          // source bytes, terminators excluded
};

// Fills the pieces and what each must give.
void add_pieces(XlateCase &c, std::size_t source_unit, const std::function<Bytes(unsigned)> &text,
                const std::function<Bytes(const Bytes &)> &expected) {
  for (unsigned piece = 0; piece < kPieces; ++piece) {
    c.pieces.push_back(text(piece));
    // The callback receives the piece with its terminator still on and must leave the terminator
    // out of its answer.
    c.expected.push_back(expected(c.pieces.back()));
    c.text_bytes += c.pieces.back().size() - source_unit;
  }
}

// Translates twice: the first call has no output area and only reports the size, the second
// writes. The status handed back is the second call's. The two spare bytes hold a terminator of
// either width, one byte or a whole Unicode unit.
Bytes translate(const XlateCase &c, const Bytes &piece, std::uint16_t *status) {
  std::uint16_t size = 0;
  QEN_xlate_string(piece.data(), kWholeText, &c.source, nullptr, &size, QEN_XLATE_TERMINATE,
                   &c.target, nullptr);
  Bytes out(size + 2u);
  size = static_cast<std::uint16_t>(out.size());
  *status = QEN_xlate_string(piece.data(), kWholeText, &c.source, out.data(), &size,
                             QEN_XLATE_TERMINATE, &c.target, nullptr);
  // The second call has replaced the capacity in `size` with the length of its result. The
  // comparison with `expected` needs that length to leave the terminator out.
  out.resize(size);
  return out;
}

void run_case(benchmark::State &state, const XlateCase &c) {
  std::size_t largest = 0;
  for (std::size_t k = 0; k < c.pieces.size(); ++k) {
    std::uint16_t status = 0;
    // translate must stand on the left of the ||, since it sets the status that the right side
    // reads.
    if (translate(c, c.pieces[k], &status) != c.expected[k] || status != QEN_OK) {
      state.SkipWithError("the translation differs from the bytes it must give");
      return;
    }
    largest = std::max(largest, c.expected[k].size());
  }
  // One area serves every piece, so it is sized for the longest result and its terminator.
  Bytes out(largest + 2);
  for (auto _ : state) {
    for (const Bytes &piece : c.pieces) {
      // The size goes in as capacity and comes back as length, so it is set anew for each call;
      // otherwise a piece would be limited to the length of the result before it.
      std::uint16_t size = static_cast<std::uint16_t>(out.size());
      benchmark::DoNotOptimize(QEN_xlate_string(piece.data(), kWholeText, &c.source, out.data(),
                                                &size, QEN_XLATE_TERMINATE, &c.target, nullptr));
    }
    benchmark::ClobberMemory();
  }
  // The rate counts source bytes, as run_iconv does, so figures for the same text compare
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.text_bytes));
}

// The same translations through the string call xoSTRCpyXlate, with the
// target in a block of its own (`near` false) or right before the source in
// one block, where the call must walk the translation once more to be sure
// that the target does not reach the source.
void run_copy_case(benchmark::State &state, XlateCase c, bool near) {
  const xotSTRHStr target = xostr::testing::registered_handle(c.target);
  const xotSTRHStr source = xostr::testing::registered_handle(c.source);
  std::size_t largest = 0;
  for (const Bytes &expected : c.expected) largest = std::max(largest, expected.size());
  // The longest result and a terminator of up to two bytes. In the near layout this is also the
  // distance from target to source, so a result never runs into the text it is read from and the
  // blocks can be translated again in every iteration.
  const std::size_t room = largest + 2;
  std::vector<Bytes> blocks;
  for (const Bytes &piece : c.pieces) {
    // For code page 850 to Unicode the longest result is 16382 bytes, so a near block has 16384
    // bytes for the target and then the 8192-byte piece. A far block holds the piece alone.
    Bytes block(near ? room : 0);
    block.insert(block.end(), piece.begin(), piece.end());
    blocks.push_back(std::move(block));
  }
  Bytes far_out(room);
  auto out_of = [&](Bytes &block) { return near ? block.data() : far_out.data(); };
  auto text_of = [&](Bytes &block) { return block.data() + (near ? room : 0); };
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    std::uint8_t *out = out_of(blocks[k]);
    // The call gives back a status and no length, so the comparison runs over the expected length.
    if (xoSTRCpyXlate(target, source, out, text_of(blocks[k]), 0) != XOSTR_OK ||
        !std::equal(c.expected[k].begin(), c.expected[k].end(), out)) {
      state.SkipWithError("the translation differs from the bytes it must give");
      return;
    }
  }
  for (auto _ : state) {
    for (Bytes &block : blocks)
      benchmark::DoNotOptimize(xoSTRCpyXlate(target, source, out_of(block), text_of(block), 0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(c.text_bytes));
}

// iconv over the same pieces.
void run_iconv(benchmark::State &state, const char *from, const char *to,
               const std::vector<Bytes> &pieces, std::size_t source_unit) {
  // iconv_open takes the target's name first and the source's second.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv has no such conversion");
    return;
  }
  std::size_t text_bytes = 0;
  for (const Bytes &piece : pieces) text_bytes += piece.size() - source_unit;
  // Four times a piece is ample: the widest conversion here doubles 8191 bytes to 16382.
  Bytes out(kPieceBytes * 4);
  for (auto _ : state) {
    for (const Bytes &piece : pieces) {
      char *src = const_cast<char *>(reinterpret_cast<const char *>(piece.data()));
      // iconv moves both pointers and counts down both sizes, so all four are set up again for
      // each piece. The terminator is not converted.
      std::size_t src_left = piece.size() - source_unit;
      char *dst = reinterpret_cast<char *>(out.data());
      std::size_t dst_left = out.size();
      // Puts the descriptor back in its initial state, so that no piece depends on the one before.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      benchmark::DoNotOptimize(iconv(cd, &src, &src_left, &dst, &dst_left));
    }
    benchmark::ClobberMemory();
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text_bytes));
}

// The text must hold at least `width` bytes.
Bytes without_terminator(const Bytes &text, std::size_t width) {
  return Bytes(text.begin(), text.end() - static_cast<std::ptrdiff_t>(width));
}

std::vector<Bytes> pieces_of(const std::function<Bytes(unsigned)> &text) {
  std::vector<Bytes> pieces;
  for (unsigned piece = 0; piece < kPieces; ++piece) pieces.push_back(text(piece));
  return pieces;
}

Bytes unicode_piece(unsigned piece) { return unicode_of_cp850(western_cp850_text(piece)); }

// ASCII bytes are the same in both code pages, so the expected result is the text itself and a
// table with empty bodies is enough.
XlateCase ascii_to_byte_set() {
  XlateCase c;
  c.table = placeholder_table(kCp850Csid, kCp1252Csid);
  c.source.CSID = kCp850Csid;
  c.target.CSID = kCp1252Csid;
  c.target.TranslationTable = c.table->get();
  add_pieces(c, 1, ascii_text, [](const Bytes &t) { return without_terminator(t, 1); });
  return c;
}

XlateCase cp850_to_unicode() {
  XlateCase c;
  c.table = cp850_unicode_table();
  c.source.CSID = kCp850Csid;
  c.target.CSID = kUnicodeCsid;
  c.target.TranslationTable = c.table->get();
  add_pieces(c, 1, western_cp850_text,
             [](const Bytes &t) { return without_terminator(unicode_of_cp850(t), 2); });
  return c;
}

// Works backwards from code page 850: the piece is made from the very text it must give. The
// expected bytes therefore come from the piece number, not from the piece, which is why add_pieces
// is not used.
XlateCase unicode_to_cp850() {
  XlateCase c;
  c.table = cp850_unicode_table();
  c.source.CSID = kUnicodeCsid;
  c.target.CSID = kCp850Csid;
  c.target.TranslationTable = c.table->get();
  for (unsigned piece = 0; piece < kPieces; ++piece) {
    c.pieces.push_back(unicode_piece(piece));
    c.expected.push_back(without_terminator(western_cp850_text(piece), 1));
    c.text_bytes += c.pieces.back().size() - 2;
  }
  return c;
}

// Both forms must give the same text. The letters 0x61 0x82 stand as 61 82 when bare, under group
// 1, and as 61 01 82 when written for no group; either way 61 82 is expected. The group bytes
// count as source bytes in the rate.
XlateCase vexor_to_cp850(bool bare) {
  XlateCase c;
  c.table = placeholder_table(kVexorCsid, kCp850Csid);
  c.source.CSID = kVexorCsid;
  c.source.OptimizationGroup = bare ? 1 : 0;
  c.target.CSID = kCp850Csid;
  c.target.TranslationTable = c.table->get();
  for (unsigned piece = 0; piece < kPieces; ++piece) {
    c.pieces.push_back(vexor_cp850_text(piece, bare));
    c.expected.push_back(without_terminator(western_cp850_text(piece), 1));
    c.text_bytes += c.pieces.back().size() - 1;
  }
  return c;
}

XlateCase vexor_to_cp932() {
  XlateCase c;
  c.table = placeholder_table(kVexorCsid, kCp932Csid);
  c.source.CSID = kVexorCsid;
  c.target.CSID = kCp932Csid;
  c.target.TranslationTable = c.table->get();
  add_pieces(c, 1, vexor_cp932_text, [](const Bytes &t) {
    Bytes expected;
    // Dropping every 0x10 removes exactly the group bytes, since lead bytes are 0x88 to 0x9F,
    // trail bytes 0x40 to 0x7E and letters 0x61 to 0x7A. So 10 88 41 61 00 gives 88 41 61; the
    // loop stops short of the terminator.
    for (std::size_t k = 0; k + 1 < t.size(); ++k)
      if (t[k] != 0x10) expected.push_back(t[k]);
    return expected;
  });
  return c;
}

// Each of these builds its case and checks it on every call, before the state loop starts the
// clock.
void BM_xlate_ascii_to_byte_set(benchmark::State &state) { run_case(state, ascii_to_byte_set()); }
void BM_xlate_cp850_to_unicode(benchmark::State &state) { run_case(state, cp850_to_unicode()); }
void BM_xlate_unicode_to_cp850(benchmark::State &state) { run_case(state, unicode_to_cp850()); }
void BM_xlate_vexor_group1_to_cp850(benchmark::State &state) { run_case(state, vexor_to_cp850(true)); }
void BM_xlate_vexor_explicit_to_cp850(benchmark::State &state) {
  run_case(state, vexor_to_cp850(false));
}
void BM_xlate_vexor_to_cp932(benchmark::State &state) { run_case(state, vexor_to_cp932()); }

void BM_copy_xlate_cp850_to_unicode(benchmark::State &state) {
  run_copy_case(state, cp850_to_unicode(), false);
}
void BM_copy_xlate_cp850_to_unicode_target_before_source(benchmark::State &state) {
  run_copy_case(state, cp850_to_unicode(), true);
}

void BM_iconv_ascii(benchmark::State &state) {
  run_iconv(state, "CP850", "CP1252", pieces_of(ascii_text), 1);
}
void BM_iconv_cp850_to_unicode(benchmark::State &state) {
  run_iconv(state, "CP850", "UTF-16LE", pieces_of(western_cp850_text), 1);
}
// The source unit is 2 here, so the whole zero unit is left out of the conversion and of the byte
// count.
void BM_iconv_unicode_to_cp850(benchmark::State &state) {
  run_iconv(state, "UTF-16LE", "CP850", pieces_of(unicode_piece), 2);
}

// Benchmarks run in the order of registration, which puts each iconv figure right after those it
// is compared with.
BENCHMARK(BM_xlate_ascii_to_byte_set);
BENCHMARK(BM_iconv_ascii);
BENCHMARK(BM_xlate_cp850_to_unicode);
BENCHMARK(BM_copy_xlate_cp850_to_unicode);
BENCHMARK(BM_copy_xlate_cp850_to_unicode_target_before_source);
BENCHMARK(BM_iconv_cp850_to_unicode);
BENCHMARK(BM_xlate_unicode_to_cp850);
BENCHMARK(BM_iconv_unicode_to_cp850);
BENCHMARK(BM_xlate_vexor_group1_to_cp850);
BENCHMARK(BM_xlate_vexor_explicit_to_cp850);
BENCHMARK(BM_xlate_vexor_to_cp932);

}  // namespace
}  // namespace xostr::bench
