// The string forms every table of string cases runs through: bytes, 16-bit
// units, and 16-bit units at an odd address.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "xostr/xostr.h"

namespace xostr::testing {

inline constexpr std::uint16_t kCp850 = 9;  // a single-byte set: one byte per key
inline constexpr std::uint16_t kUnicode = XOSTR_CSID_UNICODE;

// One string form: the CSID of the session and where a text starts in its
// block (1 puts 16-bit units at odd addresses).
struct Form {
  const char *name;
  std::uint16_t csid;
  std::size_t width;   // bytes per code unit
  std::size_t offset;  // where the string starts in its block
};

inline void PrintTo(const Form &form, std::ostream *os) { *os << form.name; }

inline const Form kByteForm{"bytes", kCp850, 1, 0};
inline const Form kUnicodeForm{"unicode", kUnicode, 2, 0};
inline const Form kOddUnicodeForm{"unicode_at_odd_address", kUnicode, 2, 1};
inline const Form kForms[] = {kByteForm, kUnicodeForm, kOddUnicodeForm};

inline std::string form_name(const ::testing::TestParamInfo<Form> &info) {
  return info.param.name;
}

}  // namespace xostr::testing
