#pragma once
// The stroke command's options dialog: the stroke width and which objects take part.

#include "host/dialogs.h"
#include "host/params/stroke.h"

namespace kelvra {

/// The dialog's template: the width edit (100) with its unit field (200), and the two source
/// buttons (300, 301).
const host::DialogTemplate& StrokeOptionTemplate();

/// Runs the dialog on the record. Accepted: the source and the width's absolute value are
/// written back, and 1. Cancelled: 0, the record unchanged.
int StrokeOptionsDialog(host::StrokeParams& params);

}  // namespace kelvra
