#pragma once
// The knife line's quick filter: the line cut into equal pieces, each with its box, so that an
// object is only handed to the cut when the box of some piece reaches its box. A line that is
// long on screen, or diagonal, gets more pieces, so that the boxes hug it.

#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

/// Lines shorter than this get one piece.
inline constexpr double kKnifeShortLine = 1e-8;

/// How many equal pieces the line from p to q gets at the view scale (screen units per inch):
/// one for a short line along an axis, more the longer it is on screen and, up to four times
/// as many, the nearer it runs to 45 degrees.
int KnifePieceCount(host::Point2D p, host::Point2D q, double view_scale);

/// The boxes of the pieces, in order from p.
std::vector<host::Box2D> KnifeLinePieces(host::Point2D p, host::Point2D q, double view_scale);

}  // namespace kelvra
