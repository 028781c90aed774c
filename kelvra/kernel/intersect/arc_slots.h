#pragma once
// An arc element as a path stores it: five slots holding the start point, the middle point,
// the centre, the start angle and sweep (radians, the sweep signed, positive counter-clockwise,
// below a full turn), and the end point.

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

struct ArcSlots {
  Point2D start;
  Point2D middle;
  Point2D centre;
  double start_angle = 0.0;
  double sweep = 0.0;
  Point2D end;

  /// Reads the five slots from `slots`, the arc's start slot first.
  static ArcSlots FromSlots(const Point2D* slots) {
    return {slots[0], slots[1], slots[2], slots[3].x, slots[3].y, slots[4]};
  }
  double end_angle() const { return start_angle + sweep; }
};

}  // namespace kelvra
