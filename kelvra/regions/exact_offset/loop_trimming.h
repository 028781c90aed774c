#pragma once
// Trimming of the closed chain that an exact offset collects: its self-crossings are found,
// the chain is traced as simple loops that switch branches at every crossing, and the loops
// worth keeping are appended to the result buffer, each ending with an element that carries
// `ends_run`. Where three or more branches meet at one point, the loops are traced through
// the chain's nodes instead (node_loops.h).
//
// A shrinking offset keeps the loops of the source's orientation that are not larger than the
// source. A growing one, and the band of an open path, keep the largest loop of the source's
// orientation (the outline) and every loop of the other orientation (the holes the offset
// encloses). Loops with less than 0.001 of area are dropped.

#include <span>

#include "kelvra/regions/exact_offset/offset_buffers.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

/// Loops with less area than this never reach the result.
inline constexpr double kSmallestLoopArea = 0.001;

/// Trims `chain` (the work array of one offset) into the result buffer; the source path is the
/// element buffer, whose area decides for a closed source. False when the tracing cannot close
/// a loop; loops appended before that stay.
bool TrimOffsetLoops(OffsetBuffers& buffers, std::span<const OffsetElement> chain, double distance,
                     bool closed);

}  // namespace kelvra
