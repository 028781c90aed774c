#pragma once
// Whether one piece lies inside another: the container as a polygon whose curved segments are
// flattened to within 1e-5 of their own size (never coarser than 1e-4 inch), and a vote of the
// candidate's points by the even-odd rule.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tormid/arrange/cutting/curve_slot.h"

namespace tormid::cutting {

enum class PolygonSide : int { kOnEdge = -1, kOutside = 0, kInside = 1 };

/// Even-odd test of a closed polygon (its last point repeats its first) by a ray from the point
/// towards the upper right, one past the polygon's box. A point on an edge (within 1e-8 of the
/// ray's start) is on the edge; a ray through a vertex counts one crossing when the vertex's
/// neighbours lie strictly on opposite sides of the ray's line.
PolygonSide PointInPolygon(std::span<const Point2D> polygon, Point2D point);

/// False when a and b lie strictly on opposite sides of the line through the ray from p to r.
bool SameSideOfRay(Point2D p, Point2D r, Point2D a, Point2D b);

/// A segment's polygon points after its start, up to and with its end: a curved one in equal
/// steps of t, a straight one its end alone. The edges are boxed in chunks, each box holding the
/// part of the curve that its edges span, so that a ray passes over most of a long flattened
/// curve at once; a chunk's points are worked out where a question needs them, the same each
/// time.
class FlatSegment {
 public:
  FlatSegment(const Cubic& curve, double tolerance);
  /// The number of points, and so of edges: the first edge starts at the segment's start.
  std::size_t size() const { return steps_ == 0 ? 1 : static_cast<std::size_t>(steps_); }
  Point2D Point(std::size_t i) const {
    if (i + 1 >= size()) return curve_.p3;
    return curve_.At(static_cast<double>(i + 1) / steps_);
  }
  std::size_t chunk_count() const { return chunks_.size(); }
  const Box2D& chunk(std::size_t c) const { return chunks_[c]; }

 private:
  Cubic curve_;
  int steps_ = 0;  // 0 for a straight segment
  std::vector<Box2D> chunks_;
};

/// Segments flattened before, by their four points: the pieces of one command share most of
/// their segments, and a segment is flattened the same way wherever it lies. What it hands out
/// stays where it is until it is cleared.
class FlatteningCache {
 public:
  /// The segment flattened to the tolerance that its points give it.
  const FlatSegment& Get(const Cubic& curve, double tolerance);
  std::size_t size() const { return flat_.size(); }
  void clear() { flat_.clear(); }

 private:
  using Key = std::array<Point2D, 4>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const;
  };
  std::unordered_map<Key, FlatSegment, KeyHash, KeyEqual> flat_;
};

/// A container made ready for many containment questions: the polygon of its points, with each
/// curved segment flattened when a question first needs it. A segment that the question's ray
/// cannot reach is never flattened.
class Container {
 public:
  Container() = default;
  /// With a cache, the segments are flattened through it; without, through one of its own. The
  /// container keeps a copy of the points.
  Container(std::span<const Point2D> points, const Box2D& box,
            std::shared_ptr<FlatteningCache> cache = nullptr);
  /// A piece whose box and runs are up to date, read where it lies: the piece must outlive the
  /// container and stay as it is. Its runs and its segments' exact boxes pass over the parts
  /// that a question cannot reach, so that nothing is worked out for the whole piece at once.
  Container(const CurveSlot& slot, std::shared_ptr<FlatteningCache> cache);
  /// A container that holds its own copy reads it in place, so it moves and is never copied.
  Container(Container&&) noexcept = default;
  Container& operator=(Container&&) noexcept = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  ~Container() = default;
  /// The area of its box WithRounding.
  double box_area() const { return box_area_; }
  /// PointInPolygon on the container's polygon, the ray running one past the container's box; a
  /// point within twice the flattening's tolerance of a curved segment, or within
  /// kOnStraightEdge of a straight one, is on the outline.
  PolygonSide Side(Point2D point) const;
  /// The whole polygon, every segment flattened.
  std::vector<Point2D> Polygon() const;

 private:
  /// A stretch of segments and a box that holds every edge of their flattening.
  struct Run {
    std::size_t first = 0;
    std::size_t end = 0;
    Box2D box;
  };

  /// Its own copy, or the piece's points where they lie.
  std::span<const Point2D> Points() const { return view_; }
  std::size_t SegmentCount() const { return SegmentCountOf(Points()); }
  Cubic Segment(std::size_t k) const { return SegmentOf(Points(), k); }
  /// A box that holds every edge of segment k's flattening.
  Box2D SegmentBox(std::size_t k) const;
  const FlatSegment& Flatten(std::size_t k) const;
  /// The polygon's point before the start of segment k.
  Point2D Before(std::size_t k) const;

  /// Whether the point lies within the flattening's reach of a curved segment, or within
  /// kOnStraightEdge of a straight one: on the outline.
  bool NearOutline(Point2D point) const;

  std::vector<Point2D> owned_;
  std::span<const Point2D> view_;  // the copy, where it has one: a move keeps the copy in place
  std::span<const SegmentNote> notes_;  // with exact boxes, when read from a piece
  std::vector<Run> runs_;
  std::shared_ptr<FlatteningCache> cache_;
  mutable std::vector<const FlatSegment*> flat_;  // each segment's, once flattened
  Box2D box_;
  double box_area_ = 0.0;
};
inline Container MakeContainer(std::span<const Point2D> points, const Box2D& box,
                               std::shared_ptr<FlatteningCache> cache = nullptr) {
  return Container(points, box, std::move(cache));
}

/// What the vote of the candidate's points found.
enum class Vote : int {
  kOutside = 0,
  kInside = 1,
  kOnOutline = 2,  // every point lay on the container's outline: the two run together
};
/// The vote asks the middle of every segment of the candidate, then the start of every segment
/// (and, with `with_last`, the last point too), then the points at the quarters of every
/// segment. Two answers in a row decide; a disagreement starts over; points on the outline do
/// not count.
/// A candidate whose box is larger than the container's (beyond rounding) is outside without a
/// vote.
Vote VoteInside(const Container& container, std::span<const Point2D> candidate_points,
                double candidate_box_area, bool with_last);

/// A vote, and whether the vote without the last point would have found the same: it was
/// answered before the last point.
struct VoteAnswer {
  Vote vote = Vote::kOutside;
  bool same_without_last = true;
};
/// VoteInside, saying whether the last point decided it.
VoteAnswer VoteInsideTellingLast(const Container& container,
                                 std::span<const Point2D> candidate_points,
                                 double candidate_box_area, bool with_last);

/// True when points that the vote asks of the candidate (the last one too) lie both inside and
/// outside the container, off its outline: the two pieces cross, and no vote can tell whether one
/// lies inside the other.
bool CrossesOutline(const Container& container, std::span<const Point2D> candidate_points);

double BoxArea(const Box2D& box);
/// The box grown by what rounding may leave between two boxes of one outline: a curve's exact
/// box worked out in its two senses can differ in the last bits, and an outline is inside one
/// that runs along it only as far as its box is.
Box2D WithRounding(const Box2D& box);

/// Whether the candidate piece lies inside the container piece. Of two pieces that run together
/// all along, a subject's outline lies inside the cutter's piece, and the cutter's piece inside
/// a subject's hole (by their directions); no other pair lies inside.
bool CurveSlotInside(const Container& container, const CurveSlot& container_slot,
                     const CurveSlot& candidate);
bool CurveSlotInside(const CurveSlot& container, const CurveSlot& candidate);

}  // namespace tormid::cutting
