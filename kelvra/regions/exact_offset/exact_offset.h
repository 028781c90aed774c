#pragma once
// The exact offset of a path of lines and arcs: lines stay parallel lines, arcs stay arcs about
// their centres with the radius changed by the distance. The moved pieces are connected at
// their joints, an open path becomes a closed band with end caps, and the loops that a
// self-crossing result forms are trimmed away. Lengths are in document units.

#include <cstdint>
#include <span>
#include <vector>

#include "kelvra/regions/exact_offset/offset_buffers.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

/// How the moved ends meet at a joint. Only the first three close a joint; square is meant for
/// caps, and any other value leaves the joint open.
enum class JoinStyle : std::int16_t { kBevel = 0, kRound = 1, kMiter = 2, kSquare = 3 };
/// The ends of an open path's band; any value other than butt or round is square.
enum class CapStyle : std::int16_t { kButt = 0, kRound = 1, kSquare = 2 };

/// A miter reaches at most this many distances beyond the moved end, else the joint is a bevel.
inline constexpr double kMiterLimit = 5.0;

/// The elements collected for one offset before they are trimmed.
using OffsetWorkArray = std::vector<OffsetElement>;

/// Offsets the element buffer by `distance` (positive to the left of the direction of travel)
/// and appends the trimmed loops to the result buffer. A closed path is offset on one side;
/// `direction` (+1 or -1) is its orientation, and when direction x distance > 0 the path
/// shrinks and vanishes once the distance passes half its width or height. An open path
/// becomes the band of half-width |distance| about it, with round joints and the given caps.
/// `fit_tolerance` is the turn below which a joint needs no real join; `tolerance` is not used.
/// True on success, also when nothing is left; false when memory runs out, with the result
/// buffer as it was.
bool OFP_OffsetPath(OffsetBuffers& buffers, double distance, double tolerance, double fit_tolerance,
                    bool closed, int direction, JoinStyle join_style, CapStyle cap_style);

/// Offsets every run of the elements into the work array, with a joint between runs; the joint
/// after the last run is left to the caller.
void OffsetElementRuns(std::span<const OffsetElement> elements, double distance,
                       double fit_tolerance, JoinStyle style, OffsetWorkArray& work);

/// Appends the offset of one run: its moved elements, with a line or an arc about the shared
/// point wherever two of them do not continue each other.
void BezierToArc(std::span<const OffsetElement> run, OffsetWorkArray& work, double distance,
                 double fit_tolerance);

/// Appends the joint between the end of `previous` and the start of `next`, both moved by
/// `distance`. A joint between an element and its own reverse is a cap. Elements whose ends
/// are 1e-6 or more apart get no joint (and a trace).
void OFP_JointOffset(const OffsetElement& previous, const OffsetElement& next, double distance,
                     JoinStyle style, OffsetWorkArray& work, double fit_tolerance);

}  // namespace kelvra
