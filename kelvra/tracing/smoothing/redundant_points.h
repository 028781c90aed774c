#pragma once
// The first pass of path smoothing: cubics that are flat within the tolerance become straight
// lines, and a cubic that is flat in two halves becomes two lines through its split point.
// Lines and arcs pass unchanged.

#include <cstdint>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

struct Flatness {
  bool flat = false;
  /// Where to try splitting a cubic that is not flat; below 0.1 means not at all. Not clamped.
  double split = 0.0;
};

/// Whether the cubic stays within the tolerance of its chord with its handles along it. The
/// deviation is estimated from the handles' distances to the chord (0.75 of the farther one for
/// a C shape, 0.444444 for an S shape); a chord shorter than four tolerances allows handles
/// farther off its direction. A cubic whose ends meet is flat only when its controls lie within
/// the tolerance of its start: a closed loop is kept.
Flatness CubicFlatnessTest(const Cubic& curve, double tolerance);

enum class FlatDecision : std::int16_t { kKeep = 0, kFlat = 1, kFlatHalves = 2 };

struct FlatSplit {
  FlatDecision decision = FlatDecision::kKeep;
  Point2D split_point;  // for kFlatHalves: where the two lines meet
};

/// Flat as a whole, flat in the two halves of its split, or kept.
FlatSplit FlatCubicSplit(const Cubic& curve, double tolerance);

/// Replaces the flat cubics of a short-form path by lines in place. A path of at most 2 slots
/// or without elements is left alone. kBadElement for codes that do not form short-form
/// elements, the path unchanged. The path box is kept; element boxes, when the path keeps them,
/// are measured again.
Code RemoveRedundantPoints(double tolerance, PathRecord& path);

}  // namespace kelvra
