#pragma once
// The pen: a click places a corner node, a click with a drag a smooth node whose handle follows
// the mouse. A first click on an end of an open path continues that path, a click on the new
// path's start closes it, a click on an end of another open path joins that path on. With Alt
// held at the start, the point-by-point engine draws instead.

#include "host/records.h"

namespace tormid::pen {

/// 1 when the interaction ended normally (with or without a path, or the engine made one), 0
/// when it was cancelled at the first point or a document operation failed.
int DrawPath(host::FuncStatus& status);

}  // namespace tormid::pen
