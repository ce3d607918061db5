// The two places of the running system that the table library search asks
// about: the program that runs and the system's data directory.
#pragma once

#include <string>

namespace xostr::platform {

// The full file name of the running program, or "" when the system does not
// tell it.
std::string program_file_name();

// The system data directory, the first of:
// - the value of XOSTR_SYSTEM_DIR when it is set and not empty;
// - the data directory of the install tree this code was loaded from, when
//   it exists: found from the shared library's own file, or, for a static
//   copy, from the program it is linked into, so an install tree keeps
//   finding its data wherever it is moved or copied;
// - the data directory chosen when the library was configured.
std::string system_directory();

}  // namespace xostr::platform
