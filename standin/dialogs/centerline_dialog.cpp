// The Centerlining options dialog: it keeps the values of the command's record, which the job
// has set, and accepts, unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunCenterliningDialog(int /*frame_window*/, CenterlineParams& params, int /*setting*/) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText(
      "centerlining dialog: outline %d, with centre %d, thinning limit %d, tolerance %g, "
      "noise %d, curve join %d, loop first %d",
      params.outline, params.with_centre, params.thinning_limit, params.tolerance,
      params.noise_level, params.curve_join, params.loop_first);
  return true;
}

}  // namespace host
