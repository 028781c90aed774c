#pragma once
// Every cubic of a path replaced by a run of lines and arcs within a tolerance of it; then
// neighbouring lines and arcs are merged where the tolerance allows. The merging gets only the
// part of the tolerance the conversion left unused, so the two together stay within it.

#include <array>
#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// The path with its cubics converted and its lines and arcs reduced, element boxes and box
/// included. kBadArgument for an invalid path; kBadElement for codes that are not lines, cubics
/// or arcs; kStackFull when a cubic needs more than 25 pending pieces.
Result<PathRecord> CurvesToArcs(double tolerance, const PathRecord& path);

/// CurvesToArcs on the path of every contour of every top-level region (children are not
/// visited), stopping at the first failure; the contours converted before it stay converted.
Code CurvesToArcsInRegions(double tolerance, RegionList& list);

/// One cubic's lines and arcs, in path order, each starting where the one before ends.
struct ConvertedCubic {
  std::vector<Segment> segments;
  /// The largest distance of the cubic from its lines and arcs; a piece that provably strays
  /// less than the `known` deviation counts as no more than that, so the larger of the two is
  /// always exact.
  double deviation = 0.0;
};
/// Converts one cubic, its pieces in path order. kStackFull when more than 25 pieces would wait.
/// `known` is the largest deviation of the pieces converted before, when only the largest of
/// all counts (see FitArcToCubic).
Result<ConvertedCubic> CubicToLinesAndArcs(const Cubic& curve, double tolerance,
                                           double known = 0.0);

/// The stack of pieces still to convert; at most 25 wait at once. Its slots are left unset when
/// it is made, as every one is written before it is read.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
class CubicStack {
 public:
  /// kStackFull when the stack already holds more than 96 points.
  Code PushCubic(const Cubic& curve);
  /// The piece pushed last.
  Cubic PopCubic();
  bool empty() const { return count_ == 0; }
  /// Whether one more piece may be pushed.
  bool HasRoom() const { return count_ <= kFullAbove; }

 private:
  static constexpr std::size_t kPoints = 100;
  static constexpr std::size_t kFullAbove = 96;
  std::array<double, 2 * kPoints> coordinates_;
  std::size_t count_ = 0;
};

}  // namespace kelvra
