#include "tormid/arrange/cutting/containment.h"

#include <algorithm>
#include <cmath>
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

/// What the edge from a to b, whose start has the neighbour `before()`, says of the ray from the
/// point: on the edge first, then a vertex on the ray, then a plain crossing. In any other order
/// a ray through a vertex within rounding counts twice. The neighbour is asked for only where
/// the ray passes through the start.
template <class Before>
EdgeVerdict TestEdge(Point2D a, Point2D b, Before&& before, Point2D point, Point2D ray_end) {
  const std::optional<host::LineCrossing> meet = host::IntersectSegments(a, b, point, ray_end);
  if (!meet) return EdgeVerdict::kNothing;
  const double s = meet->t_first;
  const double t = meet->t_second;
  if (host::IsNearlyEqual(t, 0.0, host::kEqualRealTolerance) && s >= 0.0 && s <= 1.0) {
    return EdgeVerdict::kOnEdge;
  }
  if (t <= 0.0 || t >= 1.0) return EdgeVerdict::kNothing;
  if (host::IsEqualReal(s, 0.0)) {
    return SameSideOfRay(point, ray_end, before(), b) ? EdgeVerdict::kNothing
                                                      : EdgeVerdict::kCrossing;
  }
  if (host::IsEqualReal(s, 1.0)) return EdgeVerdict::kNothing;  // the next edge's vertex decides
  return s > 0.0 && s < 1.0 ? EdgeVerdict::kCrossing : EdgeVerdict::kNothing;
}

Point2D RayEnd(const Box2D& box) { return {box.max.x + kRayOverhang, box.max.y + kRayOverhang}; }

/// Whether a box lies wholly on one side of the line through a ray, or past its ends, by more
/// than a margin; what every box needs of the ray is worked out once.
class RayMisses {
 public:
  RayMisses(Point2D point, Point2D ray_end, double margin)
      : point_(point),
        d_(ray_end - point),
        reach_(host::MinMaxOfPoints(point, ray_end).Grown(margin)),
        reach_empty_(reach_.IsEmpty()),
        margin_(margin),
        scale_(host::Length(d_) * margin) {}

  bool operator()(const Box2D& box) const {
    if (box.IsEmpty() || reach_empty_) return true;
    const Box2D grown{{box.min.x - margin_, box.min.y - margin_},
                      {box.max.x + margin_, box.max.y + margin_}};
    if (!(grown.min.x <= reach_.max.x && reach_.min.x <= grown.max.x &&
          grown.min.y <= reach_.max.y && reach_.min.y <= grown.max.y)) {
      return true;  // the two boxes, neither empty, miss
    }
    // The side of a corner, as rounded, grows with its y where the ray runs right and falls with
    // its x where it runs up: so the lowest and the highest sides of the four corners are those
    // of the two corners that the ray's direction picks.
    const Point2D lowest{d_.y >= 0.0 ? grown.max.x : grown.min.x,
                         d_.x >= 0.0 ? grown.min.y : grown.max.y};
    const Point2D highest{d_.y >= 0.0 ? grown.min.x : grown.max.x,
                          d_.x >= 0.0 ? grown.max.y : grown.min.y};
    return host::Cross2D(d_, lowest - point_) > scale_ ||
           host::Cross2D(d_, highest - point_) < -scale_;
  }

 private:
  Point2D point_;
  Point2D d_;
  Box2D reach_;
  bool reach_empty_;
  double margin_;
  double scale_;
};

/// Which side of the line through a ray a point lies on, beyond a margin: an edge whose two ends
/// lie beyond it on one side keeps off the line along its whole length, by more than the margin.
class RaySide {
 public:
  RaySide(Point2D point, Point2D ray_end, double margin)
      : point_(point), d_(ray_end - point), scale_(host::Length(d_) * margin) {}

  /// 1 beyond the margin to the left of the ray, -1 beyond it to the right, 0 within it.
  int operator()(Point2D p) const {
    const double cross = host::Cross2D(d_, p - point_);
    if (cross > scale_) return 1;
    return cross < -scale_ ? -1 : 0;
  }

 private:
  Point2D point_;
  Point2D d_;
  double scale_;
};

}  // namespace

PolygonSide PointInPolygon(std::span<const Point2D> polygon, Point2D point) {
  if (polygon.size() < 2) return PolygonSide::kOutside;
  const Point2D ray_end = RayEnd(host::GetPointsBox(polygon));
  int crossings = 0;
  for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
    auto before = [&] { return i == 0 ? polygon[polygon.size() - 2] : polygon[i - 1]; };
    const EdgeVerdict verdict = TestEdge(polygon[i], polygon[i + 1], before, point, ray_end);
    if (verdict == EdgeVerdict::kOnEdge) return PolygonSide::kOnEdge;
    if (verdict == EdgeVerdict::kCrossing) ++crossings;
  }
  return crossings % 2 == 1 ? PolygonSide::kInside : PolygonSide::kOutside;
}

double BoxArea(const Box2D& box) { return box.IsEmpty() ? 0.0 : box.Width() * box.Height(); }

Box2D WithRounding(const Box2D& box) {
  // A share of the largest coordinate's magnitude, well above the few units in the last place
  // that two ways of working out one extreme differ by.
  constexpr double kRoundingShare = 1e-12;
  if (box.IsEmpty()) return box;
  const double magnitude = std::max({1.0, std::fabs(box.min.x), std::fabs(box.min.y),
                                     std::fabs(box.max.x), std::fabs(box.max.y)});
  return box.Grown(kRoundingShare * magnitude);
}

namespace {

/// The box of a cubic's control points, which holds the curve. Taken for every segment that a
/// ray passes, so made in place.
[[gnu::always_inline]] inline Box2D ControlBox(const Cubic& curve) {
  Box2D box = host::MinMaxOfPoints(curve.p0, curve.p1);
  host::ExtendBBox(curve.p2, box);
  host::ExtendBBox(curve.p3, box);
  return box;
}

bool IsStraight(const Cubic& curve) {
  return host::IsSamePoint(curve.p0, curve.p1) && host::IsSamePoint(curve.p2, curve.p3);
}

/// Room around a box worked out from the curve, so that it holds the points that the
/// flattening works out from it too, whatever their rounding.
constexpr double kBoxSlack = 1e-9;

}  // namespace

FlatSegment::FlatSegment(const Cubic& curve, double tolerance) : curve_(curve) {
  if (IsStraight(curve)) {
    chunks_.push_back(host::MinMaxOfPoints(curve.p0, curve.p3));
    return;
  }
  steps_ = FlatteningSteps(curve, tolerance);
  const std::size_t edges = size();
  chunks_.reserve((edges + kEdgesPerChunk - 1) / kEdgesPerChunk);
  for (std::size_t first = 0; first < edges; first += kEdgesPerChunk) {
    const std::size_t end = std::min(edges, first + kEdgesPerChunk);
    // The part of the curve that the chunk's edges span lies within its control points.
    const double t1 = end == edges ? 1.0 : static_cast<double>(end) / steps_;
    Cubic part = curve.SplitAt(t1).first;
    if (first > 0) part = part.SplitAt(static_cast<double>(first) / steps_ / t1).second;
    chunks_.push_back(ControlBox(part).Grown(kBoxSlack));
  }
}

Container::Container(std::span<const Point2D> points, const Box2D& box,
                     std::shared_ptr<FlatteningCache> cache)
    : owned_(points.begin(), points.end()),
      view_(owned_),
      cache_(cache ? std::move(cache) : std::make_shared<FlatteningCache>()),
      box_(box),
      box_area_(BoxArea(WithRounding(box))) {
  const std::size_t count = SegmentCount();
  flat_.assign(count, nullptr);
  runs_.reserve((count + kSegmentsPerRun - 1) / kSegmentsPerRun);
  for (std::size_t first = 0; first < count; first += kSegmentsPerRun) {
    Run run{first, std::min(count, first + kSegmentsPerRun), Box2D{}};
    for (std::size_t k = run.first; k < run.end; ++k) host::ExtendBBox(SegmentBox(k), run.box);
    runs_.push_back(run);
  }
}

Container::Container(const CurveSlot& slot, std::shared_ptr<FlatteningCache> cache)
    : view_(slot.points.data(), slot.points.size()),
      notes_(slot.notes.data(), slot.notes.size()),
      cache_(cache ? std::move(cache) : std::make_shared<FlatteningCache>()),
      box_(slot.box),
      box_area_(BoxArea(WithRounding(slot.box))) {
  const std::size_t count = SegmentCount();
  flat_.assign(count, nullptr);
  runs_.reserve(slot.runs.size());
  std::size_t next = 0;
  for (const SegmentRun& piece_run : slot.runs) {
    if (piece_run.first != next || piece_run.end < piece_run.first || piece_run.end > count) break;
    Run run{piece_run.first, piece_run.end, Box2D{}};
    if (piece_run.known) {
      run.box = piece_run.box.Grown(kBoxSlack);
    } else {
      for (std::size_t k = run.first; k < run.end; ++k) host::ExtendBBox(SegmentBox(k), run.box);
    }
    runs_.push_back(run);
    next = run.end;
  }
  if (next == count) return;
  // Runs that do not cover the segments in order: boxed anew.
  runs_.clear();
  for (std::size_t first = 0; first < count; first += kSegmentsPerRun) {
    Run run{first, std::min(count, first + kSegmentsPerRun), Box2D{}};
    for (std::size_t k = run.first; k < run.end; ++k) host::ExtendBBox(SegmentBox(k), run.box);
    runs_.push_back(run);
  }
}

// Asked of every segment that a ray passes, so made in place.
[[gnu::always_inline]] inline Box2D Container::SegmentBox(std::size_t k) const {
  // The flattening's points lie on the curve, and its edges between them.
  if (!notes_.empty() && notes_[k].measured) return notes_[k].box.Grown(kBoxSlack);
  return ControlBox(Segment(k));
}

namespace {

/// The flattening's tolerance of a segment, by the size of its control points' box; 0 for a
/// straight one.
double FlatteningTolerance(const Cubic& curve) {
  if (IsStraight(curve)) return 0.0;
  const Box2D box = ControlBox(curve);
  const double size = std::max(box.Width(), box.Height());
  return std::min(kCoarsestFlattening, std::max(size * kFlatteningShare, 1e-12));
}

/// A segment's key as bytes: two keys are the same segment only when every bit agrees.
std::string_view KeyBytes(const std::array<Point2D, 4>& key) {
  return {reinterpret_cast<const char*>(key.data()), sizeof(key)};
}

}  // namespace

std::size_t FlatteningCache::KeyHash::operator()(const Key& key) const {
  return HashPointBits(key);
}

bool FlatteningCache::KeyEqual::operator()(const Key& a, const Key& b) const {
  return KeyBytes(a) == KeyBytes(b);
}

const FlatSegment& FlatteningCache::Get(const Cubic& curve, double tolerance) {
  // Flattened only where the key is new.
  return flat_.try_emplace(Key{curve.p0, curve.p1, curve.p2, curve.p3}, curve, tolerance)
      .first->second;
}

const FlatSegment& Container::Flatten(std::size_t k) const {
  if (!flat_[k]) {
    const Cubic curve = Segment(k);
    flat_[k] = &cache_->Get(curve, FlatteningTolerance(curve));
  }
  return *flat_[k];
}

Point2D Container::Before(std::size_t k) const {
  const std::size_t previous = k == 0 ? SegmentCount() - 1 : k - 1;
  const FlatSegment& flat = Flatten(previous);
  return flat.size() >= 2 ? flat.Point(flat.size() - 2) : Points()[3 * previous];
}

namespace {

/// The points of a chunk's edges: edge i runs from Start(i) to End(i). The point before an
/// edge's start is worked out only when a test needs it; before the segment's first edge it is
/// the polygon's point before the segment, which `before_segment()` gives.
class ChunkWindow {
 public:
  ChunkWindow(const FlatSegment& flat, std::size_t chunk, Point2D start)
      : flat_(flat),
        start_(start),
        first_(chunk * kEdgesPerChunk),
        end_(std::min(flat.size(), first_ + kEdgesPerChunk)) {
    for (std::size_t i = first_; i < end_; ++i) points_[i - first_ + 1] = flat.Point(i);
    points_[0] = first_ == 0 ? start : flat.Point(first_ - 1);
  }
  std::size_t first() const { return first_; }
  std::size_t end() const { return end_; }
  Point2D Start(std::size_t i) const { return points_[i - first_]; }
  Point2D End(std::size_t i) const { return points_[i - first_ + 1]; }
  template <class BeforeSegment>
  Point2D Before(std::size_t i, BeforeSegment&& before_segment) const {
    if (i > first_) return points_[i - first_ - 1];
    if (first_ >= 2) return flat_.Point(first_ - 2);
    if (first_ == 1) return start_;
    return before_segment();
  }

 private:
  const FlatSegment& flat_;
  Point2D start_;
  std::size_t first_;
  std::size_t end_;
  std::array<Point2D, kEdgesPerChunk + 1> points_{};
};

}  // namespace

bool Container::NearOutline(Point2D point) const {
  constexpr double kFarthestReach = 2.0 * kCoarsestFlattening;
  for (const Run& run : runs_) {
    if (!run.box.Grown(kFarthestReach).Contains(point)) continue;
    for (std::size_t k = run.first; k < run.end; ++k) {
      const Box2D box = SegmentBox(k);
      if (!box.Grown(kFarthestReach).Contains(point)) continue;
      const Cubic curve = Segment(k);
      if (IsStraight(curve)) {
        if (box.Grown(kOnStraightEdge).Contains(point) &&
            DistanceToSegment(point, curve.p0, curve.p3) <= kOnStraightEdge) {
          return true;
        }
        continue;
      }
      const double reach = 2.0 * FlatteningTolerance(curve);
      if (!box.Grown(reach).Contains(point)) continue;
      const FlatSegment& flat = Flatten(k);
      for (std::size_t c = 0; c < flat.chunk_count(); ++c) {
        // Past rounding, no edge of a chunk whose box is farther comes within reach.
        if (!flat.chunk(c).Grown(reach + kChunkMargin).Contains(point)) continue;
        const ChunkWindow window(flat, c, Points()[3 * k]);
        for (std::size_t i = window.first(); i < window.end(); ++i) {
          const Point2D start = window.Start(i);
          const Point2D edge = window.End(i) - start;
          const double length = host::VectorLengthSquared(edge);
          const double t =
              length == 0.0 ? 0.0 : std::clamp(host::Dot2D(point - start, edge) / length, 0.0, 1.0);
          if (host::PointDistance(start + edge * t, point) <= reach) return true;
        }
      }
    }
  }
  return false;
}

PolygonSide Container::Side(Point2D point) const {
  if (SegmentCount() == 0) return PolygonSide::kOutside;
  if (NearOutline(point)) return PolygonSide::kOnEdge;
  const Point2D ray_end = RayEnd(box_);
  // The edge test's tolerances are 1e-8 of the ray's length: a chunk is passed over only when it
  // lies well beyond them.
  const double chunk_margin = std::max(kChunkMargin, 4e-8 * host::PointDistance(point, ray_end));
  const RayMisses misses(point, ray_end, 1e-6);
  const RayMisses misses_by_far(point, ray_end, chunk_margin);
  const RaySide side_by_far(point, ray_end, chunk_margin);
  int crossings = 0;
  for (const Run& run : runs_) {
    if (misses(run.box)) continue;
    for (std::size_t k = run.first; k < run.end; ++k) {
      if (misses(SegmentBox(k))) continue;
      const FlatSegment& flat = Flatten(k);
      // A chunk or an edge of a flattened curve wholly off the ray by more than the tolerances
      // of the edge test says nothing; a segment of one chunk is as near the ray as its box.
      const bool pass_over = flat.chunk_count() > 1;
      for (std::size_t c = 0; c < flat.chunk_count(); ++c) {
        if (pass_over && misses_by_far(flat.chunk(c))) continue;
        const ChunkWindow window(flat, c, Points()[3 * k]);
        // Each point's side is taken once, for the two edges that meet there.
        int start_side = pass_over ? side_by_far(window.Start(window.first())) : 0;
        for (std::size_t i = window.first(); i < window.end(); ++i) {
          const Point2D start = window.Start(i);
          const Point2D end = window.End(i);
          const int end_side = pass_over ? side_by_far(end) : 0;
          const bool off_line = start_side != 0 && start_side == end_side;
          start_side = end_side;
          if (off_line) continue;
          auto before = [&] { return window.Before(i, [&] { return Before(k); }); };
          const EdgeVerdict verdict = TestEdge(start, end, before, point, ray_end);
          if (verdict == EdgeVerdict::kOnEdge) return PolygonSide::kOnEdge;
          if (verdict == EdgeVerdict::kCrossing) ++crossings;
        }
      }
    }
  }
  return crossings % 2 == 1 ? PolygonSide::kInside : PolygonSide::kOutside;
}

std::vector<Point2D> Container::Polygon() const {
  std::vector<Point2D> polygon;
  if (Points().empty()) return polygon;
  polygon.push_back(Points()[0]);
  for (std::size_t k = 0; k < SegmentCount(); ++k) {
    const FlatSegment& flat = Flatten(k);
    for (std::size_t i = 0; i < flat.size(); ++i) polygon.push_back(flat.Point(i));
  }
  return polygon;
}

namespace {

/// How far the vote went before it was answered.
enum class VoteEnd { kBeforeLast, kLater, kUnanswered };

/// Asks the points of a candidate that the vote takes, in order, until `ask` is answered: the
/// middle of every segment, then the start of every segment (and, with `with_last`, the last
/// point too), then every segment's points at the quarters, for a vote that the usual points
/// left open. Each point is worked out only when it is asked.
template <class Ask>
VoteEnd AskVotePoints(std::span<const Point2D> points, bool with_last, Ask&& ask) {
  auto segment = [&](std::size_t k) {
    return Cubic{points[k], points[k + 1], points[k + 2], points[k + 3]};
  };
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    if (ask(segment(k).SplitAt(0.5).first.p3)) return VoteEnd::kBeforeLast;
  }
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    if (ask(points[k])) return VoteEnd::kBeforeLast;
  }
  if (with_last && !points.empty() && ask(points.back())) return VoteEnd::kLater;
  // Outlines that share stretches leave few points off the container's outline: the quarters
  // are asked too before the vote gives up.
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    const Cubic curve = segment(k);
    if (ask(curve.At(0.25)) || ask(curve.At(0.75))) return VoteEnd::kLater;
  }
  return VoteEnd::kUnanswered;
}

}  // namespace

VoteAnswer VoteInsideTellingLast(const Container& container,
                                 std::span<const Point2D> candidate_points,
                                 double candidate_box_area, bool with_last) {
  if (candidate_box_area > container.box_area()) return {Vote::kOutside, true};
  int vote = kUndecided;
  int off_outline = 0;
  Vote decided = Vote::kOutside;
  auto ask = [&](Point2D p) {
    const PolygonSide side = container.Side(p);
    if (side == PolygonSide::kOnEdge) return false;
    ++off_outline;
    const int answer = static_cast<int>(side);
    if (vote == kUndecided) {
      vote = answer;
    } else if (vote == answer) {
      decided = answer == 1 ? Vote::kInside : Vote::kOutside;
      return true;
    } else {
      vote = kUndecided;
    }
    return false;
  };
  const VoteEnd end = AskVotePoints(candidate_points, with_last, ask);
  const bool same_without_last = end == VoteEnd::kBeforeLast;
  if (end != VoteEnd::kUnanswered) return {decided, same_without_last};
  if (off_outline == 0) return {Vote::kOnOutline, same_without_last};
  // The pieces do not cross, so a point off the outline tells on which side the candidate lies:
  // one alone, with every other point on the outline, is answer enough.
  if (off_outline == 1 && vote == static_cast<int>(PolygonSide::kInside)) {
    return {Vote::kInside, same_without_last};
  }
  return {Vote::kOutside, same_without_last};
}

bool CrossesOutline(const Container& container, std::span<const Point2D> candidate_points) {
  bool inside = false;
  bool outside = false;
  auto ask = [&](Point2D p) {
    const PolygonSide side = container.Side(p);
    inside = inside || side == PolygonSide::kInside;
    outside = outside || side == PolygonSide::kOutside;
    return inside && outside;
  };
  return AskVotePoints(candidate_points, true, ask) != VoteEnd::kUnanswered;
}

Vote VoteInside(const Container& container, std::span<const Point2D> candidate_points,
                double candidate_box_area, bool with_last) {
  return VoteInsideTellingLast(container, candidate_points, candidate_box_area, with_last).vote;
}

bool CurveSlotInside(const Container& container, const CurveSlot& container_slot,
                     const CurveSlot& candidate) {
  const Vote vote = VoteInside(container, candidate.points, BoxArea(candidate.box), false);
  if (vote != Vote::kOnOutline) return vote == Vote::kInside;
  // The two run together. The subject counts as shrunk by a hair, as where the crossing step
  // finds its edges running together with the cutter's: its outline lies just inside the
  // cutter's loop, and the cutter's loop just inside a hole of the subject.
  if (candidate.notes.empty() || container_slot.notes.empty()) return false;
  const Origin inner = candidate.notes.front().origin;
  const Origin outer = container_slot.notes.front().origin;
  if (inner == Origin::kSubject && outer == Origin::kCutter) return candidate.direction != -1;
  if (inner == Origin::kCutter && outer == Origin::kSubject) return container_slot.direction == -1;
  return false;
}

bool CurveSlotInside(const CurveSlot& container, const CurveSlot& candidate) {
  return CurveSlotInside(MakeContainer(container.points, container.box), container, candidate);
}

}  // namespace tormid::cutting
