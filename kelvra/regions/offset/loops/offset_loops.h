#pragma once
// Turning a raw offset contour, which overshoots into loops wherever the distance exceeds what
// the shape allows, into the regions that the offset really bounds.
//
// The two-sided resolution marks every self-crossing by the sense in which the path crosses
// itself there and assembles the loops that keep to the offset side, dropping loops of
// negligible area; for an open path it also returns the stretch from the path's start to its
// end that skips the loops. The in-place repair cuts the loops that turn the wrong way out of
// the path, for a growing offset whose two-sided result came out too small.

#include <cstdint>
#include <span>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/offset/offset_modes.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The sense in which the path crosses itself at a passage; a record and its twin carry
/// different senses. Once a record has ended or started a piece of a loop it carries a bit.
enum CrossingMark : std::int16_t {
  kTurnsToSide = 1,
  kTurnsAway = 2,
  kSenseMask = 3,
  kEndedPiece = 4,
  kStartedPiece = 8,
};

/// The loops that the in-place repair removes.
enum class LoopClass : std::int16_t {
  kNone = 0,        // not a loop to remove
  kShort = 1,       // a loop over few slots
  kNeighbours = 2,  // a loop of two neighbouring elements, trimmed away in place
};

/// A turn counts as toward the offset side above this.
inline constexpr double kTurnThreshold = 1e-8;
/// Crossings closer than this are one for the two-sided resolution (1e-8 for the repair).
inline constexpr double kTwoSidedCoincidentDistance = 1e-7;
inline constexpr double kRepairCoincidentDistance = 1e-8;
/// A loop closes when its ends lie within this squared distance.
inline constexpr double kOffsetLoopClosesSq = 1e-8;
/// A loop is kept when its area exceeds this share of the source's and this many squared
/// tolerances.
inline constexpr double kLoopAreaShare = 5e-6;
inline constexpr double kLoopAreaTolerances = 0.1;
/// Two passages nearer than this many tolerances along the path may exchange their marks once.
inline constexpr double kRemarkReach = 20.0;
/// The short loops of the repair span at most this share of the path's slots.
inline constexpr double kShortLoopShare = 0.2;
/// The repair trims neighbouring elements only in paths of at least this many elements.
inline constexpr std::int32_t kNeighbourLoopMinimumElements = 4;

/// The regions that the offset contour (the list's first contour) bounds on the offset side:
/// the loops, then for an open path the stretch that skips them (open flag set). A contour
/// without self-crossings gives one region that is a copy of the list. `source_area` is the
/// signed area of the offset's source and `tolerance` the offset's working tolerance, which
/// decide which loops are too small to keep. The list's path may be replaced by an equal one
/// whose inflected cubics are split. kEmpty for no contour; on failure nothing is returned.
/// Each passage walked is a step of `progress`.
Result<RegionList> UntangleOffsetLoopsTwoSided(double source_area, double tolerance,
                                               ContourList& contours, OffsetSide side, bool open,
                                               const Progress& progress = {});

/// Cuts the wrong-way loops out of the first contour's path in place: loops of two neighbouring
/// elements are trimmed at their crossing, the others are cut out when two or more remain (a
/// single loop is left for the general resolution). False, the path untouched, when it does not
/// truly cross itself; kEmpty for no contour. A failure after trimming leaves the trims made.
Result<bool> UntangleOffsetLoops(ContourList& contours, OffsetSide side, bool open);

/// Grows the first region's box by the box of each of its contour paths; a fresh region's box
/// becomes their union. kEmpty for an empty list.
Code UpdateRegionBoxes(RegionList& regions);

/// Appends a new contour that takes the path over.
Code AppendPathAsContour(PathRecord path, ContourList& contours);

/// The steps of the two resolutions, for their tests.

/// Sets every record's mark from the turn at its first passage: the record gets kTurnsToSide
/// and its twin kTurnsAway when the record's passage crosses its twin's toward the twin's
/// offset side, else the other way round. Failures of the evaluation pass up.
Code MarkCrossingTurns(const PathRecord& path, OffsetSide side, CrossingList& crossings);
/// The same, the tangents read from the path's elements as ListElements gives them.
Code MarkCrossingTurns(const PathRecord& path, std::span<const ElementRef> elements,
                       OffsetSide side, CrossingList& crossings);
/// The same, with the tangents already read at some of the crossings taken as they were read.
Code MarkCrossingTurns(const PathRecord& path, std::span<const ElementRef> elements,
                       std::span<const PassageTangents> tangents, OffsetSide side,
                       CrossingList& crossings);

/// Classes the simple loops of a list with twins (records whose next record is their twin) and
/// frees the records of class kNone.
Code ClassifyOffsetLoops(const PathRecord& path, CrossingList& crossings);

/// Keeps the records whose loop turns the wrong way for the side.
Code KeepWrongWayLoops(const PathRecord& path, CrossingList& crossings, OffsetSide side);

/// Trims the loops of class kNeighbours out of the path in place: both elements end at the
/// crossing. The other records stay, their parameters moved onto the trimmed elements.
Code TrimCornerLoops(CrossingList& crossings, PathRecord& path);

/// Rebuilds the path from the stretches between the loops of the list (two or more).
Code RebuildWithoutLoops(const CrossingList& crossings, PathRecord& path, bool open);

}  // namespace kelvra
