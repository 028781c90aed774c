#include "kelvra/regions/region_measure.h"

#include <optional>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/slot_keeping.h"

namespace kelvra {

namespace {

/// Adds one element from the running point p, which moves to its end: a line and a cubic are
/// their points, and only an arc is made into its segment.
void AddElement(const ElementRef& element, Point2D& p, AreaSums& sums) {
  switch (element.type) {
    case ElementType::kLine:
      sums.AddLine(p, element.end());
      break;
    case ElementType::kCubic:
      sums.AddCubic(p, element.points[1], element.points[2], element.points[3]);
      break;
    default: {
      const Segment segment = SegmentOf(element);
      const Arc& arc = *segment.arc();
      sums.AddArc(p, arc.middle, arc.centre, arc.sweep, arc.end);
      break;
    }
  }
  p = element.end();
}

/// Watches nothing.
struct NoWatch {
  struct Path {
    void Add(const ElementRef& /*element*/) {}
  };
  Path Begin(const PathRecord& /*path*/) { return {}; }
  void End(const PathRecord& /*path*/, const Path& /*watched*/) {}
};

/// ContourArea, handing each path's elements as they are measured to `watch`: Begin(path) gives
/// what takes them, End(path, it) follows the last. A path of fewer than two slots is neither
/// measured nor watched. A damaged path fails the whole measure, so that what its elements
/// before the damage added is never read.
template <class Watch>
Result<ContourMeasure> MeasureChain(const ContourList& contours, Watch& watch) {
  if (contours.empty()) return Code::kEmpty;
  const std::optional<Point2D> start = ContourStart(*contours.front());
  const std::optional<Point2D> end = ContourEnd(*contours.back());
  if (!start || !end) return Code::kBadArgument;
  if (DistSquared(*start, *end) >= kChainClosesSq) return AreaSums{}.Measure(*start, *end);

  AreaSums sums;
  Point2D p = *start;
  for (const ContourRecord* contour : contours) {
    if (!contour->path) return Code::kBadArgument;
    const PathRecord& path = *contour->path;
    if (path.slot_count() < 2) continue;
    auto watched = watch.Begin(path);
    const Code code = VisitElements(path, [&](const ElementRef& element) {
      AddElement(element, p, sums);
      watched.Add(element);
    });
    if (Failed(code)) return Code::kBadElement;
    watch.End(path, watched);
  }
  return sums.Measure(*start, *end);
}

/// Notes each path measured that keeps every element. RemoveZeroLengthElements would find the
/// same: a path whose walk succeeds has two slots or more and as many codes as points, so it
/// too reads the form and walks the path, and its SlotKeeping takes the same elements in the
/// same order. A path whose form does not read is not noted, and the removal then meets that.
class KeepingWatch {
 public:
  KeepingWatch(double tolerance, std::vector<const PathRecord*>& kept_whole)
      : tolerance_(tolerance), kept_whole_(kept_whole) {}
  struct Path {
    std::optional<SlotKeeping> keeping;
    void Add(const ElementRef& element) {
      if (keeping) keeping->Add(element);
    }
  };
  Path Begin(const PathRecord& path) const {
    Path watched;
    if (const Result<bool> long_form = PathIsLongForm(path); long_form.ok()) {
      watched.keeping.emplace(*long_form, tolerance_);
    }
    return watched;
  }
  void End(const PathRecord& path, const Path& watched) {
    if (watched.keeping && watched.keeping->KeepsEvery(path.points.size())) {
      kept_whole_.push_back(&path);
    }
  }

 private:
  double tolerance_;
  std::vector<const PathRecord*>& kept_whole_;
};

}  // namespace

void AreaSums::AddArc(Point2D from, Point2D middle, Point2D centre, double sweep, Point2D end) {
  const double r = BZ_Distptpt(middle, centre);
  arcs_ += (end.x - from.x) * (end.y + from.y) - r * r * sweep -
           ((end.x - centre.x) * (from.y - centre.y) - (from.x - centre.x) * (end.y - centre.y));
}

ContourMeasure AreaSums::Measure(Point2D start, Point2D end) const {
  if (DistSquared(start, end) >= kChainClosesSq)
    return ContourMeasure{0.0, Orientation::kFlat, false};
  constexpr double kHalf = 0.5, kC1 = 0.3, kC2 = 0.2, kC3 = 0.15, kC4 = 0.05;
  const double area =
      kHalf * (lines_ + c0_) + kC1 * c1_ + kC2 * c2_ + kC3 * c3_ + kC4 * c4_ + kHalf * arcs_;
  return ContourMeasure{area, OrientationOf(area)};
}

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
  NoWatch watch;
  return MeasureChain(contours, watch);
}

Result<ContourMeasure> ContourArea(const ContourList& contours, double zero_length_tolerance,
                                   std::vector<const PathRecord*>& kept_whole) {
  KeepingWatch watch(zero_length_tolerance, kept_whole);
  return MeasureChain(contours, watch);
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
