// The node pick tool's commands on whole paths, in the form the host calls them.

#include "host/guards.h"
#include "host/params/node_editing.h"
#include "tormid/editing/nodes/node_pick_tool.h"
#include "tormid/editing/nodes/straighten_runs.h"
#include "tormid/editing/nodes/whole_path_commands.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

// Exposes whole-path commands as exported functions that take the host's status block and return
// an int. Each one passes RunCommand a lambda holding the real command, so the status is
// dereferenced only once RunCommand invokes it.
SARVELLO_EXPORT int HF_CurveSketch(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::CurveSketch(*status); });
}

SARVELLO_EXPORT int HF_Compound(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::Compound(*status); });
}

SARVELLO_EXPORT int HF_UnCompound(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::UnCompound(*status); });
}

SARVELLO_EXPORT int HF_ReversePaths(host::FuncStatus* status) {
  return tormid::RunCommand(status, [&] { return tormid::ReversePaths(*status); });
}

SARVELLO_EXPORT int HF_CurveToLine(host::FuncStatus* status, host::CurveToLineParams* params) {
  return tormid::RunCommand(status, [&] {
    // Tested inside the lambda, so a null block still passes through RunCommand and ends as
    // nothing done before params is dereferenced.
    if (params == nullptr) return host::NothingDone(*status);
    return tormid::CurveToLine(*status, *params);
  });
}
