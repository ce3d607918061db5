#include "platform/memory_services.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using xostr::platform::kMaxBlockSize;
using xostr::platform::xoMEMPtrAllocate;
using xostr::platform::xoMEMPtrFree;
using xostr::platform::xoMEMPtrSize;

bool all_zero(const void *p, std::size_t size) {
  const auto *bytes = static_cast<const unsigned char *>(p);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(MemoryServices, ServedBlocksAreZeroedAlignedAndKnowTheirSize) {
  for (const std::uint32_t size : {0u, 1u, 17u, 4096u, kMaxBlockSize}) {
    SCOPED_TRACE(size);
    void *p = nullptr;
    ASSERT_EQ(xoMEMPtrAllocate(size, 0, &p), 0u);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t),
              0u);
    EXPECT_EQ(xoMEMPtrSize(p), size);
    EXPECT_TRUE(all_zero(p, size));
    // The whole block is the caller's; the sanitizer build checks the ends.
    std::memset(p, 0xA5, size);
    EXPECT_EQ(xoMEMPtrSize(p), size);
    EXPECT_EQ(xoMEMPtrFree(p), 0u);
  }
}

TEST(MemoryServices, ReusedMemoryComesBackZeroed) {
  constexpr std::uint32_t kSize = 300;
  for (int round = 0; round < 4; ++round) {
    void *p = nullptr;
    ASSERT_EQ(xoMEMPtrAllocate(kSize, 0, &p), 0u);
    EXPECT_TRUE(all_zero(p, kSize));
    std::memset(p, 0xFF, kSize);
    xoMEMPtrFree(p);
  }
}

TEST(MemoryServices, SizesAbove65535AreRefusedNotCut) {
  // 0x10005 would be a 5-byte block if only the low 16 bits were used.
  for (const std::uint32_t size : {0x10000u, 0x10005u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    int marker = 0;
    void *p = &marker;
    EXPECT_EQ(xoMEMPtrAllocate(size, 0, &p), 1u);
    EXPECT_EQ(p, nullptr);
  }
}

TEST(MemoryServices, AbsentReferencesAndBlocks) {
  EXPECT_EQ(xoMEMPtrAllocate(16, 0, nullptr), 1u);
  EXPECT_EQ(xoMEMPtrFree(nullptr), 0u);
  EXPECT_FALSE(xoMEMPtrSize(nullptr).has_value());
}

TEST(MemoryServices, OnlyLiveBlocksHaveAKnownSize) {
  // Memory the services did not serve, and a block once it is released,
  // have no size: nothing may be read around them to find one.
  const unsigned char callers_own[8] = {};
  EXPECT_FALSE(xoMEMPtrSize(callers_own).has_value());

  void *first = nullptr;
  ASSERT_EQ(xoMEMPtrAllocate(40, 0, &first), 0u);
  EXPECT_EQ(xoMEMPtrSize(first), 40u);
  xoMEMPtrFree(first);
  EXPECT_FALSE(xoMEMPtrSize(first).has_value());

  // A new block at a reused address reports its own size, not a remembered
  // one.
  void *second = nullptr;
  ASSERT_EQ(xoMEMPtrAllocate(24, 0, &second), 0u);
  EXPECT_EQ(xoMEMPtrSize(second), 24u);
  xoMEMPtrFree(second);
}

}  // namespace

namespace derived_cells {

// Counts the releases of derived data, by the value each datum holds.
int releases[3] = {};
void count_release(const void *data) { ++releases[*static_cast<const int *>(data)]; }

TEST(MemoryServices, DerivedDataIsPublishedOnceAndReleasedWithItsBlock) {
  using xostr::platform::publish_derived;
  using xostr::platform::xoMEMPtrInfo;
  int first = 1, second = 2;
  void *block = nullptr;
  ASSERT_EQ(xoMEMPtrAllocate(64, 0, &block), 0u);
  const auto info = xoMEMPtrInfo(block);
  ASSERT_TRUE(info.has_value());
  ASSERT_NE(info->derived, nullptr);
  EXPECT_EQ(info->size, 64u);

  // The first datum wins the cell; a later one is released at once and the
  // winner answered instead.
  EXPECT_EQ(publish_derived(*info->derived, 5, &first, count_release), &first);
  EXPECT_EQ(publish_derived(*info->derived, 5, &second, count_release), &first);
  EXPECT_EQ(releases[2], 1);
  EXPECT_EQ(releases[1], 0);
  // The cells stay where they are while the block lives.
  EXPECT_EQ(xoMEMPtrInfo(block)->derived, info->derived);

  xoMEMPtrFree(block);
  EXPECT_EQ(releases[1], 1);
  // Memory the services never served has no cells.
  EXPECT_FALSE(xoMEMPtrInfo(&first).has_value());
}

}  // namespace derived_cells
