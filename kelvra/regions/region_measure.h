#pragma once
// Measures of region lists and contour chains: the box of a list, the signed area and
// orientation of a chain, and whether chains close.
//
// The signed area is the line integral of y dx around the chain (x to the right, y up): negative
// for a counter-clockwise chain, positive for a clockwise one. It is exact for lines, cubics and
// arcs.

#include <cstdint>
#include <optional>
#include <vector>

#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// A chain closes for its area when its end lies within this squared distance of its start.
inline constexpr double kChainClosesSq = 1e-9;
/// Two contours meet when the end of one lies within this squared distance of the other's start.
inline constexpr double kContoursMeetSq = kPointsMeetSq;
/// Areas within this of 0 have no orientation.
inline constexpr double kOrientationAreaTolerance = 1e-6;

enum class Orientation : std::int16_t {
  kClockwise = -1,  // area at least 1e-6
  kFlat = 0,
  kCounterClockwise = 1,  // area at most -1e-6
};

struct ContourMeasure {
  double area = 0.0;
  Orientation orientation = Orientation::kFlat;
  bool closed = true;  // the chain's ends meet; an open chain measures area 0
};

/// The sums of the area integral of a chain, added element by element from its start, each
/// element from the running point (the end of the one before) to its own end: lines and arcs
/// carry the weight 1/2, the products of a cubic's control values and steps their Bernstein
/// weights. A reader that walks a chain's elements as it builds it measures it on the way, as
/// ContourArea would.
class AreaSums {
 public:
  void AddLine(Point2D from, Point2D to) { lines_ += (to.x - from.x) * (to.y + from.y); }
  void AddCubic(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
    const double d0 = p1.x - p0.x;
    const double d1 = p2.x - p1.x;
    const double d2 = p3.x - p2.x;
    c0_ += p0.y * d0 + p3.y * d2;
    c1_ += p1.y * d0 + p1.y * d1 + p2.y * d1 + p2.y * d2;
    c2_ += p0.y * d1 + p3.y * d1;
    c3_ += p1.y * d2 + p2.y * d0;
    c4_ += p0.y * d2 + p3.y * d0;
  }
  /// The chord, less the circular segment between chord and arc; the radius is taken from the
  /// stored middle point.
  void AddArc(Point2D from, Point2D middle, Point2D centre, double sweep, Point2D end);

  /// The measure of the chain from `start` to `end` whose elements were added: open, with area
  /// 0, when the ends are 1e-9 apart (squared) or more.
  ContourMeasure Measure(Point2D start, Point2D end) const;

 private:
  double lines_ = 0.0;
  double arcs_ = 0.0;
  double c0_ = 0.0;  // weight 1/2
  double c1_ = 0.0;  // 3/10
  double c2_ = 0.0;  // 1/5
  double c3_ = 0.0;  // 3/20
  double c4_ = 0.0;  // 1/20
};

/// The signed area and orientation of a contour chain. kEmpty for an empty list; an open chain,
/// with area 0, when the chain's ends are 1e-9 apart (squared) or more;
/// kBadElement for codes that do not form lines, cubics and arcs.
Result<ContourMeasure> ContourArea(const ContourList& contours);
/// The same, noting in `kept_whole`, in order, the paths that it measured and in which
/// RemoveZeroLengthElements(zero_length_tolerance) would find nothing to remove, read on the
/// same walk of their elements. A path it does not note may still have nothing to remove.
Result<ContourMeasure> ContourArea(const ContourList& contours, double zero_length_tolerance,
                                   std::vector<const PathRecord*>& kept_whole);

/// The orientation that a signed area stands for.
Orientation OrientationOf(double area);

/// The union of the stored boxes of the top-level regions; kEmpty for an empty list.
Result<Box2D> RegionListBBox(const RegionList& list);

/// True when any region of the tree, at any depth, is open.
bool HasOpenRegions(const RegionList& list);

/// True when every contour ends where the next one in the ring begins, the last wrapping to the
/// first (a single contour to itself), within 1e-13 squared.
bool ContourChainIsClosed(const ContourList& contours);

/// True when the contour begins where the previous contour of its ring ends.
bool ContourFollowsPrevious(const ContourRecord& contour);

/// The first point of a contour's path; none for a contour without points.
std::optional<Point2D> ContourStart(const ContourRecord& contour);
/// The last point of a contour's path; none for a contour without points.
std::optional<Point2D> ContourEnd(const ContourRecord& contour);

}  // namespace kelvra
