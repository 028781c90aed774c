#include "kelvra/regions/region_measure.h"

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// The sums of the area integral: lines and arcs carry the weight 1/2, the products of a cubic's
/// control values and steps their Bernstein weights.
struct AreaSums {
  double lines = 0.0;
  double arcs = 0.0;
  double c0 = 0.0;  // weight 1/2
  double c1 = 0.0;  // 3/10
  double c2 = 0.0;  // 1/5
  double c3 = 0.0;  // 3/20
  double c4 = 0.0;  // 1/20

  double Area() const {
    constexpr double kHalf = 0.5, kC1 = 0.3, kC2 = 0.2, kC3 = 0.15, kC4 = 0.05;
    return kHalf * (lines + c0) + kC1 * c1 + kC2 * c2 + kC3 * c3 + kC4 * c4 + kHalf * arcs;
  }
};

/// Twice the integral of y dx along the chord from p to e.
double ChordMeasure(Point2D p, Point2D e) { return (e.x - p.x) * (e.y + p.y); }

void AddCubic(Point2D p0, Point2D p1, Point2D p2, Point2D p3, AreaSums& sums) {
  const double d0 = p1.x - p0.x;
  const double d1 = p2.x - p1.x;
  const double d2 = p3.x - p2.x;
  sums.c0 += p0.y * d0 + p3.y * d2;
  sums.c1 += p1.y * d0 + p1.y * d1 + p2.y * d1 + p2.y * d2;
  sums.c2 += p0.y * d1 + p3.y * d1;
  sums.c3 += p1.y * d2 + p2.y * d0;
  sums.c4 += p0.y * d2 + p3.y * d0;
}

/// The chord, less the circular segment between chord and arc (r^2 s less the triangle with
/// the centre); the radius is taken from the stored middle point.
void AddArc(Point2D p, const Arc& arc, AreaSums& sums) {
  const Point2D centre = arc.centre;
  const double sweep = arc.sweep;
  const Point2D e = arc.end;
  const double r = BZ_Distptpt(arc.middle, centre);
  sums.arcs += ChordMeasure(p, e) - r * r * sweep -
               ((e.x - centre.x) * (p.y - centre.y) - (p.x - centre.x) * (e.y - centre.y));
}

/// Adds one path's segments, starting from the running point p, which moves to each end.
Code AddPath(const PathRecord& path, Point2D& p, AreaSums& sums) {
  if (path.slot_count() < 2) return Code::kDone;
  // The elements as they stand: a line and a cubic are their points, and only an arc is made
  // into its segment. A damaged path fails the whole measure, so that what its elements before
  // the damage added is never read.
  const Code code = VisitElements(path, [&](const ElementRef& element) {
    switch (element.type) {
      case ElementType::kLine:
        sums.lines += ChordMeasure(p, element.end());
        break;
      case ElementType::kCubic:
        AddCubic(p, element.points[1], element.points[2], element.points[3], sums);
        break;
      default:
        AddArc(p, *SegmentOf(element).arc(), sums);
        break;
    }
    p = element.end();
  });
  if (Failed(code)) return Code::kBadElement;
  return Code::kDone;
}

}  // namespace

std::optional<Point2D> ContourStart(const ContourRecord& contour) {
  if (!contour.path || contour.path->points.empty()) return std::nullopt;
  return contour.path->points.front();
}

std::optional<Point2D> ContourEnd(const ContourRecord& contour) {
  if (!contour.path || contour.path->points.empty()) return std::nullopt;
  return contour.path->points.back();
}

Orientation OrientationOf(double area) {
  if (area <= -kOrientationAreaTolerance) return Orientation::kCounterClockwise;
  if (area >= kOrientationAreaTolerance) return Orientation::kClockwise;
  return Orientation::kFlat;
}

Result<ContourMeasure> ContourArea(const ContourList& contours) {
  if (contours.empty()) return Code::kEmpty;
  const std::optional<Point2D> start = ContourStart(*contours.front());
  const std::optional<Point2D> end = ContourEnd(*contours.back());
  if (!start || !end) return Code::kBadArgument;
  if (DistSquared(*start, *end) >= kChainClosesSq) {
    return ContourMeasure{0.0, Orientation::kFlat, false};
  }

  AreaSums sums;
  Point2D p = *start;
  for (const ContourRecord* contour : contours) {
    if (!contour->path) return Code::kBadArgument;
    if (const Code code = AddPath(*contour->path, p, sums); Failed(code)) return code;
  }
  const double area = sums.Area();
  return ContourMeasure{area, OrientationOf(area)};
}

Result<Box2D> RegionListBBox(const RegionList& list) {
  if (list.empty()) return Code::kEmpty;
  Box2D box;
  for (const RegionRecord* region : list) ExtendBBox(region->box, box);
  return box;
}

bool HasOpenRegions(const RegionList& list) {
  for (const RegionRecord* region : list) {
    if (region->open || HasOpenRegions(region->children)) return true;
  }
  return false;
}

bool ContourFollowsPrevious(const ContourRecord& contour) {
  const std::optional<Point2D> start = ContourStart(contour);
  const std::optional<Point2D> previous_end = ContourEnd(*ContourList::wrap_prev(&contour));
  return start && previous_end && DistSquared(*previous_end, *start) < kContoursMeetSq;
}

bool ContourChainIsClosed(const ContourList& contours) {
  if (contours.empty()) return false;
  for (const ContourRecord* contour : contours) {
    if (!ContourFollowsPrevious(*contour)) return false;
  }
  return true;
}

}  // namespace kelvra
