#pragma once
// Tormid's commands run in the host's command frame (host/command_frame.h). Their failure says
// nothing to the user: a command body that throws leaves a trace line and did nothing.
//
//   SARVELLO_EXPORT int HF_Something(host::FuncStatus* status) {
//     return tormid::RunCommand(status, [&] {
//       host::CommandFrame frame(*status, host::FailurePolicy::kCloseChange, host::kChangeOnly);
//       if (!MakeSomething()) return frame.Failed();
//       return frame.Done();
//     });
//   }

#include <utility>

#include "host/command_frame.h"
#include "host/records.h"

namespace tormid {

/// Tormid's trace line for a command body that ran out of memory or threw.
void TraceCommandFault(bool out_of_memory);

/// Runs a command body so that no exception leaves the module.
template <class Body>
int RunCommand(host::FuncStatus* status, Body&& body) noexcept {
  return host::RunCommand(*status, {&TraceCommandFault}, std::forward<Body>(body));
}

}  // namespace tormid
