/*
 * Turns a bare table address into a bounded view, using the first size source that recognises it.
 */
#include "engine/table_view.h"

#include "platform/memory_services.h"
#include "xostr/engine.h"

namespace xostr::engine {

TableView view_of_table(const void *table) {
  const auto *bytes = static_cast<const std::uint8_t *>(table);
  if (table == &QENINT_vexor_leadbyte_table) {
    return {bytes, sizeof QENINT_vexor_leadbyte_table};
  }
  // A reported size of zero still counts and gives an empty view.
  if (const auto size = platform::xoMEMPtrSize(table)) return {bytes, *size};
  return {bytes, kLargestTable};
}

}  // namespace xostr::engine
