// The export table: ordinal, export name and address of every exported entry.
#pragma once

#include <span>

#include "xostr/xostr.h"

namespace xostr::frame {

// Every row, in ascending ordinal order.
std::span<const xotSTRExport> export_table();

}  // namespace xostr::frame
