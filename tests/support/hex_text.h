// Bytes or code units as test messages print them: "{61 00 ff}".
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

namespace xostr::testing {

template <class Units>
std::string hex_text(const Units &units) {
  std::ostringstream out;
  out << "{";
  for (std::size_t i = 0; i < units.size(); ++i) {
    out << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0')
        << static_cast<unsigned>(units[i]);
  }
  out << "}";
  return out.str();
}

}  // namespace xostr::testing
