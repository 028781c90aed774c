// The Digitize options dialog: it keeps the values of the command's record, which the job has
// set, and accepts, unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunDigitizeDialog(int /*frame_window*/, DigitizeParams& params, int /*setting*/) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("digitize dialog: tablet %d, offset %d, outline %g, inline %g", params.use_digitizer,
            params.offset, params.outline_distance, params.inline_distance);
  return true;
}

}  // namespace host
