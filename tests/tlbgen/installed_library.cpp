#include "installed_library.h"

#include <filesystem>
#include <stdexcept>

namespace xostr::testing {

InstalledLibrary::InstalledLibrary(const char *group) {
  const std::filesystem::path library =
      group == nullptr ? std::filesystem::path(XOSTR_TABLELIB)
                       : std::filesystem::path(XOSTR_TABLELIB_GROUP_DIR) / group / "tablelib.tlb";
  std::filesystem::copy_file(library, environment_.system_dir() / "tablelib.tlb",
                             std::filesystem::copy_options::overwrite_existing);
}

Session::Session(std::uint16_t country, const char *language, xotSTRCharSet csid) {
  if (xoSTROpenStrSession(&handle_, &country, language, csid) != XOSTR_OK)
    throw std::runtime_error("cannot open a session");
}

Session::~Session() {
  xoSTRCloseStrSession(handle_);
}

const void *Session::table(std::uint16_t table_id) const {
  void *table = nullptr;
  QEN_get_info_table(info(), table_id, &table);
  return table;
}

std::string table_name(const void *table) {
  return reinterpret_cast<const char *>(table) + 2;
}

}  // namespace xostr::testing
