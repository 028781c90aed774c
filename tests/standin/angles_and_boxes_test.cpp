// The host's angle, box, handle and scaling helpers that the pick tools and editors stand on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "host/geometry.h"
#include "host/state.h"

namespace sarvello::test {
namespace {

using host::Box2D;
using host::Point2D;
constexpr double kPi = std::numbers::pi;

TEST(AnglesTest, DirectionsAndSweepsAreCounterClockwiseInOneTurn) {
  struct Case {
    Point2D to;
    double angle;
  };
  // The last direction lies a hair below the x axis and must come out just under a full turn, not
  // as a small negative angle. The tolerance 1e-15 is little more than the gap between doubles
  // near 2 pi.
  for (const Case& c : std::vector<Case>{{{1, 0}, 0.0},
                                         {{0, 1}, kPi / 2},
                                         {{-1, 0}, kPi},
                                         {{0, -1}, 1.5 * kPi},
                                         {{1, -1e-12}, 2 * kPi - 1e-12}}) {
    const std::optional<double> angle = host::GetLineAngle({0, 0}, c.to);
    ASSERT_TRUE(angle.has_value());
    EXPECT_NEAR(*angle, c.angle, 1e-15);
    EXPECT_GE(*angle, 0.0);
    EXPECT_LT(*angle, 2 * kPi);
  }
  // Points 1e-9 apart count as one and give no direction.
  EXPECT_FALSE(host::GetLineAngle({1, 1}, {1 + 1e-9, 1}).has_value());
  EXPECT_DOUBLE_EQ(host::SetNormalizedAngle(-kPi / 2), 1.5 * kPi);
  EXPECT_DOUBLE_EQ(host::SetNormalizedAngle(5 * kPi), kPi);
  EXPECT_EQ(host::SetNormalizedAngle(-1e-18), 0.0);  // would round to a full turn
  // The sweep runs counter-clockwise from the first angle to the second, so from 1.5 pi to pi / 2
  // it passes 0 and is pi. Equal angles give 0, not a full turn.
  EXPECT_DOUBLE_EQ(host::GetAngleSweep(1.5 * kPi, kPi / 2), kPi);
  EXPECT_DOUBLE_EQ(host::GetAngleSweep(kPi / 2, 1.5 * kPi), kPi);
  EXPECT_DOUBLE_EQ(host::GetAngleSweep(0.25, 0.25), 0.0);
}

TEST(PointBoxesTest, SegmentsMeetBoxesWhenTheyTouchOrCross) {
  const Box2D box{{0, 0}, {2, 1}};
  struct Case {
    Point2D a, b;
    bool meets;
  };
  // The cut corner lies on x + y = 0.5, which meets the box at (0, 0.5) and (0.5, 0). The segment
  // that passes the corner has reached y = 1.37 at x = 0, above the corner (0, 1), although its
  // own bounding box overlaps the box; comparing boxes alone would get it wrong.
  for (const Case& c : std::vector<Case>{{{-1, 0.5}, {3, 0.5}, true},     // through
                                         {{0.5, 0.5}, {1, 0.7}, true},    // inside
                                         {{-1, -1}, {0, 0}, true},        // ends on a corner
                                         {{-1, 2}, {3, 2}, false},        // above
                                         {{-1, 1.5}, {1.5, -1}, true},    // cuts a corner
                                         {{-1, 0.1}, {0.1, 1.5}, false},  // passes the corner
                                         {{2, -1}, {2, 3}, true},         // along an edge
                                         {{3, 3}, {3, 3}, false}}) {      // a point outside
    EXPECT_EQ(host::LineMeetsBox(c.a, c.b, box), c.meets) << c.a.x << "," << c.a.y;
  }
  // An empty box is met by nothing.
  EXPECT_FALSE(host::LineMeetsBox({0, 0}, {1, 1}, Box2D::Empty()));
  const std::vector<Point2D> points{{3, -1}, {0, 2}, {1, 1}};
  EXPECT_EQ(host::GetPointsBox(points), (Box2D{{0, -1}, {3, 2}}));
  EXPECT_TRUE(host::GetPointsBox({}).IsEmpty());
  // The value is the squared distance, 9 + 16, not its root 5.
  EXPECT_DOUBLE_EQ(host::PointPairValue({1, 1}, {4, 5}), 25.0);
}

TEST(HandlesTest, TheNearestHandleWithinTheNearToleranceWinsTiesToTheFirst) {
  // The tolerance lives in a record shared through the host, so the test sets its own before it
  // asks.
  host::GetViewRecord().near_tolerance = 0.05;
  const std::vector<Point2D> handles{{0, 0}, {1, 0}, {1.06, 0}, {1, 0}};
  EXPECT_EQ(host::HitTestHandles({1.03, 0.04}, handles), 1u);             // 1 and 3 tie: the first
  // Here handle 1 is 0.05 away along x and handle 2 just 0.01, so the later one wins by being
  // nearer.
  EXPECT_EQ(host::HitTestHandles({1.05, -0.01}, handles), 2u);            // nearer than 1
  EXPECT_EQ(host::HitTestHandles({0.04, 0.051}, handles), std::nullopt);  // y too far
}

TEST(ScalingTest, ScalesAlongAnAxisOrTheCoordinateAxes) {
  // With no shift, each distance from the centre is scaled by its own factor: 1 + 2 * 2 is 5 and 1
  // + 2 * 1.5 is 4.
  const Point2D scaled = host::ScalePointInPlace({3, 3}, {1, 1}, {0, 0}, 2.0, 1.5);
  EXPECT_EQ(scaled, (Point2D{5, 4}));
  // The expected point comes from adding the third argument before scaling: (3, 3) becomes (4, 2),
  // which is 3 and 1 from the centre; times -1 and 1 that gives (1 - 3, 1 + 1).
  EXPECT_EQ(host::ScalePointInPlace({3, 3}, {1, 1}, {1, -1}, -1.0, 1.0), (Point2D{-2, 2}));
  // Along the diagonal by 2, across it by 0: every point lands on the diagonal.
  const Point2D along = host::RotatePointInPlace({1, 0}, {0, 0}, {1, 1}, 2.0, 0.0);
  // The part of (1, 0) along the diagonal is (0.5, 0.5), doubled to (1, 1); the part across it is
  // dropped.
  EXPECT_NEAR(along.x, 1.0, 1e-15);
  EXPECT_NEAR(along.y, 1.0, 1e-15);
  const Point2D across = host::RotatePointInPlace({1, 0}, {0, 0}, {1, 1}, 1.0, -1.0);
  EXPECT_NEAR(across.x, 0.0, 1e-15);  // mirrored in the diagonal
  EXPECT_NEAR(across.y, 1.0, 1e-15);
  // The length of the axis does not count: (5, 0) acts as the x axis, giving 2 * 2 and 3 * 3.
  EXPECT_EQ(host::RotatePointInPlace({2, 3}, {0, 0}, {5, 0}, 2.0, 3.0), (Point2D{4, 9}));
}

TEST(ScalingTest, FrameHandlesRunClockwiseFromTheBottomLeftAndTurnAboutTheCentre) {
  const Box2D frame{{0, 0}, {4, 2}};
  const std::array<Point2D, 8> upright = host::OffsetPointsByAngle(frame, 0.0);
  // The place in the array tells which handle it is: even places are corners, odd ones the middles
  // of sides.
  const std::array<Point2D, 8> expected{
      {{0, 0}, {0, 1}, {0, 2}, {2, 2}, {4, 2}, {4, 1}, {4, 0}, {2, 0}}};
  EXPECT_EQ(upright, expected);
  const std::array<Point2D, 8> turned = host::OffsetPointsByAngle(frame, kPi / 2);
  for (std::size_t i = 0; i < 8; ++i) {
    // A quarter turn takes an offset (x, y) from the centre to (-y, x). The corner (0, 0) is (-2,
    // -1) from the centre (2, 1) and so lands on (3, -1).
    const Point2D p = expected[i] - frame.Centre();
    EXPECT_NEAR(turned[i].x, 2.0 - p.y, 1e-12) << i;
    EXPECT_NEAR(turned[i].y, 1.0 + p.x, 1e-12) << i;
    // Places i and i + 4 are opposite handles, so their midpoint has to stay on the centre
    // whatever the turn.
    const Point2D opposite = turned[(i + 4) % 8];
    EXPECT_NEAR((turned[i].x + opposite.x) / 2, 2.0, 1e-12);
    EXPECT_NEAR((turned[i].y + opposite.y) / 2, 1.0, 1e-12);
  }
}

TEST(CornerHelpersTest, CollinearityIsRelativeToTheSizeOfTheFigure) {
  EXPECT_TRUE(host::ArePointsCollinear({0, 0}, {2, 0}, {4, 0}));
  // The middle point is 1e-7 off the line here and in the next check. Over a length of 2e6 that is
  // nothing, over 2e-3 it is a visible bend, so a fixed tolerance could not pass both.
  EXPECT_TRUE(host::ArePointsCollinear({0, 0}, {1e6, 1e-7}, {2e6, 0}));
  EXPECT_FALSE(host::ArePointsCollinear({0, 0}, {1e-3, 1e-7}, {2e-3, 0}));
  EXPECT_FALSE(host::ArePointsCollinear({0, 0}, {4, 0}, {4, 4}));
  EXPECT_TRUE(host::ArePointsCollinear({1, 1}, {1, 1}, {1, 1}));
}

TEST(CornerHelpersTest, ATurnWithinTheAngleContinuesStraight) {
  const double five = host::DegreesToRadians(5.0);
  struct Case {
    Point2D after;
    bool straight = false;
  };
  // The path comes along x into (1, 0) and leaves 1 further on, so the tangent is the height that
  // turns it by the given angle; 4.9 and 5.1 degrees lie on either side of the limit, which holds
  // for both directions of turning. The last two cases double back and turn by 90 degrees.
  for (const Case& c : {Case{{2, 0}, true}, Case{{2, std::tan(host::DegreesToRadians(4.9))}, true},
                        Case{{2, std::tan(host::DegreesToRadians(5.1))}, false},
                        Case{{2, -std::tan(host::DegreesToRadians(5.1))}, false},
                        Case{{0, 0}, false}, Case{{1, 1}, false}}) {
    EXPECT_EQ(host::CornerNodeGeometry({0, 0}, {1, 0}, c.after, five), c.straight)
        << c.after.x << "," << c.after.y;
  }
}

TEST(CornerHelpersTest, EachEndSaysWhetherTheCornerLiesAheadOfIt) {
  // The rounded corner of a square: the tangents at (4,2) and (2,4) meet at (4,4).
  const host::CornerSides forward = host::ChooseCornerSide({4, 2}, {0, 1}, {2, 4}, {-1, 0}, {4, 4});
  EXPECT_TRUE(forward.first);
  EXPECT_FALSE(forward.second);
  const host::CornerSides wrapped = host::ChooseCornerSide({2, 4}, {-1, 0}, {4, 2}, {0, 1}, {4, 4});
  EXPECT_FALSE(wrapped.first);
  EXPECT_TRUE(wrapped.second);
}

/// The cubics of an arc as the header describes them: each piece's ends on the circle, its
/// handles along the tangents there, every point from its own angle.
std::vector<Point2D> CurvePointsByAngle(Point2D centre, double radius, double start, double sweep) {
  // The 1e-9 keeps a quarter turn in one piece when the division comes out a hair above 1. The max
  // gives a sweep of 0 one piece as well, where the count would otherwise be 0.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
  const double step = sweep / pieces;
  // The usual handle length for a cubic that follows an arc. It carries the sign of the step, so
  // on a clockwise arc the handles turn round with the sweep.
  const double handle = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
  auto at = [&](double angle) { return centre + host::AngleToUnitVector(angle) * radius; };
  auto tangent = [](double angle) { return host::Perpendicular(host::AngleToUnitVector(angle)); };
  // The start stands twice at the front and the end twice at the back, so an arc of n pieces has
  // 3n + 3 points.
  std::vector<Point2D> points{at(start), at(start)};
  for (int piece = 0; piece < pieces; ++piece) {
    const double from = start + piece * step;
    // The last piece ends at start + sweep itself. Steps added up could miss that by a rounding,
    // and the points are compared exactly.
    const double to = piece + 1 == pieces ? start + sweep : from + step;
    points.push_back(at(from) + tangent(from) * handle);
    points.push_back(at(to) - tangent(to) * handle);
    points.push_back(at(to));
  }
  points.push_back(at(start + sweep));
  return points;
}

TEST(ArcToCurvePointsTest, EveryPointIsTheOneItsAngleGives) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> angle(-7.0, 7.0);
  std::vector<std::array<double, 2>> arcs = {{-0.0, -1.0}, {0.0, kPi / 2}, {1e-300, 2 * kPi}};
  for (int i = 0; i < 300; ++i) arcs.push_back({angle(random), angle(random)});
  for (const auto& [start, sweep] : arcs) {
    const std::vector<Point2D> found = host::ArcToCurvePoints({0.3, -0.2}, 1.7, start, sweep);
    const std::vector<Point2D> expected = CurvePointsByAngle({0.3, -0.2}, 1.7, start, sweep);
    // The loop below indexes both lists by the length of the first.
    ASSERT_EQ(found.size(), expected.size()) << start << " " << sweep;
    for (std::size_t k = 0; k < found.size(); ++k) {
      // Zeros of either sign compare equal, so the sign is checked on its own.
      EXPECT_EQ(std::signbit(found[k].x), std::signbit(expected[k].x));
      EXPECT_EQ(found[k], expected[k]) << start << " " << sweep << " point " << k;
    }
  }
}

TEST(ArcToCurvePointsTest, TheSingleCurveOfAShortArcIsItsOneCubicBitForBit) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> angle(-7.0, 7.0);
  std::uniform_real_distribution<double> turn(-1.6, 1.6);
  // The sweep 1.7 is past a quarter turn and needs two pieces, so it must give no single curve;
  // the random sweeps up to 1.6 cross that limit of 1.5708 as well.
  std::vector<std::array<double, 2>> arcs = {{-0.0, -1.0},    {-0.0, 1.0}, {0.0, kPi / 2},
                                             {1.0, -kPi / 2}, {2.0, 0.0},  {0.5, 1.7}};
  for (int i = 0; i < 300; ++i) arcs.push_back({angle(random), turn(random)});
  for (const auto& [start, sweep] : arcs) {
    const std::vector<Point2D> points = host::ArcToCurvePoints({0.3, -0.2}, 1.7, start, sweep);
    const std::optional<host::Cubic> single =
        host::ArcToSingleCurve({0.3, -0.2}, 1.7, start, sweep, host::AngleToUnitVector(start),
                               host::AngleToUnitVector(start + sweep));
    // Six points are exactly one piece. The cubic is then points 1 to 4, between the doubled ends.
    ASSERT_EQ(single.has_value(), points.size() == 6) << start << " " << sweep;
    if (!single) continue;
    EXPECT_EQ(single->p0, points[1]) << start << " " << sweep;
    EXPECT_EQ(single->p1, points[2]) << start << " " << sweep;
    EXPECT_EQ(single->p2, points[3]) << start << " " << sweep;
    EXPECT_EQ(single->p3, points[4]) << start << " " << sweep;
    EXPECT_EQ(std::signbit(single->p1.y), std::signbit(points[2].y));
  }
}

TEST(CurveBoxesTest, ACurveIsBoxedByItsEndsAndTheTurnsOfEachCoordinate) {
  // Curves whose handles lie between their ends, a quarter circle's among them, are boxed by
  // their ends exactly; the others reach past them, and the box holds the curve and no more.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> anywhere(-3.0, 3.0);
  // 4/3 of the tangent of pi / 8: the handle length of a quarter circle of radius 1.
  constexpr double kQuarterHandle = 0.5522847498307936;
  std::vector<host::Cubic> between = {
      {{1.0, 0.0}, {1.0, kQuarterHandle}, {kQuarterHandle, 1.0}, {0.0, 1.0}},
      {{0.0, 0.0}, {0.0, 0.0}, {2.0, 1.0}, {2.0, 1.0}},
      {{-1.5, 0.25}, {-1.5, 0.25}, {-1.5, 0.25}, {-1.5, 0.25}},
      // Up, back and up again within the ends on x: its turns lie between them.
      {{0.0, 0.0}, {1.0, 0.3}, {0.2, 0.6}, {1.0, 1.0}},
      // Worked out through the turn at its end, its x would reach a hair past that end.
      {{2.408564745668901, 0.0},
       {2.275609489712862, 0.5},
       {-2.816460101798679, 1.0},
       {-2.816460101798679, 1.5}}};
  for (int i = 0; i < 500; ++i) {
    const Point2D from{anywhere(random), anywhere(random)};
    const Point2D to{anywhere(random), anywhere(random)};
    // A point in the box spanned by the two ends, so both handles lie between them on x and on y.
    auto inside = [&] {
      return Point2D{from.x + unit(random) * (to.x - from.x),
                     from.y + unit(random) * (to.y - from.y)};
    };
    const Point2D first = inside();
    Point2D second = inside();
    // Often the last handle on the end's x, so that the curve comes to its end along y.
    if (i % 2 == 0) second.x = to.x;
    between.push_back({from, first, second, to});
  }
  for (const host::Cubic& curve : between) {
    // Exact equality: on these curves no rounding may push the box past an end.
    EXPECT_EQ(host::GetCurveBox(curve), host::MinMaxOfPoints(curve.p0, curve.p3))
        << curve.p1.x << "," << curve.p1.y << " " << curve.p2.x << "," << curve.p2.y;
  }
  for (int i = 0; i < 200; ++i) {
    const host::Cubic curve{{anywhere(random), anywhere(random)},
                            {anywhere(random), anywhere(random)},
                            {anywhere(random), anywhere(random)},
                            {anywhere(random), anywhere(random)}};
    const Box2D box = host::GetCurveBox(curve);
    // The samples lie on the curve, so their box can be too small but, apart from rounding, not
    // too large. The true box must hold it and exceed it by very little.
    Box2D sampled;
    constexpr int kSamples = 20000;
    for (int k = 0; k <= kSamples; ++k) {
      host::ExtendBBox(host::EvalCurvePoint(curve, static_cast<double>(k) / kSamples), sampled);
    }
    constexpr double kSlack = 1e-12;
    EXPECT_TRUE(box.min.x <= sampled.min.x + kSlack && box.min.y <= sampled.min.y + kSlack &&
                box.max.x >= sampled.max.x - kSlack && box.max.y >= sampled.max.y - kSlack);
    // Between samples the curve strays less than this from them.
    constexpr double kSampleGap = 1e-6;
    EXPECT_NEAR(box.min.x, sampled.min.x, kSampleGap);
    EXPECT_NEAR(box.min.y, sampled.min.y, kSampleGap);
    EXPECT_NEAR(box.max.x, sampled.max.x, kSampleGap);
    EXPECT_NEAR(box.max.y, sampled.max.y, kSampleGap);
  }
}

TEST(ArcBoxesTest, TheBoxTakesEveryQuarterTurnThatTheSweepPassesBitForBit) {
  // The box by its definition: the end points and each quarter turn whose remainder from the
  // start, always taken, lies within the sweep. Starts on both sides of the turns around 0 and
  // far beyond them, where a quarter turn lies more than a turn from the start.
  const Point2D centre{0.75, -2.5};
  constexpr double kRadius = 1.3;
  auto by_definition = [&](double start, double sweep) {
    // A clockwise arc covers the same points as the counter-clockwise one from its other end, so
    // the loop need deal with positive sweeps alone.
    if (sweep < 0.0) {
      start += sweep;
      sweep = -sweep;
    }
    auto at = [&](double angle) { return centre + host::AngleToUnitVector(angle) * kRadius; };
    Box2D box = host::MinMaxOfPoints(at(start), at(start + sweep));
    for (int quarter = 0; quarter < 4; ++quarter) {
      const double angle = quarter * host::kQuarterTurn;
      // fmod keeps the sign of its first argument, so a negative remainder is moved up by a turn.
      // From 1e-9 before -pi / 2, the turn at 3 pi / 2 lies 2 pi + 1e-9 ahead, leaving 1e-9, and a
      // sweep of 0.4 passes it. From 1e-9 after -pi / 2 the remainder is nearly a whole turn and
      // the same sweep misses it.
      double offset = std::fmod(angle - start, host::kFullTurn);
      if (offset < 0.0) offset += host::kFullTurn;
      if (offset <= sweep) host::ExtendBBox(at(angle), box);
    }
    return box;
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<double> anywhere(-20.0, 20.0);
  std::vector<double> starts = {0.0,
                                -0.0,
                                kPi / 2,
                                -kPi / 2,
                                -kPi / 2 - 1e-9,
                                -kPi / 2 + 1e-9,
                                2 * kPi,
                                2 * kPi - 1e-9,
                                -2 * kPi,
                                3 * kPi,
                                -7.0,
                                7.0,
                                13.0,
                                -13.0};
  for (int i = 0; i < 200; ++i) starts.push_back(anywhere(random));
  // Both signs are covered, a sweep of nothing, and 6.28, which stops just short of a full turn.
  const std::vector<double> sweeps = {0.0, 0.4, kPi / 2, -kPi / 2, kPi, 4.0, 6.0, -6.0, 6.28};
  for (double start : starts) {
    for (double sweep : sweeps) {
      // What comes back is the box of the arc, not its two end points.
      const Box2D box = host::GetArcEndPoints(centre, kRadius, start, sweep);
      const Box2D expected = by_definition(start, sweep);
      EXPECT_EQ(box, expected) << start << " " << sweep;
    }
  }
}

}  // namespace
}  // namespace sarvello::test

namespace sarvello::test {
namespace {

TEST(CirclesTest, TheCircleThroughThreePointsRunsCounterClockwisePastTheMiddleOne) {
  struct Case {
    std::array<Point2D, 3> points;
    double start;
    double sweep;
  };
  // Counter-clockwise points start at the first; clockwise ones at the last.
  for (const Case& c : std::vector<Case>{{{{{1, 0}, {0, 1}, {-1, 0}}}, 0.0, kPi},
                                         {{{{-1, 0}, {0, 1}, {1, 0}}}, 0.0, kPi},
                                         {{{{0, -1}, {1, 0}, {0, 1}}}, 1.5 * kPi, kPi},
                                         {{{{1, 0}, {0, -1}, {0, 1}}}, 0.5 * kPi, 1.5 * kPi}}) {
    const std::optional<host::CircleArc> arc =
        host::CircleThroughThreePoints(c.points[0], c.points[1], c.points[2]);
    ASSERT_TRUE(arc.has_value());
    EXPECT_NEAR(arc->centre.x, 0.0, 1e-12);
    EXPECT_NEAR(arc->centre.y, 0.0, 1e-12);
    EXPECT_NEAR(arc->radius, 1.0, 1e-12);
    EXPECT_NEAR(arc->start, c.start, 1e-12);
    EXPECT_NEAR(arc->sweep, c.sweep, 1e-12);
  }
  // No circle passes through three points on a line, nor is one fixed when two of the points are
  // the same.
  EXPECT_FALSE(host::CircleThroughThreePoints({0, 0}, {1, 1}, {3, 3}).has_value());
  EXPECT_FALSE(host::CircleThroughThreePoints({0, 0}, {0, 0}, {3, 1}).has_value());
}

TEST(CirclesTest, TheSmoothCurveThroughEvenPointsOnALineIsTheLineInThirds) {
  // The curve spans the two middle points, from (1, 0) to (2, 0); the outer two shape it. The
  // array holds its two handles and its end, while the start is left to the caller.
  const std::array<Point2D, 3> cubic = host::PointsToNodeArray({0, 0}, {1, 0}, {2, 0}, {3, 0});
  EXPECT_DOUBLE_EQ(cubic[0].x, 1.0 + 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(cubic[1].x, 2.0 - 1.0 / 3.0);
  EXPECT_EQ(cubic[2].x, 2.0);
  for (const Point2D& p : cubic) EXPECT_EQ(p.y, 0.0);
}

}  // namespace
}  // namespace sarvello::test
