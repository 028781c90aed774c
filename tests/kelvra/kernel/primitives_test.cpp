// The kernel's small numeric routines at the thresholds their callers rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kelvra/exports.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/curve_points.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {
namespace {

// Checks the kernel's distance, vector, line, angle, curve and arc routines against worked values,
// mostly on either side of a tolerance. Most tests stand alone and state the expected result as a
// number or a code. Two others draw inputs from generators with fixed seeds and compare a decision
// with the one that full angles give: the turn limits against TurnAngle, and AddArcAngles against
// SweepByAngles, the reference kept below. Those comparisons are exact, so a change of rounding in
// either route can show up as a failure.
constexpr double kTight = 1e-12;

TEST(Distances, ReadZeroAtOrBelowTheSquaredThreshold) {
  // The square of 1e-7 is 1e-14 and reads as exactly zero, while the square of 1e-6 is 1e-12 and
  // still gives its root.
  EXPECT_EQ(::BZ_Distptpt(0, 0, 1e-7, 0), 0.0);
  EXPECT_NEAR(::BZ_Distptpt(0, 0, 1e-6, 0), 1e-6, 1e-18);
  EXPECT_DOUBLE_EQ(::BZ_Distptpt(1, 1, 4, 5), 5.0);
  // The argument is already a square: the plain root of 1e-13 would be about 3.2e-7. The vector
  // below has the square 9e-14 and falls under the threshold too.
  EXPECT_EQ(SafeSqrt(1e-13), 0.0);
  EXPECT_EQ(VectorLength({3e-7, 0}), 0.0);
}

TEST(Vectors, NormaliseOnlyVectorsWithADirection) {
  Point2D tiny{3e-7, 0};
  EXPECT_EQ(NormalizeVector(tiny), Code::kDegenerate);
  // Failure overwrites the vector with zero, so a caller that needs the old value must keep a
  // copy.
  EXPECT_EQ(tiny, (Point2D{0, 0}));
  Point2D small{1e-6, 0};
  EXPECT_EQ(NormalizeVector(small), Code::kDone);
  EXPECT_EQ(small, (Point2D{1, 0}));
  EXPECT_EQ(UnitVectorBetween({1, 1}, {1, 1}).code(), Code::kDegenerate);
  EXPECT_FALSE(UnitDirection({2, 2}, {2, 2}).ok);
  // The offset is (3, 4), so the length is 5 and the direction's x is 3 / 5.
  const UnitDirectionResult d = UnitDirection({1, 1}, {4, 5});
  EXPECT_TRUE(d.ok);
  EXPECT_DOUBLE_EQ(d.length, 5.0);
  EXPECT_DOUBLE_EQ(d.direction.x, 0.6);
}

TEST(Vectors, TellSameAndOppositeDirections) {
  // The flag decides whether opposite vectors count as parallel: the same pair reads kNot without
  // it and kOpposite with it.
  EXPECT_EQ(DirectionsParallel(false, {1, 0}, {-1, 0}).relation, Parallelism::kNot);
  EXPECT_EQ(DirectionsParallel(true, {1, 0}, {-1, 0}).relation, Parallelism::kOpposite);
  // The second vector leans by about 0.0001 / 5 = 2e-5 radians, which still counts as parallel.
  EXPECT_EQ(DirectionsParallel(false, {1, 0}, {5, 0.0001}).relation, Parallelism::kSameSense);
  EXPECT_EQ(DirectionsParallel(true, {0, 0}, {1, 0}).code, Code::kDegenerate);
  EXPECT_EQ(DirectionRelation({1, 0}, {2, 0}, 1e-9), DirectionKind::kSameSense);
  EXPECT_EQ(DirectionRelation({1, 0}, {-2, 0}, 1e-9), DirectionKind::kOpposite);
  EXPECT_EQ(DirectionRelation({1, 0}, {1, 1}, 1e-9), DirectionKind::kNotParallel);
}

TEST(Lines, SideOfLineUsesTheUnnormalisedCrossProduct) {
  // The cross product is 1 * 0.00005 = 5e-5 and counts as on the line. In the next two it is 1e-3
  // in size, where positive means left and negative right.
  EXPECT_EQ(SideOfLine({0, 0}, {1, 0}, {0.5, 0.00005}), LineSide::kOn);
  EXPECT_EQ(SideOfLine({0, 0}, {1, 0}, {0.5, 0.001}), LineSide::kLeft);
  EXPECT_EQ(SideOfLine({0, 0}, {1, 0}, {0.5, -0.001}), LineSide::kRight);
  // A longer line scales the cross product: the same offset is off the line.
  EXPECT_EQ(SideOfLine({0, 0}, {10, 0}, {0.5, 0.00005}), LineSide::kLeft);
}

TEST(Lines, PathSideIsThatOfTheFirstPointOffTheLine) {
  PathRecord path;
  path.points = {{0, 0}, {1, 0}, {2, -1}, {3, 1}};
  // The first two points lie on the line and are passed over. (2, -1) settles the side, and (3, 1)
  // on the left no longer matters.
  EXPECT_EQ(*PathSideOfLine({0, 0}, {1, 0}, &path), LineSide::kRight);
  path.points = {{0, 0}, {5, 0}};
  EXPECT_EQ(*PathSideOfLine({0, 0}, {1, 0}, &path), LineSide::kOn);
  EXPECT_EQ(PathSideOfLine({0, 0}, {1, 0}, nullptr).code(), Code::kEmpty);
}

TEST(Lines, ProjectionIsUnclampedAndADegenerateLineProjectsOntoItsEnd) {
  const Projection p = ProjectPointOnSegment({3, 2}, {0, 0}, {1, 0});
  EXPECT_DOUBLE_EQ(p.t, 3.0);
  EXPECT_DOUBLE_EQ(p.distance, 2.0);
  const Projection q = ProjectPointOnSegment({3, 4}, {0, 0}, {1e-7, 0});
  EXPECT_EQ(q.t, 1.0);
  EXPECT_EQ(q.foot, (Point2D{1e-7, 0}));
}

TEST(Lines, IntersectionKinds) {
  const LineIntersection crossing = IntersectLines({0, 0}, {2, 0}, {1, -1}, {1, 1});
  EXPECT_EQ(crossing.kind, LineMeeting::kCrossing);
  EXPECT_DOUBLE_EQ(crossing.t_first, 0.5);
  EXPECT_DOUBLE_EQ(crossing.t_second, 0.5);
  // An offset of 1e-9 is taken as the same line, one of 1e-3 as a separate parallel.
  EXPECT_EQ(IntersectLines({0, 0}, {1, 0}, {0, 1e-9}, {1, 1e-9}).kind, LineMeeting::kCollinear);
  const LineIntersection apart = IntersectLines({0, 0}, {1, 0}, {0, 1e-3}, {1, 1e-3});
  EXPECT_EQ(apart.kind, LineMeeting::kParallel);
  // Without a crossing the point reads (0, 0), so the kind has to be looked at before the point is
  // used.
  EXPECT_EQ(apart.point, (Point2D{0, 0}));
}

TEST(Lines, BoxesWithinMarginCountTouching) {
  const Box2D a{{0, 0}, {1, 1}};
  EXPECT_TRUE(BoxesWithinMargin(a, {{1, 0}, {2, 1}}, 0.0));
  EXPECT_FALSE(BoxesWithinMargin(a, {{1.1, 0}, {2, 1}}, 0.05));
  // The gap equals the margin only if the sum is formed as 1 + 0.1, which rounds to 1.1. Computed
  // as 1.1 - 1 the gap comes out slightly above 0.1, so rearranging the comparison can flip this
  // result.
  EXPECT_TRUE(BoxesWithinMargin(a, {{1.1, 0}, {2, 1}}, 0.1));
}

struct AngleCase {
  double (*routine)(double);
  double in;
  double out;
};

TEST(Angles, NormalisationTable) {
  // WrapAngle2Pi drops whole turns but keeps the sign, so -kPi stays as it is and a range from 0
  // needs AngleTo0To2Pi after it. SupplementAngle works on the size and puts the sign back: -1
  // gives -(kPi - 1).
  const AngleCase cases[] = {
      {WrapAngle2Pi, kTwoPi, 0.0},
      {WrapAngle2Pi, -kTwoPi, 0.0},
      {WrapAngle2Pi, 5 * kPi, kPi},
      {WrapAngle2Pi, -kPi, -kPi},
      {AngleToMinusPiToPi, 1.5 * kPi, -0.5 * kPi},
      {AngleToMinusPiToPi, -1.5 * kPi, 0.5 * kPi},
      {AngleToMinusPiToPi, kPi, kPi},
      {AngleTo0To2Pi, -0.5, kTwoPi - 0.5},
      {AngleTo0To2Pi, 0.5, 0.5},
      {AngleToMinus2PiTo0, 0.5, 0.5 - kTwoPi},
      {ShiftAngleByTurn, 0.0, -kTwoPi},
      {SupplementAngle, 1.0, kPi - 1.0},
      {SupplementAngle, -1.0, -kPi + 1.0},
      {AcosClamped, 1.0000001, 0.0},
      {AcosClamped, -1.0, kPi},
      {AcosClamped, 0.0, 0.5 * kPi},
  };
  for (const AngleCase& c : cases) EXPECT_NEAR(c.routine(c.in), c.out, kTight) << c.in;
}

TEST(Angles, TurnBetweenDirections) {
  EXPECT_NEAR(TurnAngle({1, 0}, {0, 1}), 0.5 * kPi, kTight);
  EXPECT_NEAR(TurnAngle({1, 0}, {-1, 0}), kPi, kTight);
  // A zero vector is read as pointing along +x, so the turn to (0, 1) is a quarter.
  EXPECT_NEAR(TurnAngle({0, 0}, {0, 1}), 0.5 * kPi, kTight);
  EXPECT_NEAR(TurnAngle({0, 1}, {1, 0}), -0.5 * kPi, kTight);
  // The directions lie at about -kPi + 0.01 and kPi - 0.01. Their difference of 2 kPi - 0.02 is
  // brought back into range as -0.02.
  EXPECT_NEAR(TurnAngle({-1, -0.01}, {-1, 0.01}), -0.02, 1e-4);
  // Both components are too small to give a direction, so the third argument comes back.
  EXPECT_EQ(Atan2Guarded(1e-7, 1e-7, 7.0), 7.0);
}

TEST(Angles, TurnLimitsTellWhatTheTurnAngleTells) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  std::uniform_real_distribution<double> scale(-8.0, 3.0);
  const double limits[] = {0.087266462, 0.34906585, 3.140719989};
  // Offsets from the limit: clear, near, at the cosine's slack, and beneath any rounding.
  const double offsets[] = {0.3, 1e-3, 1e-6, 3e-8, 1e-9, 1e-12, 0.0};
  int cases = 0;
  for (int round = 0; round < 2000; ++round) {
    const double limit = limits[round % 3];
    const double from = angle(random);
    // The parity of the round picks the side of the limit and round % 4 the sense of the turn.
    // With three limits, every combination comes up once in 12 rounds.
    const double offset = offsets[random() % std::size(offsets)] * (round % 2 ? 1 : -1);
    const double turn = (limit + offset) * (round % 4 < 2 ? 1 : -1);
    // Lengths from far below the arc tangent's guard to well above one.
    const Point2D u = Point2D{std::cos(from), std::sin(from)} * std::pow(10.0, scale(random));
    const Point2D v =
        Point2D{std::cos(from + turn), std::sin(from + turn)} * std::pow(10.0, scale(random));
    // The expected answer comes from TurnAngle, not from limit + offset: 3.140719989 + 0.3 passes
    // the half turn and reads back as about 2.84, which is within the limit.
    const double exact = std::fabs(TurnAngle(u, v));
    ASSERT_EQ(TurnExceeds(u, v, limit), exact > limit) << round;
    ASSERT_EQ(TurnWithin(u, v, limit), exact <= limit) << round;
    if (TurnClearlyBeyond(u, v, std::cos(limit))) ++cases;
  }
  EXPECT_GT(cases, 500);  // the clear ones, most of those long enough, go by the cosine
  const Point2D none{0.0, 0.0};
  const Point2D nan{std::nan(""), 1.0};
  for (const Point2D w : {none, nan}) {
    EXPECT_FALSE(TurnClearlyBeyond(w, {1, 0}, std::cos(0.1)));
    // Should the angle be NaN, both comparisons are false, so TurnWithin cannot simply be the
    // negation of TurnExceeds.
    EXPECT_EQ(TurnWithin({1, 0}, w, 0.1), std::fabs(TurnAngle({1, 0}, w)) <= 0.1);
    EXPECT_EQ(TurnExceeds({1, 0}, w, 0.1), std::fabs(TurnAngle({1, 0}, w)) > 0.1);
  }
}

TEST(Angles, AngleBetweenVectorsStaysFiniteForParallelVectors) {
  EXPECT_NEAR(*AngleBetweenVectors({1, 0}, {0, 2}), 0.5 * kPi, kTight);
  EXPECT_EQ(AngleBetweenVectors({0, 0}, {1, 0}).code(), Code::kUndecided);
  // Unit vectors of these are parallel, but their dot product rounds past 1.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(-1e3, 1e3);
  for (int i = 0; i < 2000; ++i) {
    const Point2D v{coordinate(random), coordinate(random)};
    const Result<double> same = AngleBetweenVectors(v, v * 3.0);
    const Result<double> opposite = AngleBetweenVectors(v, v * -7.0);
    ASSERT_TRUE(std::isfinite(*same) && std::isfinite(*opposite));
    // The arc cosine is steep near 1: a dot product short by 1e-16 already gives an angle of about
    // 1.4e-8. That rules out kTight here.
    EXPECT_NEAR(*same, 0.0, 1e-7);
    EXPECT_NEAR(*opposite, kPi, 1e-7);
  }
}

TEST(Angles, SortAngleTagsBySelection) {
  std::vector<AngleTag> tags{{2.0, 1}, {0.5, 2}, {1.0, 3}, {0.5, 4}};
  SortAngleTags(tags);
  const std::vector<std::int16_t> order{tags[0].tag, tags[1].tag, tags[2].tag, tags[3].tag};
  // Tags 2 and 4 share the angle 0.5 and keep their order. Taking the last of equal angles first
  // would put 4 in front.
  EXPECT_EQ(order, (std::vector<std::int16_t>{2, 4, 3, 1}));
}

TEST(CurvePoints, SegmentPointAndDerivative) {
  EXPECT_EQ(*PointOnSegment({0, 0}, {2, 4}, 0.25, EvalOrder::kPoint), (Point2D{0.5, 1}));
  // The tangent is the whole chord, neither scaled to unit length nor dependent on t.
  EXPECT_EQ(*PointOnSegment({0, 0}, {2, 4}, 0.25, EvalOrder::kTangent), (Point2D{2, 4}));
  EXPECT_EQ(PointOnSegment({1, 1}, {1, 1}, 0.5, EvalOrder::kTangent).code(), Code::kDegenerate);
  EXPECT_EQ(PointOnSegment({0, 0}, {1, 1}, 0.5, EvalOrder::kSecond).code(), Code::kBadArgument);
}

TEST(CurvePoints, BezierTangentSkipsStalledControlPoints) {
  const Cubic start_stalls{{0, 0}, {0, 0}, {1, 2}, {3, 3}};
  // The first two control points coincide, so the derivative at 0 vanishes. The next point steps
  // in: 3 * ((1, 2) - (0, 0)) = (3, 6). At the other end it is 3 * ((3, 3) - (1, 2)) = (6, 3).
  EXPECT_EQ(*BezierTangentAt(start_stalls, 0.0, EvalOrder::kTangent), (Point2D{3, 6}));
  const Cubic end_stalls{{0, 0}, {1, 2}, {3, 3}, {3, 3}};
  EXPECT_EQ(*BezierTangentAt(end_stalls, 1.0, EvalOrder::kTangent), (Point2D{6, 3}));
  const Cubic arch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  const Point2D middle = *BezierTangentAt(arch, 0.5, EvalOrder::kTangent);
  EXPECT_NEAR(middle.x, arch.DerivativeAt(0.5).x, kTight);
  EXPECT_NEAR(middle.y, 0.0, kTight);
  EXPECT_EQ(*BezierTangentAt(arch, 0.5, EvalOrder::kPoint), (Point2D{1.5, 0.75}));
  const Cubic point{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  EXPECT_EQ(BezierTangentAt(point, 0.3, EvalOrder::kTangent).code(), Code::kDegenerate);
}

TEST(CurvePoints, BoundingBoxOfPoints) {
  EXPECT_FALSE(PointsBoundingBox({}).has_value());
  const std::vector<Point2D> points{{1, 5}, {-2, 3}, {4, -1}};
  const Box2D box = *PointsBoundingBox(points);
  // The corner is no point of the input: x comes from the second point and y from the third.
  EXPECT_EQ(box.min, (Point2D{-2, -1}));
  EXPECT_EQ(box.max, (Point2D{4, 5}));
}

TEST(ThreePointArc, RunsThroughTheMiddlePointInEitherSense) {
  const ThreePointArc clockwise = ArcFromThreePoints({0, 0}, {1, 1}, {2, 0});
  EXPECT_EQ(clockwise.status, Code::kDone);
  EXPECT_NEAR(clockwise.centre.x, 1.0, kTight);
  EXPECT_NEAR(clockwise.centre.y, 0.0, kTight);
  EXPECT_NEAR(clockwise.radius, 1.0, kTight);
  EXPECT_NEAR(clockwise.start_angle, kPi, kTight);
  // The sweep carries the sense, negative for clockwise, while the length stays positive.
  EXPECT_NEAR(clockwise.sweep, -kPi, kTight);
  EXPECT_NEAR(clockwise.length, kPi, kTight);
  const ThreePointArc counter = ArcFromThreePoints({2, 0}, {1, 1}, {0, 0});
  EXPECT_NEAR(counter.start_angle, 0.0, kTight);
  EXPECT_NEAR(counter.sweep, kPi, kTight);
}

TEST(ThreePointArc, RefusesPointsWithoutACircle) {
  EXPECT_EQ(ArcFromThreePoints({0, 0}, {1, 0}, {2, 0}).status, kCollinearArc);
  EXPECT_EQ(ArcFromThreePoints({0, 0}, {0, 0}, {2, 0}).status, Code::kDegenerate);
  // The first and last points coincide, or the middle lies outside a straight run: the arms
  // are parallel and there is no centre.
  for (const auto& [f, m, e] :
       {std::tuple<Point2D, Point2D, Point2D>{{0, 0}, {1, 1}, {0, 0}}, {{0, 0}, {2, 0}, {1, 0}}}) {
    const ThreePointArc arc = ArcFromThreePoints(f, m, e);
    EXPECT_EQ(arc.status, Code::kDegenerate);
    // A caller may read these fields despite the refusal, so they must not turn into infinity or
    // NaN.
    EXPECT_TRUE(std::isfinite(arc.radius) && std::isfinite(arc.centre.x));
  }
}

/// The arc's sweep as it is taken from the angles of all three points about the centre.
double SweepByAngles(Point2D centre, Point2D first, Point2D middle, Point2D last) {
  const auto about = [&](Point2D p) {
    return AngleTo0To2Pi(std::atan2(p.y - centre.y, p.x - centre.x));
  };
  const double theta_first = about(first);
  const double to_last = AngleTo0To2Pi(WrapAngle2Pi(about(last) - theta_first));
  const double to_middle = AngleTo0To2Pi(WrapAngle2Pi(about(middle) - theta_first));
  // Both sweeps run counter-clockwise from the first point. If the middle comes after the last,
  // the arc runs the other way. With angles kPi, kPi / 2 and 0, to_middle is 1.5 kPi and to_last
  // kPi, so the sweep is kPi - 2 kPi = -kPi.
  return to_middle > to_last ? ShiftAngleByTurn(to_last) : to_last;
}

TEST(ThreePointArc, TakesTheSweepAsTheAnglesOfAllThreePointsGiveIt) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> place(-500.0, 500.0);
  std::uniform_real_distribution<double> size(-3.0, 1.0);
  std::uniform_real_distribution<double> angle(-4.0, 4.0);
  const auto check = [](Point2D centre, Point2D first, Point2D middle, Point2D last) {
    // The centre is set before the call because the angles are measured about it. The radius can
    // stay 1.0 for every circle, as only the sweep is compared.
    ThreePointArc arc;
    arc.centre = centre;
    arc.radius = 1.0;
    AddArcAngles(first, middle, last, arc);
    EXPECT_EQ(arc.sweep, SweepByAngles(centre, first, middle, last))
        << first.x << " " << first.y << " " << middle.x << " " << middle.y;
  };
  for (int n = 0; n < 3000; ++n) {
    const Point2D centre{place(random), place(random)};
    const double radius = std::pow(10.0, size(random));
    const auto on = [&](double a) { return centre + Point2D{std::cos(a), std::sin(a)} * radius; };
    const double from = angle(random);
    const double to = angle(random);
    // The middle anywhere on the circle, and a hair from either end or from the far side of
    // the first point, where the sides by cross products are closest to the angles' call.
    check(centre, on(from), on(angle(random)), on(to));
    // Far from the origin the smallest hairs can vanish in the coordinates: near 500 doubles lie
    // about 5.7e-14 apart. The middle may then coincide with an end, and both routes must still
    // agree.
    for (const double hair : {1e-15, 1e-12, 1e-9, 1e-7}) {
      check(centre, on(from), on(to + hair), on(to));
      check(centre, on(from), on(to - hair), on(to));
      check(centre, on(from), on(from + hair), on(to));
      check(centre, on(from), on(from + kPi + hair), on(to));
    }
  }
  // Points a few units in the last place apart, whose angles may round alike while their
  // cross product does not: the angles decide there.
  for (int n = 0; n < 2000; ++n) {
    const Point2D last{std::cos(0.001 * n), std::sin(0.001 * n)};
    for (int ulps = 1; ulps <= 4; ++ulps) {
      Point2D middle = last;
      for (int step = 0; step < ulps; ++step) {
        // Raising y turns the point counter-clockwise while x is positive, and clockwise from n =
        // 1571 on, where x is negative.
        middle.y = std::nextafter(middle.y, 2.0);
      }
      check({0, 0}, {1, 0}, middle, last);
      check({0, 0}, {1, 0}, last, middle);
    }
  }
}

}  // namespace
}  // namespace kelvra
