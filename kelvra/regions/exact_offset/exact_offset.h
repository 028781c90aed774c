#pragma once
// The exact offset of a path of lines and arcs: lines stay parallel lines, arcs stay arcs about
// their centres with the radius changed by the distance. The moved pieces are connected at
// their joints, an open path becomes a closed band with end caps, and the loops that a
// self-crossing result forms are trimmed away. Lengths are in document units.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "kelvra/kernel/code.h"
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

/// Which way a closed path runs.
enum class PathTurn : int { kCounterClockwise = 1, kClockwise = -1 };

/// How a path is offset. `fit_tolerance` is the turn below which a joint needs no real join.
struct OffsetPathOptions {
  double fit_tolerance = 0.0;
  bool closed = false;
  PathTurn turn = PathTurn::kCounterClockwise;  // of a closed path
  JoinStyle join_style = JoinStyle::kBevel;
  CapStyle cap_style = CapStyle::kButt;  // of an open path's band
};

/// Offsets the element buffer by `distance` (positive to the left of the direction of travel)
/// and appends the trimmed loops to the result buffer. A closed path is offset on one side;
/// when it runs counter-clockwise and the distance is positive, or clockwise and negative, it
/// shrinks and vanishes once the distance passes half its width or height. An open path
/// becomes the band of half-width |distance| about it, with round joints and the given caps.
/// True on success, also when nothing is left; false when memory runs out, with the result
/// buffer as it was.
bool OFP_OffsetPath(OffsetBuffers& buffers, double distance, const OffsetPathOptions& options);

/// A repeated offset: pass k (from 1) offsets by k x distance, and its joints fit within
/// |k x distance x step_factor|, at most kCoarsestPassFit.
struct OffsetPasses {
  double distance = 0.0;
  int count = 1;
  double step_factor = 0.0;
  std::function<void()> before_pass =
      nullptr;  // progress, called as each pass begins; may be empty
};
inline constexpr double kCoarsestPassFit = 0.01;

/// Runs the passes over the element buffer. After each pass, `take` reads the result buffer
/// with that pass's fit tolerance, and the buffer is cleared. kUndecided when an offset fails,
/// the code of `take` when it fails; the passes stop at the first failure.
Code OffsetInPasses(OffsetBuffers& buffers, const OffsetPasses& passes, OffsetPathOptions options,
                    const std::function<Code(double fit_tolerance)>& take);

/// Offsets every run of the elements into the work array, with a joint between runs; the joint
/// after the last run is left to the caller.
void OffsetElementRuns(std::span<const OffsetElement> elements, double distance,
                       double fit_tolerance, JoinStyle style, OffsetWorkArray& work);

/// Appends the offset of one run: its moved elements, with a line or an arc about the shared
/// point wherever two of them do not continue each other.
void BezierToArc(std::span<const OffsetElement> run, OffsetWorkArray& work, double distance);

/// Appends the joint between the end of `previous` and the start of `next`, both moved by
/// `distance`. A joint between an element and its own reverse is a cap. Elements whose ends
/// are 1e-6 or more apart get no joint (and a trace).
void OFP_JointOffset(const OffsetElement& previous, const OffsetElement& next, double distance,
                     JoinStyle style, OffsetWorkArray& work, double fit_tolerance);

}  // namespace kelvra
