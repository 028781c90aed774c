// The Vectorize options dialog: it keeps the values of the command's record, which the job has
// set, and accepts, unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunVectorizeDialog(int /*frame_window*/, VectorizeParams& params, int /*setting*/) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("vectorize dialog: tolerance %g, noise %d, curve join %d, corner limit %d",
            params.tolerance, params.noise_level, params.curve_join, params.limit_corners);
  return true;
}

}  // namespace host
