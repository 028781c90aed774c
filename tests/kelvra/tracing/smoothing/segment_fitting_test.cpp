// Segment fitting: how a path is cut into sections, what it refuses, and that a refitted path of
// cubics keeps its ends and stays within the tolerance with fewer elements.
#include "kelvra/tracing/smoothing/segment_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kPi = std::numbers::pi;

/// `count` cubics along a circle of `radius`, each over `step` radians, from angle 0.
PathRecord CubicArc(std::int32_t count, double radius, double step) {
  const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
  auto at = [&](double a) { return Point2D{radius * std::cos(a), radius * std::sin(a)}; };
  auto tangent = [&](double a) { return Point2D{-std::sin(a), std::cos(a)}; };
  TestPath path(at(0));
  for (std::int32_t i = 0; i < count; ++i) {
    const double a = i * step;
    const double b = a + step;
    path.Cubic(at(a) + k * tangent(a), at(b) - k * tangent(b), at(b));
  }
  return path;
}

std::vector<std::pair<std::int32_t, std::int32_t>> SectionElements(const PathRecord& path,
                                                                   double tolerance) {
  std::vector<std::pair<std::int32_t, std::int32_t>> found;
  for (const FitSection& s : SplitIntoSections(*MeasureElements(path), tolerance)) {
    found.emplace_back(s.range.first_element, s.range.last_element);
  }
  return found;
}

TEST(SplitIntoSections, CutsWhereLinesTurnOrRunLong) {
  using Sections = std::vector<std::pair<std::int32_t, std::int32_t>>;
  const double t = 0.01;
  struct Case {
    const char* name;
    PathRecord path;
    Sections sections;
  };
  const Case cases[] = {
      {"one element", TestPath({0, 0}).Line({1, 0}), {{0, 0}}},
      {"short lines turning gently", TestPath({0, 0}).Lines({{0.02, 0}, {0.04, 0.002}}), {{0, 1}}},
      {"short lines meeting at 20 degrees",
       TestPath({0, 0}).Lines({{0.02, 0}, {0.02 + 0.02 * std::cos(0.35), 0.02 * std::sin(0.35)}}),
       {{0, 0}, {1, 1}}},
      {"a second line longer than 6 tolerances",
       TestPath({0, 0}).Lines({{0.02, 0}, {0.1, 0}}),
       {{0, 0}, {1, 1}}},
      {"three short lines, then cubics",
       TestPath({0, 0})
           .Lines({{0.02, 0}, {0.04, 0}, {0.06, 0}})
           .Cubic({0.065, 0}, {0.075, 0}, {0.08, 0})
           .Cubic({0.085, 0}, {0.095, 0}, {0.1, 0}),
       {{0, 4}}},
      {"four lines are a run of their own",
       TestPath({0, 0}).Lines({{1, 0}, {2, 0}, {3, 0}, {4, 0}}).Cubic({5, 1}, {6, 1}, {7, 0}),
       {{0, 3}, {4, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SectionElements(c.path, t), c.sections) << c.name;
  }
  const PathRecord run = TestPath({0, 0}).Lines({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  EXPECT_TRUE(SplitIntoSections(*MeasureElements(run), t).front().line_run);
}

TEST(SplitIntoSections, SimilarCubicsMakeSectionsOfAtMost30) {
  const PathRecord path = CubicArc(40, 10.0, 0.02);
  const auto sections = SectionElements(path, 0.01);
  ASSERT_EQ(sections.size(), 2U);
  EXPECT_EQ(sections[0], std::make_pair(0, 29));
  EXPECT_EQ(sections[1], std::make_pair(30, 39));
}

TEST(FitPathElements, RefitsCubicsWithinTheTolerance) {
  for (double tolerance : {0.001, 0.01}) {
    PathRecord path = CubicArc(12, 1.0, kPi / 12);
    const PathRecord source = path;
    ASSERT_EQ(FitPathElements(tolerance, path), Code::kDone) << tolerance;
    EXPECT_LT(path.element_count, source.element_count) << tolerance;
    EXPECT_EQ(path.points.front(), source.points.front());
    EXPECT_EQ(path.points.back(), source.points.back());
    // Each fitted element's middle and end are held to the tolerance; between them the
    // cubic may stray a little more.
    for (const Segment& s : path.segments()) {
      for (int i = 0; i <= 20; ++i) {
        const Point2D p = s.At(i / 20.0);
        EXPECT_NEAR(host::Length(p), 1.0, 2 * tolerance) << tolerance;
      }
    }
  }
}

TEST(FitPathElements, ALoopNarrowerThanTheToleranceStaysClosed) {
  // A sliver of four lines left over from a shadow's outline, 0.04 long and under 0.005 wide:
  // the line fit alone leaves one open line.
  const Point2D start = {4.914764210935256, 1.8575590245996898};
  PathRecord path = TestPath(start).Lines({{4.886134195016216, 1.8333499755185967},
                                           {4.911479735107554, 1.8495723731373739},
                                           {4.916221863846956, 1.8563709908006787},
                                           start});
  const PathRecord source = path;
  ASSERT_EQ(FitPathElements(0.021, path), Code::kDone);
  EXPECT_TRUE(PathEndsMeet(path));
  EXPECT_EQ(path.points, source.points);

  // A loop wide enough to fit keeps being fitted.
  PathRecord square = TestPath({0, 0}).Lines(
      {{1, 0}, {2, 0}, {2, 0.001}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}});
  ASSERT_EQ(FitPathElements(0.021, square), Code::kDone);
  EXPECT_TRUE(PathEndsMeet(square));
  EXPECT_LT(square.element_count, 9);
}

TEST(FitPathElements, APolygonOfLongEdgesGainsNoElements) {
  // The outline of a block letter L a quarter inch high, at the finest smoothing: the line fit
  // gives each edge a cubic and each corner between its spans a rounding cubic of its own, more
  // elements than the lines it was handed. The lines stay as they are.
  const std::initializer_list<Point2D> corners = {
      {0.6, 0}, {0.6, 0.05}, {0.1, 0.05}, {0.1, 0.6}, {0.14, 0.6}, {0.14, 0.65}, {0, 0.65}};
  PathRecord closed = TestPath({0, 0}).Lines(corners).Line({0, 0});
  const PathRecord source = closed;
  ASSERT_EQ(FitPathElements(0.002, closed), Code::kDone);
  EXPECT_EQ(closed.points, source.points);
  EXPECT_EQ(closed.element_count, source.element_count);

  // The same edges as a run inside an open path: the cubic after them is fitted on its own.
  PathRecord open = TestPath({0, 0}).Lines(corners).Cubic({0, 0.55}, {0.02, 0.5}, {0.05, 0.45});
  const PathRecord open_source = open;
  ASSERT_EQ(FitPathElements(0.002, open), Code::kDone);
  EXPECT_EQ(open.points, open_source.points);
  EXPECT_EQ(open.codes, open_source.codes);

  // A run that a fit does shorten keeps its fit.
  PathRecord bend = TestPath({1, 0});
  for (int i = 1; i <= 24; ++i) {
    const double a = kPi / 2 * i / 24;
    bend.points.push_back({std::cos(a), std::sin(a)});
    bend.codes.push_back(ElementCode::kLineEnd);
    ++bend.element_count;
  }
  ASSERT_EQ(FitPathElements(0.002, bend), Code::kDone);
  EXPECT_LT(bend.element_count, 24);
}

TEST(FitPathElements, RefusesWhatItCannotMeasure) {
  struct Case {
    const char* name;
    PathRecord path;
    Code code;
  };
  const Case cases[] = {
      {"a repeated node", TestPath({0, 0}).Lines({{1, 0}, {1, 0}, {2, 0}}), Code::kDegenerate},
      {"a closed single cubic", TestPath({0, 0}).Cubic({2, 2}, {-2, 2}, {0, 0}), Code::kDegenerate},
      {"an arc", TestPath({1, 0}).Line({2, 0}).Arc({0, 0}, 1.0), Code::kBadElement},
      {"no elements", PathRecord{}, Code::kBadArgument},
  };
  for (const Case& c : cases) {
    PathRecord path = c.path;
    EXPECT_EQ(FitPathElements(0.01, path), c.code) << c.name;
    EXPECT_EQ(path.points, c.path.points) << c.name << ": the path is left as it was";
  }
}

}  // namespace
}  // namespace kelvra
