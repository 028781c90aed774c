#pragma once
// Crossings of contours and the cutting of contours into pieces. Two contours' crossings come
// as a list of CrossingRecords in the path search's order; a list can be ordered along either
// contour, thinned of crossings that are one point, and a contour cut at its crossings into a
// ring of pieces, which are then linked across every crossing for the rebuilding walk.

#include <cstdint>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/boolean/piece_store.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Crossing parameters are accepted this far outside 0 ... 1 and clamped.
inline constexpr double kCrossingParameterWindow = 0.0001;

/// The thinning that every Boolean caller asks for: crossings closer than 5e-6 whose positions
/// agree within 1e-4 are one.
inline constexpr double kCoincidentCrossingDistance = 5e-6;
inline constexpr double kCoincidentCrossingParameter = 1e-4;

/// The crossings of two contours, in the order of the path search (an empty list when the
/// boxes are apart, and for a contour with itself). kEmpty for a
/// missing contour; kBadArgument for a parameter outside -0.0001 ... 1.0001.
Result<CrossingList> IntersectContours(const ContourRecord* a, const ContourRecord* b,
                                       const Progress& progress = {});
/// The same, with either contour's elements as ListElements lists them without fault, where
/// the caller has them listed already.
Result<CrossingList> IntersectContours(const ContourRecord* a,
                                       const std::vector<ElementRef>* listed_a,
                                       const ContourRecord* b,
                                       const std::vector<ElementRef>* listed_b,
                                       const Progress& progress = {});

/// Orders a list by (slot, t) on contour A or on contour B; equal keys keep their order.
void SortCrossingList(CrossingSide along, CrossingList& list);
/// Orders a list by (slot, t) on each crossing's own side.
void SortCrossingsBySide(CrossingList& list);

/// Cuts the contour (contour A or B of the crossings, as `along` says) at every crossing of a
/// list sorted along it: a ring of pieces in contour order, the last running through the
/// contour's end to the first crossing. One crossing reopens the whole contour there. Each
/// crossing's piece on that side becomes the piece that ends at it. kBadArgument for an empty
/// list. Each piece is a step of `progress`. `listed`, where given, is the contour's elements
/// as ListElements lists them without fault.
Result<PieceList> SplitContourAtCrossings(CrossingSide along, const ContourRecord& contour,
                                          CrossingList& crossings, const Progress& progress = {},
                                          const std::vector<ElementRef>* listed = nullptr);
/// The same with each crossing's own side; the pieces hang on the region.
Code SplitContourBySide(const ContourRecord& contour, CrossingList& crossings, RegionRecord& region,
                        PieceStore& store);

/// At every crossing X, with a and b the pieces that end there: a leaves for b's successor,
/// b for a's. Every crossing must have both pieces; kNoWayOn when one is missing.
Code LinkPiecesAtCrossings(CrossingList& crossings);

/// Crossings of one contour with a region's contour and those of all its descendants, in that
/// order. kBadArgument for a missing argument. Each pair searched is a step of `progress`.
Result<CrossingList> CrossContourWithTree(const ContourRecord* contour, const RegionRecord* region,
                                          const Progress& progress = {});
/// Crossings of every contour of tree A with every contour of tree B; subtrees of A whose
/// region's box misses B's are skipped. kBadArgument for a missing argument.
Result<CrossingList> CrossTreeWithTree(const RegionRecord* a, const RegionRecord* b,
                                       const Progress& progress = {});

/// Cuts every contour of a region tree at the crossings that concern it: each is taken from
/// `crossings`, given the side of this contour, sorted, thinned, cut by side and moved to
/// `used` (which may be `crossings` itself, so that each crossing comes back for its other
/// contour). Every region of the tree is marked kTakesPart. kBadArgument for an empty list.
Code SplitTreeAtCrossings(RegionRecord& region, CrossingList& crossings, CrossingList& used,
                          PieceStore& store);

/// Drops crossings that coincide with a neighbour along an ordered list (the ring wraps). One
/// kept for two that lie on either side of a node of a contour moves onto that node.
void FilterCoincidentCrossings(double tol_distance, double tol_parameter, CrossingList& list);

/// Whether two crossings are one: their points closer than tol_distance and either on other
/// paths, or at coinciding positions on both paths.
bool CrossingsCoincide(const CrossingRecord& a, const CrossingRecord& b, double tol_distance,
                       double tol_parameter);

/// Of two positions on one path that are one point, which to drop.
enum class DropChoice : std::int16_t { kNoPreference = 0, kFirst = 1, kSecond = 2 };
/// Keeps the position nearer the node that the two share: within one element the one nearer its
/// start or end, across a node the one nearer it.
DropChoice CoincidentPositionToDrop(PathPosition a, PathPosition b, double tolerance);

}  // namespace kelvra
