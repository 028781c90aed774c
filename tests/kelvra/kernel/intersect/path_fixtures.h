#pragma once
// Small paths for the intersection tests: polylines, runs of cubics and circles of arcs, in the
// short form with their boxes.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra::testing {

inline PathRecord Finished(PathRecord path) {
  path.element_boxes.assign(static_cast<std::size_t>(path.element_count), Box2D{});
  ComputeElementBBoxes(path);
  return path;
}

inline PathRecord Polyline(std::initializer_list<Point2D> points) {
  PathRecord path;
  for (const Point2D p : points) {
    path.codes.push_back(path.points.empty() ? ElementCode::kStart : ElementCode::kLineEnd);
    path.points.push_back(p);
  }
  path.element_count = static_cast<std::int32_t>(path.points.size()) - 1;
  return Finished(std::move(path));
}

/// Cubics end to end: each one's start is the previous one's end.
inline PathRecord Cubics(const std::vector<host::Cubic>& curves) {
  PathRecord path;
  path.points.push_back(curves.front().p0);
  path.codes.push_back(ElementCode::kStart);
  for (const host::Cubic& c : curves) {
    path.points.insert(path.points.end(), {c.p1, c.p2, c.p3});
    path.codes.insert(path.codes.end(),
                      {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
  }
  path.element_count = static_cast<std::int32_t>(curves.size());
  return Finished(std::move(path));
}

/// A circle of `pieces` counter-clockwise arcs starting at angle `start`.
inline PathRecord ArcCircle(Point2D centre, double radius, int pieces, double start = 0.0) {
  auto at = [&](double angle) {
    return centre + Point2D{std::cos(angle), std::sin(angle)} * radius;
  };
  const double sweep = 2.0 * 3.141592653589793 / pieces;
  PathRecord path;
  path.points.push_back(at(start));
  path.codes.push_back(ElementCode::kStart);
  for (int i = 0; i < pieces; ++i) {
    const double from = start + i * sweep;
    path.points.insert(path.points.end(),
                       {at(from + sweep / 2), centre, Point2D{from, sweep}, at(from + sweep)});
    path.codes.insert(path.codes.end(), {ElementCode::kArcMiddle, ElementCode::kArcCentre,
                                         ElementCode::kArcAngles, ElementCode::kArcEnd});
  }
  path.element_count = pieces;
  return Finished(std::move(path));
}

}  // namespace kelvra::testing
