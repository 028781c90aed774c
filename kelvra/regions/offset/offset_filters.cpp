#include "kelvra/regions/offset/offset_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/nearest/nearest_arc.h"
#include "kelvra/kernel/nearest/nearest_segment.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/offset/region_offset.h"

namespace kelvra {

namespace {

/// A meeting this close to an open source's end point is the butt end of its band.
constexpr double kEndContactSq = 1e-12;

const PathRecord* FirstPath(const RegionRecord& region) {
  if (region.contours.empty()) return nullptr;
  return region.contours.front()->path.get();
}

bool AtEndPoint(Point2D p, const PathRecord& source) {
  if (source.points.empty()) return false;
  return VectorLengthSquared(p - source.points.front()) < kEndContactSq ||
         VectorLengthSquared(p - source.points.back()) < kEndContactSq;
}

/// Whether the result's path touches or crosses the source's. A path that cannot be tested
/// counts as touching, so that a doubtful loop is not kept.
bool TouchesSource(const RegionRecord& result, const RegionRecord& source, bool source_open) {
  const PathRecord* a = FirstPath(result);
  const PathRecord* b = FirstPath(source);
  if (!a || !b) return true;
  if (!source_open) {
    const Result<bool> meets = PathsIntersect(*a, *b, Progress{});
    return !meets || *meets;
  }
  const Result<std::vector<PathCrossing>> crossings = IntersectPaths(*a, *b, Progress{});
  if (!crossings) return true;
  for (const PathCrossing& crossing : *crossings) {
    if (!AtEndPoint(crossing.point, *b)) return true;
  }
  return false;
}

/// A hole of a grown outline lies at the distance from the source all round; one whose nodes
/// come nearer than this share of the distance is a loop that the offset folded over itself.
constexpr double kHoleClearance = 0.9;

/// A box lies clearly farther than the clearance when it does by this share of the
/// coordinates' size, far beyond the rounding of any measure.
constexpr double kBoxSlack = 1e-9;

double DistanceToElement(Point2D p, const ElementRef& element) {
  const Segment segment = SegmentOf(element);
  if (const Arc* arc = segment.arc()) return DistanceToArc(p, *arc);
  return std::sqrt(NearestPointOnSegment(p, {element.start(), element.end()}).distance_squared);
}

/// The source's lines and arcs, with an index of their boxes, for the test whether a node of a
/// result lies nearer to them than a clearance. Read on the first test, and only once.
class SourceClearance {
 public:
  explicit SourceClearance(const RegionRecord& source) : source_(source) {}

  /// Whether a node of the result's path lies nearer to the source's elements than
  /// `clearance`. A source that cannot be measured (it holds a cubic) gives no answer, and the
  /// result stays. Only the elements whose boxes lie within the clearance of a node are
  /// measured: the others lie farther.
  bool ComesNear(const RegionRecord& result, double clearance) {
    const PathRecord* path = FirstPath(result);
    if (!path || !FirstPath(source_) || !Measurable()) return false;
    for (std::size_t slot = 0; slot < path->points.size(); ++slot) {
      const ElementCode code = path->codes[slot];
      if (code == ElementCode::kArcCentre || code == ElementCode::kArcAngles) continue;
      const Point2D p = path->points[slot];
      const double reach = clearance + kBoxSlack * (1.0 + std::max(std::fabs(p.x), std::fabs(p.y)));
      index_->Query({{p.x - reach, p.y - reach}, {p.x + reach, p.y + reach}}, found_);
      for (const std::int32_t element : found_) {
        if (DistanceToElement(p, elements_[static_cast<std::size_t>(element)]) < clearance) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool Measurable() {
    if (read_) return index_.has_value();
    read_ = true;
    Result<std::vector<ElementRef>> elements = ListElements(*FirstPath(source_));
    if (!elements) return false;
    std::vector<Box2D> boxes;
    boxes.reserve(elements->size());
    for (const ElementRef& element : *elements) {
      if (element.type == ElementType::kCubic) return false;
      boxes.push_back(NearestSearchBox(SegmentOf(element)));
    }
    elements_ = std::move(*elements);
    index_.emplace(std::move(boxes));
    return true;
  }

  const RegionRecord& source_;
  bool read_ = false;
  std::vector<ElementRef> elements_;
  std::optional<BoxIndex> index_;
  std::vector<std::int32_t> found_;
};

bool Shrinks(OffsetSide side, double source_area) {
  return (source_area < 0.0 && !IsRightSide(side)) || (source_area >= 0.0 && IsRightSide(side));
}

enum class Verdict { kKeep, kDrop, kCandidate };

Verdict JudgeShrinking(const RegionRecord& q, double distance, bool source_open, double a,
                       const RegionRecord& source) {
  if (q.open) return TouchesSource(q, source, source_open) ? Verdict::kDrop : Verdict::kKeep;
  if (!source_open) {
    if (q.area * a < 0.0) return Verdict::kDrop;
    if (std::abs(q.area) > std::abs(a)) return Verdict::kDrop;
    if (std::numbers::pi * distance * distance <= std::abs(a)) return Verdict::kKeep;
  }
  return TouchesSource(q, source, source_open) ? Verdict::kDrop : Verdict::kKeep;
}

Result<Verdict> JudgeGrowing(const RegionRecord& q, double distance, bool source_open, double a,
                             const RegionRecord& source, SourceClearance& clearance) {
  if (q.open) return TouchesSource(q, source, source_open) ? Verdict::kDrop : Verdict::kKeep;
  if (q.area * a >= 0.0 && !source_open) return Verdict::kCandidate;
  if (TouchesSource(q, source, source_open)) return Verdict::kDrop;
  if (clearance.ComesNear(q, kHoleClearance * std::abs(distance))) return Verdict::kDrop;
  if (std::abs(q.area) >= std::abs(a) || source_open) return Verdict::kKeep;
  const Result<Relation> relation = RegionInRegion(q, source);
  if (!relation) return relation.code();
  return *relation == Relation::kInside ? Verdict::kDrop : Verdict::kKeep;
}

/// How much a loop can bound: its measured area, but never more than its box. A loop is closed
/// by moving its end onto its start; when the last element is an arc, its centre and sweep stay
/// as they were, and a loop of one short arc then measures as that arc's whole sector.
double BoundedArea(const RegionRecord& region) {
  const double area = std::abs(region.area);
  if (region.box.IsEmpty()) return area;
  return std::min(area, region.box.Width() * region.box.Height());
}

}  // namespace

Code DropSpuriousOffsetRegions(double distance, OffsetSide side, bool source_open,
                               double source_area, const RegionRecord& source,
                               RegionList& results) {
  const bool shrinking = Shrinks(side, source_area);
  SourceClearance clearance(source);
  RegionList kept;
  std::unique_ptr<RegionRecord> best;
  while (std::unique_ptr<RegionRecord> q = results.pop_front()) {
    Verdict verdict = Verdict::kKeep;
    if (shrinking) {
      verdict = JudgeShrinking(*q, distance, source_open, source_area, source);
    } else {
      const Result<Verdict> judged =
          JudgeGrowing(*q, distance, source_open, source_area, source, clearance);
      if (!judged) {
        kept.push_back(std::move(q));
        kept.splice(std::move(results));
        results = std::move(kept);
        return judged.code();
      }
      verdict = *judged;
    }
    if (verdict == Verdict::kKeep) {
      kept.push_back(std::move(q));
    } else if (verdict == Verdict::kCandidate) {
      // Only a real area counts, and the first of equal ones stays.
      const double size = std::abs(q->area);
      if (size > 0.0 && (!best || size > std::abs(best->area))) best = std::move(q);
    }
  }
  if (best) kept.push_back(std::move(best));
  results = std::move(kept);
  return Code::kDone;
}

bool GrownResultTooSmall(OffsetSide side, double source_area, const RegionList& results) {
  if (!OffsetGrows(side, source_area)) return false;
  double largest = 0.0;
  for (const RegionRecord* region : results) {
    if (region->area * source_area > 0.0) largest = std::max(largest, std::abs(region->area));
  }
  return std::abs(source_area) > largest;
}

void DropTinyRegions(double source_area, double tolerance, RegionList& list) {
  const double share = kTinyShareOfSource * std::abs(source_area);
  const double floor = tolerance * tolerance;
  for (RegionRecord* region : list) {
    const double size = BoundedArea(*region);
    if (size <= share || size <= floor) list.remove(region);
  }
}

}  // namespace kelvra
