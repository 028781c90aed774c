#pragma once
// Resolving a closed contour that crosses itself into the simple closed loops that its
// crossings separate, each loop a region of its own. The path is cut at every passage through
// a crossing; the pieces are linked so that each continues, at its end, along the other
// passage; and walks over the links close loops wherever a piece ends at a point where a loop
// began, so that a loop touching itself at a crossing point comes out as two.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// What becomes of the loops.
enum class UntangleNesting : std::int16_t {
  kBySize = 2,  // rebuilt as a containment tree by size: loops inside loops become children
  kFlat = 3,    // a flat list
};

/// Where the path is cut into pieces.
enum class UntangleAt : std::int16_t {
  kCrossings = 0,     // where it truly crosses itself
  kEveryMeeting = 1,  // also where it touches itself, or where a stretch of it runs back over
                      // another: the loops then neither cross nor touch themselves
};

/// A loop closes where a piece ends within this squared distance of a loop start.
inline constexpr double kLoopClosesSq = kChainClosesSq;

/// The loops of the region's first contour (callers join a region's contours first), each a
/// region with one contour, no children, its box and its signed area, in the order of the walk
/// along the path. None when the path does not meet itself where `at` cuts it; kEmpty for no
/// region. The region stays the caller's; its path may be replaced by an equal one whose
/// inflected cubics are split. On failure nothing is returned. Each piece walked is a step of
/// `progress`.
Result<std::optional<RegionList>> UntanglePathToRegions(UntangleNesting nesting,
                                                        RegionRecord* region,
                                                        UntangleAt at = UntangleAt::kCrossings,
                                                        const Progress& progress = {});

/// Closed regions read together, as the loops of one picture: each region's first contour
/// (callers join a region's contours first) is cut wherever it meets itself or another's, as
/// UntangleAt::kEveryMeeting cuts one path, and the pieces are walked into loops that cross
/// neither themselves nor each other, each a region as above: a point lies inside an odd
/// number of them exactly where the regions' even-odd picture fills it. The loops come in the
/// order of the walk, followed by the regions that meet nothing, as they were. kEmpty for no
/// region or a region without a path.
Result<RegionList> UntangleRegionsTogether(RegionList regions, const Progress& progress = {});

struct PathPieces {
  PieceList pieces;
  bool zero_length = false;  // some passages coincide, and the pieces between them have no path
};
/// Cuts the contour's path at every passage of a list with twins, sorted along the path: one
/// piece from each passage to the next (the last through the path's end to the first); where
/// every passage lies at one point, that last piece is the whole path from there. Each
/// record's piece_a becomes the piece that arrives at its passage. kBadArgument for an empty
/// list; failures of the sub-path pass up.
Result<PathPieces> SplitPathAtSelfCrossings(const ContourRecord& contour, CrossingList& crossings);

/// Gives every record's piece_b the piece that arrives at its twin's passage.
Code SetTwinArrivingPieces(CrossingList& crossings);

/// Walks the linked pieces into loops, consuming them: each ring holds the pieces of one path,
/// in order along it. kEmpty for no pieces; kUndecided for a chain of pieces that breaks off
/// before it closes.
Result<RegionList> BuildLoopRegions(std::vector<PieceList> rings, const Progress& progress = {});

/// From `top`, along the loop-start candidates linked by cross_from, the first piece whose path
/// begins where `current`'s path ends; null when none does.
PieceRecord* FindLoopStart(PieceRecord* top, const PieceRecord& current);

/// A region of the chain of pieces: one contour per piece, in order, holding the piece's path;
/// its box covers them all.
std::unique_ptr<RegionRecord> LoopToRegion(PieceList& chain);

}  // namespace kelvra
