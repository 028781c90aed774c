// The outline dialog: it keeps the values of the command's record, which the job has set, and
// accepts, unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunOutlineDialog(OutlineParams& params) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("outline dialog: distance %g, second %g, passes %u, corner %d, side %d",
            params.distance, params.second_distance, static_cast<unsigned>(params.repeat_count),
            static_cast<int>(params.corner), static_cast<int>(params.side));
  return true;
}

}  // namespace host
