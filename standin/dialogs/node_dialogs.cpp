// The option dialogs of the node commands: round corner and the two align commands. Each keeps
// the values of the command's record, which the job has set, and accepts, unless a cancel
// stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunRoundCornerDialog(int /*frame_window*/, RoundCornerParams& params) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("round corner dialog: mode %d, radius %g", params.mode, params.radius);
  return true;
}

bool RunAlignDialog(int /*frame_window*/, std::int16_t& mode) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("align dialog: mode %d", mode);
  return true;
}

}  // namespace host
