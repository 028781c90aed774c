#pragma once
// How far apart two letters of a word stand: the smallest horizontal gap between their
// outlines (not their boxes), negative when the outlines overlap, with the point on each letter
// where it is measured.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// One letter: its outlines, with their holes, and the box of them all.
struct Letter {
  RegionList regions;
  Box2D box;
};

struct LetterGap {
  double gap = 0.0;  // from the left letter to the right one; negative when they overlap
  Point2D on_left;
  Point2D on_right;
};

/// The horizontal gap between two outlines, the left letter's first: measured directly when
/// the right one lies wholly to the right, else on a copy moved clear of the left one and taken
/// back. None when they share no height.
Result<std::optional<LetterGap>> ContourPairGap(const RegionRecord& left, const RegionRecord& right,
                                                double tolerance);

/// The smallest gap over every outline of the left letter and every outline of the right one.
/// None when no pair shares a height.
Result<std::optional<LetterGap>> LetterDistance(const Letter& left, const Letter& right,
                                                double tolerance);

}  // namespace kelvra
