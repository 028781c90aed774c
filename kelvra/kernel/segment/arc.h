#pragma once
// A circular arc: centre, radius, start angle and sweep (radians, counter-clockwise when
// positive), parameter 0 to 1 along the sweep. It also keeps the nodes it joins as they are
// stored, so that its ends meet its neighbours exactly rather than to a rounding of the circle.

#include <optional>
#include <utility>

#include "host/geometry.h"
#include "host/geometry_types.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

/// The exact box of an arc from its stored end nodes: the box of the two nodes, widened to each
/// quarter point of the circle that the sweep passes, with a negative radius or sweep read as
/// the host's GetArcEndPoints reads it. The nodes are taken as they are stored, so the box holds
/// them exactly, and no point of the circle is worked out from an angle.
host::Box2D ArcBoxThrough(host::Point2D start, host::Point2D end, host::Point2D centre,
                          double radius, double start_angle, double sweep);

/// The point of the circle about `centre` halfway round from its points `from` to `to`, going
/// round by `turn` (counter-clockwise when positive): on the bisector of their directions from
/// the centre (beyond a half turn, opposite it), at the distance |radius|. That is the point at
/// the halfway angle up to rounding, without its sine and cosine. None where the turn lies
/// within 0.5 of a half turn or beyond a full one, or a point meets the centre (kPointsMeetSq):
/// the angle gives the point there.
std::optional<host::Point2D> HalfwayRound(host::Point2D centre, double radius, host::Point2D from,
                                          host::Point2D to, double turn);

struct Arc {
  host::Point2D centre;
  double radius = 0.0;
  double start_angle = 0.0;
  double sweep = 0.0;
  host::Point2D start;   // the stored start node
  host::Point2D middle;  // the stored point at the half sweep
  host::Point2D end;     // the stored end node

  /// The arc from its stored nodes: the radius is the distance from the start to the centre.
  static Arc Through(host::Point2D start, host::Point2D middle, host::Point2D centre,
                     double start_angle, double sweep, host::Point2D end) {
    return {centre, BZ_Distptpt(start, centre), start_angle, sweep, start, middle, end};
  }

  double end_angle() const { return start_angle + sweep; }
  /// The angle that At(t) reads, bit for bit (at 0, a start angle of -0 reads as +0).
  double AngleAt(double t) const { return start_angle + t * sweep; }
  /// The point of the circle at t; at 0 and 1 a rounding of the stored nodes.
  host::Point2D At(double t) const { return centre + host::AngleToUnitVector(AngleAt(t)) * radius; }
  host::Point2D DerivativeAt(double t) const;
  /// The halves at t, both sharing `at` (by default the circle's point at t) exactly. Each half
  /// takes its radius from its start and the centre, as when it is read back from its nodes.
  std::pair<Arc, Arc> SplitAt(double t) const;
  std::pair<Arc, Arc> SplitAt(double t, host::Point2D at) const;
  /// Either half of SplitAt(t, at) alone, for a caller that keeps only the one.
  Arc HeadAt(double t, host::Point2D at) const;
  Arc TailAt(double t, host::Point2D at) const;
  /// The exact box of the swept part of the circle, through the stored nodes.
  host::Box2D Bounds() const {
    return ArcBoxThrough(start, end, centre, radius, start_angle, sweep);
  }
  Arc Reversed() const;
  /// The same start, centre and start angle, ending at `to`: the sweep turns by the angle
  /// between the old and the new end about the centre, and the middle follows.
  Arc EndingAt(host::Point2D to) const;
  friend bool operator==(const Arc&, const Arc&) = default;
};

}  // namespace kelvra
