#pragma once
// Commands on the selected paths as a whole: joining them into compounds by colour layer,
// dissolving compounds, and reversing paths. Each is one document change.

#include "host/records.h"

namespace tormid {

/// Joins the selected objects into one compound for each colour layer, the layers in the order
/// in which the selection first reaches them; the compounds become the selection. Result 10
/// with status -2; an empty selection does nothing (status -3, result 0).
int Compound(host::FuncStatus& status);

/// Replaces each selected compound path by its member paths, in its place in its layer; the
/// selection keeps its order with each compound replaced by its members. Result 1 with status
/// -2; an empty selection or a compound that cannot be dissolved gives status -3, result 0.
int UnCompound(host::FuncStatus& status);

/// Reverses the direction of every selected path (inside compounds too), in place. Result 1
/// with status -2; an empty selection gives status -3, result 0.
int ReversePaths(host::FuncStatus& status);

}  // namespace tormid
