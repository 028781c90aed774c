// The exact offset of lines and arcs: closed paths on one side, open paths as bands, joints,
// caps, trimming of loops and the curves fitted to the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/exact_offset.h"
#include "kelvra/regions/exact_offset/offset_fitting.h"
#include "kelvra/regions/exact_offset/offset_input.h"
#include "standin/session.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"

namespace kelvra::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFit = 0.001;

/// The buffers holding one path.
OffsetBuffers BuffersOf(const std::vector<OffsetElement>& elements) {
  OffsetBuffers buffers;
  for (const OffsetElement& element : elements) EXPECT_TRUE(buffers.AddElement(element));
  return buffers;
}

std::vector<OffsetElement> Square() { return PolygonElements({{0, 0}, {2, 0}, {2, 2}, {0, 2}}); }

/// The areas of the result loops, in order.
std::vector<double> LoopAreas(const OffsetBuffers& buffers) {
  std::vector<double> areas;
  for (const auto& loop : SplitLoops(buffers.results())) areas.push_back(OFP_PathArea(loop));
  return areas;
}

/// Each element of each loop starts where the one before ends, and goes on in its direction
/// unless the loop turns a corner there.
void ExpectClosedLoops(const OffsetBuffers& buffers) {
  for (const auto& loop : SplitLoops(buffers.results())) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const OffsetElement& next = loop[(i + 1) % loop.size()];
      EXPECT_LT(host::PointDistance(ElementEndPoint(loop[i], ElementEnd::kEnd),
                                    ElementEndPoint(next, ElementEnd::kStart)),
                1e-9)
          << "element " << i;
    }
  }
}

TEST(ExactOffset, ClosedSquareByJoinStyle) {
  struct Case {
    JoinStyle style;
    double distance;
    double area;
  };
  // Counter-clockwise, so a negative distance grows the square and a positive one shrinks it.
  const Case cases[] = {
      {JoinStyle::kMiter, -0.1, 2.2 * 2.2},
      {JoinStyle::kBevel, -0.1, 2.2 * 2.2 - 4 * 0.005},
      {JoinStyle::kRound, -0.1, 4.0 + 8 * 0.1 + kPi * 0.01},
      {JoinStyle::kMiter, 0.9, 0.04},
      {JoinStyle::kBevel, 0.9, 0.04},
      {JoinStyle::kRound, 0.9, 0.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.style)) + " " + std::to_string(c.distance));
    OffsetBuffers buffers = BuffersOf(Square());
    ASSERT_TRUE(OFP_OffsetPath(buffers, c.distance,
                               {.fit_tolerance = kFit,
                                .closed = true,
                                .join_style = c.style,
                                .cap_style = CapStyle::kButt}));
    const std::vector<double> areas = LoopAreas(buffers);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], c.area, 1e-9);
    ExpectClosedLoops(buffers);
    // The element buffer is only read.
    EXPECT_EQ(buffers.elements(), Square());
  }
}

TEST(ExactOffset, ShrinkingPastHalfTheWidthLeavesNothing) {
  OffsetBuffers buffers = BuffersOf(Square());
  EXPECT_TRUE(OFP_OffsetPath(buffers, 1.5,
                             {.fit_tolerance = kFit,
                              .closed = true,
                              .join_style = JoinStyle::kMiter,
                              .cap_style = CapStyle::kButt}));
  EXPECT_TRUE(buffers.results().empty());
}

TEST(ExactOffset, ResultsAccumulateUntilCleared) {
  OffsetBuffers buffers = BuffersOf(Square());
  for (const double d : {-0.1, -0.2, -0.3}) {
    ASSERT_TRUE(OFP_OffsetPath(buffers, d,
                               {.fit_tolerance = kFit,
                                .closed = true,
                                .join_style = JoinStyle::kMiter,
                                .cap_style = CapStyle::kButt}));
  }
  const std::vector<double> areas = LoopAreas(buffers);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_NEAR(areas[0], 4.84, 1e-9);
  EXPECT_NEAR(areas[1], 5.76, 1e-9);
  EXPECT_NEAR(areas[2], 6.76, 1e-9);
  buffers.ClearResults();
  EXPECT_TRUE(buffers.results().empty());
}

TEST(ExactOffset, OpenLineBecomesABandWithCaps) {
  struct Case {
    CapStyle cap;
    double distance;
    double area;
  };
  // Half-width 0.5 about the line (0,0)-(4,0); the band runs clockwise.
  const Case cases[] = {{CapStyle::kRound, 0.5, 4.0 + kPi * 0.25},
                        {CapStyle::kButt, 0.5, 4.0},
                        {static_cast<CapStyle>(5), 0.5, 5.0},
                        {CapStyle::kRound, -0.5, 4.0 + kPi * 0.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cap));
    OffsetBuffers buffers = BuffersOf({OffsetElement::Line({0, 0}, {4, 0}, true)});
    ASSERT_TRUE(OFP_OffsetPath(buffers, c.distance,
                               {.fit_tolerance = kFit,
                                .closed = false,
                                .join_style = JoinStyle::kMiter,
                                .cap_style = c.cap}));
    const std::vector<double> areas = LoopAreas(buffers);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], -c.area, 1e-9);
    ExpectClosedLoops(buffers);
  }
}

TEST(ExactOffset, BandOfASelfCrossingPathKeepsItsOutlineAndHole) {
  // The path runs round the square (1.5,0)-(3,3) and on across its own first line.
  const std::vector<OffsetElement> path = {
      OffsetElement::Line({0, 0}, {3, 0}, true), OffsetElement::Line({3, 0}, {3, 3}, true),
      OffsetElement::Line({3, 3}, {1.5, 3}, true), OffsetElement::Line({1.5, 3}, {1.5, -1}, true)};
  OffsetBuffers buffers = BuffersOf(path);
  ASSERT_TRUE(OFP_OffsetPath(buffers, 0.25,
                             {.fit_tolerance = kFit,
                              .closed = false,
                              .join_style = JoinStyle::kRound,
                              .cap_style = CapStyle::kButt}));
  std::vector<double> areas = LoopAreas(buffers);
  ASSERT_EQ(areas.size(), 2u);
  std::sort(areas.begin(), areas.end());
  EXPECT_LT(areas[0], -5.0);  // the outline, clockwise
  // The hole is the inside of the square less the band: (1.75,0.25)-(2.75,2.75).
  EXPECT_NEAR(areas[1], 1.0 * 2.5, 1e-9);
  ExpectClosedLoops(buffers);
}

/// The closed polygon through the points moved `distance` to the left of each side, its outer
/// corners mitred where the miter stays within the limit and its inner corners joined straight
/// across: the untrimmed outline of a mitred offset.
std::vector<Point2D> MitredOffsetOutline(const std::vector<Point2D>& points, double distance) {
  const std::size_t n = points.size();
  auto direction = [&](std::size_t i) {
    const Point2D d = points[(i + 1) % n] - points[i];
    return d / host::Length(d);
  };
  std::vector<Point2D> outline;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D u = direction(i);
    const Point2D v = direction((i + 1) % n);
    const Point2D moved_end = points[(i + 1) % n] + host::Perpendicular(u) * distance;
    outline.push_back(points[i] + host::Perpendicular(u) * distance);
    outline.push_back(moved_end);
    // The moved sides of an outer corner meet |distance| tan(turn / 2) beyond the moved end.
    const double cross = host::Cross2D(u, v);
    const double reach = std::fabs(distance * cross / (1.0 + host::Dot2D(u, v)));
    if (distance * cross < 0.0 && reach < kMiterLimit * std::fabs(distance)) {
      outline.push_back(moved_end + u * reach);
    }
  }
  return outline;
}

/// The area of the points about which the closed polygon winds counter-clockwise at least
/// once, measured on 4000 horizontal lines.
double WoundArea(const std::vector<Point2D>& polygon) {
  double low = polygon.front().y;
  double high = low;
  for (const Point2D& p : polygon) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
  constexpr int kLines = 4000;
  const double step = (high - low) / kLines;
  double area = 0.0;
  for (int line = 0; line < kLines; ++line) {
    const double y = low + (line + 0.5) * step;
    std::vector<std::pair<double, int>> crossings;  // x, and the change of winding there
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point2D a = polygon[i];
      const Point2D b = polygon[(i + 1) % polygon.size()];
      if ((a.y <= y) == (b.y <= y)) continue;
      crossings.emplace_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), b.y < a.y ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      winding += crossings[k].second;
      if (winding >= 1) area += (crossings[k + 1].first - crossings[k].first) * step;
    }
  }
  return area;
}

TEST(ExactOffset, StaircasesGrownPastTheirStepsCoverWhatTheirOutlineWindsAbout) {
  // Grown far beyond its steps, a staircase of pixels has inner corners whose joining lines
  // lie on one line and overlap, and the outer corners' lines cross that overlap, so that three
  // or more branches meet at one point. Wherever the staircase lies, the result is the same.
  struct Case {
    const char* name;
    std::vector<Point2D> pixels;  // counter-clockwise, in pixels of 1/150
    double distance;
  };
  const Case cases[] = {
      {"staircase with a slanted side",
       {{3, 5}, {3, 4}, {2, 4}, {2, 3}, {1, 3}, {1, 1}, {0, 1}, {0, 0}},
       -0.05},
      {"staircase with a slanted side",
       {{3, 5}, {3, 4}, {2, 4}, {2, 3}, {1, 3}, {1, 1}, {0, 1}, {0, 0}},
       -0.02},
      {"three equal steps",
       {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}},
       -0.05},
      {"three equal steps",
       {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {0, 4}},
       -0.02},
  };
  const Point2D origins[] = {{0, 0}, {2.1323666666666665, 2.8343333333333334}, {1.37, 0.91}};
  for (const Case& c : cases) {
    for (const Point2D origin : origins) {
      SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(c.distance) + " at " +
                   std::to_string(origin.x) + "," + std::to_string(origin.y));
      std::vector<Point2D> points;
      for (const Point2D& pixel : c.pixels) points.push_back(origin + pixel / 150.0);
      OffsetBuffers buffers;
      for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(buffers.AddElement(
            OffsetElement::Line(points[i], points[(i + 1) % points.size()], true)));
      }
      ASSERT_TRUE(OFP_OffsetPath(buffers, c.distance,
                                 {.fit_tolerance = kFit,
                                  .closed = true,
                                  .join_style = JoinStyle::kMiter,
                                  .cap_style = CapStyle::kButt}));
      const std::vector<double> areas = LoopAreas(buffers);
      ASSERT_FALSE(areas.empty());
      ExpectClosedLoops(buffers);
      double area = 0.0;
      for (const double loop : areas) area += loop;
      const double wound = WoundArea(MitredOffsetOutline(points, c.distance));
      EXPECT_NEAR(area, wound, 1e-3 * wound);
    }
  }
}

TEST(ExactOffset, JointsByStyle) {
  struct Case {
    const char* name;
    JoinStyle style;
    OffsetElement previous;
    OffsetElement next;
    double distance;
    std::vector<OffsetElementKind> kinds;
  };
  using K = OffsetElementKind;
  const OffsetElement east = OffsetElement::Line({0, 0}, {1, 0});
  const OffsetElement north = OffsetElement::Line({1, 0}, {1, 1});
  const OffsetElement back = OffsetElement::Line({1, 0}, {1 - std::cos(0.3), std::sin(0.3)});
  const Case cases[] = {
      {"bevel", JoinStyle::kBevel, east, north, -0.2, {K::kLine}},
      {"round", JoinStyle::kRound, east, north, -0.2, {K::kArc}},
      {"miter outside", JoinStyle::kMiter, east, north, -0.2, {K::kLine, K::kLine}},
      {"miter inside", JoinStyle::kMiter, east, north, 0.2, {K::kLine}},
      {"miter beyond its limit", JoinStyle::kMiter, east, back, -0.2, {K::kLine}},
      {"square cap",
       JoinStyle::kSquare,
       east,
       ReverseOffsetElement(east),
       0.2,
       {K::kLine, K::kLine, K::kLine}},
      {"no such style", static_cast<JoinStyle>(4), east, north, -0.2, {}},
      {"ends apart", JoinStyle::kRound, east, OffsetElement::Line({1, 0.1}, {1, 1}), -0.2, {}},
  };
  for (const Case& c : cases) {
    OffsetWorkArray work;
    OFP_JointOffset(c.previous, c.next, c.distance, c.style, work, kFit);
    ASSERT_EQ(work.size(), c.kinds.size()) << c.name;
    for (std::size_t i = 0; i < work.size(); ++i) EXPECT_EQ(work[i].kind, c.kinds[i]) << c.name;
    if (work.empty()) continue;
    // A joint runs from one moved end to the other.
    const Point2D o1 = c.previous.end + host::Perpendicular(Point2D{1, 0}) * c.distance;
    EXPECT_LT(host::PointDistance(ElementEndPoint(work.front(), ElementEnd::kStart), o1), 1e-12)
        << c.name;
    const OffsetElement moved_next = OffsetOneElement(c.next, c.distance);
    EXPECT_LT(host::PointDistance(ElementEndPoint(work.back(), ElementEnd::kEnd), moved_next.start),
              1e-12)
        << c.name;
  }
}

std::vector<std::string>& TracedLines() {
  static std::vector<std::string> lines;
  return lines;
}
void KeepTracedLine(const char* line) { TracedLines().emplace_back(line); }

TEST(ExactOffset, UnconnectedJointIsTraced) {
  std::vector<std::string>& traces = TracedLines();
  traces.clear();
  SetTraceSink(&KeepTracedLine);
  OffsetWorkArray work;
  OFP_JointOffset(OffsetElement::Line({0, 0}, {1, 0}), OffsetElement::Line({1, 1e-5}, {1, 1}), 0.1,
                  JoinStyle::kRound, work, kFit);
  SetTraceSink(nullptr);
  EXPECT_TRUE(work.empty());
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("The two arcs are not connected!"), std::string::npos);
}

TEST(ExactOffset, JointArcsRunTheWayTheirNeighboursGo) {
  // Round joints on both sides of a turn, at both signs of the distance: the loop continues
  // smoothly through every joint.
  for (const double distance : {0.1, -0.1}) {
    for (const bool closed : {true, false}) {
      OffsetBuffers buffers = BuffersOf(
          closed ? PolygonElements({{0, 0}, {2, 0}, {2, 2}, {1, 0.5}, {0, 2}})
                 : std::vector<OffsetElement>{OffsetElement::Line({0, 0}, {2, 0}, true),
                                              OffsetElement::Line({2, 0}, {2, 2}, true),
                                              OffsetElement::Line({2, 2}, {1, 0.5}, true)});
      ASSERT_TRUE(OFP_OffsetPath(buffers, distance,
                                 {.fit_tolerance = kFit,
                                  .closed = closed,
                                  .join_style = JoinStyle::kRound,
                                  .cap_style = CapStyle::kRound}));
      for (const auto& loop : SplitLoops(buffers.results())) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
          const OffsetElement& next = loop[(i + 1) % loop.size()];
          if (loop[i].is_arc() || next.is_arc()) {
            EXPECT_TRUE(ElementsJoinSmoothly(loop[i], next))
                << "distance " << distance << (closed ? " closed" : " open") << ", element " << i;
          }
        }
      }
    }
  }
}

TEST(ExactOffset, ChainWithoutCrossingsIsOneLoopAndTinyLoopsAreDropped) {
  // A thin closed sliver of area 0.0005 grown by a hair stays below the smallest loop area.
  OffsetBuffers thin = BuffersOf(PolygonElements({{0, 0}, {1, 0}, {1, 0.0005}, {0, 0.0005}}));
  ASSERT_TRUE(OFP_OffsetPath(thin, -1e-5,
                             {.fit_tolerance = 0.0,
                              .closed = true,
                              .join_style = JoinStyle::kMiter,
                              .cap_style = CapStyle::kButt}));
  EXPECT_TRUE(thin.results().empty());
  OffsetBuffers square = BuffersOf(Square());
  ASSERT_TRUE(OFP_OffsetPath(square, -0.05,
                             {.fit_tolerance = 0.0,
                              .closed = true,
                              .join_style = JoinStyle::kMiter,
                              .cap_style = CapStyle::kButt}));
  EXPECT_EQ(LoopAreas(square).size(), 1u);
}

TEST(ExactOffset, ShrinkingNeverKeepsMoreThanTheSource) {
  // A U shape whose arms close up: shrinking leaves the two arms' cores, no loop larger than
  // the source and none of the other orientation.
  const std::vector<OffsetElement> u =
      PolygonElements({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  const double source = OFP_PathArea(u);
  OffsetBuffers buffers = BuffersOf(u);
  ASSERT_TRUE(OFP_OffsetPath(buffers, 0.3,
                             {.fit_tolerance = kFit,
                              .closed = true,
                              .join_style = JoinStyle::kRound,
                              .cap_style = CapStyle::kButt}));
  const std::vector<double> areas = LoopAreas(buffers);
  ASSERT_FALSE(areas.empty());
  for (const double area : areas) {
    EXPECT_GT(area, 0.0);
    EXPECT_LE(area, source);
  }
  ExpectClosedLoops(buffers);
}

TEST(ExactOffset, ArcToBezierAndMerge) {
  const std::vector<double> two_units = {0.0, 1.0, 2.0};
  // Two collinear lines: the straight cubic at 0.3333 and 0.6667.
  const std::vector<OffsetElement> collinear = {OffsetElement::Line({0, 0}, {1, 0}),
                                                OffsetElement::Line({1, 0}, {2, 0})};
  BezierFit fit = OFP_ArcToBezierAndMerge(collinear, two_units, 2, 0.001);
  ASSERT_TRUE(fit.accepted);
  ASSERT_EQ(fit.count, 4u);
  EXPECT_NEAR(fit.points[1].x, 2 * 0.3333, 1e-12);
  EXPECT_NEAR(fit.points[2].x, 2 * 0.6667, 1e-12);
  // A shallow jog whose end tangents are parallel but which leaves the chord is no straight
  // cubic: the caller has to split it.
  const std::vector<OffsetElement> jog = {OffsetElement::Line({0, 0}, {1, 0}),
                                          OffsetElement::Line({1, 0}, {2, 0.1}),
                                          OffsetElement::Line({2, 0.1}, {3, 0.1})};
  const std::vector<double> jog_lengths = {0.0, 1.0, 1.0 + std::hypot(1.0, 0.1),
                                           2.0 + std::hypot(1.0, 0.1)};
  fit = OFP_ArcToBezierAndMerge(jog, jog_lengths, 3, 0.01);
  EXPECT_FALSE(fit.accepted);
  EXPECT_EQ(fit.count, 0u);
  // Nor is a half circle, whose end tangents are opposite.
  const std::vector<OffsetElement> half = {ArcFrom({1, 0}, {0, 0}, kPi / 2),
                                           ArcFrom({0, 1}, {0, 0}, kPi / 2)};
  EXPECT_FALSE(OFP_ArcToBezierAndMerge(half, std::vector{0.0, kPi / 2, kPi}, 2, 0.01).accepted);
  // A single arc is left to the caller.
  fit = OFP_ArcToBezierAndMerge(half, std::vector{0.0, kPi / 2}, 1, 0.01);
  EXPECT_TRUE(fit.accepted);
  EXPECT_EQ(fit.count, 0u);
  // A quarter circle as two eighths: one cubic through its middle. Its points are compared at
  // parameters spread by length, which the cubic follows only to about 0.005.
  const std::vector<OffsetElement> quarter = {
      ArcFrom({1, 0}, {0, 0}, kPi / 4), ArcFrom(host::AngleToUnitVector(kPi / 4), {0, 0}, kPi / 4)};
  const std::vector<double> quarter_lengths = {0.0, kPi / 4, kPi / 2};
  fit = OFP_ArcToBezierAndMerge(quarter, quarter_lengths, 2, 0.01);
  ASSERT_TRUE(fit.accepted);
  const host::Cubic cubic{fit.points[0], fit.points[1], fit.points[2], fit.points[3]};
  EXPECT_LT(host::PointDistance(cubic.At(0.5), host::AngleToUnitVector(kPi / 4)), 1e-12);
  EXPECT_FALSE(OFP_ArcToBezierAndMerge(quarter, quarter_lengths, 2, 1e-6).accepted);
}

TEST(ExactOffset, InputTakesLinesAndCubicsOfTheShortFormInOrder) {
  const PathRecord path = TestPath({0, 0}).Line({2, 0}).Cubic({3, 0}, {3, 1}, {2, 1}).Line({0, 0});
  OffsetBuffers buffers;
  ASSERT_EQ(FillElementBuffer(buffers, path, kFit), Code::kDone);
  const std::vector<OffsetElement>& elements = buffers.elements();
  ASSERT_GE(elements.size(), 3u);
  EXPECT_EQ(elements.front().start, (Point2D{0, 0}));
  EXPECT_EQ(elements.front().end, (Point2D{2, 0}));
  EXPECT_TRUE(elements.front().ends_run);
  EXPECT_EQ(elements.back().start, (Point2D{2, 1}));
  EXPECT_EQ(elements.back().end, (Point2D{0, 0}));
  int runs = 0;
  for (const OffsetElement& element : elements) runs += element.ends_run ? 1 : 0;
  EXPECT_EQ(runs, 3) << "one run per line, one for the cubic's pieces";

  OffsetBuffers refused;
  EXPECT_EQ(FillElementBuffer(refused, TestPath({2, 0}).Arc({0, 0}, kPi / 2), kFit),
            Code::kBadArgument);
  PathRecord long_form = path;
  ASSERT_EQ(short2long(long_form), Code::kDone);
  EXPECT_EQ(FillElementBuffer(refused, long_form, kFit), Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra::testing
