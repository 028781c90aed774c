#include "tormid/output/pen_fill.h"

#include "host/messages.h"

namespace tormid {

bool PlotPenFill(host::Handle object, double pen_width, double angle) {
  // The hatching comes from the geometry module's fill generator, which this build lacks: a
  // job that asks for it fails rather than cutting something else.
  host::TraceText("pen fill of %u (pen %g, angle %g) is not in this build", object, pen_width,
                  angle);
  return false;
}

}  // namespace tormid
