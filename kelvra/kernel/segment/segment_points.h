#pragma once
// Moving every point of a segment at once: its nodes, a cubic's controls, an arc's middle and
// centre.

#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// The segment with each of its points replaced by `move(point)`. An arc keeps its start angle
/// and sweep and takes its radius from its moved start and centre, which is right for moves
/// that keep directions (translations, scalings, moves towards a point); a move that turns
/// must turn the start angle too.
template <class Move>
Segment MovePoints(const Segment& segment, Move&& move) {
  if (const Line* line = segment.line()) return Line{move(line->start), move(line->end)};
  if (const Cubic* cubic = segment.cubic()) {
    return Cubic{move(cubic->p0), move(cubic->p1), move(cubic->p2), move(cubic->p3)};
  }
  const Arc& arc = *segment.arc();
  return Arc::Through(move(arc.start), move(arc.middle), move(arc.centre), arc.start_angle,
                      arc.sweep, move(arc.end));
}

}  // namespace kelvra
