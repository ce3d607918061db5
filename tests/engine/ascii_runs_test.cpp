// The vector ASCII kernels against the one-byte-at-a-time oracle, on texts
// from a fixed seed of every length up to a few blocks with a non-ASCII
// byte or unit planted at every position. Each text lies in a heap block of
// exactly its size, so a kernel reading past what it is given is caught by
// the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/ascii_runs.h"
#include "engine/byte_widen.h"

namespace xostr::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Kernels {
  const char *name;
  const AsciiKernels *kernels;
};

std::vector<Kernels> vector_kernels() {
  std::vector<Kernels> all{{"sse2", &sse2_ascii_kernels()}};
  if (avx2_ascii_kernels() != nullptr) all.push_back({"avx2", avx2_ascii_kernels()});
  return all;
}

// Exactly n bytes on the heap.
std::unique_ptr<std::uint8_t[]> block_of(const Bytes &bytes) {
  auto block = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), block.get());
  return block;
}

// n ASCII bytes from the seed.
Bytes ascii_bytes(std::mt19937 &random, std::size_t n) {
  Bytes bytes(n);
  for (auto &b : bytes) b = static_cast<std::uint8_t>(0x20 + random() % 0x60);
  return bytes;
}

constexpr std::uint8_t kByteBreakers[] = {0x00, 0x1F, 0x80, 0xFF};
constexpr std::uint16_t kUnitBreakers[] = {0x0000, 0x001F, 0x0080, 0x0141, 0x2020, 0x7F41, 0x8041, 0xFFFF};
constexpr std::size_t kLongest = 100;

TEST(AsciiKernels, BytePrefixStopsAtTheFirstNonAsciiByteWherePlanted) {
  std::mt19937 random(20);
  for (const Kernels &k : vector_kernels()) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
      for (std::size_t at = 0; at <= n; ++at) {
        for (const std::uint8_t breaker : kByteBreakers) {
          Bytes text = ascii_bytes(random, n);
          if (at < n) text[at] = breaker;
          const auto block = block_of(text);
          EXPECT_EQ(k.kernels->byte_prefix(block.get(), n),
                    scalar_ascii_kernels().byte_prefix(block.get(), n))
              << k.name << " length " << n << " breaker at " << at;
        }
      }
    }
  }
}

TEST(AsciiKernels, UnitPrefixStopsAtTheFirstNonAsciiUnitWherePlanted) {
  std::mt19937 random(16);
  for (const Kernels &k : vector_kernels()) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
      for (std::size_t at = 0; at <= n; ++at) {
        for (const std::uint16_t breaker : kUnitBreakers) {
          Bytes units;
          for (const std::uint8_t b : ascii_bytes(random, n)) units.insert(units.end(), {b, 0});
          if (at < n) {
            units[2 * at] = static_cast<std::uint8_t>(breaker);
            units[2 * at + 1] = static_cast<std::uint8_t>(breaker >> 8);
          }
          const auto block = block_of(units);
          const std::size_t expected = scalar_ascii_kernels().unit_prefix(block.get(), n);
          EXPECT_EQ(expected, at < n ? at : n);
          EXPECT_EQ(k.kernels->unit_prefix(block.get(), n), expected)
              << k.name << " length " << n << " breaker 0x" << std::hex << breaker << " at "
              << std::dec << at;
        }
      }
    }
  }
}

TEST(AsciiKernels, WideningAndNarrowingWriteExactlyTheirUnitsAndBytes) {
  std::mt19937 random(32);
  for (const Kernels &k : vector_kernels()) {
    for (std::size_t n = 0; n <= kLongest; ++n) {
      const Bytes text = ascii_bytes(random, n);
      const auto source = block_of(text);
      // One guard byte after each output catches a store past its end.
      Bytes wide(2 * n + 1, 0xEE), oracle(2 * n + 1, 0xEE);
      k.kernels->widen(source.get(), n, wide.data());
      scalar_ascii_kernels().widen(source.get(), n, oracle.data());
      EXPECT_EQ(wide, oracle) << k.name << " widening " << n;

      const auto units = block_of(Bytes(oracle.begin(), oracle.end() - 1));
      Bytes narrow(n + 1, 0xEE);
      k.kernels->narrow(units.get(), n, narrow.data());
      EXPECT_EQ(Bytes(narrow.begin(), narrow.end() - 1), text) << k.name << " narrowing " << n;
      EXPECT_EQ(narrow.back(), 0xEE) << k.name << " narrowing " << n;
    }
  }
}

TEST(ByteWidening, MatchesTheOracleAndStopsBeforeABlockWithAControlByte) {
  std::vector<ByteWidening> kernels{sse2_byte_widening()};
  if (avx2_byte_widening() != nullptr) kernels.push_back(avx2_byte_widening());
  std::mt19937 random(850);
  Bytes low(128), high(128);
  for (auto &b : low) b = static_cast<std::uint8_t>(random());
  for (auto &b : high) b = static_cast<std::uint8_t>(random());
  for (const std::size_t n : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{96},
                              std::size_t{130}}) {
    for (std::size_t at = 0; at <= n; ++at) {
      // Printable and upper-half bytes, some texts ASCII alone, with a
      // control byte planted at `at`.
      Bytes text(n);
      const bool ascii_only = at % 3 == 0;
      for (auto &b : text)
        b = static_cast<std::uint8_t>(0x20 + random() % (ascii_only ? 0x60 : 0xE0));
      if (at < n) text[at] = static_cast<std::uint8_t>(random() % 0x20);
      const auto source = block_of(text);
      Bytes out(2 * n + 1, 0xEE), oracle(2 * n + 1, 0xEE);
      const std::size_t expected =
          scalar_byte_widening(source.get(), n, low.data(), high.data(), oracle.data());
      EXPECT_EQ(expected, std::min(n, at) / 32 * 32);
      for (const ByteWidening widening : kernels) {
        std::fill(out.begin(), out.end(), 0xEE);
        const std::size_t done = widening(source.get(), n, low.data(), high.data(), out.data());
        ASSERT_EQ(done, expected) << "length " << n << " control at " << at;
        // Nothing past what it answers for is written.
        EXPECT_EQ(out, oracle) << "length " << n << " control at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace xostr::engine
