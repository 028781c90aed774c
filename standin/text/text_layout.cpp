#include "standin/text/text_layout.h"

#include <cmath>

#include "host/geometry.h"
#include "standin/text/font_table.h"

namespace standin::text {

namespace {

using host::TextAlignment;
using host::TextCharRecord;

constexpr double kPercent = 100.0;

/// What a run says of its whole layout.
struct RunFrame {
  Affine map;  // from the run's own frame (x along the baseline, inches) to the document
  double height = 1.0;
  double tracking_step = 0.0;
  double line_advance = 0.0;  // 0: the line height of each line break's font
  TextAlignment alignment = TextAlignment::kLeft;
};

RunFrame ReadFrame(const host::EntityRecord& run, const host::TextDetail& detail) {
  const double angle = run.x1;
  const double slant = run.y1;
  const bool mirrored = run.Has(host::entity_flag::kMirrored);
  RunFrame frame;
  frame.map = Affine::Translation(run.first()) * Affine::Rotation(angle) *
              Affine::Scaling(1.0, mirrored ? -1.0 : 1.0) * Affine::Shear(slant) *
              Affine::Scaling(detail.width_ratio, 1.0);
  frame.height = detail.height;
  frame.tracking_step = detail.layout.tracking / kPercent * detail.height;
  frame.line_advance = detail.line_advance;
  frame.alignment = detail.layout.alignment;
  return frame;
}

bool IsLineBreak(std::uint16_t code) {
  return code == host::kLineFeed || code == host::kCarriageReturn;
}

/// A glyph on its line, before the line is aligned.
struct LineGlyph {
  const Font* font = nullptr;
  unsigned glyph = 0;
  double pen = 0.0;    // along the line, inches
  double scale = 0.0;  // inches per font unit
  double slant = 0.0;
  double rise = 0.0;
};

struct Line {
  std::vector<LineGlyph> glyphs;
  double width = 0.0;
  double step_after = 0.0;  // down to the next line's baseline
};

/// The previous character of a line, for the space between it and the next.
struct Previous {
  const TextCharRecord* character = nullptr;
  const Font* font = nullptr;
  unsigned glyph = 0;
};

class LineSetter {
 public:
  explicit LineSetter(const RunFrame& frame) : frame_(frame) { lines_.emplace_back(); }

  void Add(const TextCharRecord& character) {
    const Font& font = FontAt(character.font);
    const double scale = SizeOf(character) / font.cap_height();
    const unsigned glyph = font.GlyphFor(character.code);
    Line& line = lines_.back();
    if (previous_.character != nullptr) {
      line.width += frame_.tracking_step + previous_.character->kerning;
      if (previous_.font == &font) line.width += font.Kerning(previous_.glyph, glyph) * scale;
    }
    if (glyph != 0) {
      line.glyphs.push_back({&font, glyph, line.width, scale, character.slant, character.rise});
    }
    line.width += font.Advance(glyph) * scale;
    previous_ = {&character, &font, glyph};
  }

  void Break(const TextCharRecord& character) {
    const Font& font = FontAt(character.font);
    lines_.back().step_after = frame_.line_advance > 0.0
                                   ? frame_.line_advance
                                   : font.line_height() * SizeOf(character) / font.cap_height();
    lines_.emplace_back();
    previous_ = {};
  }

  std::vector<Line> Take() { return std::move(lines_); }

 private:
  double SizeOf(const TextCharRecord& character) const {
    return character.size > 0.0 ? character.size : frame_.height;
  }

  const RunFrame& frame_;
  std::vector<Line> lines_;
  Previous previous_;
};

std::vector<Line> SetLines(const std::vector<TextCharRecord>& characters, const RunFrame& frame) {
  LineSetter setter(frame);
  for (std::size_t i = 0; i < characters.size() && characters[i].code != host::kEndOfText; ++i) {
    const TextCharRecord& character = characters[i];
    if (!IsLineBreak(character.code)) {
      setter.Add(character);
      continue;
    }
    setter.Break(character);
    // A carriage return and a line feed together are one line break.
    const bool pair = character.code == host::kCarriageReturn && i + 1 < characters.size() &&
                      characters[i + 1].code == host::kLineFeed;
    if (pair) ++i;
  }
  return setter.Take();
}

double AlignmentShift(TextAlignment alignment, double width) {
  switch (alignment) {
    case TextAlignment::kCentre:
      return -width / 2.0;
    case TextAlignment::kRight:
      return -width;
    case TextAlignment::kLeft:
    case TextAlignment::kLeftToo:
      break;
  }
  return 0.0;
}

/// The part of a line's length that lies before its start angle: none, half or all of it.
double AlignedPart(TextAlignment alignment) { return -AlignmentShift(alignment, 1.0); }

/// Lengths below this radius are a point: every letter stands at the centre.
constexpr double kSmallestRadius = 1e-12;

/// How one line of a text on an arc lies on its circle.
struct ArcLine {
  double radius = 0.0;      // of the baseline
  double text_start = 0.0;  // the angle where reading starts
  double direction = -1.0;  // -1 clockwise, 1 counter-clockwise
  double sweep = 0.0;       // never negative
  double AngleAt(double length) const {
    return std::abs(radius) < kSmallestRadius ? text_start
                                              : text_start + direction * length / radius;
  }
};

ArcLine LayArcLine(const host::TextDetail& detail, double width, double baseline) {
  const ArcPlacement placement = ArcPlacementOf(detail);
  ArcLine line;
  line.radius = detail.arc_radius + (placement.inside ? -baseline : baseline);
  line.direction = placement.clockwise ? -1.0 : 1.0;
  const double length = width * detail.width_ratio;
  line.sweep = std::abs(line.radius) < kSmallestRadius ? 0.0 : length / std::abs(line.radius);
  line.text_start = detail.layout.start_angle -
                    line.direction * line.sweep * AlignedPart(detail.layout.alignment);
  return line;
}

/// The map of a glyph that stands on an arc, from its place on the straight line (inches, x
/// along the baseline from the line's start) to the document: its baseline's middle on the
/// circle, upright to the tangent.
Affine ArcGlyphMap(const host::EntityRecord& run, const host::TextDetail& detail,
                   const ArcLine& line, double middle) {
  const bool inside = ArcPlacementOf(detail).inside;
  const double along = middle * detail.width_ratio;
  const host::Point2D radial = host::AngleToUnitVector(line.AngleAt(along));
  const host::Point2D tangent = host::Perpendicular(radial) * line.direction;
  const host::Point2D up = inside ? -radial : radial;
  const Affine frame{tangent, up, detail.arc_centre + radial * line.radius};
  return frame * Affine::Translation({-along, 0.0}) * Affine::Shear(run.y1) *
         Affine::Scaling(detail.width_ratio, 1.0);
}

}  // namespace

ArcPlacement ArcPlacementOf(const host::TextDetail& detail) {
  // Equal flags read clockwise; the second flag puts the letters inside the circle.
  return {(detail.layout.orientation != 0) == detail.layout.invert, detail.layout.invert};
}

std::vector<PlacedGlyph> LayOutRun(const host::EntityRecord& run) {
  const host::TextDetail* detail = run.As<host::TextDetail>();
  if (run.kind != host::EntityKind::kTextRun || detail == nullptr) return {};
  const RunFrame frame = ReadFrame(run, *detail);
  std::vector<PlacedGlyph> placed;
  double baseline = 0.0;
  for (const Line& line : SetLines(detail->characters, frame)) {
    if (detail->on_arc) {
      const ArcLine arc = LayArcLine(*detail, line.width, baseline);
      for (const LineGlyph& g : line.glyphs) {
        const double middle = g.pen + g.font->Advance(g.glyph) * g.scale / 2.0;
        const Affine on_line = Affine::Translation({g.pen, g.rise}) * Affine::Shear(g.slant) *
                               Affine::Scaling(g.scale, g.scale);
        placed.push_back({g.font, g.glyph, ArcGlyphMap(run, *detail, arc, middle) * on_line});
      }
    } else {
      const double shift = AlignmentShift(frame.alignment, line.width);
      for (const LineGlyph& g : line.glyphs) {
        const Affine on_line = Affine::Translation({g.pen + shift, baseline + g.rise}) *
                               Affine::Shear(g.slant) * Affine::Scaling(g.scale, g.scale);
        placed.push_back({g.font, g.glyph, frame.map * on_line});
      }
    }
    baseline -= line.step_after;
  }
  return placed;
}

std::optional<ArcSpan> ArcSpanOf(const host::EntityRecord& run) {
  const host::TextDetail* detail = run.As<host::TextDetail>();
  if (run.kind != host::EntityKind::kTextRun || detail == nullptr || !detail->on_arc) {
    return std::nullopt;
  }
  const RunFrame frame = ReadFrame(run, *detail);
  const std::vector<Line> lines = SetLines(detail->characters, frame);
  const ArcLine arc = LayArcLine(*detail, lines.front().width, 0.0);
  const double start = arc.direction > 0.0 ? arc.text_start : arc.text_start - arc.sweep;
  return ArcSpan{detail->arc_centre, arc.radius, start, arc.sweep, ArcPlacementOf(*detail).inside};
}

LineExtent FirstLineExtent(const host::EntityRecord& run) {
  const host::TextDetail* detail = run.As<host::TextDetail>();
  if (run.kind != host::EntityKind::kTextRun || detail == nullptr) return {};
  const RunFrame frame = ReadFrame(run, *detail);
  const double width = SetLines(detail->characters, frame).front().width;
  const double start = AlignmentShift(frame.alignment, width) * detail->width_ratio;
  return {run.x0 + start, run.x0 + start + width * detail->width_ratio};
}

}  // namespace standin::text
