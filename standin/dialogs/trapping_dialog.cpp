// The trapping dialog: it keeps the values of the command's record, which the job has set, and
// accepts, unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunTrappingDialog(int /*frame_window*/, TrappingParams& params,
                       const std::string& colour_names, int /*setting*/) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("trapping dialog: mode %d, width %g, colours %s", static_cast<int>(params.mode),
            params.width, colour_names.c_str());
  return true;
}

}  // namespace host
