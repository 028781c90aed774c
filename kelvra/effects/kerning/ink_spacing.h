#pragma once
// The optical part of the spacing between two letters: the more ink the letters hold near the
// place where they come closest, the more room they get.

#include <optional>

#include "host/geometry_types.h"
#include "kelvra/effects/kerning/kerning_mode.h"
#include "kelvra/effects/kerning/letter_distance.h"
#include "kelvra/kernel/progress.h"

namespace kelvra {

/// The points on each letter where their gap was measured.
struct GapPoints {
  Point2D on_left;
  Point2D on_right;
};

/// The share of ink (0 ... 1 for sound letters) in two windows beside the gap: the left letter
/// right of x = on_left.x - reach, the right letter left of x = on_right.x + reach; a window
/// that would start beyond a letter's far side takes the whole letter. Each window is the
/// letter's height high and as wide as the ink in it. None when a cut fails or the windows have
/// no area. The letters are oriented region trees; cutting leaves them as they were. The cuts
/// report to `progress`.
std::optional<double> InkFraction(Letter& left, Letter& right, const GapPoints& at, double reach,
                                  const Progress& progress);

/// The spacing added to a closed gap for letters whose words have the reference size: 0.12 of
/// the size times the root of the ink share, plus 0.03 of what the size exceeds the letters'
/// mean width by; never below 0; then scaled by the mode.
double InkSpacing(Letter& left, Letter& right, const GapPoints& at, double reference_size,
                  KerningMode mode, const Progress& progress);

}  // namespace kelvra
