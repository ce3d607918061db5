#include "search_list.h"

#include <dlfcn.h>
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
    const std::filesystem::path beside =
        std::filesystem::path(info.dli_fname).parent_path().parent_path() / "share" / "xostr";
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside.string();
  }
  return XOSTR_CONFIGURED_DATA_DIR;
}

// "Common Directory" of section "Korvo Applications" of a profile file.
std::string common_directory(const std::string &profile) {
  std::ifstream in(profile);
  std::string line;
  bool in_section = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      in_section = line == "[Korvo Applications]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (in_section && equals != std::string::npos && line.substr(0, equals) == "Common Directory")
      return line.substr(equals + 1);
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
