#pragma once
// Sheets of lettering for the speed measures: words of ten letters and digits picked at random
// from an installed font, four inches to the em, the words in rows of a square block. The same
// seed gives the same sheet.

#include <string>
#include <vector>

#include "standin/text/text_outlines.h"

namespace sarvello::bench {

/// Advances are multiplied by this: neighbours overlap, as letters set for welding do.
constexpr double kTightTracking = 0.8;
/// Neighbours stand apart but their outlines meet, as letters set for an outline do.
constexpr double kLooseTracking = 1.2;

struct SheetSpec {
  int letters = 500;  // rounded down to whole words
  double tracking = kTightTracking;
  unsigned seed = 1;
  std::string font = "DejaVu Sans Bold";
};

/// The placed letters of a sheet, each its own closed contours in inches.
std::vector<standin::GlyphOutline> LetterSheet(const SheetSpec& spec);

/// A letter as the path data of a `path` step: absolute M, L, C and Z, every digit kept.
std::string PathData(const standin::GlyphOutline& letter);

}  // namespace sarvello::bench
