// The places where the library looks for its table library, in the order
// it looks, as this program can see them.
#pragma once

#include <string>
#include <vector>

namespace xostr::cli {

struct Place {
  std::string what;       // "program directory"
  std::string directory;  // with its closing "/"
};

std::vector<Place> search_places();

// The line that says no table library was found, where it was looked for
// and how to point at one.
std::string no_library_message();

}  // namespace xostr::cli
