// Glyphs from real fonts: their contours, how they turn, and the height of capitals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "host/text.h"
#include "tests/standin/text/text_run.h"

namespace standin {
namespace {

using testing::MakeRun;
using testing::PolygonArea;
using testing::RunSpec;

/// The family of an installed face in PostScript (CFF) outlines, or "" when there is none.
std::string InstalledCffFamily() {
  std::unique_ptr<FILE, int (*)(FILE*)> list(
      popen("fc-list ':fontformat=CFF:outline=true' family 2>/dev/null | sort", "r"), pclose);
  if (!list) return "";
  char line[256] = {};
  if (std::fgets(line, sizeof line, list.get()) == nullptr) return "";
  std::string family(line);
  family = family.substr(0, family.find_first_of(",\n"));
  return family;
}

struct LetterCase {
  char letter;
  int outlines;
  int holes;
};

/// Counts the counter-clockwise and clockwise contours of one glyph, and checks that every hole
/// lies inside an outline by area.
void ExpectLetter(const std::string& family, const LetterCase& expected) {
  SCOPED_TRACE(family + " '" + expected.letter + "'");
  RunSpec spec;
  spec.font = host::FindFontByName(family);
  const std::vector<GlyphOutline> glyphs =
      TextOutlines(MakeRun(std::string(1, expected.letter), spec));
  ASSERT_EQ(glyphs.size(), 1u);
  int outlines = 0;
  int holes = 0;
  double outline_area = 0.0;
  double hole_area = 0.0;
  for (const OutlineContour& contour : glyphs[0].contours) {
    const double area = PolygonArea(contour);
    (area > 0.0 ? outlines : holes) += 1;
    (area > 0.0 ? outline_area : hole_area) += std::fabs(area);
  }
  EXPECT_EQ(outlines, expected.outlines);
  EXPECT_EQ(holes, expected.holes);
  // Ink of a capital one inch tall covers a sensible share of a square inch.
  EXPECT_GT(outline_area - hole_area, 0.01);
  EXPECT_LT(outline_area, 1.5);
}

constexpr LetterCase kLetters[] = {
    {'O', 1, 1}, {'B', 1, 2}, {'H', 1, 0}, {'8', 1, 2}, {'i', 2, 0}, {'A', 1, 1}, {':', 2, 0},
};

TEST(GlyphOutline, OutlinesRunCounterClockwiseAndHolesClockwiseInTrueTypeFonts) {
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Bold"}) {
    for (const LetterCase& letter : kLetters) ExpectLetter(family, letter);
  }
}

TEST(GlyphOutline, OutlinesRunCounterClockwiseAndHolesClockwiseInPostScriptFonts) {
  const std::string family = InstalledCffFamily();
  if (family.empty()) GTEST_SKIP() << "no font with PostScript outlines is installed";
  ASSERT_NE(host::FindFontByName(family), 0) << family;
  for (const LetterCase& letter : kLetters) ExpectLetter(family, letter);
}

TEST(GlyphOutline, TheOHasItsHoleInsideItsOutline) {
  const std::vector<GlyphOutline> glyphs = TextOutlines(MakeRun("O"));
  ASSERT_EQ(glyphs.size(), 1u);
  ASSERT_EQ(glyphs[0].contours.size(), 2u);
  std::vector<OutlineContour> contours = glyphs[0].contours;
  std::sort(contours.begin(), contours.end(), [](const auto& a, const auto& b) {
    return std::fabs(PolygonArea(a)) > std::fabs(PolygonArea(b));
  });
  EXPECT_GT(PolygonArea(contours[0]), 0.0);
  EXPECT_LT(PolygonArea(contours[1]), 0.0);
  const host::Box2D outer = TextBox(MakeRun("O"));
  host::Box2D inner;
  for (const host::Point2D p : testing::Sampled(contours[1])) ExtendBBox(p, inner);
  EXPECT_GT(inner.min.x, outer.min.x);
  EXPECT_LT(inner.max.x, outer.max.x);
  EXPECT_GT(inner.min.y, outer.min.y);
  EXPECT_LT(inner.max.y, outer.max.y);
}

TEST(GlyphOutline, ContoursAreClosed) {
  for (const GlyphOutline& glyph : TextOutlines(MakeRun("Sag&@"))) {
    for (const OutlineContour& contour : glyph.contours) {
      ASSERT_FALSE(contour.segments.empty());
      EXPECT_EQ(contour.segments.back().end, contour.start);
    }
  }
}

TEST(GlyphOutline, ACapitalIsAsTallAsTheHeight) {
  const std::string cff = InstalledCffFamily();
  for (const std::string& family : {std::string("DejaVu Sans"), std::string("DejaVu Serif"), cff}) {
    if (family.empty()) continue;
    for (const double height : {1.0, 0.25, 3.5}) {
      SCOPED_TRACE(family + " at " + std::to_string(height));
      RunSpec spec;
      spec.height = height;
      spec.anchor = {2.0, -1.0};
      spec.font = host::FindFontByName(family);
      const host::Box2D box = TextBox(MakeRun("H", spec));
      EXPECT_NEAR(box.min.y, -1.0, 1e-9 * height);
      // The font's own figure for capitals may differ from its "H" by a design unit or so.
      EXPECT_NEAR(box.Height(), height, 0.01 * height);
    }
  }
}

TEST(GlyphOutline, DejaVuCapitalsMeetTheHeightExactly) {
  RunSpec spec;
  spec.height = 1.0;
  EXPECT_NEAR(TextBox(MakeRun("H", spec)).Height(), 1.0, 1e-12);
}

}  // namespace
}  // namespace standin
