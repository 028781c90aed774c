#include "kelvra/kernel/path/element_split.h"

#include <algorithm>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

Point2D OnCircle(Point2D centre, double radius, double angle) {
  return centre + host::AngleToUnitVector(angle) * radius;
}

/// The piece's slots with the source element's codes.
ElementPiece MakePiece(std::vector<Point2D> points, std::span<const ElementCode> codes, Box2D box) {
  return {std::move(points), std::vector<ElementCode>(codes.begin(), codes.end()), box};
}

}  // namespace

Result<std::vector<Point2D>> SplitCubicAt(const Cubic& curve, std::span<double> parameters) {
  if (parameters.empty() || parameters.size() > 2) return Code::kBadArgument;
  const auto [first, second] = host::SplitCubic(curve, parameters[0]);
  std::vector<Point2D> points{first.p1, first.p2, first.p3, second.p1, second.p2};
  if (parameters.size() == 1) return points;

  // The part after the first split is a point when that split is at the end: any parameter
  // names it.
  const double rest = 1.0 - parameters[0];
  parameters[1] = rest > 0.0 ? (parameters[1] - parameters[0]) / rest : 0.0;
  const auto [middle, last] = host::SplitCubic(second, parameters[1]);
  points.resize(3);
  points.insert(points.end(), {middle.p1, middle.p2, middle.p3, last.p1, last.p2});
  return points;
}

Result<ArcHalves> EvalArcAt(std::span<const Point2D, kArcSlots> arc, double t,
                            const Point2D* point) {
  if (t < 0.0 || t > 1.0) return Code::kBadArgument;
  const Point2D start = arc[0];
  const Point2D centre = arc[2];
  const double start_angle = arc[3].x;
  const double sweep = arc[3].y;
  const double radius = BZ_Distptpt(start, centre);
  const double split_angle = start_angle + t * sweep;
  const Point2D at = point ? *point : OnCircle(centre, radius, split_angle);
  ArcHalves halves;
  halves.head = {start, OnCircle(centre, radius, start_angle + 0.5 * t * sweep), centre,
                 Point2D{start_angle, t * sweep}, at};
  halves.tail = {at, OnCircle(centre, radius, split_angle + 0.5 * (1.0 - t) * sweep), centre,
                 Point2D{split_angle, (1.0 - t) * sweep}, arc[4]};
  return halves;
}

ArcSlots ArcEndingAt(std::span<const Point2D, kArcSlots> arc, Point2D end) {
  const Point2D start = arc[0];
  const Point2D centre = arc[2];
  const double start_angle = arc[3].x;
  const double sweep = arc[3].y + TurnAngle(arc[4] - centre, end - centre);
  const double radius = BZ_Distptpt(start, centre);
  return {start, OnCircle(centre, radius, start_angle + 0.5 * sweep), centre,
          Point2D{start_angle, sweep}, end};
}

Code MovePathEnd(PathRecord& path, Point2D end) {
  if (path.points.size() < 2) {
    if (!path.points.empty()) path.points.back() = end;
    return Code::kDone;
  }
  const Result<std::int32_t> slot = LastElementStart(path);
  if (!slot) return Code::kBadElement;
  const Result<ElementRef> last = ElementAt(path, *slot);
  if (!last) return Code::kBadElement;
  if (last->type == ElementType::kArc) {
    const ArcSlots moved = ArcEndingAt(last->points.first<kArcSlots>(), end);
    std::copy(moved.begin(), moved.end(), path.points.begin() + *slot);
  } else {
    path.points.back() = end;
  }
  if (!path.has_element_boxes()) return Code::kDone;
  const Result<ElementRef> moved = ElementAt(path, *slot);
  if (!moved) return Code::kBadElement;
  path.element_boxes.back() = ElementBox(*moved);
  return RecomputePathBBox(path);
}

Result<ElementSplit> SplitElementAt(const PathRecord& path, std::int32_t slot, double t,
                                    Point2D point) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  const std::span<const ElementCode> codes =
      std::span<const ElementCode>(path.codes)
          .subspan(static_cast<std::size_t>(slot), element->points.size());
  ElementSplit split;
  switch (element->type) {
    case ElementType::kLine:
      split.head =
          MakePiece({element->start(), point}, codes, MinMaxOfPoints(element->start(), point));
      split.tail = MakePiece({point, element->end()}, codes, MinMaxOfPoints(point, element->end()));
      break;
    case ElementType::kCubic: {
      auto [head, tail] = host::SplitCubic(element->cubic(), t);
      head.p3 = point;
      tail.p0 = point;
      split.head = MakePiece({head.p0, head.p1, head.p2, head.p3}, codes, host::GetCurveBox(head));
      split.tail = MakePiece({tail.p0, tail.p1, tail.p2, tail.p3}, codes, host::GetCurveBox(tail));
      break;
    }
    case ElementType::kArc: {
      const Result<ArcHalves> halves =
          EvalArcAt(element->points.first<kArcSlots>(), std::clamp(t, 0.0, 1.0), &point);
      if (!halves) return halves.code();
      split.head =
          MakePiece({halves->head.begin(), halves->head.end()}, codes, ArcBox(halves->head));
      split.tail =
          MakePiece({halves->tail.begin(), halves->tail.end()}, codes, ArcBox(halves->tail));
      break;
    }
  }
  return split;
}

}  // namespace kelvra
