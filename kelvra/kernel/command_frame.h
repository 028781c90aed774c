#pragma once
// The frame that Kelvra's commands share, so that a command reads as its own few lines:
//
//   SARVELLO_EXPORT int HF_Something(FuncStatus* status, SomethingParams* params) {
//     return RunCommand(status, [&] {
//       if (Bound().state->selection_count == 0) return Refuse(*status);
//       CommandFrame frame(*status, OnFailure::kAbortChange);
//       return frame.Finish(DoSomething(*params));
//     });
//   }

#include <new>
#include <utility>

#include "host/geometry_types.h"
#include "host/records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// How a command that fails after opening its change leaves the document.
enum class OnFailure {
  kAbortChange,  // the change is rolled back and the selection cleared
  kKeepChange,   // the change is closed: what the command made so far stays
};

/// Whether Finish shows the failure's message (some commands fail silently).
enum class Report { kYes, kNo };

/// Hides the selection marks, keeps the selection's box for the redraw, opens the document
/// change and starts the busy state; Finish ends all of them as the code says.
class CommandFrame {
 public:
  CommandFrame(host::FuncStatus& status, OnFailure on_failure);
  /// An unfinished frame (an exception on the way) ends as a failure without a message.
  ~CommandFrame();
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;

  host::Box2D& redraw_box() { return redraw_box_; }

  /// Success closes the change, clears the selection, redraws and says done (status -2,
  /// result 1). A failure shows its message, then aborts or keeps the change as the policy
  /// says, except after a failed document call, which is neither closed nor aborted; the
  /// status is nothing done (-3, result 0).
  int Finish(Code code, Report report = Report::kYes);

 private:
  host::FuncStatus& status_;
  OnFailure on_failure_;
  host::Box2D redraw_box_;
  bool finished_ = false;
};

/// A command whose preconditions fail: nothing done, the document untouched.
int Refuse(host::FuncStatus& status);

/// Called when a command body ran out of memory or threw: message, nothing done.
int FailCommand(host::FuncStatus& status, Code code);

/// Runs a command body so that no exception leaves the module.
template <class Body>
int RunCommand(host::FuncStatus* status, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    return FailCommand(*status, Code::kOutOfMemory);
  } catch (...) {
    return FailCommand(*status, Code::kGeometryError);
  }
}

}  // namespace kelvra
