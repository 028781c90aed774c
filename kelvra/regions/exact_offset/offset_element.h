#pragma once
// One line or circular arc of an exact offset path, and the runs they form.
//
// An arc's point at angle a is centre + |radius| (cos a, sin a); it runs from its start angle
// through start + sweep (counter-clockwise when the sweep is positive). The sign of the radius
// gives the direction of travel that the element reports: a positive radius is travelled
// clockwise, a negative one counter-clockwise, so a well-formed arc has radius and sweep of
// opposite signs. A run is the stretch of elements that came from one node of a source path;
// its last element carries `ends_run`.

#include <cstdint>

#include "host/geometry_types.h"

namespace kelvra {

using host::Point2D;

enum class OffsetElementKind : std::uint8_t { kLine = 0, kArc = 1 };

struct OffsetElement {
  OffsetElementKind kind = OffsetElementKind::kLine;
  /// On the last element of a run, or of a loop in the result buffer.
  bool ends_run = false;
  Point2D start;        // a line's
  Point2D end;          // a line's
  Point2D centre;       // an arc's
  double radius = 0.0;  // signed, see above
  double start_angle = 0.0;
  double sweep = 0.0;

  static OffsetElement Line(Point2D from, Point2D to, bool ends_run = false) {
    OffsetElement element;
    element.start = from;
    element.end = to;
    element.ends_run = ends_run;
    return element;
  }
  static OffsetElement Arc(Point2D centre, double radius, double start_angle, double sweep,
                           bool ends_run = false) {
    OffsetElement element;
    element.kind = OffsetElementKind::kArc;
    element.centre = centre;
    element.radius = radius;
    element.start_angle = start_angle;
    element.sweep = sweep;
    element.ends_run = ends_run;
    return element;
  }

  bool is_line() const { return kind == OffsetElementKind::kLine; }
  bool is_arc() const { return kind == OffsetElementKind::kArc; }
  friend bool operator==(const OffsetElement&, const OffsetElement&) = default;
};

}  // namespace kelvra
