#pragma once
// The loops of an exact offset's result buffer written back as cubic curves. The elements of a
// loop are taken in runs that continue each other smoothly and turn one way by at most 0.55 pi;
// each run becomes as few cubics as fit within the tolerance, halving the stretch that is
// tried until it fits, and a single arc becomes the arc's own cubics.

#include <cstddef>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

using host::Cubic;

/// A run holds at most this many elements.
inline constexpr std::size_t kLongestMergeRun = 16;
/// A run turns by at most this much in all.
inline constexpr double kLargestRunSweep = 1.7278759594743864;  // 0.55 pi

/// A stretch of result elements that may be fitted together.
struct MergeRun {
  std::size_t first = 0;
  std::size_t count = 0;
  /// count + 1 running lengths: 0, then the length up to the end of each element.
  std::vector<double> lengths;
  /// The run's last element ends its loop.
  bool ends_loop = false;
};

/// The run that starts at `first`, which must lie in the buffer.
MergeRun NextMergeRun(std::span<const OffsetElement> results, std::size_t first);

/// One loop as cubics, each starting where the one before it ends.
struct CubicLoop {
  std::vector<Cubic> cubics;
};

/// Every loop of the result buffer, in order. A loop whose end lies within 1e-6 of its start is
/// closed exactly on it; the elements after the last loop end, if any, make a loop as well.
std::vector<CubicLoop> FitResultLoops(std::span<const OffsetElement> results, double tolerance);

}  // namespace kelvra
