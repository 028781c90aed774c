// Arc refit: round cubics become arcs and merge with their neighbours; a path without such a
// cubic is left alone.
#include "kelvra/tracing/smoothing/arc_refit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kPi = std::numbers::pi;
/// The handle length of a quarter circle of radius 1 as one cubic.
const double kQuarter = 4.0 / 3.0 * std::tan(kPi / 8);

/// `count` cubics of the unit circle from angle `from`, each over `step` radians.
TestPath CircleCubics(TestPath path, double from, double step, int count) {
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [](double a) { return Point2D{std::cos(a), std::sin(a)}; };
  auto tangent = [](double a) { return Point2D{-std::sin(a), std::cos(a)}; };
  for (int i = 0; i < count; ++i) {
    const double a = from + i * step;
    const double b = a + step;
    path.Cubic(at(a) + k * tangent(a), at(b) - k * tangent(b), at(b));
  }
  return path;
}

TEST(RefitCubicsAsArcs, LeavesPathsWithoutRoundCubicsAlone) {
  // Short lines that could merge, an S-shaped cubic and a sharp bend: no arc, no change.
  PathRecord path = TestPath({0, 0})
                        .Lines({{0.001, 0}, {0.002, 0}})
                        .Cubic({1, 1}, {2, -1}, {3, 0})
                        .Cubic({3, 2}, {4, 2}, {3.1, 0});
  const PathRecord before = path;
  ASSERT_EQ(RefitCubicsAsArcs(0.01, path), Code::kDone);
  EXPECT_EQ(path.points, before.points);
  EXPECT_EQ(path.codes, before.codes);
}

TEST(RefitCubicsAsArcs, MergesArcsAndShortLines) {
  struct Case {
    const char* name;
    PathRecord path;
    std::vector<SegmentKind> kinds;
  };
  const Case cases[] = {
      {"two 40 degree arcs of one circle",
       CircleCubics(TestPath({1, 0}), 0, 40 * kPi / 180, 2),
       {SegmentKind::kArc}},
      {"two quarter circles: the half circle is too wide for one arc",
       CircleCubics(TestPath({1, 0}), 0, kPi / 2, 2),
       {SegmentKind::kArc, SegmentKind::kArc}},
      {"a short line between two arcs",
       TestPath({1, 0})
           .Cubic({1, kQuarter}, {kQuarter, 1}, {0, 1})
           .Line({-0.002, 1})
           .Cubic({-0.002 - kQuarter, 1}, {-1.002, kQuarter}, {-1.002, 0}),
       {SegmentKind::kArc, SegmentKind::kArc}},
      {"long collinear lines after an arc",
       TestPath({1, 0}).Cubic({1, kQuarter}, {kQuarter, 1}, {0, 1}).Lines({{-1, 1}, {-2, 1}}),
       {SegmentKind::kArc, SegmentKind::kLine, SegmentKind::kLine}},
  };
  for (const Case& c : cases) {
    PathRecord path = c.path;
    ASSERT_EQ(RefitCubicsAsArcs(0.01, path), Code::kDone) << c.name;
    std::vector<SegmentKind> kinds;
    for (const Segment& s : path.segments()) kinds.push_back(s.kind());
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(path.points.front(), c.path.points.front()) << c.name;
    EXPECT_NEAR(host::PointDistance(path.points.back(), c.path.points.back()), 0.0, 1e-12)
        << c.name;
  }
}

TEST(MergeNeighbourElements, TriesOnlyCandidates) {
  std::vector<MergeNode> lines{{Line{{0, 0}, {1, 0}}, false}, {Line{{1, 0}, {2, 0}}, false}};
  EXPECT_FALSE(*MergeNeighbourElements(0.01, lines));
  EXPECT_EQ(lines.size(), 2U);
  lines.front().candidate = true;
  EXPECT_TRUE(*MergeNeighbourElements(0.01, lines));
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_TRUE(lines.front().candidate);
  std::vector<MergeNode> none;
  EXPECT_EQ(MergeNeighbourElements(0.01, none).code(), Code::kBadArgument);
}

}  // namespace
}  // namespace kelvra
