// Reading one setting from a profile file: a text file of "[section]" lines
// each followed by "key=value" lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace xostr::platform {

// The value of key in section of the profile file at path, with the blanks
// around it removed. Section and key names match without regard to ASCII
// case. Only the first section of that name is searched, and within it the
// first line of that key wins. Lines whose first non-blank character is ';'
// are comments; a line ending in CR LF reads as one ending in LF.
// Only a regular file is read, and only its first MiB; a line longer than
// 4096 bytes (its LF not counted) is ignored, and so is a line that the MiB
// limit cuts short. std::nullopt when the file cannot be read or holds no
// such key.
std::optional<std::string> read_profile_value(const std::string &path,
                                              std::string_view section,
                                              std::string_view key);

}  // namespace xostr::platform
