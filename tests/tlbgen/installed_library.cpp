/*
 * Puts a table library where a session looks for it, opens sessions, and reads their tables
 * through the engine's lookup and the public copy call. An InstalledLibrary has to exist before
 * the Session that is to find its tables.
 */
#include "installed_library.h"

#include <filesystem>
#include <stdexcept>

namespace xostr::testing {

std::string InstalledLibrary::group_folder(const char *group) {
  return (std::filesystem::path(XOSTR_TABLELIB_GROUP_DIR) / group).string();
}

InstalledLibrary::InstalledLibrary(const char *group) {
  const std::filesystem::path library =
      group == nullptr ? std::filesystem::path(XOSTR_TABLELIB)
                       : std::filesystem::path(group_folder(group)) / "tablelib.tlb";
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
  // The status is ignored: when the call stores nothing, the caller gets the null set above.
  QEN_get_info_table(info(), table_id, &table);
  return table;
}

std::uint32_t collation_value(const Session &session, const std::string &text) {
  const auto *at = reinterpret_cast<const std::uint8_t *>(text.data());
  std::uint8_t result[4] = {};
  std::uint16_t size = sizeof result, status = 0;
  QENINT_lookup(&at, 0xFFFF, session.table(QEN_TABLE_COLLATE), result, &size, &status,
                session.info(), 0);
  // The bytes are joined lowest first, so 34 12 00 00 gives 0x1234; the zeroed buffer lets a
  // shorter result read as a small number.
  const std::uint32_t value = static_cast<std::uint32_t>(result[0] | result[1] << 8) |
                              static_cast<std::uint32_t>(result[2] | result[3] << 8) << 16;
  return status >= 1 && status <= 3 ? value : 0xFFFFFFFF;
}

std::optional<std::string> translated_copy(const std::string &input, const Session &source,
                                           const Session &target) {
  std::string text = input;
  // Two zero bytes end the text whether its characters take one byte or two.
  text.append(2, '\0');
  // The call is given no size, so the translation and its terminator must fit in these 16 bytes.
  std::uint8_t result[16];
  if (xoSTRCpyXlate(target.handle(), source.handle(), result, text.data(), QEN_XLATE_NOUNKCHAR) !=
      XOSTR_OK)
    return std::nullopt;
  std::size_t length = 0;
  // Unicode text ends at a zero pair, not a zero byte: A is 41 00.
  if (target.info()->CSID == XOSTR_CSID_UNICODE) {
    while ((result[length] | result[length + 1]) != 0) length += 2;
  } else {
    while (result[length] != 0) ++length;
  }
  return std::string(reinterpret_cast<const char *>(result), length);
}

std::string table_name(const void *table) {
  // The name starts two bytes into the table and runs to a zero byte; table must not be null.
  return reinterpret_cast<const char *>(table) + 2;
}

}  // namespace xostr::testing
