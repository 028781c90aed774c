#pragma once
// Polyline bulges: the arc that a bulge (the tangent of a quarter of the arc's sweep) draws
// between two vertices.

#include <optional>

#include "host/geometry_types.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::dxf {

/// The centre of the arc of a positive sweep from p1 counter-clockwise to p2; none when the
/// chord or the sweep is too small to fix one.
std::optional<host::Point2D> ArcCentreFromChord(host::Point2D p1, host::Point2D p2, double sweep);

/// The counter-clockwise arc that a bulge draws between two vertices. For a negative bulge it
/// runs from p2 to p1, so the caller turns it round to go from p1 to p2. None when the bulge
/// gives no arc.
std::optional<host::CircleArc> BulgeToArc(host::Point2D p1, double bulge, host::Point2D p2);

}  // namespace tormid::dxf
