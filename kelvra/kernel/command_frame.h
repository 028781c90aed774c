#pragma once
// Kelvra's commands run in the host's command frame (host/command_frame.h); this adds what is
// Kelvra's own: ending the frame by a result code, whose failures become numbered messages.
//
//   SARVELLO_EXPORT int HF_Something(FuncStatus* status, SomethingParams* params) {
//     return RunCommand(status, [&] {
//       if (Bound().state->selection_count == 0) return Refuse(*status);
//       CommandFrame frame(*status, OnFailure::kAbortChange);
//       return frame.Finish(DoSomething(*params));
//     });
//   }

#include <functional>
#include <utility>
#include <vector>

#include "host/command_frame.h"
#include "host/records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

using OnFailure = host::FailurePolicy;

/// Whether Finish shows the failure's message (some commands fail silently).
enum class Report { kYes, kNo };

class CommandFrame {
 public:
  CommandFrame(host::FuncStatus& status, OnFailure on_failure, host::FrameSteps steps = {})
      : frame_(status, on_failure, steps) {}

  host::Box2D& redraw_box() { return frame_.redraw_box(); }

  /// Success is done (status -2, result 1). A failure shows its message, then ends the frame
  /// by its policy, except after a failed document call (-12), which is neither closed nor
  /// aborted; the status is nothing done (-3, result 0).
  int Finish(Code code, Report report = Report::kYes);
  /// Ends a command that replaces its source objects by what it wrote, giving the code as its
  /// result. A failure clears the selection and keeps the sources, its message shown as
  /// `report` says; success deletes the sources (`delete_sources` is false when the host
  /// refuses one), and a refusal ends as a failed host call, silently.
  int FinishReplacing(Code code, Report report, const std::function<bool()>& delete_sources);
  /// Done, with the objects `made` selected.
  int Done(const std::vector<host::Handle>& made) { return frame_.Done(made); }

 private:
  host::CommandFrame frame_;
};

/// A command whose preconditions fail: nothing done, the document untouched.
inline int Refuse(host::FuncStatus& status) { return host::NothingDone(status); }

/// Kelvra's message for a command body that ran out of memory or threw.
void ReportCommandFault(bool out_of_memory);

/// Runs a command body so that no exception leaves the module.
template <class Body>
int RunCommand(host::FuncStatus* status, Body&& body) noexcept {
  return host::RunCommand(*status, {&ReportCommandFault}, std::forward<Body>(body));
}

}  // namespace kelvra
