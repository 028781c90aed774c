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
#include <vector>

#include "host/geometry_types.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/records.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"

namespace host {

/// What a frame does round its change. A command on the selection wants all of it; a command
/// that places something new at a click wants only the change.
struct FrameSteps {
  bool hide_marks = true;       // hides the selection marks first
  bool redraw = true;           // keeps the selection's box, and Done redraws it
  bool busy = true;             // the busy state runs from the start to the end of the frame
  bool clear_selection = true;  // Done and an aborted change clear the selection
};

/// Only the document change: no marks, no redraw, no busy state, the selection left alone.
inline constexpr FrameSteps kChangeOnly{false, false, false, false};

/// Opens what its steps say (the marks hidden, the selection's box kept for the redraw, the
/// document change opened, the busy state started, in that order); Done, Failed or
/// DocumentCallFailed end them. A frame left unfinished (an exception on the way) fails by its
/// policy.
class CommandFrame {
 public:
  CommandFrame(FuncStatus& status, FailurePolicy policy, FrameSteps steps = {})
      : status_(status),
        policy_(policy),
        steps_(steps),
        redraw_box_(OpenRedraw(steps)),
        change_(policy) {
    if (steps_.busy) busy_.emplace();
  }
  CommandFrame(const CommandFrame&) = delete;
  CommandFrame& operator=(const CommandFrame&) = delete;
  ~CommandFrame() {
    if (!finished_) Failed();
  }

  Box2D& redraw_box() { return redraw_box_; }

  /// Clears the selection, selects `made` (a command whose result stays selected), closes the
  /// change, redraws the box: status -2, result 1.
  int Done(const std::vector<Handle>& made = {}) {
    if (steps_.clear_selection) ClearSelection();
    for (Handle object : made) AddToSelection(object);
    change_.Close();
    if (steps_.redraw) RedrawWorldBox(redraw_box_, kRedrawMode);
    return End(StatusWord::kDone, kDoneResult);
  }
  /// Rolls the change back (clearing the selection) or closes it, as the policy says:
  /// status -3, result 0.
  int Failed() {
    if (policy_ == FailurePolicy::kAbortChange) {
      if (steps_.clear_selection) ClearSelection();
      AbortDocumentChange();
      change_.Leave();
    } else {
      change_.Close();
    }
    return End(StatusWord::kNothingDone, kNotDoneResult);
  }
  /// After a failed document call the change is left as that call left it, neither closed nor
  /// aborted; the selection is cleared: status -3, result 0.
  int DocumentCallFailed() {
    if (steps_.clear_selection) ClearSelection();
    change_.Leave();
    return End(StatusWord::kNothingDone, kNotDoneResult);
  }

 private:
  static constexpr int kRedrawMode = 5;

  static Box2D OpenRedraw(FrameSteps steps) {
    if (steps.hide_marks) HideSelectionMarks();
    return steps.redraw ? GetSelectionBox() : Box2D{};
  }
  int End(StatusWord word, int result) {
    status_.status = word;
    finished_ = true;
    busy_.reset();
    return result;
  }

  FuncStatus& status_;
  FailurePolicy policy_;
  FrameSteps steps_;
  Box2D redraw_box_;
  DocumentChangeScope change_;
  std::optional<BusyScope> busy_;
  bool finished_ = false;
};

/// A command that did nothing: status -3, result 0.
inline int NothingDone(FuncStatus& status) {
  status.status = StatusWord::kNothingDone;
  return kNotDoneResult;
}
/// A command that is done without a frame of its own (it changed nothing, or what it changed
/// was bracketed where it was made): status -2, and the result, 1 unless it says otherwise.
inline int Done(FuncStatus& status, int result = kDoneResult) {
  status.status = StatusWord::kDone;
  return result;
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
