// Meetings of whole paths: order, shared nodes, coincident elements, mixed element types and
// damaged paths.
#include "kelvra/kernel/intersect/path_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "tests/kelvra/kernel/intersect/path_fixtures.h"

namespace kelvra {
namespace {

using testing::ArcCircle;
using testing::Cubics;
using testing::Polyline;

const PathRecord kSquareA = Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
const PathRecord kSquareB = Polyline({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}});
const host::Cubic kArch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};

std::vector<PathCrossing> Crossings(const PathRecord& a, const PathRecord& b) {
  Result<std::vector<PathCrossing>> found = IntersectPaths(a, b);
  EXPECT_TRUE(found.ok()) << static_cast<int>(found.code());
  return found.ok() ? *found : std::vector<PathCrossing>{};
}

TEST(IntersectPaths, OverlappingSquaresCrossTwiceInOrder) {
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, kSquareB);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[0].on_a, (PathPlace{1, 0.5}));
  EXPECT_EQ(crossings[0].on_b, (PathPlace{0, 0.5}));
  EXPECT_EQ(crossings[0].point, (Point2D{2, 1}));
  EXPECT_EQ(crossings[1].on_a, (PathPlace{2, 0.5}));
  EXPECT_EQ(crossings[1].on_b, (PathPlace{3, 0.5}));
  EXPECT_EQ(crossings[1].point, (Point2D{1, 2}));
}

TEST(IntersectPaths, CrossingAtACornerComesFromBothSidesOfIt) {
  // The diagonal passes the square's corner (2, 2): the end of one side, the start of the next.
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, Polyline({{1, 3}, {3, 1}}));
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[0].on_a, (PathPlace{1, 1.0}));
  EXPECT_EQ(crossings[1].on_a, (PathPlace{2, 0.0}));
}

TEST(IntersectPaths, LineThroughACircleOfArcs) {
  const PathRecord circle = ArcCircle({0, 0}, 1, 4, 0.3);
  const std::vector<PathCrossing> across = Crossings(Polyline({{-2, 0}, {2, 0}}), circle);
  ASSERT_EQ(across.size(), 2u);  // in the order of the arcs: the second, then the fourth
  EXPECT_NEAR(across[0].point.x, -1.0, 1e-12);
  EXPECT_NEAR(across[1].point.x, 1.0, 1e-12);

  // Through the joints of the arcs: each crossing from the arcs that meet there, as far as
  // their boxes reach the line (rounding may lift one a hair above it).
  const PathRecord quarters = ArcCircle({0, 0}, 1, 4);
  const std::vector<PathCrossing> joints = Crossings(Polyline({{-2, 0}, {2, 0}}), quarters);
  int left = 0;
  int right = 0;
  for (const PathCrossing& c : joints) {
    EXPECT_NEAR(std::fabs(c.point.x), 1.0, 1e-12);
    EXPECT_TRUE(c.on_b.t == 0.0 || c.on_b.t == 1.0);
    (c.point.x < 0 ? left : right) += 1;
  }
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
}

TEST(IntersectPaths, IdenticalCurvesAreNoCrossingButDoMeet) {
  const PathRecord arch = Cubics({kArch});
  EXPECT_TRUE(Crossings(arch, arch).empty());
  EXPECT_EQ(PathsIntersect(arch, arch).value_or(false), true);

  const PathRecord line = Polyline({{1, -1}, {1, 2}});
  EXPECT_EQ(PathsIntersect(line, arch).value_or(false), true);
  const std::vector<PathCrossing> crossing = Crossings(line, arch);
  ASSERT_EQ(crossing.size(), 1u);
  EXPECT_NEAR(crossing[0].point.x, 1.0, 1e-9);
  EXPECT_NEAR(kArch.At(crossing[0].on_b.t).x, 1.0, 1e-9);
}

// The left sides of two "e"s of two faces, each a curve down to a node with an upright
// tangent and a curve on from it. The first's node lies four ten-millionths beside the second,
// which crosses the first once, at an angle of eight thousandths, five hundred-thousandths below
// that node: on the curve after it. The curve before the node comes within the tolerance of the
// second at its end but does not cross it, so the one crossing is reported once.
TEST(IntersectPaths, CrossingJustPastANodeIsReportedOnce) {
  const PathRecord first = Cubics({{{1.0186933534743208, 1.0770392749244735},
                                    {1.009818731117825, 1.069297583081573},
                                    {1.0047205438066467, 1.0558912386706965},
                                    {1.0047205438066467, 1.0404078549848954}},
                                   {{1.0047205438066467, 1.0404078549848954},
                                    {1.0047205438066467, 1.0143504531722058},
                                    {1.018315709969789, 0.9981117824773413},
                                    {1.0400302114803637, 0.9981117824773413}}});
  const PathRecord second = Cubics({{{1.0255805515239589, 1.0783744557329804},
                                     {1.0107039187227913, 1.0696661828737604},
                                     {1.0047169811320775, 1.0585994194485016},
                                     {1.0047169811320775, 1.0395500725689577}},
                                    {{1.0047169811320775, 1.0395500725689577},
                                     {1.0047169811320775, 1.0283018867924651},
                                     {1.0074383164005838, 1.0185050798258426},
                                     {1.012336719883895, 1.01161103047896}}});
  for (const auto& [a, b] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    const std::vector<PathCrossing> crossings = Crossings(*a, *b);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_NEAR(crossings[0].point.y, 1.04036, 1e-5);
  }
}

// A curve that comes to a node at a shallow angle, the node a hair inside a second curve, and
// turns back there: the band in which the first runs within the tolerance of the second reaches
// further from the node than a meeting at the node would lie, but nothing crosses there. Raised
// by a few thousand-millionths, the node lies a hair outside, and the path crosses the second
// curve on its way in and again on its way out.
TEST(IntersectPaths, CurveThatTurnsBackAHairInsideAnotherMeetsItOnlyWhereItCrosses) {
  const PathRecord curve = Cubics({{{2.3226521, 0.91202638},
                                    {2.1811769, 0.91168179},
                                    {2.0337397, 0.89620107},
                                    {1.949537, 0.85600473}}});
  for (const auto& [raise, meetings] : {std::pair{0.0, 0u}, std::pair{4e-9, 2u}}) {
    const PathRecord hairpin = Cubics({{{2.7467682, 0.908438 + raise},
                                        {2.259978, 0.91202638 + raise},
                                        {2.1988728, 0.90868376 + raise},
                                        {2.1422741, 0.90241635 + raise}},
                                       {{2.1422741, 0.90241635 + raise},
                                        {2.8416802, 0.79210994 + raise},
                                        {2.7819831, 0.83472833 + raise},
                                        {2.7059974, 0.85938014 + raise}}});
    for (const auto& [a, b] : {std::pair{&curve, &hairpin}, std::pair{&hairpin, &curve}}) {
      const std::vector<PathCrossing> crossings = Crossings(*a, *b);
      EXPECT_EQ(crossings.size(), meetings) << raise;
      for (const PathCrossing& crossing : crossings) {
        EXPECT_NEAR(crossing.point.x, 2.1422741, 1e-4) << raise;
      }
    }
  }
}

// Two strokes of a serif letter. The second passes through the smooth node of the first at
// a fifth of a milliradian, the node a two-thousandth of a millionth off it, and crosses the
// curve after the node a millionth and a half past it; before the node the two run within the
// tolerance back to where the second crossed the first on its way in. Both curves at the node
// come within the tolerance of the second, and each may report the one crossing there.
TEST(IntersectPaths, ShallowCrossingThroughANodeIsReportedOnce) {
  const PathRecord first = Cubics({{{11.53355979, 7.052881382},
                                    {12.17171193, 5.707625396},
                                    {12.28769412, 5.762593593},
                                    {12.37112012, 5.87702045}},
                                   {{12.37112012, 5.87702045},
                                    {12.45464529, 5.991583344},
                                    {12.49771087, 6.15905908},
                                    {12.49771087, 6.383528691}}});
  const PathRecord second = Cubics({{{12.20892259, 5.744658068},
                                     {12.35638473, 5.80660254},
                                     {12.44030301, 5.961959476},
                                     {12.47094598, 6.110962353}}});
  const Point2D node{12.37112012, 5.87702045};
  for (const auto& [a, b] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
    int near_node = 0, on_the_way_in = 0;
    for (const PathCrossing& crossing : Crossings(*a, *b)) {
      if (std::hypot(crossing.point.x - node.x, crossing.point.y - node.y) < 1e-4) ++near_node;
      if (std::fabs(crossing.point.x - 12.367576) < 1e-5) ++on_the_way_in;
    }
    EXPECT_EQ(near_node, 1);
    EXPECT_EQ(on_the_way_in, 1);
  }
}

TEST(IntersectPaths, PathsApartMeetNothing) {
  const PathRecord far = Polyline({{10, 10}, {11, 11}});
  EXPECT_TRUE(Crossings(kSquareA, far).empty());
  EXPECT_EQ(PathsIntersect(kSquareA, far).value_or(true), false);
  // Boxes that meet with no elements meeting.
  EXPECT_EQ(PathsIntersect(kSquareA, Polyline({{0.5, 0.5}, {1.5, 1.5}})).value_or(true), false);
}

/// A polyline through points given at run time.
PathRecord PolylineThrough(const std::vector<Point2D>& points) {
  PathRecord path;
  for (const Point2D p : points) {
    path.codes.push_back(path.points.empty() ? ElementCode::kStart : ElementCode::kLineEnd);
    path.points.push_back(p);
  }
  path.element_count = static_cast<std::int32_t>(path.points.size()) - 1;
  return testing::Finished(std::move(path));
}

TEST(IntersectPaths, EveryToothOfAZigzagCrossesInPairOrder) {
  // A zigzag of `teeth` lines, each crossing the axis once at x = 0.25 + 0.5 k, against the
  // axis cut into pieces that end between the crossings. Few teeth are read in a row, many
  // through an index: both give every crossing, ordered by the axis piece and then the tooth.
  for (const int teeth : {1, 3, 8, 9, 24}) {
    std::vector<Point2D> zigzag;
    for (int k = 0; k <= teeth; ++k) zigzag.push_back({0.5 * k, k % 2 == 0 ? 1.0 : -1.0});
    std::vector<Point2D> axis{{-1.0, 0.0}};
    for (int k = 0; k <= teeth; k += 3) axis.push_back({0.5 * k + 0.1, 0.0});
    axis.push_back({0.5 * teeth + 1.0, 0.0});
    const std::vector<PathCrossing> crossings =
        Crossings(PolylineThrough(axis), PolylineThrough(zigzag));
    ASSERT_EQ(crossings.size(), static_cast<std::size_t>(teeth)) << teeth;
    for (int k = 0; k < teeth; ++k) {
      const PathCrossing& crossing = crossings[static_cast<std::size_t>(k)];
      EXPECT_EQ(crossing.on_b.segment, k) << teeth;
      EXPECT_NEAR(crossing.point.x, 0.25 + 0.5 * k, 1e-12) << teeth;
      EXPECT_NEAR(crossing.point.y, 0.0, 1e-12) << teeth;
      if (k > 0) {
        EXPECT_GE(crossing.on_a.segment, crossings[static_cast<std::size_t>(k) - 1].on_a.segment)
            << teeth;
      }
    }
  }
}

TEST(IntersectPaths, PathsWithoutElementBoxesAreSearchedAlike) {
  PathRecord bare = kSquareB;
  bare.element_boxes.clear();
  const std::vector<PathCrossing> crossings = Crossings(kSquareA, bare);
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_EQ(crossings[1].on_b, (PathPlace{3, 0.5}));
}

TEST(IntersectPaths, CubicAgainstArcAndDamagedPathsAreRefused) {
  const PathRecord arch = Cubics({kArch});
  const PathRecord circle = ArcCircle({1.5, 0.5}, 1, 4);
  EXPECT_EQ(IntersectPaths(arch, circle).code(), Code::kBadElement);
  EXPECT_EQ(PathsIntersect(circle, arch).code(), Code::kBadElement);

  PathRecord bad_code = kSquareB;
  bad_code.codes[2] = static_cast<ElementCode>(42);
  EXPECT_EQ(IntersectPaths(kSquareA, bad_code).code(), Code::kBadElement);
  EXPECT_EQ(PathsIntersect(kSquareA, bad_code).code(), Code::kBadElement);

  PathRecord cut_short = kSquareB;  // the last line lost its end slot
  cut_short.points.pop_back();
  cut_short.codes.pop_back();
  EXPECT_TRUE(Failed(IntersectPaths(kSquareA, cut_short).code()));
  EXPECT_TRUE(Failed(IntersectPaths(cut_short, kSquareA).code()));

  PathRecord inner = kSquareB;  // a cubic's end code where a line's end belongs
  inner.codes[1] = ElementCode::kCubicEnd;
  EXPECT_EQ(IntersectPaths(kSquareA, inner).code(), Code::kBadElement);

  const PathRecord empty;
  EXPECT_EQ(IntersectPaths(empty, kSquareA).code(), Code::kBadArgument);
  EXPECT_EQ(PathsIntersect(empty, kSquareA).value_or(true), false);
}

}  // namespace
}  // namespace kelvra
