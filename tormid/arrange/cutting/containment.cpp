#include "tormid/arrange/cutting/containment.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/geometry.h"

namespace tormid::cutting {

namespace {

/// A curved segment of a container is flattened to this share of its own size ...
constexpr double kFlatteningShare = 1e-5;
/// ... and never coarser than this, in inches.
constexpr double kCoarsestFlattening = 1e-4;
/// The ray runs this far past the polygon's box.
constexpr double kRayOverhang = 1.0;
constexpr int kUndecided = -100;

Box2D PolygonBox(std::span<const Point2D> polygon) {
  Box2D box;
  for (Point2D p : polygon) host::ExtendBBox(p, box);
  return box;
}

/// How many equal steps in t keep a cubic's chords within the tolerance: the chord error of a
/// step h is at most 3/4 h^2 times the larger second difference of the control points.
int FlatteningSteps(const Cubic& curve, double tolerance) {
  const double d = std::max(host::Length(curve.p0 - curve.p1 * 2.0 + curve.p2),
                            host::Length(curve.p1 - curve.p2 * 2.0 + curve.p3));
  const double steps = std::ceil(std::sqrt(0.75 * d / tolerance));
  constexpr double kMostSteps = 4096;
  const int n = static_cast<int>(std::clamp(steps, 2.0, kMostSteps));
  return n + (n % 2);  // even, so that the middle is a vertex
}

int Side(Point2D q, Point2D p, Point2D r) {
  const double left = (q.x - r.x) * (p.y - r.y);
  const double right = (q.y - r.y) * (p.x - r.x);
  if (left > right) return 1;
  if (left < right) return -1;
  return 0;
}

}  // namespace

bool SameSideOfRay(Point2D p, Point2D r, Point2D a, Point2D b) {
  const int side_a = Side(a, p, r);
  const int side_b = Side(b, p, r);
  return !((side_a == 1 && side_b == -1) || (side_a == -1 && side_b == 1));
}

PolygonSide PointInPolygon(std::span<const Point2D> polygon, Point2D point) {
  if (polygon.size() < 2) return PolygonSide::kOutside;
  const Box2D box = PolygonBox(polygon);
  const Point2D ray_end{box.max.x + kRayOverhang, box.max.y + kRayOverhang};
  int crossings = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const std::optional<host::LineCrossing> meet =
        host::IntersectSegments(polygon[i], polygon[i + 1], point, ray_end);
    if (!meet) continue;
    const double s = meet->t_first;
    const double t = meet->t_second;
    // On the edge first, then a vertex on the ray, then a plain crossing: in any other order a
    // ray through a vertex within rounding counts twice.
    if (host::IsNearlyEqual(t, 0.0, host::kEqualRealTolerance) && s >= 0.0 && s <= 1.0) {
      return PolygonSide::kOnEdge;
    }
    if (t <= 0.0 || t >= 1.0) continue;
    if (host::IsEqualReal(s, 0.0)) {
      const Point2D before = i == 0 ? polygon[polygon.size() - 2] : polygon[i - 1];
      if (!SameSideOfRay(point, ray_end, before, polygon[i + 1])) ++crossings;
      continue;
    }
    if (host::IsEqualReal(s, 1.0)) continue;  // the next edge's vertex test decides
    if (s > 0.0 && s < 1.0) ++crossings;
  }
  return crossings % 2 == 1 ? PolygonSide::kInside : PolygonSide::kOutside;
}

double BoxArea(const Box2D& box) { return box.IsEmpty() ? 0.0 : box.Width() * box.Height(); }

Container MakeContainer(std::span<const Point2D> points, const Box2D& box) {
  Container container;
  container.box_area = BoxArea(box);
  if (points.empty()) return container;
  container.polygon.push_back(points[0]);
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const Cubic curve{points[k], points[k + 1], points[k + 2], points[k + 3]};
    const bool straight =
        host::IsSamePoint(curve.p0, curve.p1) && host::IsSamePoint(curve.p2, curve.p3);
    if (!straight) {
      const Box2D bounds = host::GetCurveBox(curve);
      const double size = std::max(bounds.Width(), bounds.Height());
      const double tolerance =
          std::min(kCoarsestFlattening, std::max(size * kFlatteningShare, 1e-12));
      const int steps = FlatteningSteps(curve, tolerance);
      for (int step = 1; step < steps; ++step) {
        container.polygon.push_back(curve.At(static_cast<double>(step) / steps));
      }
    }
    container.polygon.push_back(curve.p3);
  }
  return container;
}

std::vector<Point2D> VotePoints(std::span<const Point2D> points, bool with_last) {
  std::vector<Point2D> votes;
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    votes.push_back(
        host::SplitCubic({points[k], points[k + 1], points[k + 2], points[k + 3]}, 0.5).first.p3);
  }
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) votes.push_back(points[k]);
  if (with_last && !points.empty()) votes.push_back(points.back());
  return votes;
}

namespace {

/// The points of every segment at the quarters, for a vote that the usual points left open.
std::vector<Point2D> QuarterPoints(std::span<const Point2D> points) {
  std::vector<Point2D> quarters;
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const Cubic curve{points[k], points[k + 1], points[k + 2], points[k + 3]};
    quarters.push_back(curve.At(0.25));
    quarters.push_back(curve.At(0.75));
  }
  return quarters;
}

}  // namespace

Vote VoteInside(const Container& container, std::span<const Point2D> candidate_points,
                double candidate_box_area, bool with_last) {
  if (candidate_box_area > container.box_area) return Vote::kOutside;
  int vote = kUndecided;
  bool any_off_outline = false;
  auto ask = [&](const std::vector<Point2D>& asked) -> std::optional<Vote> {
    for (Point2D p : asked) {
      const PolygonSide side = PointInPolygon(container.polygon, p);
      if (side == PolygonSide::kOnEdge) continue;
      any_off_outline = true;
      const int answer = static_cast<int>(side);
      if (vote == kUndecided) {
        vote = answer;
      } else if (vote == answer) {
        return answer == 1 ? Vote::kInside : Vote::kOutside;
      } else {
        vote = kUndecided;
      }
    }
    return std::nullopt;
  };
  if (std::optional<Vote> decided = ask(VotePoints(candidate_points, with_last))) return *decided;
  // Outlines that share stretches leave few points off the container's outline: ask the
  // quarters too before giving up.
  if (std::optional<Vote> decided = ask(QuarterPoints(candidate_points))) return *decided;
  return any_off_outline ? Vote::kOutside : Vote::kOnOutline;
}

bool CurveSlotInside(const Container& container, const CurveSlot& container_slot,
                     const CurveSlot& candidate) {
  const Vote vote = VoteInside(container, candidate.points, BoxArea(candidate.box), false);
  if (vote != Vote::kOnOutline) return vote == Vote::kInside;
  // The two run together: the subject's outline lies just inside the cutter's.
  return !candidate.origins.empty() && !container_slot.origins.empty() &&
         candidate.origins.front() == Origin::kSubject &&
         container_slot.origins.front() == Origin::kCutter;
}

bool CurveSlotInside(const CurveSlot& container, const CurveSlot& candidate) {
  return CurveSlotInside(MakeContainer(container.points, container.box), container, candidate);
}

}  // namespace tormid::cutting
