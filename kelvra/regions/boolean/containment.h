#pragma once
// Where a point lies against a region's contours (ray casting with retried directions), against
// a nested region list, and how two closed regions lie to each other.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/box_index.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"
#include "kelvra/regions/relation.h"

namespace kelvra {

/// Where a point lies.
enum class Containment : std::int16_t {
  kOnContour = -1,  // on the contour, or undecided after every direction
  kOutside = 0,
  kInside = 1,
};

/// How two boxes lie, every comparison with the tolerance 1e-8.
enum class BoxRelationKind : std::int16_t {
  kApart = 60,
  kOverlap = 61,  // neither holds the other
  kHolds = 62,    // one holds the other
};

// The ray test's fixed values.
inline constexpr double kFirstRayAngle = 0.7953981633974483;  // an eighth of a turn plus 0.01
inline constexpr double kFirstRayStep = 0.08726646259971647;  // 5 degrees
inline constexpr double kRayStepGrowth = 0.03;
inline constexpr double kRayLengthFactor = 1.1;  // of the box diagonal
inline constexpr double kRayBackOff = 1e-6;
/// A contour this near a tested point along the ray goes through it: the point is on the contour.
inline constexpr double kOnContourReach = 2.0 * kRayBackOff;
inline constexpr double kRayElementWindow = 0.0001;  // line crossings beyond the ends by this
inline constexpr double kRayNodeWindow = 0.0001;     // a crossing this near an end is on a node
inline constexpr int kRayCubicCrossingLimit = 3;
inline constexpr double kBoxRelationTolerance = 1e-8;
/// Elements of a smaller region whose box diagonal (squared) is below this are not sampled,
/// except the last of each contour.
inline constexpr double kSampleElementMinSq = 1e-4;

/// The elements of a ring of contours and their boxes, each contour listed when a ray first
/// reaches it and kept for the rays after it; once several points have been tested against the
/// ring, an index of the boxes finds the elements that a ray's box meets. The paths must not
/// change while it is in use.
class ContourElements {
 public:
  struct Listed {
    std::vector<ElementRef> elements;
    std::span<const Box2D> boxes;  // the path's stored boxes, or own_boxes
    std::vector<Box2D> own_boxes;
    /// For each run of kRunLength boxes, the box that holds them, where each is a finite,
    /// ordered rectangle; the whole plane for a run with another. Empty for a short contour.
    std::vector<Box2D> run_boxes;
    std::optional<BoxIndex> index;
    bool index_tried = false;
  };
  /// The elements that each box of run_boxes holds; a box that a query misses is passed over
  /// with its run.
  static constexpr std::size_t kRunLength = 8;

  explicit ContourElements(const ContourRecord* first) : first_(first) {}

  const ContourRecord* first() const { return first_; }
  /// The contour at `index` of the ring (every one before it already listed), whose path is
  /// `path`: listed now, or as it was kept. The failures of ListElements pass up.
  Result<const Listed*> Contour(std::size_t index, const PathRecord& path);
  void CountCast() { ++casts_; }
  /// Room for the elements that an index search finds.
  std::vector<std::int32_t>& found() { return found_; }

 private:
  /// The index pays for its building only over many points.
  static constexpr int kIndexAfterCasts = 32;
  const ContourRecord* first_;
  // Most rings are one contour: its list is kept here, those of the others beside it.
  Listed first_listed_;
  std::vector<Listed> more_listed_;
  std::size_t listed_count_ = 0;
  std::vector<std::int32_t> found_;
  int casts_ = 0;
};

/// The rings of the regions that a walk of relation tests reads, each listed when a test first
/// reads it and kept for the tests after it. The regions and their contours must not change
/// while it is in use.
class RingCache {
 public:
  ContourElements& Of(const RegionRecord& region);

 private:
  std::vector<std::pair<const RegionRecord*, std::unique_ptr<ContourElements>>> rings_;
};

/// Casts rays from the point through the contours of one region, whose box is `box`; a
/// direction that passes through a node, along an edge or tangent to a curve is replaced by
/// the next. A point beyond the box by more than kOnContourReach is outside; a contour within
/// that of the point along the ray puts it on the contour. kBadElement for an element that is
/// no line, cubic or arc; the failures of the element intersections pass up.
Result<Containment> PointInContours(const ContourRecord* first, const Box2D& box, Point2D point);
Result<Containment> PointInContours(const ContourList& contours, const Box2D& box, Point2D point);
/// The same, through contours listed once for many points.
Result<Containment> PointInContours(ContourElements& ring, const Box2D& box, Point2D point);

/// The point against a nested list: inside a region and none of its holes, or inside an island
/// of a hole, recursively. Stops at the first region whose contour it lies on (kOnContour).
Result<Containment> PointInRegionList(Point2D point, const RegionList& regions);

BoxRelationKind BoxRelation(const Box2D& a, const Box2D& b,
                            double tolerance = kBoxRelationTolerance);

/// Whether two contour lists truly cross at least once (touching points do not count). Each
/// crossing is read with its neighbours along A on the same two contours, whatever crossings
/// of other contours fall between them; two closed contours that meet only once touch there.
/// Each pair of contours searched is a step of `progress`.
Result<bool> ContoursCross(const ContourList& a, const ContourList& b,
                           const Progress& progress = {});

/// Whether every element box of `region`'s contour keeps farther than `margin` from every
/// element box of `other`'s contour, and so every point of the one from the other. From twice
/// kPathIntersectionTolerance up, a search of the two contours' crossings meets no pair of
/// elements, whose boxes it grows by that tolerance, and so finds none. False unless each region
/// is one valid contour with element boxes.
bool ElementsKeepClearOf(const RegionRecord& region, const RegionRecord& other, double margin);

/// How A lies to B: kApart, kBoxesOverlap, kCross, or the answer of RegionInRegion. Where the
/// boxes nest, the midpoints answer first, and only an answer that may nest the pair (MayNest)
/// sends the contours to the crossing search, where a true crossing answers kCross: crossing
/// contours whose midpoints leave them side by side answer as the midpoints do. The crossing
/// search reports to `progress`.
Result<Relation> RegionRelation(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress = {});

/// Decides inside, apart or coincident by testing element midpoints of the smaller region (by
/// absolute area; A on a tie) against the larger; kApart when either is open or the boxes do
/// not nest. It takes no steps: `progress` is there for the shape of a relation test.
Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress = {});
/// The same, with B's contours listed in `b_elements` (when given) and kept for the next test
/// against B.
Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                ContourElements* b_elements);
/// The same, with the boxes compared to `box_tolerance`; from kRunTogetherBoxTolerance up, a
/// midpoint that near the larger region's contours says nothing. Where every midpoint of the
/// smaller lies that near, they are read as they lie, save that a smaller they put outside is
/// inside all the same if it is no sliver that thin (its area is more than twice its outline's
/// length times the tolerance), each of RunTogether's samples of it lies that near the larger
/// or inside it, and the midpoints of the larger that lie clear of it lie outside it, at least
/// one.
Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                ContourElements* b_elements, double box_tolerance);

/// Loops that run together within the Boolean tolerance, as the loops of one object that meet
/// in a corner or the regions that one walk of cut pieces makes, may stand out of each other by
/// a hair where they do. The tolerant relations compare boxes to this, pass over midpoints that
/// lie this near the other's contours, and leave the rest to the crossings and the midpoints.
inline constexpr double kRunTogetherBoxTolerance = 1e-4;
/// Whether every side of one box lies within `tolerance` of the same side of the other.
bool BoxesAgree(const Box2D& a, const Box2D& b, double tolerance);
/// Whether two closed regions run together all along: their boxes agree within `reach`, and
/// the ends, quarters and middle of every element of each lie within `reach` of the other's
/// contours. Two shifted copies of one outline do; two loops of which one strays do not.
Result<bool> RunTogether(const RegionRecord& a, const RegionRecord& b, double reach);
/// RegionRelation with the boxes compared to kRunTogetherBoxTolerance.
Result<Relation> TolerantRegionRelation(const RegionRecord& a, const RegionRecord& b,
                                        const Progress& progress = {});
/// RegionInRegion with the boxes compared to kRunTogetherBoxTolerance.
Result<Relation> TolerantRegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                        const Progress& progress = {});
/// The same, with the larger region's contours listed in `rings` and kept there.
Result<Relation> TolerantRegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                        RingCache& rings);

}  // namespace kelvra
