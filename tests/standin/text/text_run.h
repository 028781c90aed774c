#pragma once
// A run of text made by hand, as CreateTextEntity would store it, and measures of outlines that
// do not lean on the code under test.

#include <string_view>
#include <vector>

#include "host/entity.h"
#include "standin/text/text_outlines.h"

namespace standin::testing {

struct RunSpec {
  host::Point2D anchor;
  double height = 1.0;
  double angle = 0.0;
  double slant = 0.0;
  bool mirrored = false;
  double width_ratio = 1.0;
  double tracking = 0.0;
  double line_advance = 0.0;
  host::TextAlignment alignment = host::TextAlignment::kLeft;
  int font = 0;
};

/// A kind-13 record holding `text` (Latin-1 bytes) in one font, ended by code 0.
inline host::EntityRecord MakeRun(std::string_view text, const RunSpec& spec = {}) {
  host::TextDetail detail;
  detail.height = spec.height;
  detail.width_ratio = spec.width_ratio;
  detail.line_advance = spec.line_advance;
  detail.layout.anchor = spec.anchor;
  detail.layout.height = spec.height;
  detail.layout.width_ratio = spec.width_ratio;
  detail.layout.angle = spec.angle;
  detail.layout.slant = spec.slant;
  detail.layout.mirrored = spec.mirrored;
  detail.layout.tracking = spec.tracking;
  detail.layout.line_advance = spec.line_advance;
  detail.layout.alignment = spec.alignment;
  for (const char c : text) {
    host::TextCharRecord character;
    character.code = static_cast<unsigned char>(c);
    character.font = spec.font;
    detail.characters.push_back(character);
  }
  detail.characters.push_back({});

  host::EntityRecord run;
  run.kind = host::EntityKind::kTextRun;
  run.x0 = spec.anchor.x;
  run.y0 = spec.anchor.y;
  run.x1 = spec.angle;
  run.y1 = spec.slant;
  if (spec.mirrored) run.flags |= host::entity_flag::kMirrored;
  run.detail = std::move(detail);
  return run;
}

/// Points along a contour, every cubic cut into many chords.
inline std::vector<host::Point2D> Sampled(const OutlineContour& contour) {
  constexpr int kChords = 256;
  std::vector<host::Point2D> points{contour.start};
  host::Point2D from = contour.start;
  for (const OutlineSegment& s : contour.segments) {
    if (!s.is_line) {
      const host::Cubic c{from, s.control1, s.control2, s.end};
      for (int i = 1; i < kChords; ++i) points.push_back(c.At(static_cast<double>(i) / kChords));
    }
    points.push_back(s.end);
    from = s.end;
  }
  return points;
}

/// The shoelace area of the sampled contour: positive counter-clockwise.
inline double PolygonArea(const OutlineContour& contour) {
  const std::vector<host::Point2D> p = Sampled(contour);
  double twice = 0.0;
  for (std::size_t i = 0; i + 1 < p.size(); ++i) twice += host::Cross2D(p[i], p[i + 1]);
  twice += host::Cross2D(p.back(), p.front());
  return twice / 2.0;
}

inline host::Box2D SampledBox(const std::vector<GlyphOutline>& glyphs) {
  host::Box2D box;
  for (const GlyphOutline& g : glyphs) {
    for (const OutlineContour& c : g.contours) {
      for (const host::Point2D p : Sampled(c)) ExtendBBox(p, box);
    }
  }
  return box;
}

}  // namespace standin::testing
