// The two places of the running system that the table library search asks
// about: the program that runs and the system's data directory.
#pragma once

#include <string>

namespace xostr::platform {

// The full file name of the running program, or "" when the system does not
// tell it.
std::string program_file_name();

// The system data directory: the value of XOSTR_SYSTEM_DIR when it is set
// and not empty, else the data directory chosen at installation.
std::string system_directory();

}  // namespace xostr::platform
