#pragma once
// Where each character of a run of text goes: the map from its glyph's font units to the
// document.

#include <optional>
#include <vector>

#include "host/entity.h"
#include "standin/text/affine.h"
#include "standin/text/font.h"

namespace standin::text {

struct PlacedGlyph {
  const Font* font = nullptr;
  unsigned glyph = 0;  // never the missing-glyph sign
  Affine map;          // font units -> document inches
};

/// Lays out a run of text (kind 13). The record gives the anchor (x0, y0), the angle (x1), the
/// slant (y1) and the mirror flag; its TextDetail the capital height, the width ratio and the
/// line advance; the layout in it the alignment and the tracking; and the characters, up to the
/// first code 0, their codes, fonts, sizes, extra advances, slants and rises.
///
/// Along a line, glyphs advance by their widths, the font's kerning pairs, each character's extra
/// advance and, between two characters, the tracking (percent of the capital height). Codes 10
/// and 13 (or the pair 13, 10) start a new line, the line advance lower, or by default the line
/// height of the line break's font and size. Each line is aligned on the anchor: left, centred
/// or right. The whole is stretched in x by the width ratio, sheared by the slant (a positive
/// slant leans to the right), mirrored (y negated) when flagged, rotated counter-clockwise by
/// the angle and moved to the anchor. A character's own slant shears its glyph about its
/// baseline, and its rise lifts it. Blanks, line breaks and
/// characters the font has no glyph for take their advance and give no glyph.
///
/// Text on an arc (TextDetail::on_arc) is laid on the circle of `arc_radius` about
/// `arc_centre`: each line is set as above and bent onto the circle, its length (width ratio
/// included) measured as arc length on the baseline's circle from the layout's start angle,
/// which is the line's start, middle or end as the alignment is left, centre or right. Each
/// glyph stands upright to the tangent with the middle of its baseline on the circle, sheared
/// by the slant; the angle and the mirror flag do not apply. Later lines lie one line step
/// further in from the letters' tops.
std::vector<PlacedGlyph> LayOutRun(const host::EntityRecord& run);

/// Where the letters of a text on an arc stand: the two orientation flags read clockwise when
/// they are equal, and the second puts the letters inside the circle (tops towards the centre).
struct ArcPlacement {
  bool clockwise = true;
  bool inside = false;
};
ArcPlacement ArcPlacementOf(const host::TextDetail& detail);

/// The first line of a text on an arc as laid: its circle and its span as a counter-clockwise
/// start angle and a sweep that is never negative. None for a straight text.
struct ArcSpan {
  host::Point2D centre;
  double radius = 0.0;  // of the baseline
  double start = 0.0;
  double sweep = 0.0;
  bool inside = false;
};
std::optional<ArcSpan> ArcSpanOf(const host::EntityRecord& run);

/// The first line's start and end x as the text would lie straight and unturned at its anchor,
/// width ratio and alignment applied.
struct LineExtent {
  double start = 0.0;
  double end = 0.0;
};
LineExtent FirstLineExtent(const host::EntityRecord& run);

}  // namespace standin::text
