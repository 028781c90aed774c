#pragma once
// A crack chain to the vertices of a closed polygon that runs where the real outline most
// likely lies: staircases of equal steps become one straight edge, one-pixel steps small bevels,
// and corners that the pixel grid cut are restored. The chain is read through its turn
// patterns and segment kinds (turn_patterns.h), always by the rules for outer boundaries.

#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/tracing/chains/chain_code.h"

namespace kelvra {

struct ChainPolygonOptions {
  int noise_level = 2;     // 0 .. 3
  double tolerance = 1.0;  // pixels
  int noise_class = 1;     // from the run smoothing
};

/// The polygon of a closed chain of axis moves whose move 0 begins at `start` (pixel
/// coordinates, y down). The last vertex repeats the first, so a polygon of k corners has k + 1
/// vertices.
std::vector<host::Point2D> TraceChainToPolygon(const ChainPolygonOptions& options,
                                               const std::vector<ChainMove>& moves,
                                               host::Point2D start);

/// The first move s at which the turns at s and s + 1 are equal; 0 when there is none.
std::int64_t FindTraceStart(const std::vector<std::uint8_t>& turns);

}  // namespace kelvra
