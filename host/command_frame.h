#pragma once
// The frame that every command of both modules runs in, so that a command reads as its own few
// lines. It is made of the busy and document-change guards:
//
//   SARVELLO_EXPORT int HF_Something(host::FuncStatus* status, host::SomethingParams* params) {
//     return host::RunCommand(*status, kModuleFailure, [&] {
//       host::CommandFrame frame(*status, host::FailurePolicy::kAbortChange);
//       if (!DoSomething(*params)) return frame.Failed();
//       return frame.Done();
//     });
//   }

#include <new>
#include <optional>
#include <utility>

#include "host/geometry_types.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"

namespace host {

/// What a command that fails after opening its change does with the document.
enum class FailurePolicy {
  kAbortChange,  // every change is rolled back and the selection cleared
  kCloseChange,  // the change is closed: what the command made so far stays, one undo step
};

/// Hides the selection marks, keeps the selection's box for the redraw, opens the document
/// change and starts the busy state; Done, Failed or DocumentCallFailed end them. A frame left
/// unfinished (an exception on the way) fails by its policy.
class CommandFrame {
 public:
  CommandFrame(FuncStatus& status, FailurePolicy policy)
      : status_(status), policy_(policy), redraw_box_(OpenRedraw()), change_(ScopePolicy(policy)) {
    busy_.emplace();
  }
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;
  ~CommandFrame() {
    if (busy_) Failed();
  }

  Box2D& redraw_box() { return redraw_box_; }

  /// Clears the selection, closes the change, redraws the box: status -2, result 1.
  int Done() {
    ClearSelection();
    change_.Close();
    RedrawWorldBox(redraw_box_, kRedrawMode);
    return End(StatusWord::kDone, 1);
  }
  /// Rolls the change back (clearing the selection) or closes it, as the policy says:
  /// status -3, result 0.
  int Failed() {
    if (policy_ == FailurePolicy::kAbortChange) {
      ClearSelection();
      AbortDocumentChange();
      change_.Leave();
    } else {
      change_.Close();
    }
    return End(StatusWord::kNothingDone, 0);
  }
  /// After a failed document call the change is left as that call left it, neither closed nor
  /// aborted; the selection is cleared: status -3, result 0.
  int DocumentCallFailed() {
    ClearSelection();
    change_.Leave();
    return End(StatusWord::kNothingDone, 0);
  }

 private:
  static constexpr int kRedrawMode = 5;

  static Box2D OpenRedraw() {
    HideSelectionMarks();
    return GetSelectionBox();
  }
  static DocumentChangeScope::OnFailure ScopePolicy(FailurePolicy policy) {
    return policy == FailurePolicy::kAbortChange ? DocumentChangeScope::OnFailure::kAbort
                                                 : DocumentChangeScope::OnFailure::kClose;
  }
  int End(StatusWord word, int result) {
    status_.status = word;
    busy_.reset();
    return result;
  }

  FuncStatus& status_;
  FailurePolicy policy_;
  Box2D redraw_box_;
  DocumentChangeScope change_;
  std::optional<BusyScope> busy_;
};

/// A command that did nothing: status -3, result 0.
inline int NothingDone(FuncStatus& status) {
  status.status = StatusWord::kNothingDone;
  return 0;
}
/// A command that is done without a change of the document: status -2, result 1.
inline int DoneWithoutChange(FuncStatus& status) {
  status.status = StatusWord::kDone;
  return 1;
}

/// What a module does when a command body throws: `report` shows the module's message for
/// running out of memory (true) or any other fault (false).
struct CommandFailure {
  void (*report)(bool out_of_memory);
};

/// Runs a command body so that no exception leaves the module: the module's failure is
/// reported and the command did nothing.
template <class Body>
int RunCommand(FuncStatus& status, CommandFailure failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    failure.report(true);
  } catch (...) {
    failure.report(false);
  }
  // The frame has ended the busy state it started; this ends one a body started by hand.
  SetBusyState(BusyState::kEnd);
  return NothingDone(status);
}

}  // namespace host
