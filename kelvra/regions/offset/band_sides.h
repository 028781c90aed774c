#pragma once
// The band that an open path becomes when both of its sides are offset: the first side, a cap
// round the far end, the second side (the offset of the reversed path) and a cap round the
// start, as one closed contour in the long form whose gaps the corner join then closes.

#include <cstdint>
#include <optional>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/offset/offset_modes.h"

namespace kelvra {

enum class CapKind : std::int16_t { kNone = 0, kRound = 1, kSquare = 2 };
enum class PathEnd : std::int16_t { kLast = 1, kFirst = 2 };

/// The cap for a corner mode: round for round, square for mitre, none for bevel.
CapKind CapForCorner(CornerMode mode);

/// The cap at one end of a path (long form), of radius |d|: a half circle that bulges beyond
/// the end (turning counter-clockwise), or a line across the end d beyond it. At the last point
/// it runs from the right of the path to its left (for d > 0), at the first point from left to
/// right. None for kNone; kBadArgument for another kind; the failure of a tangent.
Result<std::optional<PathRecord>> MakeEndCap(CapKind kind, PathEnd end, const PathRecord& path,
                                             double distance);

/// The band's one path: the first side, the cap at the reversed path's start, the second side,
/// the cap at the reversed path's end; no caps with corner mode bevel. The join is a step of
/// `progress`.
Result<PathRecord> JoinBandSides(CornerMode mode, double distance, const PathRecord& reversed,
                                 PathRecord first_side, PathRecord second_side,
                                 const Progress& progress);

}  // namespace kelvra
