#pragma once
// Where each character of a run of text goes: the map from its glyph's font units to the
// document.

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
/// baseline, and its rise lifts it. Text on an arc is laid straight. Blanks, line breaks and
/// characters the font has no glyph for take their advance and give no glyph.
std::vector<PlacedGlyph> LayOutRun(const host::EntityRecord& run);

}  // namespace standin::text
