#pragma once
// Trap wedges. Where the outline of one colour crosses another colour's outline at a shallow
// angle, a band of the trap width leaves a long thin sliver beside the crossing. A wedge cuts it
// off: the cut contour is cut at the crossing and at the point where a short ray from the
// crossing into the sliver meets the contour again, the stretch between the two is dropped,
// and a straight chord closes the contour. At most one wedge is cut per crossing, and only
// into the contours of the cut list; the other list is only read.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The overlap mode a wedge is cut for: the trap (0) or the spread (1).
enum class WedgeMode : std::int16_t { kTrap = 0, kSpread = 1 };

/// How the two contours run at a crossing: together on the way in (10), together on the way
/// out (20), or through each other (-10).
enum class CrossingKind : std::int16_t { kSameIn = 10, kSameOut = 20, kThrough = -10 };

/// Along which way from the crossing the wedge is searched on the cut contour.
enum class WedgeSideCode : std::int16_t { kBackward = 100, kForward = 101 };

/// A wedge was cut at the crossing; no wedge there is not a failure.
inline constexpr Code kWedgeCut = Code::kDone;
inline constexpr Code kNoWedge = static_cast<Code>(15);

/// Directions closer to parallel than this in their cross product run together.
inline constexpr double kParallelCross = 1e-8;
/// The ray's far end lies this many widths out, or the longer reach where the contours cross.
inline constexpr double kShortReachWidths = 3.0;
inline constexpr double kLongReachWidths = 4.0;
/// The ray starts this far from the crossing, so that it does not meet the crossing itself.
inline constexpr double kRayStartOffset = 1e-5;
/// The ray meets the cut contour to this tolerance.
inline constexpr double kRayTolerance = 1e-6;
/// Crossings this near an element's start or end (in parameter and in distance) move onto it.
inline constexpr double kSnapParameter = 0.1;
inline constexpr double kSnapDistance = 1e-4;
/// A hit on a crossing contour stands only where the contour leaves it this clearly on the
/// ray's side.
inline constexpr double kHitSideMargin = 1e-4;
/// Crossings within the trap width whose parameters agree to this are one.
inline constexpr double kWedgeCoincidentParameter = 0.001;

/// The four unit directions at a crossing: the cut contour's (C) and the other's (K).
struct CrossingDirections {
  Point2D c_in, c_out, k_in, k_out;
};

/// The kind of a crossing from its four directions.
CrossingKind KindOfCrossing(const CrossingDirections& d);

/// Cuts the wedges of every region of the cut list (outlines and their holes) against every
/// region of the other list and its holes. Areas and boxes of changed regions are measured
/// anew. kDone, or the first failure, which ends the walk. Each pair of contours is a step of
/// `progress`.
Code CutTrapWedges(WedgeMode mode, double width, const RegionList& other, RegionList& cut,
                   const Progress& progress = {});

/// One pair of contours: their crossings, classified and snapped, each given its chance of a
/// wedge. Answers whether any wedge was cut, or the first failure.
Result<bool> CutWedgesAtCrossings(WedgeMode mode, double width, const ContourRecord& other,
                                  ContourRecord& cut, const Progress& progress = {});

/// Moves crossings that lie within `distance` of an element's start or end, and within
/// `parameter` of 0 or 1, exactly onto that node.
void SnapCrossingsToNodes(double parameter, double distance, const PathRecord& path,
                          CrossingList& crossings);

struct BlendedDirection {
  Point2D direction;      // unit
  std::int16_t turn = 0;  // what the turn-order test said of it
};
/// The ray direction blended from the crossing's directions by the weights u and s.
/// kBadArgument for a mode or kind outside the table; kDegenerate for a zero blend.
Result<BlendedDirection> WedgeDirection(WedgeMode mode, CrossingKind kind, double u, double s,
                                        const CrossingDirections& d);

struct WedgeSideChoice {
  WedgeSideCode side = WedgeSideCode::kForward;
  bool reject = false;  // for crossings that run through: which side a hit must leave to
};
/// The side on which the sliver lies. kBadArgument for a turn code other than cross or touch.
Result<WedgeSideChoice> WedgeSide(WedgeMode mode, CrossingKind kind, const CrossingDirections& d);

/// Tries to cut one wedge at crossing x into the cut path. `rest` holds the crossings still to
/// be handled, along the path; they follow every change of the path. kWedgeCut, kNoWedge or a
/// failure.
Code CutTrapWedge(WedgeMode mode, CrossingKind kind, const CrossingDirections& d, double width,
                  bool first, const CrossingRecord& x, CrossingList& rest, PathRecord& path);

}  // namespace kelvra
