// Runs of text laid out: advances, tracking and kerning, lines, alignment, and the placement of
// the whole by anchor, stretch, slant, mirror and angle.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "host/text.h"
#include "tests/standin/text/text_run.h"

namespace standin {
namespace {

using host::Point2D;
using testing::MakeRun;
using testing::PolygonArea;
using testing::RunSpec;
using testing::SampledBox;

/// The box of each glyph of a run.
std::vector<host::Box2D> GlyphBoxes(const host::EntityRecord& run) {
  std::vector<host::Box2D> boxes;
  // Each outline is boxed on its own. Blanks and line breaks give no outline, so an index counts
  // drawn glyphs: in "H\nH" the second H is box 1.
  for (const GlyphOutline& glyph : TextOutlines(run)) boxes.push_back(SampledBox({glyph}));
  return boxes;
}

TEST(TextLayout, GlyphsAdvanceByWidthTrackingAndExtraAdvance) {
  struct Case {
    double height;
    double tracking;  // percent of the height
    double kerning;   // of the first character, inches
  };
  for (const Case c :
       {Case{1, 0, 0}, Case{1, 10, 0}, Case{2, -5, 0}, Case{1, 0, 0.25}, Case{3, 20, -0.5}}) {
    RunSpec spec;
    spec.height = c.height;
    spec.tracking = c.tracking;
    host::EntityRecord run = MakeRun("HH", spec);
    run.As<host::TextDetail>()->characters[0].kerning = c.kerning;
    const std::vector<host::Box2D> boxes = GlyphBoxes(run);
    ASSERT_EQ(boxes.size(), 2u);
    // Tracking is a share of the height, but kerning is a plain length that does not scale. For
    // height 3, tracking 20 and kerning -0.5 the step is the advance + 0.6 - 0.5.
    const double expected =
        host::GetCharAdvance(0, 'H', c.height) + c.tracking / 100.0 * c.height + c.kerning;
    // Both glyphs are the same letter, so the gap between origin and ink cancels when their left
    // edges are subtracted.
    EXPECT_NEAR(boxes[1].min.x - boxes[0].min.x, expected, 1e-9)
        << "height " << c.height << " tracking " << c.tracking << " kerning " << c.kerning;
  }
}

TEST(TextLayout, TheFontsKerningPairsApply) {
  // "AV" sits tighter than its two advances in a font with kerning pairs.
  const std::vector<host::Box2D> pair = GlyphBoxes(MakeRun("AV"));
  RunSpec alone;
  // The lone V is anchored where the V of "AV" would start without kerning, so the difference of
  // the two left edges is the pair's kerning alone.
  alone.anchor = {host::GetCharAdvance(0, 'A', 1.0), 0.0};
  const std::vector<host::Box2D> v = GlyphBoxes(MakeRun("V", alone));
  ASSERT_EQ(pair.size(), 2u);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_LT(pair[1].min.x - v[0].min.x, -0.01);
}

TEST(TextLayout, LineBreaksGoDownByTheLineAdvance) {
  const host::FontLineMetrics metrics = host::GetFontLineMetrics(0, 2.0);
  const double line_height = metrics.ascent + metrics.descent + metrics.line_gap;
  struct Case {
    const char* text;
    double line_advance;
    double drop;
  };
  // "\r\n" counts as one break and "\n\n" as two, the empty line taking a full drop. An advance of
  // 0 means the font's own line height; 2.5 replaces it as a length, not multiplied by the height
  // of 2.
  for (const Case c :
       {Case{"H\nH", 0, line_height}, Case{"H\rH", 0, line_height}, Case{"H\r\nH", 0, line_height},
        Case{"H\n\nH", 0, 2 * line_height}, Case{"H\nH", 2.5, 2.5}}) {
    RunSpec spec;
    spec.height = 2.0;
    spec.line_advance = c.line_advance;
    const std::vector<host::Box2D> boxes = GlyphBoxes(MakeRun(c.text, spec));
    ASSERT_EQ(boxes.size(), 2u) << c.text;
    EXPECT_NEAR(boxes[0].min.y - boxes[1].min.y, c.drop, 1e-9) << c.line_advance;
    // Each line starts again at the anchor.
    EXPECT_NEAR(boxes[0].min.x, boxes[1].min.x, 1e-12);
  }
}

TEST(TextLayout, EachLineIsAlignedOnTheAnchor) {
  const double advance = host::GetCharAdvance(0, 'H', 1.0);
  const host::Box2D left = GlyphBoxes(MakeRun("H")).at(0);
  struct Case {
    host::TextAlignment alignment;
    double share;  // of its width that a line moves left
  };
  for (const Case c :
       {Case{host::TextAlignment::kLeft, 0.0}, Case{host::TextAlignment::kLeftToo, 0.0},
        Case{host::TextAlignment::kCentre, 0.5}, Case{host::TextAlignment::kRight, 1.0}}) {
    RunSpec spec;
    spec.alignment = c.alignment;
    const std::vector<host::Box2D> boxes = GlyphBoxes(MakeRun("H\nHH", spec));
    ASSERT_EQ(boxes.size(), 3u);
    const double first_width = advance;
    // Measured from the two placed letters rather than taken as two advances, so any kerning
    // between them is included.
    const double second_width = boxes[2].min.x - boxes[1].min.x + advance;
    EXPECT_NEAR(boxes[0].min.x, left.min.x - c.share * first_width, 1e-12);
    EXPECT_NEAR(boxes[1].min.x, left.min.x - c.share * second_width, 1e-12);
  }
}

/// The straight run's outlines moved by the stated map: stretch x, slant, mirror, rotate, anchor.
TEST(TextLayout, TheRunIsStretchedSlantedMirroredRotatedAndAnchored) {
  struct Case {
    double width_ratio;
    double slant;
    bool mirrored;
    double angle;
  };
  // The second line puts "g" off the anchor's baseline, so the line spacing too must go through
  // the map.
  const host::EntityRecord straight_run = MakeRun("Ra\ng");
  const std::vector<GlyphOutline> straight = TextOutlines(straight_run);
  // Apart from the anchor, the first four change one setting each; the last sets all at once,
  // which pins the order in which they apply.
  for (const Case c : {Case{2, 0, false, 0}, Case{1, 0.3, false, 0}, Case{1, 0, true, 0},
                       Case{1, 0, false, 1.2}, Case{0.5, -0.2, true, -2.5}}) {
    SCOPED_TRACE(::testing::Message() << "ratio " << c.width_ratio << " slant " << c.slant
                                      << " mirrored " << c.mirrored << " angle " << c.angle);
    RunSpec spec;
    spec.anchor = {3.0, -2.0};
    spec.width_ratio = c.width_ratio;
    spec.slant = c.slant;
    spec.mirrored = c.mirrored;
    spec.angle = c.angle;
    // The order matters. With ratio 0.5, slant -0.2 and mirror, (1, 1) becomes x = 0.5 - 0.203 =
    // 0.297 and y = -1 before the turn; slanting before stretching would give x = 0.399.
    auto expected = [&](Point2D p) {
      p.x *= c.width_ratio;
      p.x += p.y * std::tan(c.slant);
      if (c.mirrored) p.y = -p.y;
      const Point2D turned{p.x * std::cos(c.angle) - p.y * std::sin(c.angle),
                           p.x * std::sin(c.angle) + p.y * std::cos(c.angle)};
      return turned + spec.anchor;
    };
    const std::vector<GlyphOutline> placed = TextOutlines(MakeRun("Ra\ng", spec));
    ASSERT_EQ(placed.size(), straight.size());
    for (std::size_t g = 0; g < placed.size(); ++g) {
      ASSERT_EQ(placed[g].contours.size(), straight[g].contours.size());
      for (std::size_t k = 0; k < placed[g].contours.size(); ++k) {
        const OutlineContour& from = straight[g].contours[k];
        const OutlineContour& to = placed[g].contours[k];
        // Outlines stay counter-clockwise and holes clockwise, mirrored or not.
        EXPECT_EQ(PolygonArea(to) > 0.0, PolygonArea(from) > 0.0);
        // Slant, mirror, rotation and shift keep an area; only the stretch changes it, so ratio
        // 0.5 halves it.
        EXPECT_NEAR(std::fabs(PolygonArea(to)),
                    std::fabs(PolygonArea(from)) * std::fabs(c.width_ratio), 1e-6);
        host::Box2D want;
        // An affine map carries each point of a curve to the same parameter of the mapped curve,
        // so boxes of samples can agree to 1e-9 even though neither is exact.
        for (const Point2D p : testing::Sampled(from)) ExtendBBox(expected(p), want);
        const host::Box2D got = SampledBox({GlyphOutline{{to}}});
        EXPECT_NEAR(got.min.x, want.min.x, 1e-9);
        EXPECT_NEAR(got.min.y, want.min.y, 1e-9);
        EXPECT_NEAR(got.max.x, want.max.x, 1e-9);
        EXPECT_NEAR(got.max.y, want.max.y, 1e-9);
      }
    }
  }
}

TEST(TextLayout, RotatedAndMirroredCapitalsLandWhereExpected) {
  const double advance_ink = TextBox(MakeRun("H")).max.x;
  RunSpec turned;
  turned.anchor = {2.0, 3.0};
  turned.angle = std::numbers::pi / 2.0;
  // A quarter turn about this anchor takes (x, y) to (2 - y, 3 + x), so the cap line at y = 1
  // lands at x = 1.
  const host::Box2D up = TextBox(MakeRun("H", turned));
  EXPECT_NEAR(up.min.x, 1.0, 1e-12);  // the cap line, one inch to the left
  EXPECT_NEAR(up.max.x, 2.0, 1e-12);  // the baseline through the anchor
  EXPECT_NEAR(up.max.y, 3.0 + advance_ink, 1e-12);

  RunSpec mirrored;
  mirrored.mirrored = true;
  const host::Box2D down = TextBox(MakeRun("H", mirrored));
  EXPECT_NEAR(down.min.y, -1.0, 1e-12);
  EXPECT_NEAR(down.max.y, 0.0, 1e-12);
}

TEST(TextLayout, CharactersKeepTheirOwnFontSizeRiseAndSlant) {
  host::EntityRecord run = MakeRun("HHHH");
  auto& characters = run.As<host::TextDetail>()->characters;
  characters[1].size = 2.0;
  characters[2].rise = 0.5;
  characters[3].font = host::FindFontByName("DejaVu Serif");
  // The tangent of this slant is 0.5, so the letter's top moves sideways by half its height.
  characters[3].slant = std::atan(0.5);
  const std::vector<host::Box2D> boxes = GlyphBoxes(run);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NEAR(boxes[0].Height(), 1.0, 1e-9);
  EXPECT_NEAR(boxes[1].Height(), 2.0, 1e-9);
  EXPECT_NEAR(boxes[2].min.y, 0.5, 1e-9);
  EXPECT_NEAR(boxes[3].Height(), 1.0, 0.01);
  RunSpec serif;
  serif.font = characters[3].font;
  const double upright = TextBox(MakeRun("H", serif)).Width();
  // An H has ink at its lower left and upper right corners, so the whole sideways shift shows in
  // the width: about 0.5 for a height of 1.
  EXPECT_NEAR(boxes[3].Width(), upright + 0.5 * boxes[3].Height(), 0.01);
}

TEST(TextLayout, TheBoxIsTheExactBoxOfTheOutlines) {
  RunSpec spec;
  // Turned curves have their extremes inside segments, not at the ends, so a box of end points
  // alone would be too small.
  spec.angle = 0.5;
  spec.anchor = {-4.0, 7.0};
  const host::EntityRecord run = MakeRun("Oso", spec);
  const host::Box2D exact = TextBox(run);
  const host::Box2D sampled = SampledBox(TextOutlines(run));
  // Sampling never leaves the exact box, and finds its edges to the chord's sag.
  EXPECT_LE(exact.min.x, sampled.min.x + 1e-12);
  EXPECT_LE(exact.min.y, sampled.min.y + 1e-12);
  EXPECT_GE(exact.max.x, sampled.max.x - 1e-12);
  EXPECT_GE(exact.max.y, sampled.max.y - 1e-12);
  EXPECT_NEAR(exact.min.x, sampled.min.x, 1e-5);
  EXPECT_NEAR(exact.min.y, sampled.min.y, 1e-5);
  EXPECT_NEAR(exact.max.x, sampled.max.x, 1e-5);
  EXPECT_NEAR(exact.max.y, sampled.max.y, 1e-5);
}

TEST(TextLayout, BlanksLineBreaksAndTheEndGiveNoGlyph) {
  EXPECT_EQ(TextOutlines(MakeRun("A B\nC")).size(), 3u);
  // The length is given because a plain literal would stop at the zero character. That character
  // ends the text, so "CD" is not drawn.
  EXPECT_EQ(TextOutlines(MakeRun(std::string_view("AB\0CD", 5))).size(), 2u);
  EXPECT_TRUE(TextOutlines(MakeRun("")).empty());
  EXPECT_TRUE(TextBox(MakeRun("  \n ")).IsEmpty());
  // The host's codes 0x80 to 0x9F are the Windows quotes and dashes, not control codes.
  EXPECT_EQ(TextOutlines(MakeRun("\x93Hi\x94 \x96")).size(), 5u);
  // Windows-1252 leaves these two codes unassigned, so there is no character to draw.
  EXPECT_TRUE(TextOutlines(MakeRun("\x81\x8D")).empty());
  host::EntityRecord not_text = MakeRun("A");
  // The text detail is still there; the kind alone decides that nothing is drawn.
  not_text.kind = host::EntityKind::kLine;
  EXPECT_TRUE(TextOutlines(not_text).empty());
}

TEST(TextLayout, ARunThatCannotBePlacedGivesNoOutlines) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Starts from the default settings, so each case differs from a drawable run in one value.
  auto with = [](auto change) {
    RunSpec spec;
    change(spec);
    return spec;
  };
  // A height or ratio of 0 flattens the letters to nothing, and a value that is not finite would
  // spread into the placed points.
  const RunSpec cases[] = {
      with([](RunSpec& s) { s.height = 0.0; }),  with([](RunSpec& s) { s.width_ratio = 0.0; }),
      with([&](RunSpec& s) { s.angle = nan; }),  with([&](RunSpec& s) { s.anchor.x = inf; }),
      with([&](RunSpec& s) { s.height = nan; }), with([&](RunSpec& s) { s.slant = nan; }),
  };
  for (const RunSpec& spec : cases) {
    EXPECT_TRUE(TextOutlines(MakeRun("Hi", spec)).empty());
    EXPECT_TRUE(TextBox(MakeRun("Hi", spec)).IsEmpty());
  }
}

}  // namespace
}  // namespace standin
