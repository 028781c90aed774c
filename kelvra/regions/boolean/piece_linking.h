#pragma once
// Walking cut and linked pieces into new closed contours, and rebuilding containment trees
// from the walked regions by nesting depth. At every crossing the walk stays on its contour or
// switches to the other one, as the junction's classification says.
//
// While an operation runs, a region's walk mark is kTakesPart when it takes part in the walk and
// kLeftOut when it has no crossings or no free piece is left in its subtree; afterwards the same
// field holds the nesting depth. A region with area at or below 0 is an outline (one level more
// inside it), one above 0 a hole (one level less).

#include <cstdint>
#include <optional>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/boolean/piece_store.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The two-region operations and the depths their results keep.
enum class BooleanKind : std::int16_t {
  kUnion = 1,
  kDifference = 2,  // the second operand's orientation is reversed by the caller
  kIntersection = 3,
  kLoopSeparation = 4,  // every closed loop of the combined outlines becomes a region
};

/// The junction tolerance of the walk.
inline constexpr double kJunctionTolerance = 1e-4;
/// A walked contour closes when its end lies within this squared distance of its start.
inline constexpr double kWalkClosesSq = kChainClosesSq;
/// RebuildByDepth keeps walked regions whose absolute area exceeds this.
inline constexpr double kRebuildMinimumArea = 5e-13;

/// Walk marks of a region while the walk runs.
inline constexpr std::int32_t kTakesPart = 0;
inline constexpr std::int32_t kLeftOut = 1;

/// The first free piece of the tree, depth first; null when there is none. A subtree found
/// without free pieces is marked kLeftOut and is skipped from then on.
PieceRecord* FindUnusedPiece(RegionRecord& region, const PieceStore& store);
PieceRecord* FindUnusedPieceInList(RegionList& regions, const PieceStore& store);

/// Walks every piece of tree B and of the trees of list A (which may be null) into closed
/// contours: a flat list of new regions, each with its contour list (one contour per piece, in
/// walk order, holding the piece's path) and its box. kUndecided at a junction whose two ways
/// on are both used; kNoWayOn for a piece without links, or a start search that finds no end;
/// kBadElement for a junction that is neither cross nor touch. Nothing is returned on failure.
/// Each piece walked is a step of `progress`.
Result<RegionList> LinkPieces(RegionRecord& tree_b, RegionList* list_a, const PieceStore& store,
                              const Progress& progress = {});

/// A childless copy of every region of the tree (children included) that carries no piece list
/// and has contours, in tree order.
RegionList CopyUnmarkedRegions(const RegionRecord& tree, const PieceStore& store);

/// Gives every region of the list the depth, and their children the depth plus one below an
/// outline and minus one below a hole, recursively.
void MarkDepth(std::int32_t depth, RegionList& regions);

/// Keeps, below `root`, the outlines of `outline_depth` and the holes of `hole_depth`; a region
/// that goes leaves its children to be judged in its place.
void SelectByDepth(std::int32_t outline_depth, std::int32_t hole_depth, RegionRecord& root);

/// The depths that each kind keeps: union and difference outlines at 0 and holes at 1,
/// intersection outlines at 1 and holes at 2.
struct KeptDepths {
  std::int32_t outline = 0;
  std::int32_t hole = 1;
};
Result<KeptDepths> DepthsKeptBy(BooleanKind kind);

/// Builds the containment tree of walked regions and keeps what the kind keeps (union,
/// difference or intersection; kBadArgument for loop separation). Regions of area 5e-13 or less
/// are dropped; contours are joined into one path, each join a step of `progress`.
Result<RegionList> RebuildByDepth(BooleanKind kind, RegionList regions,
                                  const Progress& progress = {});

/// Removes the self-overlaps of one region tree: the walked regions with their areas, then
/// copies of the regions whose contours were not cut. None when no two contours of the tree
/// cross. The crossing search and the walk report to `progress`.
Result<std::optional<RegionList>> SelfUnionOfTree(RegionRecord& region,
                                                  const Progress& progress = {});

/// SelfUnionOfTree on every region of the list, each result rebuilt in its region's place.
/// kEmpty for an empty list; on failure the regions not yet handled are freed.
Code RemoveSelfOverlaps(RegionList& regions, const Progress& progress = {});

}  // namespace kelvra
