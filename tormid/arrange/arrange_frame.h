#pragma once
// The frame of the commands that change the selection or copy it: the document change, the
// busy state and the redraw of the host's frame, with the selection kept as the command leaves
// it. When a document call fails half way the change is rolled back and the selection slots are
// given back as they were.

#include "host/command_frame.h"
#include "host/records.h"
#include "tormid/arrange/selection_walk.h"

namespace tormid::arrange {

inline constexpr host::FrameSteps kKeepSelection{true, true, true, false};

class ArrangeFrame {
 public:
  explicit ArrangeFrame(host::FuncStatus& status)
      : frame_(status, host::FailurePolicy::kAbortChange, kKeepSelection) {}

  /// Status -2, result 1.
  int Done() { return frame_.Done(); }
  /// The change rolled back, the selection given back: status -3, result 0.
  int Failed() {
    const int result = frame_.Failed();
    saved_.Restore();
    return result;
  }
  /// Done when `succeeded`, else Failed.
  int Finish(bool succeeded) { return succeeded ? Done() : Failed(); }

 private:
  SavedSelection saved_;
  host::CommandFrame frame_;
};

}  // namespace tormid::arrange
