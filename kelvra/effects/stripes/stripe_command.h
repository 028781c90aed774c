#pragma once
// The stripe commands' share of the document: the selection read as one group of region trees
// per colour layer, the writer that puts each group as one compound into its layer, and
// the command's entry, which replaces the selected objects by what its worker wrote.

#include <cstdint>
#include <functional>

#include "host/records.h"
#include "kelvra/effects/stripes/stripe_frame.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Every selected object's regions as its picture fills them (loops that meet themselves taken
/// apart), nested, in the group of its colour layer (a group object by its own layer).
/// kBadArgument when any shape is open.
Result<RegionList> StripeGroupsOfSelection();

/// Writes each group's regions as one compound into the group's layer.
EffectWriter GroupLayerWriter();

/// A percentage of the record held to 0 to 100.
std::int16_t ClampPercent(std::int16_t percent);

/// The entry of a stripe command: refuses an empty selection, runs the worker inside the
/// document change and, when it succeeds, deletes the selected objects. A worker's failure
/// shows its message and rolls the change back (except after a failed document call); the
/// source objects stay. 1 done, 0 otherwise.
int RunStripeCommand(host::FuncStatus& status, const std::function<Code()>& worker);

}  // namespace kelvra
