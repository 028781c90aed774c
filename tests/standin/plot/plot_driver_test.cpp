// The plot driver: pages mapped, clipped and written relative; pages placed on the media.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/entities.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "tests/support/document_test.h"
#include "tests/support/hpgl_strokes.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

constexpr double kUnits = host::kPlotUnitsPerInch;

/// Captures what the driver writes while it lives.
class Capture {
 public:
  Capture() : file_(std::tmpfile()) { host::SetPlotOutputFile(file_); }
  ~Capture() {
    host::SetPlotOutputFile(nullptr);
    std::fclose(file_);
  }
  std::string Text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

/// A window of document x in [s0, s1] and y in [f0, f1].
void SetWindow(double s0, double s1, double f0, double f1) {
  host::SetPlotWindowMinX(f0);
  host::SetPlotWindowMaxX(f1);
  host::SetPlotWindowMinY(s0);
  host::SetPlotWindowMaxY(s1);
}

class PlotDriverTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    host::SetPlotMode(0);
  }
};

TEST_F(PlotDriverTest, PageIsTurnedNotMirroredAndClippedToTheWindow) {
  struct Case {
    bool rotated;
    host::Point2D from, to;      // document
    PlotPoint cut_from, cut_to;  // page units
  };
  // Window x in [1, 3], y in [2, 6]. Unrotated: (X, Y) = (6 - y, x - 1); rotated (x - 1, y - 2).
  const Case cases[] = {
      {false, {1.5, 3.0}, {2.5, 3.0}, {3048, 508}, {3048, 1524}},
      {false, {0.0, 4.0}, {4.0, 4.0}, {2032, 0}, {2032, 2032}},  // clipped at both sides
      {true, {1.5, 3.0}, {2.5, 3.0}, {508, 1016}, {1524, 1016}},
      {true, {2.0, 0.0}, {2.0, 8.0}, {1016, 0}, {1016, 4064}},
  };
  for (const Case& c : cases) {
    host::SetPlotMode(0);
    host::SetPlotRotated(c.rotated);
    SetWindow(1.0, 3.0, 2.0, 6.0);
    Capture capture;
    host::ResetPlotPosition(0);
    ASSERT_TRUE(host::PlotLineTo(c.from, c.to));
    ASSERT_TRUE(host::EndPlotPage());
    const std::string text = capture.Text();
    const HpglReading page = ReadHpgl(text);
    EXPECT_TRUE(page.faults.empty()) << text;
    ASSERT_EQ(page.cuts.size(), 1u) << text;
    EXPECT_EQ(page.cuts[0].from, c.cut_from) << text;
    EXPECT_EQ(page.cuts[0].to, c.cut_to) << text;
    EXPECT_EQ(page.end, (PlotPoint{0, 0})) << "a page ends where it began";
    EXPECT_EQ(text.substr(0, 3), "PR;");
  }
}

TEST_F(PlotDriverTest, SegmentsOutsideTheWindowCutNothingAndEdgesCount) {
  SetWindow(0.0, 1.0, 0.0, 1.0);
  Capture capture;
  host::ResetPlotPosition(0);
  ASSERT_TRUE(host::PlotLineTo({2.0, 0.0}, {2.0, 1.0}));  // beside the window
  ASSERT_TRUE(host::PlotLineTo({1.0, 0.0}, {1.0, 1.0}));  // on its edge
  ASSERT_TRUE(host::PlotMoveTo({5.0, 5.0}));              // travel stays on the page
  ASSERT_TRUE(host::EndPlotPage());
  const HpglReading page = ReadHpgl(capture.Text());
  ASSERT_EQ(page.cuts.size(), 1u);
  EXPECT_NEAR(CutLength(page), 1.0, 1e-9);
  for (const PlotPoint& corner : page.corners) {
    EXPECT_GE(corner.x, 0);
    EXPECT_GE(corner.y, 0);
  }
}

TEST_F(PlotDriverTest, RelativeMovesRoundWithoutDrift) {
  // A thousand steps of a third of a unit: each position is rounded, not each step.
  SetWindow(0.0, 10.0, 0.0, 10.0);
  host::SetPlotRotated(true);
  Capture capture;
  host::ResetPlotPosition(0);
  ASSERT_TRUE(host::PlotMoveTo({0.0, 0.0}));
  const double step = 1.0 / (3.0 * kUnits);
  for (int i = 1; i <= 3000; ++i) ASSERT_TRUE(host::PlotPenDownTo({step * i, 0.0}));
  ASSERT_TRUE(host::PlotFlush());
  const std::string text = capture.Text();
  const HpglReading page = ReadHpgl(text);
  ASSERT_FALSE(page.cuts.empty());
  EXPECT_EQ(page.cuts.back().to, (PlotPoint{1000, 0}));
  EXPECT_EQ(LineFaults(text), "");
}

TEST_F(PlotDriverTest, CurvesAreFlattenedWithinTheTolerance) {
  SetWindow(-10.0, 10.0, -10.0, 10.0);
  host::SetPlotRotated(true);
  Capture capture;
  host::ResetPlotPosition(0);
  // A quarter of a circle of radius 5 about (0, 0), as one cubic.
  constexpr double kArm = 0.5522847498 * 5.0;
  const host::Cubic quarter{{5.0, 0.0}, {5.0, kArm}, {kArm, 5.0}, {0.0, 5.0}};
  ASSERT_TRUE(host::PlotCubicCurve(quarter));
  ASSERT_TRUE(host::EndPlotPage());
  const HpglReading page = ReadHpgl(capture.Text());
  ASSERT_GT(page.cuts.size(), 10u);
  const double tolerance = host::GetHostState().curve_tolerance;
  for (const PlotSegment& cut : page.cuts) {
    // The middle of each chord lies near the curve (rotated page: X = x + 10, Y = y + 10).
    const double mx = static_cast<double>(cut.from.x + cut.to.x) / (2.0 * kUnits) - 10.0;
    const double my = static_cast<double>(cut.from.y + cut.to.y) / (2.0 * kUnits) - 10.0;
    EXPECT_NEAR(std::hypot(mx, my), 5.0, tolerance + 2e-4 + 2.0 / kUnits);
  }
  EXPECT_EQ(LineFaults(capture.Text()), "");
}

TEST_F(PlotDriverTest, ACurveAcrossManyPagesIsCutWholeAndThePenGoesOnFromItsEnd) {
  // A quarter of a circle of radius 300 as one cubic, cut through pages of 20 inches, most of
  // which it misses, then a line of 10 inches up from its end, partly on a page that the curve
  // misses: together the pages cut the curve and the line once each, and nothing else.
  constexpr double kRadius = 300.0;
  constexpr double kPage = 20.0;
  constexpr double kLine = 10.0;
  constexpr double kArm = 0.5522847498 * kRadius;
  const host::Cubic quarter{{kRadius, 0.0}, {kRadius, kArm}, {kArm, kRadius}, {0.0, kRadius}};
  host::SetPlotRotated(true);
  double length = 0.0;
  for (double x0 = -15.0; x0 < kRadius + kPage; x0 += kPage) {
    for (double y0 = -15.0; y0 < kRadius + kPage; y0 += kPage) {
      SetWindow(x0, x0 + kPage, y0, y0 + kPage);
      Capture capture;
      host::ResetPlotPosition(0);
      ASSERT_TRUE(host::PlotMoveTo(quarter.p0));
      ASSERT_TRUE(host::PlotCubicCurve(quarter));
      ASSERT_TRUE(host::PlotPenDownTo(quarter.p3 + host::Point2D{0.0, kLine}));
      ASSERT_TRUE(host::EndPlotPage());
      length += CutLength(ReadHpgl(capture.Text()));
    }
  }
  // Each chord's ends are rounded to plotter units; a run of chords lost or cut twice would
  // be inches.
  EXPECT_NEAR(length, kRadius * std::numbers::pi / 2.0 + kLine, 0.5);
}

/// Cuts an object segment by segment, as the driver's primitives cut them: paths node by node,
/// compounds and texts (as the paths of their glyphs) member by member.
bool CutSegmentBySegment(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kText)) {
    for (host::Handle glyph : CopyGlyphPaths(object)) {
      if (!CutSegmentBySegment(glyph)) return false;
    }
    return true;
  }
  if (!record.IsContainer(host::SubKind::kPath)) {
    for (host::Handle member : host::Members(object)) {
      if (!CutSegmentBySegment(member)) return false;
    }
    return true;
  }
  host::Point2D from;
  for (host::Handle node : host::Members(object)) {
    const host::EntityRecord& n = host::GetEntityRecord(node);
    bool cut = true;
    if (n.kind == host::EntityKind::kStartNode) {
      cut = host::PlotMoveTo(n.first());
      from = n.first();
    } else if (const auto* control = n.As<host::CurveControl>()) {
      cut = host::PlotCubicCurve({from, control->control1, control->control2, control->end});
      from = control->end;
    } else {
      cut = host::PlotLineTo(from, n.first());
      from = n.first();
    }
    if (!cut) return false;
  }
  return true;
}

TEST_F(PlotDriverTest, AnObjectBesideThePageWritesWhatCuttingItsSegmentsWrites) {
  // Beside the page an object writes only its pen-up travel to each start, taken to the page's
  // edge; on the page, or just touching it, it is cut. Either way the page holds what cutting
  // each segment by itself gives, byte for byte.
  const host::Handle objects[] = {
      DrawCircle({40.0, 30.0}, 25.0),
      DrawPath("M 20 10 C 30 40 50 -10 60 20 L 60 50 L 20 50 Z M 30 20 L 40 20 L 40 30 Z"),
      DrawWord("Sg", {.height = 20.0, .anchor = {25.0, 15.0}}),
  };
  struct Case {
    const char* where;
    double s0, s1, f0, f1;
  };
  // Every object lies within x in [15, 65], y in [5, 56].
  const Case cases[] = {
      {"left of them", -30.0, 10.0, 0.0, 40.0},
      {"right of them", 70.0, 90.0, 20.0, 40.0},
      {"below them", 10.0, 50.0, -40.0, 2.0},
      {"above them", 0.0, 80.0, 60.0, 90.0},
      {"touching the circle's top", 0.0, 80.0, 55.0, 60.0},
      {"across them", 30.0, 50.0, 20.0, 40.0},
  };
  for (const host::Handle object : objects) {
    ASSERT_NE(object, 0u);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.where);
      SetWindow(c.s0, c.s1, c.f0, c.f1);
      std::string pages[2];
      for (int way = 0; way < 2; ++way) {
        Capture capture;
        host::ResetPlotPosition(0);
        ASSERT_TRUE(way == 0 ? host::PlotEntity(object, 0) : CutSegmentBySegment(object));
        ASSERT_TRUE(host::EndPlotPage());
        pages[way] = capture.Text();
      }
      EXPECT_EQ(pages[0], pages[1]);
    }
  }
}

TEST_F(PlotDriverTest, PlacingRowsAcrossAndCopiesAlongTheMedia) {
  Capture capture;
  host::SetPlotOrigin({1.0, 2.0});
  double across = 0.0;
  double along = 0.0;
  ASSERT_TRUE(host::BeginPlotPage(1.0, 2.0, 5.0, 10.0, 1));  // corner (0, 0)
  ASSERT_TRUE(host::SetPlotPageLength(5.5));
  along = 5.5;
  ASSERT_TRUE(host::RepeatPlotPage(5.5, 0.0, 0.0, across, along));  // corner (0, 5.5)
  ASSERT_TRUE(host::SetPlotPageLength(5.5));
  across = 10.5;
  ASSERT_TRUE(host::AdvancePlotPage(10.5, 0.0, 0.0, across, along, false));  // (10.5, 0)
  EXPECT_EQ(along, 0.0);
  ASSERT_TRUE(host::SetPlotPageLength(3.0));
  ASSERT_TRUE(host::AdvancePlotPage(10.5, 0.0, 0.25, across, along, true));  // (0, 11 + 0.25)
  EXPECT_EQ(across, 0.0);
  ASSERT_TRUE(host::PlotReturn(1.0, 2.0));
  ASSERT_TRUE(host::EndPlotJob());
  const std::string text = capture.Text();
  EXPECT_EQ(text.substr(0, 7), "IN;SP1;");
  const HpglReading placed = ReadHpgl(text);
  const std::vector<PlotPoint> expected = {
      {0, 0}, {5588, 0}, {0, 10668}, {11430, 0}, {0, 0}};  // (along, across)
  EXPECT_EQ(placed.corners, expected) << text;
  EXPECT_NE(text.find("PU;SP0;"), std::string::npos);
  EXPECT_EQ(LineFaults(text), "");
}

}  // namespace
}  // namespace sarvello::test
