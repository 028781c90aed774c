#pragma once
// What the curve fit keeps about each vertex of a traced outline besides its point: the angle
// the outline makes there and the length of the edge that leaves it.

namespace kelvra {

struct VertexPair {
  double angle = 0.0;   // the vertex angle: pi for a straight continuation, 0 for a reversal
  double length = 0.0;  // of the edge from this vertex to the next, in drawing units
};

}  // namespace kelvra
