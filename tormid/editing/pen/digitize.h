#pragma once
// The Digitize command: a path drawn point by point with the puck (when the record asks for the
// tablet) or the mouse, then, with the offset option, outlined and inlined at set distances.

#include "host/params/digitize.h"
#include "host/records.h"

namespace tormid::pen {

/// 1 when the drawing ran; 0 when the tablet cannot be started or an offset fails. A tablet
/// that cannot be opened clears the record's tablet flag, so the next start uses the mouse.
int Digitize(host::FuncStatus& status, host::DigitizeParams& params);

}  // namespace tormid::pen
