// Text on an arc: every letter on the circle, upright to the tangent, spaced by arc length, in
// the reading direction and on the side the orientation flags ask for.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/geometry.h"
#include "host/text.h"
#include "standin/text/text_layout.h"
#include "tests/standin/text/text_run.h"

namespace standin {
namespace {

using host::Point2D;
using testing::MakeRun;
using testing::RunSpec;

// Off the origin with unequal coordinates, so a layout that drops the centre or swaps x and y
// fails the distance checks.
constexpr Point2D kCentre{1.0, -2.0};

// MakeRun gives a straight run, which is bent by editing its detail in place. Centre and radius go
// into the detail, start angle and flags into its layout, so the frame test below copies the first
// two across.
host::EntityRecord ArcRun(std::string_view text, double radius, double start, int orientation,
                          bool invert, host::TextAlignment alignment, double tracking = 0.0) {
  RunSpec spec;
  spec.height = 0.5;
  spec.tracking = tracking;
  spec.alignment = alignment;
  host::EntityRecord run = MakeRun(text, spec);
  host::TextDetail& detail = *run.As<host::TextDetail>();
  detail.on_arc = true;
  detail.arc_centre = kCentre;
  detail.arc_radius = radius;
  detail.layout.start_angle = start;
  detail.layout.orientation = orientation;
  detail.layout.invert = invert;
  return run;
}

/// Where a glyph's baseline middle lands, and which way its x and y axes point there.
struct GlyphPlace {
  Point2D middle;
  Point2D along;
  Point2D up;
};

// The middle is taken at half the advance because a straight letter touches its circle only there.
// With radius 3 and an advance of 0.5, the glyph's origin lies at sqrt(9 + 0.0625), about 3.01,
// from the centre.
std::vector<GlyphPlace> Places(const host::EntityRecord& run) {
  std::vector<GlyphPlace> places;
  for (const text::PlacedGlyph& g : text::LayOutRun(run)) {
    places.push_back({g.map({g.font->Advance(g.glyph) / 2.0, 0.0}), g.map.x_axis, g.map.y_axis});
  }
  return places;
}

// Counter-clockwise from the x axis, from -pi to pi. Two results may be subtracted only while the
// letters stay clear of the negative x direction, where the angle jumps by a full turn.
double AngleOf(Point2D p) { return std::atan2(p.y - kCentre.y, p.x - kCentre.x); }

TEST(ArcTextLayout, EveryBaselineMiddleLiesOnTheCircleWithTheLetterUprightToTheTangent) {
  struct Case {
    int orientation;
    bool invert;
    bool clockwise;
    bool inside;
  };
  // Equal flags read clockwise and unequal ones counter-clockwise, while invert alone puts the
  // letters inside the circle. The four rows cover every pairing.
  for (const Case c : {Case{0, false, true, false}, Case{1, true, true, true},
                       Case{1, false, false, false}, Case{0, true, false, true}}) {
    const host::EntityRecord run = ArcRun("SIGN", 3.0, std::numbers::pi / 2, c.orientation,
                                          c.invert, host::TextAlignment::kCentre);
    const std::vector<GlyphPlace> places = Places(run);
    ASSERT_EQ(places.size(), 4u);
    for (std::size_t i = 0; i < places.size(); ++i) {
      const GlyphPlace& p = places[i];
      // Points outward from the centre: a baseline square to it is a tangent, and a y axis running
      // against it points inwards.
      const Point2D radial = (p.middle - kCentre) / host::PointDistance(p.middle, kCentre);
      EXPECT_NEAR(host::PointDistance(p.middle, kCentre), 3.0, 1e-9) << "glyph " << i;
      EXPECT_NEAR(host::Dot2D(p.along, radial), 0.0, 1e-12) << "tangent, glyph " << i;
      EXPECT_EQ(host::Dot2D(p.up, radial) < 0.0, c.inside) << "side, glyph " << i;
      if (i > 0) {
        const double turn = AngleOf(p.middle) - AngleOf(places[i - 1].middle);
        EXPECT_EQ(turn < 0.0, c.clockwise) << "reading direction, glyph " << i;
      }
    }
    // Centred on the start angle: the first and last letters lie symmetric about the top.
    EXPECT_NEAR(places.front().middle.y, places.back().middle.y, 0.05);
  }
}

TEST(ArcTextLayout, LettersAdvanceByArcLengthOfAdvancePlusTracking) {
  constexpr double kRadius = 4.0;
  constexpr double kTracking = 20.0;  // percent of the 0.5 in height
  const host::EntityRecord run =
      ArcRun("HH", kRadius, 1.0, 0, false, host::TextAlignment::kLeft, kTracking);
  const std::vector<GlyphPlace> places = Places(run);
  ASSERT_EQ(places.size(), 2u);
  const double advance = host::GetCharAdvance(0, 'H', 0.5);
  // Two like letters have their middles half an advance each plus one tracking apart, here advance
  // + 20 / 100 * 0.5 = advance + 0.1.
  const double step = advance + kTracking / 100.0 * 0.5;
  // Clockwise text has falling angles, so the first minus the second is positive; times the radius
  // it is a length along the arc, not the chord.
  EXPECT_NEAR((AngleOf(places[0].middle) - AngleOf(places[1].middle)) * kRadius, step, 1e-9);
  // Left aligned and clockwise: the text starts at the start angle.
  EXPECT_NEAR((1.0 - AngleOf(places[0].middle)) * kRadius, advance / 2.0, 1e-9);
}

TEST(ArcTextLayout, FramePointsSpanTheTextCounterClockwise) {
  for (const host::TextAlignment alignment :
       {host::TextAlignment::kLeft, host::TextAlignment::kCentre, host::TextAlignment::kRight}) {
    for (const bool invert : {false, true}) {
      const host::EntityRecord run = ArcRun("SIGN", 3.0, 2.0, 0, invert, alignment);
      const host::TextDetail& detail = *run.As<host::TextDetail>();
      host::ArcTextRecord layout = detail.layout;
      layout.on_arc = true;
      layout.centre = kCentre;
      layout.radius = 3.0;
      const auto frame = host::ArcTextGeometry(layout, detail.characters);
      ASSERT_TRUE(frame);
      const double width = host::MeasureTextLine({layout, {}, detail.characters}).line_end -
                           host::MeasureTextLine({layout, {}, detail.characters}).line_start;
      EXPECT_NEAR(frame->sweep * 3.0, width, 1e-9);
      EXPECT_NEAR(frame->baseline_radius, 3.0, 0.0);
      for (int i : {2, 5, 8})
        EXPECT_NEAR(host::PointDistance(frame->points[i], kCentre), 3.0, 1e-9);
      // Capitals reach 0.5 from the baseline circle: outwards to 3.5, or inwards to 2.5 when
      // inverted.
      const double top = invert ? 2.5 : 3.5;
      for (int i : {0, 3, 6})
        EXPECT_NEAR(host::PointDistance(frame->points[i], kCentre), top, 1e-9);
      EXPECT_NEAR(host::PointDistance(frame->points[4], frame->points[5]), 0.25, 1e-9);
      // The remainder brings the frame's start into the range of AngleOf; 4.0, say, would become
      // about -2.28.
      EXPECT_NEAR(AngleOf(frame->points[2]), std::remainder(frame->start, 2 * std::numbers::pi),
                  1e-9);
      // Equal flags read clockwise: the text starts at the span's end.
      const bool clockwise = !invert;
      const double text_start = clockwise ? frame->start + frame->sweep : frame->start;
      const double part = alignment == host::TextAlignment::kLeft     ? 0.0
                          : alignment == host::TextAlignment::kCentre ? 0.5
                                                                      : 1.0;
      // Going from the text's start by the aligned part of the sweep must come back to the start
      // angle of 2.0. For right-aligned clockwise text that is start + sweep - sweep, so the span
      // itself starts at 2.0.
      EXPECT_NEAR(text_start + (clockwise ? -part : part) * frame->sweep, 2.0, 1e-12);
    }
  }
}

}  // namespace
}  // namespace standin
