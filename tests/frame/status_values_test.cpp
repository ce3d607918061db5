/*
 * Pins the numeric values of the status codes and the widths and signs of the shared types, which
 * programs already built against the headers depend on.
 */
#include <gtest/gtest.h>

#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace {

TEST(FrameStatusValues, ApiStatusesHaveTheirValuesAndAnEmptyHighHalf) {
  const struct {
    xotSTATUS status;
    uint32_t value;
  } cases[] = {
      {XOSTR_OK, 0x0000},           {XOSTR_ERR_FAILED, 0x0600},
      {XOSTR_ERR_NOT_FOUND, 0x0608}, {XOSTR_ERR_TABLE, 0x060C},
      {XOSTR_TRUE, 0x060E},          {XOSTR_ERR_NO_LIBRARY, 0x0612},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(c.status), c.value);
    // Shifting out the low 16 bits leaves the high half, which must be zero: 0x0612 gives 0.
    EXPECT_EQ(static_cast<uint32_t>(c.status) >> 16, 0u);
  }
}

TEST(FrameStatusValues, EngineStatusesAreSixteenBitValues) {
  static_assert(sizeof(QEN_STATUS) == 2);
  EXPECT_EQ(QEN_OK, 0x0000);
  EXPECT_EQ(QEN_ERR_BAD_ARG, 0xABAD);
  EXPECT_EQ(QEN_ERR_TARGET_SIZE, 0xA000);
  EXPECT_EQ(QEN_ERR_NO_TABLE, 0xA006);
  EXPECT_EQ(QEN_ERR_BAD_TABLE, 0xA007);
  EXPECT_EQ(QEN_NOT_FOUND, 0x1007);
}

TEST(FrameStatusValues, SharedTypesHaveTheirWidths) {
  // Converting -1 reveals the sign of a type: it stays below zero in a signed type and becomes the
  // largest value in an unsigned one. A mismatch stops the build, so nothing is left to check at
  // run time.
  static_assert(sizeof(xotSTATUS) == 4 && static_cast<xotSTATUS>(-1) < 0);
  static_assert(sizeof(xotSTRCharSet) == 2 && static_cast<xotSTRCharSet>(-1) < 0);
  static_assert(sizeof(xotSTRUniChar) == 2 && static_cast<xotSTRUniChar>(-1) > 0);
  static_assert(sizeof(xotSTRSizeT) == 2 && static_cast<xotSTRSizeT>(-1) > 0);
  static_assert(sizeof(xotBOOL) == 2);
  static_assert(sizeof(xotSTRHStr) == sizeof(void *));
  SUCCEED();
}

}  // namespace
