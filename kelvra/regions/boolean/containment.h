#pragma once
// Where a point lies against a region's contours (ray casting with retried directions), against
// a nested region list, and how two closed regions lie to each other.

#include <cstdint>

#include "host/geometry_types.h"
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
inline constexpr double kRayElementWindow = 0.0001;  // line crossings beyond the ends by this
inline constexpr double kRayNodeWindow = 0.0001;     // a crossing this near an end is on a node
inline constexpr int kRayCubicCrossingLimit = 3;
inline constexpr double kBoxRelationTolerance = 1e-8;
/// Elements of a smaller region whose box diagonal (squared) is below this are not sampled,
/// except the last of each contour.
inline constexpr double kSampleElementMinSq = 1e-4;

/// Casts rays from the point through the contours of one region, whose box is `box`; a
/// direction that passes through a node, along an edge or tangent to a curve is replaced by
/// the next. A point outside the box is outside; a contour within 2e-6 of the point along the
/// ray puts it on the contour. kBadElement for an element that is no line, cubic or arc; the
/// failures of the element intersections pass up.
Result<Containment> PointInContours(const ContourRecord* first, const Box2D& box, Point2D point);
Result<Containment> PointInContours(const ContourList& contours, const Box2D& box, Point2D point);

/// The point against a nested list: inside a region and none of its holes, or inside an island
/// of a hole, recursively. Stops at the first region whose contour it lies on (kOnContour).
Result<Containment> PointInRegionList(Point2D point, const RegionList& regions);

BoxRelationKind BoxRelation(const Box2D& a, const Box2D& b);

/// Whether two contour lists truly cross at least once (touching points do not count). Each
/// pair of contours searched is a step of `progress`.
Result<bool> ContoursCross(const ContourList& a, const ContourList& b,
                           const Progress& progress = {});

/// How A lies to B: kApart, kBoxesOverlap, kCross, or the answer of RegionInRegion. The crossing
/// search reports to `progress`.
Result<Relation> RegionRelation(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress = {});

/// Decides inside, apart or coincident by testing element midpoints of the smaller region (by
/// absolute area; A on a tie) against the larger; kApart when either is open or the boxes do
/// not nest. It takes no steps: `progress` is there for the shape of a relation test.
Result<Relation> RegionInRegion(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress = {});

}  // namespace kelvra
