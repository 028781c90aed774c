#pragma once
// Whether two contours cross or only touch where they meet, decided from the four directions
// in which they arrive and leave. Meetings at nodes take their directions from the elements on
// either side; elements too short for a direction hand over to their neighbours; where the
// contours run together, the side of A on which B lies where the stretch begins is compared
// with the side where it ends: the same side is a touch, the other side a crossing.
//
// A stretch's begin side travels from one classification to the next along contour A in a
// pending side that the caller owns and sets to kNoPendingSide before the first call.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/boolean/branch_directions.h"
#include "kelvra/regions/boolean/crossing_record.h"

namespace kelvra {

/// No coincident stretch is open.
inline constexpr std::int16_t kNoPendingSide = -100;

/// The tolerance that the Boolean engine classifies with.
inline constexpr double kClassifyTolerance = 1e-4;

struct Classification {
  MeetingKind kind = MeetingKind::kTouch;
  bool coincidence = false;  // a coincident stretch ends here, or the whole neighbourhood is one
};

/// Classifies a crossing of its two contours; `pending` is read and updated. Failures of the
/// path evaluation pass up and leave `pending` as it was.
Result<Classification> ClassifyCrossing(const CrossingRecord& crossing, double x,
                                        std::int16_t& pending);
/// The same, with the crossing's neighbours along A in a list of crossings of the same two
/// contours (either may be null): where one line of each contour joins the crossing to a
/// neighbour, the two run together there. Where the crossing and a neighbour bound a sliver no
/// wider than `x` (SliverBetween), B leaves A there and comes back, or passes it, by a hair: the
/// crossing is a touch when B arrives at the pair and leaves it on the same side of A.
Result<Classification> ClassifyCrossing(const CrossingRecord& crossing,
                                        const CrossingRecord* previous, const CrossingRecord* next,
                                        double x, std::int16_t& pending);

/// The same for the four pieces that meet at a junction: the piece of contour A arriving and
/// the one leaving, and the same two of contour B.
Result<Classification> ClassifyPieceJunction(const PieceRecord& arriving_a,
                                             const PieceRecord& leaving_a,
                                             const PieceRecord& arriving_b,
                                             const PieceRecord& leaving_b, double x,
                                             std::int16_t& pending);

/// Replaces a list sorted along contour A by the crossings that bound what A and B share:
/// true crossings, and both ends of each stretch where they run together and part on the side
/// where they met, or the crossing end of one where they part on the other side.
Code ClassifyIntersectionList(CrossingList& list);

}  // namespace kelvra
