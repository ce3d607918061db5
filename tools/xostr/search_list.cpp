/*
 * Works out the directories in which a table library may lie, and words the message for when none
 * does. search_places() builds the list anew on each call from the environment, the running
 * program's path and a profile file. The system data directory is settled first, because KORVO.INI
 * is read from it, though its own entry comes after those of the profile and the program. No entry
 * is tested for holding a library; that is left to the caller.
 */
#include "search_list.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "xostr/xostr.h"

namespace xostr::cli {
namespace {

std::string as_directory(std::string value) {
  if (value.empty() || value.back() != '/') value += '/';
  return value;
}

// The system data directory: XOSTR_SYSTEM_DIR, else share/xostr beside the
// directory of the library this program runs with, else where it was
// configured to be installed.
std::string system_directory() {
  if (const char *value = std::getenv("XOSTR_SYSTEM_DIR"); value != nullptr && *value != 0)
    return value;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&xoSTROpenStrSession), &info) != 0 &&
      info.dli_fname != nullptr) {
    // The first parent_path() drops the file name and the second the directory it lies in, so
    // /opt/x/lib/a.so leads to /opt/x/share/xostr.
    const std::filesystem::path beside =
        std::filesystem::path(info.dli_fname).parent_path().parent_path() / "share" / "xostr";
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return XOSTR_CONFIGURED_DATA_DIR;
}

std::string trimmed(const std::string &text) {
  // The profile is read in binary and split at newlines, so \r is in the set to clear the end of
  // CRLF lines.
  const auto first = text.find_first_not_of(" \t\r\v\f");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\v\f") - first + 1);
}

bool same_name(const std::string &a, const char *b) {
  return strcasecmp(a.c_str(), b) == 0;
}

// "Common Directory" of section "Korvo Applications" of a profile file, as
// the library reads it: names in any case, blanks around them ignored, the
// first section of the name only.
std::string common_directory(const std::string &profile) {
  std::ifstream in(profile, std::ios::binary);
  bool in_section = false;
  for (std::string raw; std::getline(in, raw);) {
    const std::string line = trimmed(raw);
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string::npos) {
      // Any later header ends the search, so a second section of the same name is not reached.
      if (in_section) return {};
      in_section = same_name(trimmed(line.substr(1, line.find(']') - 1)), "Korvo Applications");
      continue;
    }
    if (!in_section || line.empty() || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    // The first matching key decides even when its value is empty, and search_places() then adds
    // no common directory.
    if (equals != std::string::npos && same_name(trimmed(line.substr(0, equals)), "Common Directory"))
      return trimmed(line.substr(equals + 1));
  }
  return {};
}

}  // namespace

std::vector<Place> search_places() {
  std::vector<Place> places;
  const std::string system = as_directory(system_directory());
  if (const std::string common = common_directory(system + "KORVO.INI"); !common.empty())
    places.push_back({"KORVO.INI common directory", as_directory(common)});
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  // When the link can't be read, the program directory is left out and the search goes on.
  if (!error) places.push_back({"program directory", as_directory(program.parent_path().string())});
  places.push_back({"system data directory", system});
  places.push_back({"current directory", "./"});
  if (const char *korvo = std::getenv("KORVO_CLS"); korvo != nullptr && *korvo != 0)
    places.push_back({"KORVO_CLS", as_directory(korvo)});
  return places;
}

std::string no_library_message() {
  std::string where;
  for (const Place &place : search_places()) where += (where.empty() ? "" : ", ") + place.directory;
  return "no table library tablelib.tlb found (looked in " + where +
         "); set XOSTR_SYSTEM_DIR or KORVO_CLS to the directory that holds one";
}

}  // namespace xostr::cli
