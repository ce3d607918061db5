// What a forcing, dov or canonical call left behind: its status, *pSize and
// the whole target buffer, compared and printed as one value.
#pragma once

#include <cstdint>
#include <ostream>

#include "conversion_fixture.h"

namespace conversion_test {

struct Result {
  uint16_t status = 0;
  uint16_t size = 0;  // *pSize after the call
  Bytes target;       // the whole target buffer

  bool operator==(const Result &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Result &r) {
  return out << "status " << hex16(r.status) << ", size " << r.size << ", target "
             << hex(r.target);
}
inline void PrintTo(const Result &r, std::ostream *out) { *out << r; }

inline Result ok(uint16_t size, const Bytes &target) { return {QEN_OK, size, target}; }
inline Result cut(uint16_t size, const Bytes &target) {
  return {QEN_ERR_TARGET_SIZE, size, target};
}

}  // namespace conversion_test
