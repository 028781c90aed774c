// The Difference option dialog: it keeps the word it was handed, as the job set it, and
// accepts unless a cancel stands next in the queue.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/pallund/internal.h"

namespace host {

bool RunDifferenceDialog(int /*frame_window*/, std::int16_t& keep_cutter) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("difference dialog: keep cutter %d", keep_cutter);
  return true;
}

}  // namespace host
