#include "tormid/arrange/cutting/containment.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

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
/// The edges of a flattened curve are boxed in chunks of this many.
constexpr std::size_t kEdgesPerChunk = 16;
/// The least distance by which a chunk is passed over: far past the rounding of the tests.
constexpr double kChunkMargin = 1e-6;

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

namespace {

enum class EdgeVerdict { kNothing, kCrossing, kOnEdge };

/// What the edge from a to b, whose start has the neighbour `before`, says of the ray from the
/// point: on the edge first, then a vertex on the ray, then a plain crossing. In any other order
/// a ray through a vertex within rounding counts twice.
EdgeVerdict TestEdge(Point2D a, Point2D b, Point2D before, Point2D point, Point2D ray_end) {
  const std::optional<host::LineCrossing> meet = host::IntersectSegments(a, b, point, ray_end);
  if (!meet) return EdgeVerdict::kNothing;
  const double s = meet->t_first;
  const double t = meet->t_second;
  if (host::IsNearlyEqual(t, 0.0, host::kEqualRealTolerance) && s >= 0.0 && s <= 1.0) {
    return EdgeVerdict::kOnEdge;
  }
  if (t <= 0.0 || t >= 1.0) return EdgeVerdict::kNothing;
  if (host::IsEqualReal(s, 0.0)) {
    return SameSideOfRay(point, ray_end, before, b) ? EdgeVerdict::kNothing
                                                    : EdgeVerdict::kCrossing;
  }
  if (host::IsEqualReal(s, 1.0)) return EdgeVerdict::kNothing;  // the next edge's vertex decides
  return s > 0.0 && s < 1.0 ? EdgeVerdict::kCrossing : EdgeVerdict::kNothing;
}

Point2D RayEnd(const Box2D& box) { return {box.max.x + kRayOverhang, box.max.y + kRayOverhang}; }

/// Whether a box lies wholly on one side of the line through the ray, or past its ends, by more
/// than the margin.
bool RayMisses(const Box2D& box, Point2D point, Point2D ray_end, double margin = 1e-6) {
  const Box2D grown = box.Grown(margin);
  if (!host::BoxesOverlap(grown, host::MinMaxOfPoints(point, ray_end).Grown(margin))) return true;
  const Point2D d = ray_end - point;
  const double scale = host::Length(d) * margin;
  int above = 0;
  int below = 0;
  for (Point2D c : {grown.min, grown.max, Point2D{grown.min.x, grown.max.y},
                    Point2D{grown.max.x, grown.min.y}}) {
    const double side = host::Cross2D(d, c - point);
    if (side > scale) ++above;
    if (side < -scale) ++below;
  }
  return above == 4 || below == 4;
}

}  // namespace

PolygonSide PointInPolygon(std::span<const Point2D> polygon, Point2D point) {
  if (polygon.size() < 2) return PolygonSide::kOutside;
  const Point2D ray_end = RayEnd(host::GetPointsBox(polygon));
  int crossings = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    const Point2D before = i == 0 ? polygon[polygon.size() - 2] : polygon[i - 1];
    const EdgeVerdict verdict = TestEdge(polygon[i], polygon[i + 1], before, point, ray_end);
    if (verdict == EdgeVerdict::kOnEdge) return PolygonSide::kOnEdge;
    if (verdict == EdgeVerdict::kCrossing) ++crossings;
  }
  return crossings % 2 == 1 ? PolygonSide::kInside : PolygonSide::kOutside;
}

double BoxArea(const Box2D& box) { return box.IsEmpty() ? 0.0 : box.Width() * box.Height(); }

Container::Container(std::span<const Point2D> points, const Box2D& box,
                     std::shared_ptr<FlatteningCache> cache)
    : points_(points.begin(), points.end()),
      cache_(cache ? std::move(cache) : std::make_shared<FlatteningCache>()),
      box_(box),
      box_area_(BoxArea(box)) {
  const std::size_t count = points_.size() < 4 ? 0 : (points_.size() - 1) / 3;
  boxes_.reserve(count);
  tolerances_.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const Cubic curve{points_[3 * k], points_[3 * k + 1], points_[3 * k + 2], points_[3 * k + 3]};
    Box2D segment = host::MinMaxOfPoints(curve.p0, curve.p1);
    host::ExtendBBox(curve.p2, segment);
    host::ExtendBBox(curve.p3, segment);
    boxes_.push_back(segment);
    const bool straight =
        host::IsSamePoint(curve.p0, curve.p1) && host::IsSamePoint(curve.p2, curve.p3);
    const double size = std::max(segment.Width(), segment.Height());
    tolerances_.push_back(
        straight ? 0.0 : std::min(kCoarsestFlattening, std::max(size * kFlatteningShare, 1e-12)));
  }
  flat_.assign(count, nullptr);
  run_boxes_.assign((count + kSegmentsPerRun - 1) / kSegmentsPerRun, Box2D{});
  for (std::size_t k = 0; k < count; ++k)
    host::ExtendBBox(boxes_[k], run_boxes_[k / kSegmentsPerRun]);
}

namespace {

/// A segment's four points as bytes: two keys are the same segment only when every bit agrees.
std::string_view KeyBytes(const std::array<Point2D, 4>& key) {
  return {reinterpret_cast<const char*>(key.data()), sizeof(key)};
}

}  // namespace

std::size_t FlatteningCache::KeyHash::operator()(const Key& key) const {
  return std::hash<std::string_view>()(KeyBytes(key));
}

bool FlatteningCache::KeyEqual::operator()(const Key& a, const Key& b) const {
  return KeyBytes(a) == KeyBytes(b);
}

const FlatSegment& FlatteningCache::Get(const Cubic& curve, double tolerance) {
  const auto [at, fresh] = flat_.try_emplace(Key{curve.p0, curve.p1, curve.p2, curve.p3});
  FlatSegment& flat = at->second;
  if (!fresh) return flat;
  const bool straight =
      host::IsSamePoint(curve.p0, curve.p1) && host::IsSamePoint(curve.p2, curve.p3);
  if (!straight) {
    const int steps = FlatteningSteps(curve, tolerance);
    flat.points.reserve(static_cast<std::size_t>(steps));
    for (int step = 1; step < steps; ++step) {
      flat.points.push_back(curve.At(static_cast<double>(step) / steps));
    }
  }
  flat.points.push_back(curve.p3);
  const std::size_t edges = flat.points.size();
  flat.chunks.reserve((edges + kEdgesPerChunk - 1) / kEdgesPerChunk);
  for (std::size_t first = 0; first < edges; first += kEdgesPerChunk) {
    Box2D chunk =
        host::MinMaxOfPoints(first == 0 ? curve.p0 : flat.points[first - 1], flat.points[first]);
    const std::size_t end = std::min(edges, first + kEdgesPerChunk);
    for (std::size_t i = first + 1; i < end; ++i) host::ExtendBBox(flat.points[i], chunk);
    flat.chunks.push_back(chunk);
  }
  return flat;
}

const FlatSegment& Container::Flatten(std::size_t k) const {
  if (!flat_[k]) {
    flat_[k] =
        &cache_->Get({points_[3 * k], points_[3 * k + 1], points_[3 * k + 2], points_[3 * k + 3]},
                     tolerances_[k]);
  }
  return *flat_[k];
}

Point2D Container::Before(std::size_t k) const {
  const std::size_t previous = k == 0 ? boxes_.size() - 1 : k - 1;
  const std::vector<Point2D>& flat = Flat(previous);
  return flat.size() >= 2 ? flat[flat.size() - 2] : points_[3 * previous];
}

bool Container::NearCurve(Point2D point) const {
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (k % kSegmentsPerRun == 0 &&
        !run_boxes_[k / kSegmentsPerRun].Grown(2.0 * kCoarsestFlattening).Contains(point)) {
      k += kSegmentsPerRun - 1;
      continue;
    }
    const double reach = 2.0 * tolerances_[k];
    if (reach == 0.0 || !boxes_[k].Grown(reach).Contains(point)) continue;
    const FlatSegment& flat = Flatten(k);
    for (std::size_t c = 0; c < flat.chunks.size(); ++c) {
      // Past rounding, no edge of a chunk whose box is farther comes within reach.
      if (!flat.chunks[c].Grown(reach + kChunkMargin).Contains(point)) continue;
      const std::size_t first = c * kEdgesPerChunk;
      const std::size_t end = std::min(flat.points.size(), first + kEdgesPerChunk);
      for (std::size_t i = first; i < end; ++i) {
        const Point2D start = i == 0 ? points_[3 * k] : flat.points[i - 1];
        const Point2D edge = flat.points[i] - start;
        const double length = host::VectorLengthSquared(edge);
        const double t =
            length == 0.0 ? 0.0 : std::clamp(host::Dot2D(point - start, edge) / length, 0.0, 1.0);
        if (host::PointDistance(start + edge * t, point) <= reach) return true;
      }
    }
  }
  return false;
}

PolygonSide Container::Side(Point2D point) const {
  if (boxes_.empty()) return PolygonSide::kOutside;
  if (NearCurve(point)) return PolygonSide::kOnEdge;
  const Point2D ray_end = RayEnd(box_);
  // The edge test's tolerances are 1e-8 of the ray's length: a chunk is passed over only when it
  // lies well beyond them.
  const double chunk_margin = std::max(kChunkMargin, 4e-8 * host::PointDistance(point, ray_end));
  int crossings = 0;
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (k % kSegmentsPerRun == 0 && RayMisses(run_boxes_[k / kSegmentsPerRun], point, ray_end)) {
      k += kSegmentsPerRun - 1;
      continue;
    }
    if (RayMisses(boxes_[k], point, ray_end)) continue;
    const FlatSegment& flat = Flatten(k);
    for (std::size_t c = 0; c < flat.chunks.size(); ++c) {
      // A chunk wholly off the ray by more than the tolerances of the edge test says nothing.
      if (flat.chunks.size() > 1 && RayMisses(flat.chunks[c], point, ray_end, chunk_margin)) {
        continue;
      }
      const std::size_t first = c * kEdgesPerChunk;
      const std::size_t end = std::min(flat.points.size(), first + kEdgesPerChunk);
      for (std::size_t i = first; i < end; ++i) {
        const Point2D start = i == 0 ? points_[3 * k] : flat.points[i - 1];
        const Point2D before = i == 0 ? Before(k) : (i == 1 ? points_[3 * k] : flat.points[i - 2]);
        const EdgeVerdict verdict = TestEdge(start, flat.points[i], before, point, ray_end);
        if (verdict == EdgeVerdict::kOnEdge) return PolygonSide::kOnEdge;
        if (verdict == EdgeVerdict::kCrossing) ++crossings;
      }
    }
  }
  return crossings % 2 == 1 ? PolygonSide::kInside : PolygonSide::kOutside;
}

std::vector<Point2D> Container::Polygon() const {
  std::vector<Point2D> polygon;
  if (points_.empty()) return polygon;
  polygon.push_back(points_[0]);
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    const std::vector<Point2D>& flat = Flat(k);
    polygon.insert(polygon.end(), flat.begin(), flat.end());
  }
  return polygon;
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
  if (candidate_box_area > container.box_area()) return Vote::kOutside;
  int vote = kUndecided;
  bool any_off_outline = false;
  auto ask = [&](const std::vector<Point2D>& asked) -> std::optional<Vote> {
    for (Point2D p : asked) {
      const PolygonSide side = container.Side(p);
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
  return !candidate.notes.empty() && !container_slot.notes.empty() &&
         candidate.notes.front().origin == Origin::kSubject &&
         container_slot.notes.front().origin == Origin::kCutter;
}

bool CurveSlotInside(const CurveSlot& container, const CurveSlot& candidate) {
  return CurveSlotInside(MakeContainer(container.points, container.box), container, candidate);
}

}  // namespace tormid::cutting
