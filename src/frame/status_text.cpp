// The texts of the status values.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::frame {
namespace {

struct StatusText {
  std::uint32_t value;
  const char *text;
};

// One row per value. The interface's statuses, the engine's and the lookup
// outcomes share only 0, success in each of them, so no value needs to
// know which call it came from.
constexpr StatusText kTexts[] = {
    {XOSTR_OK, "success"},
    {XOSTR_ERR_FAILED,
     "call failed: an absent argument, a country or language without a "
     "mapping, overlapping strings, a bad end mode or an empty result"},
    {XOSTR_ERR_NOT_FOUND,
     "not found: no code page row, or no further break, word or token"},
    {XOSTR_ERR_TABLE,
     "a table could not be provided: unreadable, malformed, none for the "
     "pair, a failed lookup or no memory"},
    {XOSTR_TRUE, "the character has the property tested (not an error)"},
    {XOSTR_ERR_NO_LIBRARY,
     "no table library: tablelib.tlb was found nowhere in the search list"},
    {QEN_ERR_BAD_ARG,
     "engine: bad argument: an absent reference, a count of 0, a table "
     "identifier out of range or flags that contradict each other"},
    {QEN_ERR_TARGET_SIZE,
     "engine: the result needs more room than the target has"},
    {QEN_ERR_NO_TABLE,
     "engine: the table needed is absent, malformed or of another class"},
    {QEN_ERR_BAD_TABLE, "engine: a table header has a wrong signature"},
    {QEN_NOT_FOUND, "engine: no table matched the selection"},
    {QEN_LOOKUP_PEEK, "lookup: a probe key was looked up"},
    {QEN_LOOKUP_ONE, "lookup: one character was read"},
    {QEN_LOOKUP_COMBINED,
     "lookup: a character and its sound mark, or a pair, were read"},
    {QEN_LOOKUP_RESULT_SIZE, "lookup: the result area is too small"},
    {QEN_LOOKUP_BAD_TABLE, "lookup: the table breaks the format"},
    {QEN_LOOKUP_BAD_ARG, "lookup: a required reference is absent"},
    {QEN_LOOKUP_NONE, "lookup: nothing to read, or no target"},
};

constexpr bool values_are_distinct() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    for (std::size_t j = i + 1; j < std::size(kTexts); ++j)
      if (kTexts[i].value == kTexts[j].value) return false;
  return true;
}
static_assert(values_are_distinct());

}  // namespace
}  // namespace xostr::frame

extern "C" const char *xoSTRStatusText(xotSTATUS Status) {
  const auto value = static_cast<std::uint32_t>(Status);
  for (const auto &row : xostr::frame::kTexts)
    if (row.value == value) return row.text;
  // Per thread, so that two threads naming unknown values at once each
  // keep their own text.
  thread_local char unknown[sizeof "unknown status 0x" + 8];
  std::snprintf(unknown, sizeof unknown, "unknown status 0x%04" PRIX32, value);
  return unknown;
}
