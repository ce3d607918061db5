// Run-length coding of 16-bit text, with the text and the decoded units at
// an even and at an odd address. Every string, run and output sits in a
// block of exactly its size, filled with a guard, so the sanitizer build
// catches a stray access and a test sees exactly what a call wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kGuardByte = 0xEE;
constexpr uint16_t kGuardUnit = 0xEEEE;

// A run buffer of exactly `size` bytes, filled with the guard.
class RunBuffer {
 public:
  explicit RunBuffer(std::size_t size) : size_(size), bytes_(new uint8_t[size]) {
    std::memset(bytes_.get(), kGuardByte, size);
  }
  explicit RunBuffer(const Bytes &bytes) : RunBuffer(bytes.size()) {
    std::memcpy(bytes_.get(), bytes.data(), bytes.size());
  }
  uint8_t *data() { return bytes_.get(); }
  Bytes bytes() const { return Bytes(bytes_.get(), bytes_.get() + size_); }

 private:
  std::size_t size_;
  std::unique_ptr<uint8_t[]> bytes_;
};

// Room for `count` 16-bit units in a block of exactly their size, placed as
// the form says, filled with the guard.
class UnitBuffer {
 public:
  UnitBuffer(const Form &form, std::size_t count)
      : count_(count), block_(new unsigned char[form.offset + count * 2]),
        start_(block_.get() + form.offset) {
    for (std::size_t i = 0; i < count; ++i) std::memcpy(start_ + 2 * i, &kGuardUnit, 2);
  }
  void *data() { return start_; }
  std::u16string units() const {
    std::u16string out;
    for (std::size_t i = 0; i < count_; ++i) {
      uint16_t u;
      std::memcpy(&u, start_ + 2 * i, 2);
      out += static_cast<char16_t>(u);
    }
    return out;
  }

 private:
  std::size_t count_;
  std::unique_ptr<unsigned char[]> block_;
  unsigned char *start_;
};

// What one encoder call handed back.
struct Encoded {
  Bytes buffer;  // the whole run buffer afterwards
  xotSTRSizeT count;
  uint16_t high;
  std::ptrdiff_t position;  // unit index of *ppUni afterwards
};

class RunLength : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }

  // Encodes the run at *position with a run buffer of BuffSize + 1 bytes.
  static Encoded encode(Text &text, const void *&position, xotSTRSizeT buff_size) {
    RunBuffer buffer(buff_size + 1u);
    xotSTRSizeT count = 0xBEEF;
    uint16_t high = 0xBEEF;
    EXPECT_EQ(xoSTRRunLenEncode(buffer.data(), &position, buff_size, &count, &high), XOSTR_OK);
    return {buffer.bytes(), count, high, text.index_of(position)};
  }

  // Decodes into a block of exactly `room` units.
  std::u16string decode(const Bytes &run, xotSTRSizeT num_bytes, uint16_t high,
                        std::size_t room) {
    RunBuffer bytes(run);
    UnitBuffer out(form(), room);
    EXPECT_EQ(xoSTRRunLenDecode(out.data(), bytes.data(), num_bytes, high), XOSTR_OK);
    return out.units();
  }
};

void expect_run(const Encoded &run, const Bytes &buffer, xotSTRSizeT count, uint16_t high,
                std::ptrdiff_t position) {
  EXPECT_EQ(run.buffer, buffer);
  EXPECT_EQ(run.count, count);
  EXPECT_EQ(run.high, high);
  EXPECT_EQ(run.position, position);
}

TEST_P(RunLength, EncoderTakesOneRunOfAHighBytePerCall) {
  Text text(form(), u"AB\u0410\u0411");
  const void *position = text.data();
  const Bytes rest(8, kGuardByte);  // the 11-byte buffer past "xx\0"
  Bytes first = {0x41, 0x42, 0x00}, second = {0x10, 0x11, 0x00};
  first.insert(first.end(), rest.begin(), rest.end());
  second.insert(second.end(), rest.begin(), rest.end());
  Bytes end(11, kGuardByte);
  end[0] = 0x00;

  {
    SCOPED_TRACE("first run");
    expect_run(encode(text, position, 10), first, 2, 0, 2);
  }
  {
    SCOPED_TRACE("second run");
    expect_run(encode(text, position, 10), second, 2, 4, 4);
  }
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE("at the terminator");
    expect_run(encode(text, position, 10), end, 0, 0, 4);
  }
}

TEST_P(RunLength, BuffSizeBoundsTheRun) {
  Text text(form(), u"\u0410\u0411A");
  const void *position = text.data();
  {
    SCOPED_TRACE("BuffSize 0 takes nothing");
    expect_run(encode(text, position, 0), {0x00}, 0, 4, 0);
  }
  const struct {
    uint8_t byte;
    uint16_t high;
  } steps[] = {{0x10, 4}, {0x11, 4}, {0x41, 0}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("BuffSize 1, call " + std::to_string(i));
    expect_run(encode(text, position, 1), {steps[i].byte, 0x00}, 1, steps[i].high,
               static_cast<std::ptrdiff_t>(i + 1));
  }
  expect_run(encode(text, position, 1), {0x00, kGuardByte}, 0, 0, 3);
}

TEST_P(RunLength, DecoderStopsAtTheZeroByteOrAfterNumBytes) {
  const struct {
    Bytes run;
    xotSTRSizeT num_bytes;
    uint16_t high;
    std::u16string units;  // the whole output block afterwards
  } cases[] = {
      {{0x10, 0x11, 0x00}, 5, 4, {0x0410, 0x0411, 0}},
      {{0x10, 0x11, 0x00}, 1, 4, {0x0410, 0}},
      {{0x10, 0x11, 0x00}, 0, 4, {0}},
      {{0x00, 0x11}, 2, 4, {0}},
      {{0x10, 0x11}, 2, 4, {0x0410, 0x0411, 0}},  // no zero byte: the count ends it
      {{0x41}, 1, 0x1204, {0x0441, 0}},          // only the low 8 bits of HighByte
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("NumBytes " + std::to_string(c.num_bytes) + " high " + std::to_string(c.high));
    EXPECT_EQ(decode(c.run, c.num_bytes, c.high, c.units.size()), c.units);
  }
}

TEST_P(RunLength, UnitsWhoseLowByteIsZeroAreLost) {
  Text text(form(), u"\u0100\u0101");
  const void *position = text.data();
  const Encoded run = encode(text, position, 10);
  Bytes buffer(11, kGuardByte);
  buffer[0] = 0x00;
  buffer[1] = 0x01;
  buffer[2] = 0x00;
  expect_run(run, buffer, 2, 1, 2);
  EXPECT_EQ(decode(run.buffer, run.count, run.high, 1), std::u16string(1, u'\0'));
}

// A text whose blocks change every few units, runs longer than BuffSize and
// every low byte but 0, encoded run by run and decoded back.
TEST_P(RunLength, RoundTripRestoresATextOfSeveralBlocks) {
  std::mt19937 random(20240611u);
  const uint16_t blocks[] = {0x00, 0x04, 0x30, 0x4E, 0xFF};
  std::u16string original;
  uint16_t block = 0;
  while (original.size() < 600) {
    if (random() % 6 == 0) block = blocks[random() % std::size(blocks)];
    const uint16_t low = static_cast<uint16_t>(1 + random() % 255);
    original += static_cast<char16_t>(block << 8 | low);
  }

  constexpr xotSTRSizeT kBuffSize = 7;
  Text text(form(), original);
  const void *position = text.data();
  std::u16string decoded;
  for (std::size_t calls = 0; calls <= original.size(); ++calls) {
    const std::ptrdiff_t from = text.index_of(position);
    const Encoded run = encode(text, position, kBuffSize);
    if (run.count == 0) break;
    SCOPED_TRACE("run at unit " + std::to_string(from));
    ASSERT_LE(run.count, kBuffSize);
    ASSERT_EQ(run.position, from + run.count);
    // The run is as long as it may be: full, or the next unit starts another.
    const uint16_t next = text.unit(static_cast<std::size_t>(run.position));
    if (run.count < kBuffSize) {
      EXPECT_TRUE(next == 0 || next >> 8 != run.high) << next;
    }
    const std::u16string units = decode(run.buffer, run.count, run.high, run.count + 1u);
    decoded += units.substr(0, run.count);
    EXPECT_EQ(units.back(), u'\0');
  }
  EXPECT_EQ(decoded, original);
  EXPECT_EQ(text.index_of(position), static_cast<std::ptrdiff_t>(original.size()));
}

TEST_P(RunLength, AbsentReferencesWriteNothing) {
  Text text(form(), u"AB");
  RunBuffer buffer(4);
  const void *position = text.data();
  const void *none = nullptr;
  xotSTRSizeT count = 0xBEEF;
  uint16_t high = 0xBEEF;

  EXPECT_EQ(xoSTRRunLenEncode(nullptr, &position, 3, &count, &high), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRRunLenEncode(buffer.data(), nullptr, 3, &count, &high), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRRunLenEncode(buffer.data(), &none, 3, &count, &high), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRRunLenEncode(buffer.data(), &position, 3, nullptr, &high), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRRunLenEncode(buffer.data(), &position, 3, &count, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(buffer.bytes(), Bytes(4, kGuardByte));
  EXPECT_EQ(position, text.data());
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(count, 0xBEEF);
  EXPECT_EQ(high, 0xBEEF);

  RunBuffer run(Bytes{0x41, 0x00});
  UnitBuffer out(form(), 2);
  EXPECT_EQ(xoSTRRunLenDecode(nullptr, run.data(), 2, 0), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRRunLenDecode(out.data(), nullptr, 2, 0), XOSTR_ERR_FAILED);
  EXPECT_EQ(out.units(), std::u16string(2, static_cast<char16_t>(kGuardUnit)));
}

INSTANTIATE_TEST_SUITE_P(Alignments, RunLength,
                         ::testing::Values(kUnicodeForm, kOddUnicodeForm), form_name);

}  // namespace
}  // namespace xostr::testing
