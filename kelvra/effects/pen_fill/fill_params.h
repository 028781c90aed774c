#pragma once
// The working record of one pen fill: the pen's half width and how far neighbouring lines
// overlap (the lines lie half a pen width apart), the inset of each region before it is
// hatched, the hatch angle and the tolerance of the inset, where the fill reports its progress
// and where it plots. Lengths are inches, the angle radians.

#include <cstdint>

#include "kelvra/effects/pen_fill/plot_contours.h"
#include "kelvra/kernel/progress.h"

namespace kelvra {

struct FillPathParams {
  double half_width = 0.0;
  double line_overlap = 0.0;
  double inset = 0.0;
  double fill_angle = 0.0;
  double tolerance = 0.0;
  std::int16_t frame_word = 0;  // handed to the inset offset as its corner mode
  Progress progress;            // the steps of the fill, and whether to stop
  PenPlotter plotter;           // where the strokes and outlines go

  /// The distance between neighbouring hatch lines.
  double LineSpacing() const { return 2.0 * half_width - line_overlap; }
};

/// The ceiling of the inset tolerance that the fill uses.
inline constexpr double kFillToleranceCeiling = 0.001;

/// The record for a pen of this width at this angle. The inset is three eighths of the pen
/// width, and 0 when that is below its tolerance (a fifth of the inset, capped by `ceiling`,
/// at least 0.0001).
FillPathParams InitFillPathParams(double angle, double pen_width, double ceiling);

}  // namespace kelvra
