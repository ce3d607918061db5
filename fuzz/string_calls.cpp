// The string calls on sessions of the default table library, with every
// string and every target in a heap block of exactly its size, in both
// string forms.
#include <cstdint>
#include <vector>

#include "default_sessions.h"

namespace {

using namespace xostr::fuzz;
using Bytes = std::vector<std::uint8_t>;

// Units of a terminated string, terminator not counted.
std::size_t units_of(const Bytes &s, int width) { return s.size() / width - 1; }

// Status results are ignored here; only the reads matter. The bound admits whole units alone: with
// width 2 and 6 bytes the positions are 0, 2 and 4, the last being the terminator.
void character_tests(xotSTRHStr h, HeapBytes &text, int width) {
  using Test = xotSTATUS (*)(xotSTRHStr, xotSTRConstUniStr);
  static constexpr Test tests[] = {xoSTRIsalpha, xoSTRIsalnum, xoSTRIsascii,   xoSTRIscntrl,
                                   xoSTRIsdigit, xoSTRIslower, xoSTRIspunct,   xoSTRIsspace,
                                   xoSTRIsforcebrk, xoSTRIsupper, xoSTRIsxdigit, xoSTRIsleadbyte};
  // Every position, the middle of a character included, up to the
  // terminator.
  for (std::size_t at = 0; at + width <= text.size(); at += width) {
    for (const Test test : tests) test(h, text.get() + at);
  }
}

// The first four calls take the address of the pointer and may move it, so it is set back to the
// start of the text before each one.
void searches(xotSTRHStr h, HeapBytes &a, HeapBytes &b, int width) {
  xotSTRUniStr at = a.get();
  xoSTRChr(h, &at, b.get());
  at = a.get();
  xoSTRrChr(h, &at, b.get());
  at = a.get();
  xoSTRStr(h, &at, b.get());
  at = a.get();
  xoSTRPbrk(h, &at, b.get());
  xotSTRSizeT index = 0;
  xoSTRSpn(h, a.get(), b.get(), &index);
  xoSTRcSpn(h, a.get(), b.get(), &index);
  // Steps forward to the terminator and back to the start.
  at = a.get();
  // The forward walk stops on the terminator's unit, at size minus width, or at the first failing
  // status. The walk back ends when xoSTRPrev lands exactly on the start, so each step back has to
  // make progress.
  while (xoSTRNext(h, &at) == XOSTR_OK && at != a.get() + a.size() - width) {
  }
  while (at != a.get()) xoSTRPrev(h, &at);
}

void copies(xotSTRHStr h, const Bytes &a, const Bytes &b, std::uint16_t count, int width) {
  {
    HeapBytes target(room(units_of(b, width) + 1, width));
    xoSTRCpy(h, target.get(), b.data());
  }
  {
    // The block has count units and no extra one for a terminator; a count of 0 still gets one
    // unit.
    HeapBytes target(room(count == 0 ? 1 : count, width));
    xoSTRnCpy(h, target.get(), b.data(), count);
  }
  // A bounded append takes the shorter of source and count: 5 units with count 3 give 3, with
  // count 80 give 5.
  const std::size_t appended = std::min<std::size_t>(units_of(b, width), count);
  for (const bool bounded : {false, true}) {
    // The destination string with room for what is appended, no more.
    Bytes joined = a;
    // The size of a already includes its terminator, so only the appended units are added. With
    // width 2, an 8-byte a, 5 units in b and count 3, the block is 14 bytes bounded and 18
    // unbounded. The filler 0xEE is not zero, so a's own terminator still marks where appending
    // starts.
    joined.resize(a.size() + (bounded ? appended : units_of(b, width)) * width, 0xEE);
    HeapBytes target(joined);
    if (bounded) {
      xoSTRnCat(h, target.get(), b.data(), count);
    } else {
      xoSTRCat(h, target.get(), b.data());
    }
  }
  xotSTRSizeT length = 0;
  xoSTRLen(h, a.data(), &length);
  xoSTRLenBytes(h, a.data(), &length);
  xoSTRnLenBytes(h, a.data(), count, &length);
  xoSTRSizeofNull(h, &length);
}

void comparisons(xotSTRHStr h, HeapBytes &a, HeapBytes &b, std::uint16_t flags,
                 std::uint16_t count) {
  std::int16_t order = 0;
  xoSTRCmp(h, a.get(), b.get(), &order);
  xoSTRnCmp(h, a.get(), b.get(), count, &order);
  xoSTREqual(h, a.get(), b.get(), flags, &order);
  xoSTRnEqual(h, a.get(), b.get(), flags, count, &order);
}

void conversions(xotSTRHStr h, const Bytes &a, std::uint16_t flags) {
  for (auto map : {xoSTRIUpr, xoSTRILwr}) {
    // The mapping rewrites its argument, so each one starts from a fresh copy of a.
    HeapBytes copy(a);
    map(h, copy.get());
  }
  HeapBytes target(Bytes(a.size(), 0xEE));
  xoSTRConv(h, target.get(), a.data(), flags);
  // Source and target are the same block here, unlike the call above.
  HeapBytes in_place(a);
  xoSTRConv(h, in_place.get(), in_place.get(), flags);
  for (auto same : {xoSTRHalf, xoSTRFull}) {
    HeapBytes copy(Bytes(a.size(), 0xEE));
    same(h, copy.get(), a.data());
  }
}

void numbers(xotSTRHStr h, HeapBytes &a, HeapBytes &b) {
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double real = 0;
  xoSTRAtoi(h, a.get(), &i16);
  xoSTRAtol(h, a.get(), &i32);
  xoSTRAtof(h, a.get(), &real, b.get());
  xoSTRAtof(h, a.get(), &real, nullptr);
}

// Only the first call passes the text; null then asks for the next token of the same string, so
// the private copy must outlive the loop. The guard caps the calls at one more than the bytes in
// the text.
void tokens(xotSTRHStr h, const Bytes &a, HeapBytes &delimiters) {
  HeapBytes text(a);
  xotSTRUniStr at = text.get();
  for (std::size_t guard = 0; guard <= text.size(); ++guard) {
    if (xoSTRTok(h, &at, delimiters.get()) != XOSTR_OK) break;
    at = nullptr;
  }
}

// A translation target with room for far more than any table makes of the
// source.
void translation(const Session &to, const Session &from, const Bytes &a, std::uint16_t flags,
                 std::uint16_t count) {
  // A 10-byte source gives 176 units, which is 352 bytes when the target session's width is 2.
  const std::size_t units = 16 * a.size() + 16;
  {
    HeapBytes target(room(units, to.width));
    xoSTRCpyXlate(to.handle, from.handle, target.get(), a.data(), flags);
  }
  HeapBytes target(room(units + count, to.width));
  xoSTRnCpyXlate(to.handle, from.handle, target.get(), a.data(), count, flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto &sessions = default_sessions();
  FuzzedDataProvider in(data, size);
  const Session &s = sessions[in.ConsumeIntegralInRange<std::size_t>(0, sessions.size() - 1)];
  const Session &other = sessions[in.ConsumeIntegralInRange<std::size_t>(0, sessions.size() - 1)];
  const auto flags = in.ConsumeIntegral<std::uint16_t>();
  // Up to 80, so the limit can fall short of a string's length, match it or exceed it.
  const auto count = in.ConsumeIntegralInRange<std::uint16_t>(0, 80);
  // Each bit switches on one group of calls: 0x05 runs character_tests and walk_breaks.
  const auto calls = in.ConsumeIntegral<std::uint8_t>();
  const Bytes a = terminated(in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 256)), s.width);
  // Takes whatever input is left, so it has to stay the last draw.
  const Bytes b = terminated(in.ConsumeRemainingBytes<std::uint8_t>(), s.width);
  // These two blocks are shared by several groups; copies, conversions and tokens build their own
  // blocks to write into.
  HeapBytes ha(a);
  HeapBytes hb(b);
  if (calls & 0x01) character_tests(s.handle, ha, s.width);
  if (calls & 0x02) searches(s.handle, ha, hb, s.width);
  if (calls & 0x04) walk_breaks(s.handle, ha, s.width);
  if (calls & 0x08) copies(s.handle, a, b, count, s.width);
  if (calls & 0x10) comparisons(s.handle, ha, hb, flags, count);
  if (calls & 0x20) conversions(s.handle, a, flags);
  if (calls & 0x40) numbers(s.handle, ha, hb);
  if (calls & 0x80) {
    tokens(s.handle, a, hb);
    translation(other, s, a, flags, count);
  }
  return 0;
}
