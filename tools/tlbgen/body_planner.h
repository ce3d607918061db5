// Lays out the subtables of one direction of a table: for each run of
// characters the smallest kind of subtable that holds it.
//
//   - a range subtable for a run whose targets are all the same;
//   - a range-relative subtable for a run whose targets are the value plus
//     or minus a constant, or the value times a constant (only where
//     targets are numbers, 0x82 and 0x84);
//   - an index subtable for a dense run;
//   - one search subtable, last in the chain, for everything else.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "table_body.h"

namespace xostr::tools::tlbgen {

struct PlanInput {
  // Character value and target, every target `width` bytes, in any order;
  // of two entries for one value the first counts.
  std::vector<std::pair<std::uint32_t, tlb::Bytes>> targets;
  std::uint8_t width = 1;
  std::uint8_t key_width = 1;  // bytes of a search key
  // Targets are numbers low byte first that range-relative subtables may
  // compute (0x82 tables).
  bool numeric = false;
  // What an index subtable holds for a value inside its run that has no
  // target (zeros unless said).
  std::function<tlb::Bytes(std::uint32_t)> hole;
  // Values that no text of the character set holds: a range may cover them.
  std::function<bool(std::uint32_t)> unused;
  // Values that other subtables of the same chain answer for, after these:
  // no index subtable of this input may cover one with a hole.
  const std::vector<std::uint32_t> *foreign = nullptr;  // sorted
};

std::vector<tlb::Subtable> plan_subtables(const PlanInput &input);

// The number of distinct values an input gives targets for.
std::size_t key_count(const PlanInput &input);

}  // namespace xostr::tools::tlbgen
