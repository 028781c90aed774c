/*
 * Builds the caps at the ends of an offset open path and strings them together with the path's two
 * offset sides. The corner mode picks the kind of cap, and the end point, tangent and normal of
 * the reversed path place it. Each cap is a path of one element with its boxes already filled in,
 * so it can stand in the contour list beside the sides. The contour join then works on that list,
 * whose order follows the outline round.
 */
#include "kelvra/regions/offset/band_sides.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

struct EndFrame {
  Point2D at;       // the end point
  Point2D tangent;  // unit, along the path
  Point2D normal;   // the tangent turned clockwise
};

// The first end is read at t = 0 of the element in slot 0, the last at t = 1 of the last element.
// The position comes from the stored points, so only the tangent depends on evaluation.
Result<EndFrame> FrameAt(PathEnd end, const PathRecord& path) {
  std::int32_t slot = 0;
  double t = 0.0;
  if (end == PathEnd::kLast) {
    const Result<std::int32_t> last = LastElementStart(path);
    if (!last) return last.code();
    slot = *last;
    t = 1.0;
  }
  const Result<Point2D> tangent = EvalPathAt(path, slot, t, EvalOrder::kTangent);
  if (!tangent) return tangent.code();
  const Point2D u = *tangent;
  const Point2D at = end == PathEnd::kLast ? path.points.back() : path.points.front();
  return EndFrame{at, u, {u.y, -u.x}};
}

// The sweep is a fixed +pi, so `from` alone decides which way the cap bulges. For a path ending at
// (0, 0) along +x with distance 2, `from` is (0, -2), the start angle 3pi/2, the middle (2, 0) and
// `to` (0, 2).
PathRecord RoundCap(const EndFrame& frame, Point2D from, double radius) {
  const Point2D centre = frame.at;
  const double start_angle = AngleTo0To2Pi(std::atan2(from.y - centre.y, from.x - centre.x));
  const double sweep = std::numbers::pi;
  const double middle_angle = start_angle + 0.5 * sweep;
  const Point2D middle = centre + radius * Point2D{std::cos(middle_angle), std::sin(middle_angle)};
  const Point2D to = centre + (centre - from);
  PathRecord cap;
  // Points and codes run in parallel; the fourth slot holds the start angle and sweep, not a
  // position.
  cap.points = {from, middle, centre, {start_angle, sweep}, to};
  cap.codes = {ElementCode::kArcStart, ElementCode::kArcMiddle, ElementCode::kArcCentre,
               ElementCode::kArcAngles, ElementCode::kArcEnd};
  cap.element_count = 1;
  const Box2D box = ArcBox(cap.points);
  cap.element_boxes = {box};
  cap.box = box;
  return cap;
}

PathRecord SquareCap(Point2D from, Point2D to) {
  PathRecord cap;
  cap.points = {from, to};
  cap.codes = {ElementCode::kLineStart, ElementCode::kLineEnd};
  cap.element_count = 1;
  const Box2D box = MinMaxOfPoints(from, to);
  cap.element_boxes = {box};
  cap.box = box;
  return cap;
}

}  // namespace

CapKind CapForCorner(CornerMode mode) {
  switch (mode) {
    case CornerMode::kRound:
      return CapKind::kRound;
    case CornerMode::kMitre:
      return CapKind::kSquare;
    case CornerMode::kBevel:
      break;
  }
  return CapKind::kNone;
}

Result<std::optional<PathRecord>> MakeEndCap(CapKind kind, PathEnd end, const PathRecord& path,
                                             double distance) {
  if (kind == CapKind::kNone) return std::optional<PathRecord>{};
  // Rejected before the path is read, as is kNone above, which succeeds with an empty optional.
  if (kind != CapKind::kRound && kind != CapKind::kSquare) return Code::kBadArgument;
  const Result<EndFrame> frame = FrameAt(end, path);
  if (!frame) return frame.code();
  const Point2D n = distance * frame->normal;
  // At the last point the cap runs from the right of the path to its left, at the first point
  // the other way, so that it continues the side that arrives there.
  const double along = end == PathEnd::kLast ? 1.0 : -1.0;
  const Point2D side_from = along * n;
  if (kind == CapKind::kRound) {
    // The sign of the distance is already in `side_from`; the radius takes only its size.
    return std::optional<PathRecord>{RoundCap(*frame, frame->at + side_from, std::abs(distance))};
  }
  // With the end at (0, 0) along +x and distance 2, the line runs from (2, -2) to (2, 2), leaving
  // gaps to sides that end level with the path.
  const Point2D beyond = frame->at + along * distance * frame->tangent;
  return std::optional<PathRecord>{SquareCap(beyond + side_from, beyond - side_from)};
}

Result<PathRecord> JoinBandSides(CornerMode mode, double distance, const PathRecord& reversed,
                                 PathRecord first_side, PathRecord second_side,
                                 const Progress& progress) {
  const CapKind cap = CapForCorner(mode);
  // The reversed path starts at the original's far end.
  Result<std::optional<PathRecord>> far_cap = MakeEndCap(cap, PathEnd::kFirst, reversed, distance);
  if (!far_cap) return far_cap.code();
  Result<std::optional<PathRecord>> start_cap = MakeEndCap(cap, PathEnd::kLast, reversed, distance);
  if (!start_cap) return start_cap.code();

  ContourList pieces;
  pieces.push_back(NewContourNode(std::move(first_side)));
  if (*far_cap) pieces.push_back(NewContourNode(std::move(**far_cap)));
  pieces.push_back(NewContourNode(std::move(second_side)));
  if (*start_cap) pieces.push_back(NewContourNode(std::move(**start_cap)));
  if (const Code code = JoinContourList(pieces, progress); Failed(code)) return code;
  // Only the front node is read after the join; its path is moved out before the list is
  // destroyed.
  return std::move(*pieces.front()->path);
}

}  // namespace kelvra
