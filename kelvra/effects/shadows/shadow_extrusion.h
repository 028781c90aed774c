#pragma once
// The block shadow's extrusion: the side walls swept between each closed shape and its far face,
// the parts of the tunnel walls seen through the holes, and the combination of both with the
// shapes that each shadow kind asks for.
//
// The far face is either the shape scaled towards a vanishing point V by the depth (perspective)
// or the shape translated by the offset (parallel sweep, for depths above 0.99). A contour is
// split where it turns from facing away to facing the viewpoint (its silhouette), and one wall is
// built over every piece that starts where the side value becomes positive.

#include <cstdint>
#include <optional>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Depths below this are taken as 0; above kParallelDepth the far face is a translation.
inline constexpr double kSmallestDepth = 0.01;
inline constexpr double kParallelDepth = 0.99;
/// Offsets shorter than this on both axes make no parallel sweep.
inline constexpr double kSmallestOffset = 1e-8;

struct ShadowGeometry {
  double depth = 0.0;  // already clamped
  Point2D offset;
  double gap = 0.0;  // already raised to the kind's minimum
  std::int16_t kind = 0;
};

/// The gap that a kind works with: |gap| raised to 0.002 for kind 3 and 0.01 for kinds 5 to 7.
double KindGap(std::int16_t kind, double gap_distance);
/// 0 below 0.01, else the depth.
double ClampedDepth(double depth);

/// Where the contour is seen from: a point (perspective) or a direction (parallel).
struct Viewpoint {
  bool parallel = false;
  Point2D point;      // V
  Point2D direction;  // D
  double depth = 0.0;
};

/// A point where a contour's side value changes, in path order.
struct ExtremePoint {
  Point2D point;
  std::int16_t transition = 0;  // +1: the side becomes positive here
  std::int32_t slot = 0;        // start slot of the element that holds it
  double t = 0.0;
};
using ExtremePoints = std::vector<ExtremePoint>;

/// The silhouette points of one closed contour of lines and cubics, appended in path order.
Code SilhouettePoints(const PathRecord& contour, const Viewpoint& view, ExtremePoints& points);

/// Makes every point with 0.0001 <= t <= 0.9999 a node of the contour and moves all points onto
/// nodes (t 0, or 1 at an element's end). kBadArgument for a point inside an arc.
Code InsertSplitPoints(ExtremePoints& points, PathRecord& contour);

/// The far face of a path: each point moved to p + (1 - depth)(V - p), or by D; boxes rebuilt.
Result<PathRecord> FarFace(const PathRecord& path, const Viewpoint& view);

/// One closed wall region per piece of the contour that starts at a point of the transition;
/// perspective walls are freed of their self-crossings. Walls of area at most 1e-8 are dropped;
/// the rest are united. In perspective, kEmpty when every wall was dropped. None when the
/// contour gives no piece between two of the points. The untangling and the union report to
/// `progress`.
Result<std::optional<RegionList>> ShadowWalls(const PathRecord& contour,
                                              const ExtremePoints& points, const Viewpoint& view,
                                              std::int16_t transition, const Progress& progress);

/// What is seen of the tunnel wall through each hole of the region, hole by hole: the hole
/// minus its far face, or, with `islands`, the walls of the reversed hole's pieces that start
/// at points of transition -1. Each hole is a step of `progress`.
Result<RegionList> HoleParts(const RegionRecord& region, const Viewpoint& view, bool islands,
                             const Progress& progress);

/// The shadow of the oriented, flattened closed regions, combined by kind. Kinds 1 to 4 use
/// `source` itself and leave it spent; kinds 5 to 7 leave it as it was. Every stage, region and
/// hole is a step of `progress`.
Result<RegionList> ExtrudeShadow(const ShadowGeometry& g, bool has_islands, RegionList& source,
                                 const Progress& progress);

}  // namespace kelvra
