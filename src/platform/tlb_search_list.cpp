// The directories searched for the table library, and the open of its first
// readable copy.

#include "platform/tlb_search_list.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory_services.h"
#include "platform/profile_file.h"
#include "platform/system_paths.h"

namespace xostr::platform {
namespace {

// The list has 8 address slots; the first 7 get an entry block, so a
// nullptr follows even a full list. Only 5 sources exist, so at most 5
// entries are used.
constexpr std::size_t kListSlots = 8;
constexpr std::size_t kEntrySlots = 7;
constexpr std::size_t kEntryBlockSize = 257;

constexpr std::size_t kFileNameLength = sizeof kTableLibraryFileName - 1;
constexpr std::size_t kMaxFileSpecLength = sizeof(xotFILESpecTag::FileName) - 1;

// An entry, its closing "/" included, is kept only when the file name
// appended to it still makes a path that a file record holds: at most 245
// characters. That also fits the entry block with its terminator.
constexpr std::size_t kMaxEntryLength = kMaxFileSpecLength - kFileNameLength;
static_assert(kMaxEntryLength < kEntryBlockSize);

constexpr char kSeparator = '/';

// The value as a directory path: with a closing "/" unless it has one.
std::string as_directory(std::string_view value) {
  std::string directory(value);
  if (directory.empty() || directory.back() != kSeparator)
    directory += kSeparator;
  return directory;
}

// Fills the entries of a search list from the current slot on.
class EntryWriter {
 public:
  explicit EntryWriter(char **list) : list_(list) {}

  // Stores the directory of value in the current slot and moves to the next.
  // An empty value uses no slot. A value that does not fit is skipped, not
  // cut: a cut path could name another directory. So is one holding a NUL,
  // which would end it early.
  void add_directory(std::string_view value) {
    if (value.empty() || value.find('\0') != std::string_view::npos) return;
    const std::string entry = as_directory(value);
    if (entry.size() > kMaxEntryLength) return;
    std::memcpy(list_[current_], entry.c_str(), entry.size() + 1);
    ++current_;
  }

  // Releases the blocks no entry went into; the list then ends at the
  // current slot.
  void release_unused() {
    for (std::size_t slot = current_; list_[slot] != nullptr; ++slot) {
      xoMEMPtrFree(list_[slot]);
      list_[slot] = nullptr;
    }
  }

 private:
  char **list_;
  std::size_t current_ = 0;
};

// A list of kListSlots zero slots, the first kEntrySlots of them holding a
// zero-filled entry block; nullptr when memory ran out.
char **allocate_list() {
  void *block = nullptr;
  if (xoMEMPtrAllocate(kListSlots * sizeof(char *), 0, &block) != 0)
    return nullptr;
  auto **list = static_cast<char **>(block);
  for (std::size_t slot = 0; slot < kEntrySlots; ++slot) {
    void *entry = nullptr;
    if (xoMEMPtrAllocate(kEntryBlockSize, 0, &entry) != 0) {
      xoSTRIPlatformFreeTLBSearchList(list);
      return nullptr;
    }
    list[slot] = static_cast<char *>(entry);
  }
  return list;
}

// The directory part of the running program's file name, its last "/"
// kept; nullopt for a name without one.
std::optional<std::string> program_directory() {
  const std::string name = program_file_name();
  const std::size_t last = name.rfind(kSeparator);
  if (last == std::string::npos) return std::nullopt;
  return name.substr(0, last + 1);
}

}  // namespace

char **xoSTRIPlatformGetTLBSearchList() {
  char **list = allocate_list();
  if (list == nullptr) return nullptr;
  EntryWriter entries(list);

  const std::string system_dir = system_directory();
  if (const auto common =
          read_profile_value(as_directory(system_dir) + "KORVO.INI",
                             "Korvo Applications", "Common Directory"))
    entries.add_directory(*common);
  if (const auto program_dir = program_directory())
    entries.add_directory(*program_dir);
  entries.add_directory(system_dir);
  entries.add_directory("./");
  if (const char *korvo_cls = std::getenv("KORVO_CLS"))
    entries.add_directory(korvo_cls);

  entries.release_unused();
  return list;
}

void xoSTRIPlatformFreeTLBSearchList(char **ppSearchPathList) {
  if (ppSearchPathList == nullptr) return;
  for (std::size_t slot = 0;
       slot < kListSlots && ppSearchPathList[slot] != nullptr; ++slot)
    xoMEMPtrFree(ppSearchPathList[slot]);
  xoMEMPtrFree(static_cast<void *>(ppSearchPathList));
}

xotSTATUS xoSTRIOpenTLB(xotFILEHandle *pIFile) {
  if (pIFile == nullptr) return XOSTR_ERR_NO_LIBRARY;
  char **list = xoSTRIPlatformGetTLBSearchList();
  if (list == nullptr) return XOSTR_ERR_NO_LIBRARY;

  xotFILEHandle file = nullptr;
  for (char **entry = list; *entry != nullptr && file == nullptr; ++entry) {
    // Every entry leaves room for the file name (see kMaxEntryLength).
    xotFILESpecTag spec{};
    const std::size_t length = std::strlen(*entry);
    std::memcpy(spec.FileName, *entry, length);
    std::memcpy(spec.FileName + length, kTableLibraryFileName,
                sizeof kTableLibraryFileName);
    xoFILEOpen(&spec, 0, &file);
  }
  xoSTRIPlatformFreeTLBSearchList(list);

  if (file == nullptr) return XOSTR_ERR_NO_LIBRARY;
  *pIFile = file;
  return XOSTR_OK;
}

}  // namespace xostr::platform
