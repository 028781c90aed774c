#pragma once
// The progress bar of one stage of the centerline command: it moves from the stage's start
// towards its end in equal steps, and stands at the end when the stage is over. Without the bar
// each step only steps the busy state.

#include <cmath>

#include "host/messages.h"
#include "kelvra/tracing/fitting/chain_fit.h"

namespace kelvra {

class StageProgress {
 public:
  StageProgress(bool show, double start, double end, double steps)
      : show_(show),
        value_(start),
        shown_(start),
        end_(end),
        step_(steps > 0 ? (end - start) / steps : 0.0) {}

  void Step() { StepProgress(show_, value_, shown_, step_); }
  /// Steps only while the bar has not passed the stage's end.
  void StepWithinStage() {
    if (value_ <= end_) Step();
  }
  void Finish() const {
    if (show_) host::SetProgressPercent(static_cast<int>(std::trunc(end_)));
  }

 private:
  bool show_;
  double value_;
  double shown_;
  double end_;
  double step_;
};

}  // namespace kelvra
