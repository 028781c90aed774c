/*
 * Runs the host's fill generator and takes only 1 as success.
 */
#include "tormid/output/pen_fill.h"

#include "host/pen_fill.h"

namespace tormid {

bool PlotPenFill(host::Handle object, double pen_width, double angle) {
  return GenerateFillPath(object, pen_width, angle) == 1;
}

}  // namespace tormid
