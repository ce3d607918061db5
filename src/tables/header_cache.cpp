// The header cache and the reading of the library header and header array.
//
// One mutex guards the cache and the holds on its readings. A reading is
// freed when its last hold goes, never while a thread reads it.

#include "tables/header_cache.h"

#include <mutex>
#include <new>
#include <utility>

#include "platform/memory_services.h"
#include "tables/name_fields.h"
#include "tables/tlb_layout.h"

namespace xostr::tables {

// One reading of the header array and the number of its holds.
struct HeaderReading {
  HeaderArray array;
  std::size_t holds = 0;
  HeaderReading *next = nullptr;  // in the list of held readings
};

namespace {

using platform::xoFILERead;
using platform::xoMEMPtrAllocate;

struct HeaderCache {
  std::mutex mutex;
  // The cache; nullptr while absent. It stays present while anybody holds
  // its reading, sessions among them.
  HeaderReading *present = nullptr;
  // Whether the cache holds the present reading once itself: from its
  // reading, or from xoSTRIGetTableHeaders, until it is released.
  bool owned = false;
  // Every reading with a hold, the present one included.
  HeaderReading *held = nullptr;
};

// Constant-initialised and never destroyed, so that it serves until the
// last call, even one made while the process exits.
constinit HeaderCache the_header_cache;

HeaderCache &header_cache() { return the_header_cache; }

// Under the mutex: one hold fewer, and the reading freed with its last.
void drop_hold(HeaderCache &cache, HeaderReading *reading) {
  if (--reading->holds != 0) return;
  if (cache.present == reading) cache.present = nullptr;
  for (HeaderReading **link = &cache.held; *link != nullptr; link = &(*link)->next) {
    if (*link == reading) {
      *link = reading->next;
      break;
    }
  }
  platform::xoMEMPtrFree(const_cast<void *>(reading->array.records));
  platform::xoMEMPtrFree(reading);
}

// Reads the library header and the header array from an open library into
// a new reading; nullptr through `out` on failure.
xotSTATUS read_header_array(platform::xotFILEHandle file, HeaderReading **out) {
  *out = nullptr;
  constexpr std::uint32_t kStart = 0;
  unsigned char header[kLibraryHeaderSize];
  std::uint16_t got = 0;
  if (platform::xoFILESeek(file, &kStart, 0) != 0 ||
      xoFILERead(file, header, sizeof header, &got) != 0)
    return XOSTR_ERR_TABLE;
  if (!is_signature(load_u16(header + kLibrarySignatureAt)))
    return XOSTR_ERR_TABLE;

  const std::uint32_t count = load_u16(header + kNumTablesAt);
  const std::uint32_t record_size =
      std::uint32_t{load_u16(header + kHeaderSizeAt)} +
      load_u16(header + kPadSizeAt);
  // A record must hold the table-number mark, and one record, like the
  // whole header array, fits in 32200 bytes (even in a library of no
  // tables, whose record size is kept all the same).
  if (record_size < kMinHeaderRecordSize || record_size > kMaxHeaderArraySize)
    return XOSTR_ERR_TABLE;
  const std::uint32_t array_size = count * record_size;
  if (array_size > kMaxHeaderArraySize) return XOSTR_ERR_TABLE;

  void *array = nullptr;
  if (xoMEMPtrAllocate(array_size, 0, &array) != 0) return XOSTR_ERR_TABLE;
  void *reading = nullptr;
  if (xoFILERead(file, array, static_cast<std::uint16_t>(array_size), &got) != 0 ||
      xoMEMPtrAllocate(sizeof(HeaderReading), 0, &reading) != 0) {
    platform::xoMEMPtrFree(array);
    return XOSTR_ERR_TABLE;
  }
  for (std::uint32_t k = 0; k < count; ++k)
    terminate_names(static_cast<unsigned char *>(array) + k * record_size);
  *out = new (reading) HeaderReading{
      {array, static_cast<std::uint16_t>(count), static_cast<std::uint16_t>(record_size)}};
  return XOSTR_OK;
}

// Under the mutex: the present reading, read first when the cache is absent.
xotSTATUS present_reading(HeaderCache &cache, LibraryFile &file, HeaderReading **reading) {
  if (cache.present == nullptr) {
    platform::xotFILEHandle handle = nullptr;
    if (file.get(&handle) != XOSTR_OK) return XOSTR_ERR_NO_LIBRARY;
    HeaderReading *fresh = nullptr;
    const xotSTATUS status = read_header_array(handle, &fresh);
    if (status != XOSTR_OK) return status;
    fresh->holds = 1;  // the cache's own
    fresh->next = cache.held;
    cache.held = fresh;
    cache.present = fresh;
    cache.owned = true;
  }
  *reading = cache.present;
  return XOSTR_OK;
}

}  // namespace

HeaderHold::HeaderHold(HeaderHold &&other) noexcept
    : reading_(std::exchange(other.reading_, nullptr)),
      array_(std::exchange(other.array_, {})) {}

HeaderHold &HeaderHold::operator=(HeaderHold &&other) noexcept {
  if (this != &other) {
    release();
    reading_ = std::exchange(other.reading_, nullptr);
    array_ = std::exchange(other.array_, {});
  }
  return *this;
}

void HeaderHold::release() {
  if (reading_ == nullptr) return;
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  drop_hold(cache, std::exchange(reading_, nullptr));
  array_ = {};
}

xotSTATUS hold_header_cache(HeaderHold &hold, LibraryFile &file) {
  hold.release();
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  HeaderReading *reading = nullptr;
  const xotSTATUS status = present_reading(cache, file, &reading);
  if (status != XOSTR_OK) return status;
  ++reading->holds;
  hold.reading_ = reading;
  hold.array_ = reading->array;
  return XOSTR_OK;
}

bool hold_reading_of(const void *address, HeaderHold &hold) {
  hold.release();
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  for (HeaderReading *reading = cache.held; reading != nullptr; reading = reading->next) {
    const auto begin = reinterpret_cast<std::uintptr_t>(reading->array.records);
    const std::uintptr_t size =
        std::uintptr_t{reading->array.count} * reading->array.record_size;
    if (at >= begin && at - begin < size) {
      ++reading->holds;
      hold.reading_ = reading;
      hold.array_ = reading->array;
      return true;
    }
  }
  return false;
}

xotSTATUS xoSTRIGetTableHeaders(const void **ppTableHeaders,
                                std::uint16_t *pNumHeaders,
                                std::uint16_t *pHeaderSize) {
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  if (cache.present == nullptr) {
    if (ppTableHeaders != nullptr) *ppTableHeaders = nullptr;
    if (pNumHeaders != nullptr) *pNumHeaders = 0;
  }
  LibraryFile file;
  HeaderReading *reading = nullptr;
  const xotSTATUS status = present_reading(cache, file, &reading);
  if (status != XOSTR_OK) return status;
  // The array handed out without a hold stays until the cache is released.
  if (!cache.owned) {
    ++reading->holds;
    cache.owned = true;
  }
  if (ppTableHeaders != nullptr) *ppTableHeaders = reading->array.records;
  if (pNumHeaders != nullptr) *pNumHeaders = reading->array.count;
  if (pHeaderSize != nullptr) *pHeaderSize = reading->array.record_size;
  return XOSTR_OK;
}

void release_header_cache() {
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  if (cache.present != nullptr && std::exchange(cache.owned, false))
    drop_hold(cache, cache.present);
}

xotSTATUS xoSTRIFreeTableHeaders() {
  HeaderCache &cache = header_cache();
  const std::lock_guard lock(cache.mutex);
  if (cache.present != nullptr && std::exchange(cache.owned, false))
    drop_hold(cache, cache.present);
  cache.present = nullptr;
  return XOSTR_OK;
}

}  // namespace xostr::tables
