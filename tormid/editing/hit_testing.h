#pragma once
// What lies under a point, for every interactive tool: the object under it, the segment of one
// path that passes near it, and the slanted marquee's polygon test. Nothing here changes the
// document.
//
// Two tolerances travel together: the near tolerance is the outer radius (an object farther
// away is not considered) and the hit tolerance the inner one (an outline within it is hit at
// once). Both are world distances in inches.

#include <array>
#include <cstdint>
#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace tormid {

/// What testing one object gives.
enum class HitCode : std::int16_t { kNothing = 0, kHit = 1, kNear = 2, kInside = 3 };

struct Tolerances {
  double near = 0.0;
  double hit = 0.0;
};
/// The view's two pick tolerances.
Tolerances ViewTolerances();

struct PickSwitches {
  bool group = false;   // a grouped object is answered by its group
  bool inside = false;  // a point inside a selected closed path finds it
};

/// The object under a point: the selection first (a hit on a selected object wins), then every
/// usable layer in order, then the panels (panel view) or the guides (when not locked). A hit
/// wins over the nearest near object, which wins over the last object the point lies inside;
/// 0 when there is none.
host::Handle SelectEntity(host::Point2D point, Tolerances tolerances, PickSwitches switches);

/// A place on a path: the point snapped onto it and the node that ends its segment.
struct PathPlace {
  host::Point2D point;
  host::Handle node = host::kNoHandle;
};
/// The first segment of the path, in path order, that passes within the view's tolerances of
/// the point, with the point snapped onto it: onto a start node, onto the infinite line of a line
/// segment, or onto the nearest point of a curve. None when no segment does.
std::optional<PathPlace> ClosestPointOnThePath(host::Point2D point, host::Handle path);

struct PathPick {
  host::Handle path = host::kNoHandle;
  PathPlace place;
};
/// ClosestPointOnThePath on the given path, or when `path` is 0 on the path that SelectEntity
/// finds with the view's tolerances and no switches.
std::optional<PathPick> IsThisPointOnAPath(host::Point2D point, host::Handle path);

/// The slanted marquee's polygon: four corners in order round it, and their box.
struct SlantExtent {
  std::array<host::Point2D, 4> corners;
  host::Box2D box;
};
/// Whether the point lies inside the polygon (an odd count of crossings to its left); a point
/// outside the box grown by the tolerance is outside. An edge counts for the heights in its
/// half-open range [lower y, upper y), so a vertex counts once where its edges lie on opposite
/// sides.
bool PtInSlantExtent(const SlantExtent& extent, host::Point2D point, double tolerance);

/// Where an edge crosses the height y; a horizontal edge (within 1e-8) gives -4e8, so that it
/// never counts, and says so.
struct EdgeCrossing {
  double x = 0.0;
  bool horizontal = false;
};
EdgeCrossing GetXVal(double y, host::Point2D first, host::Point2D second);

}  // namespace tormid
