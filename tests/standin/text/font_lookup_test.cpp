// Finding fonts by name, and what the host learns of them.

#include <gtest/gtest.h>

#include <string>

#include "host/text.h"
#include "standin/text/font_table.h"

namespace standin {
namespace {

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string FileOf(int font) {
  const std::string& path = text::FontAt(font).file().path;
  return path.substr(path.rfind('/') + 1);
}

TEST(FontLookup, NamesFindTheirFaces) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"DejaVu Sans", "DejaVuSans.ttf"},
      {"DejaVu Serif", "DejaVuSerif.ttf"},
      {"DejaVu Sans Bold", "DejaVuSans-Bold.ttf"},
      {"dejavusans-bold", "DejaVuSans-Bold.ttf"},
      {"DejaVu Serif Italic", "DejaVuSerif-Italic.ttf"},
      {"DejaVu Serif Bold Italic", "DejaVuSerif-BoldItalic.ttf"},
      {"DejaVu Sans Oblique", "DejaVuSans-Oblique.ttf"},
      {"DejaVu Sans,Bold", "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans Condensed", "DejaVuSansCondensed.ttf"},
      {"DejaVu Sans Mono", "DejaVuSansMono.ttf"},
  };
  for (const Case& c : cases) {
    // Files are compared because a family name cannot tell faces apart: further down, a regular
    // face and its bold report the same name.
    EXPECT_EQ(FileOf(host::FindFontByName(c.name)), c.file) << c.name;
  }
}

TEST(FontLookup, IndexesAreHandedOutOnceForEachFace) {
  const int bold = host::FindFontByName("DejaVu Sans Bold");
  // Index 0 is also the answer for an unknown name, so the equalities below prove a match only
  // once the index is known to be above 0.
  EXPECT_GT(bold, 0);
  EXPECT_EQ(host::FindFontByName("DejaVuSans-Bold"), bold);
  EXPECT_EQ(host::FindFontByName("DEJAVU SANS BOLD"), bold);
  const int serif = host::FindFontByName("DejaVu Serif");
  EXPECT_GT(serif, 0);
  EXPECT_NE(serif, bold);
  EXPECT_EQ(host::GetFontName(serif), "DejaVu Serif");
  // The default font is the first, under its own name too.
  EXPECT_EQ(host::FindFontByName("DejaVu Sans"), 0);
  EXPECT_EQ(host::GetFontName(0), "DejaVu Sans");
}

TEST(FontLookup, AnUnknownNameGivesTheDefaultFont) {
  // "Zzyzx-Bold" checks that a style word alone does not pick a bold face, which would have an
  // index above 0.
  for (const char* name : {"No Such Typeface", "", "   ", "Zzyzx-Bold", "DejaVu Sans Wobbly"}) {
    EXPECT_EQ(host::FindFontByName(name), 0) << '"' << name << '"';
  }
  // So does a number never handed out.
  EXPECT_EQ(host::GetFontName(57), "DejaVu Sans");
  EXPECT_EQ(host::GetFontName(-1), "DejaVu Sans");
}

TEST(FontLookup, APostScriptFamilyFindsItsConfiguredTwin) {
  // Fontconfig binds Helvetica strongly to its metric twin where one is installed.
  const int helvetica = host::FindFontByName("Helvetica");
  // The result depends on the fonts installed, and 0 means the name fell back to the default,
  // which leaves nothing to compare.
  if (helvetica == 0) GTEST_SKIP() << "no face stands in for Helvetica here";
  EXPECT_NE(host::GetFontName(helvetica), "DejaVu Sans");
  const int bold = host::FindFontByName("Helvetica-Bold");
  EXPECT_NE(bold, helvetica);
  EXPECT_EQ(host::GetFontName(bold), host::GetFontName(helvetica));
}

TEST(FontLookup, MetricsScaleWithTheHeightOfCapitals) {
  const int serif = host::FindFontByName("DejaVu Serif");
  for (const int font : {0, serif}) {
    // The em measured in heights of a capital: capitals of 0.7 em would give about 1.43.
    const double scale = host::GetFontScale(font);
    // An em is taller than a capital, by less than twice.
    EXPECT_GT(scale, 1.0);
    EXPECT_LT(scale, 2.0);
    const host::FontLineMetrics one = host::GetFontLineMetrics(font, 1.0);
    const host::FontLineMetrics three = host::GetFontLineMetrics(font, 3.0);
    // The height is that of capitals, so an ascent above 1.0 means the line reaches higher than a
    // capital; descent is a positive distance below the baseline.
    EXPECT_GT(one.ascent, 1.0);
    EXPECT_GT(one.descent, 0.0);
    EXPECT_GE(one.line_gap, 0.0);
    EXPECT_NEAR(three.ascent, 3.0 * one.ascent, 1e-12);
    EXPECT_NEAR(three.descent, 3.0 * one.descent, 1e-12);
    EXPECT_NEAR(host::GetCharAdvance(font, 'M', 3.0), 3.0 * host::GetCharAdvance(font, 'M', 1.0),
                1e-12);
    EXPECT_GT(host::GetCharAdvance(font, 'M', 1.0), host::GetCharAdvance(font, 'i', 1.0));
    EXPECT_GT(host::GetCharAdvance(font, ' ', 1.0), 0.0);
    // A line break takes no width, unlike a space, so it cannot widen the line it ends.
    EXPECT_EQ(host::GetCharAdvance(font, '\n', 1.0), 0.0);
  }
}

}  // namespace
}  // namespace standin
