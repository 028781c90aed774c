// The arrangement commands' prompts: they show the value they are given, and a cancel queued
// before them cancels.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

// Hands the given angle back unchanged and, unlike the other prompts here, writes no trace line.
std::optional<double> AskAngle(double angle) {
  if (standin::pallund::TakeCancelIfNext()) return std::nullopt;
  return angle;
}

// The caller must set the tolerance beforehand, since accepting leaves it as it was. The cancel is
// tested first, so a cancelled prompt returns false without a trace line.
bool RunConnectPathsDialog(double& tolerance) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("connect paths dialog: tolerance %g", tolerance);
  return true;
}

bool RunArcDistributeDialog(ArcDistributeParams& params) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("arc distribute dialog: mode %d, alignment %d, radius %g", params.mode,
            params.alignment, params.radius);
  return true;
}

// The record is left unchanged either way; only its width and height are traced.
bool RunRoundRectDialog(RoundRectParams& params) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("round rectangle dialog: %g x %g", params.width, params.height);
  return true;
}

bool AskRectSize(double& width, double& height) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("rectangle size: %g x %g", width, height);
  return true;
}

// All three values are read for the trace, so each needs a value before the call, even though the
// parameters look like outputs.
bool AskRoundRectSize(double& width, double& height, double& radius) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("rounded rectangle size: %g x %g, radius %g", width, height, radius);
  return true;
}

bool AskSpacing(double& gap) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("spacing gap: %g", gap);
  return true;
}

}  // namespace host
