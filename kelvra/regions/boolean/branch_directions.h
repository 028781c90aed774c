#pragma once
// The directions in which contours arrive at and leave a meeting point, measured by chords so
// that elements too short to give a direction hand over to their neighbours, and the two angle
// tests that the crossing classification is made of.

#include <cstdint>
#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"

namespace kelvra {

/// How two contours meet at a point.
enum class MeetingKind : std::int16_t {
  kCross = 1,  // the contours cross
  kTouch = 2,  // they touch, or run together without crossing
};

/// Whether the four branches alternate round the point (A, B, A, B) with every gap between
/// neighbouring angles above `tolerance`, the gap across angle 0 included: a clean crossing. The
/// arriving directions are turned round to point back along their branch.
MeetingKind TurnOrderTest(Point2D a_in, Point2D a_out, Point2D b_in, Point2D b_out,
                          double tolerance);

/// Which side of the sweep from `first` counter-clockwise to `second` the angle `third` lies on:
/// 0 inside it, 1 outside; none when two of the angles are within `tolerance` (modulo a turn).
std::optional<std::int16_t> AngleBetween(double first, double second, double third,
                                         double tolerance);

/// The angle of a direction, 0 for a vector with no direction.
double DirectionAngle(Point2D direction);

/// The chord direction of one element at a node: from points stepping back from the element's
/// end (incoming) or on from its start (outgoing), or from `start_t` when given, until the chord
/// is longer than 1e-3. kDegenerate when the element's far end is reached first.
Result<Point2D> SideTangentAt(const PathRecord& path, std::int32_t slot, Point2D node,
                              ApproachSide side, const double* start_t);

/// SideTangentAt over the elements of one path, from `slot` towards its start (incoming) or its
/// end (outgoing), until one is long enough.
Result<Point2D> NodeDirection(const PathRecord& path, std::int32_t slot, ApproachSide side,
                              Point2D node);

/// The direction of a contour at a piece's end (incoming) or start (outgoing), walking into the
/// neighbouring pieces of its ring when the piece is too short. kDegenerate when every piece is.
Result<Point2D> PieceEndDirection(const PieceRecord& piece, ApproachSide side);

/// The chord direction of a path near a position, walking over elements (round the closing
/// point of a closed path); kBadArgument when an open path ends first.
Result<Point2D> DirectionNearPosition(const PathRecord& path, std::int32_t slot, double t,
                                      Point2D node, ApproachSide side);

/// The chord lengths at which branches that leave a shared tangent too slowly for the nearer
/// chords are compared, shortest first: the side where they part is read as near the meeting
/// as it can be.
inline constexpr double kPartingChords[] = {0.002, 0.005, 0.01, 0.02, 0.05};

/// The unit direction of the chord from the point at a position to the point of the path
/// `length` away from it in a straight line, walking back from the position (incoming) or on
/// from it (outgoing) over whole elements, round the closing point when `wrap`. kDegenerate
/// when the walk ends, or comes back to the position, without getting that far.
Result<Point2D> ChordAtLength(const PathRecord& path, PathPosition from, ApproachSide side,
                              double length, bool wrap);

/// The same from a piece's end (incoming) or start (outgoing), within the piece.
Result<Point2D> PieceChordAtLength(const PieceRecord& piece, ApproachSide side, double length);

}  // namespace kelvra
