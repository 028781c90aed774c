// Evaluating elements and positions: points, tangents, second order, and tangents of
// point-like elements taken from their neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/three_point_arc.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::Arch;
using testing::TestPath;

// Allowed per coordinate, not as a distance. It suits coordinates of a few units, whose rounding
// lies well below it; checks on larger or random values pass a wider tolerance.
constexpr double kTight = 1e-12;

/// The arc of the circle about `centre` from `start` through `sweep`, its nodes on the circle.
Arc CircleArc(Point2D centre, double radius, double start, double sweep) {
  // The nodes come from the same angles as the arc's other fields, so both descriptions of the
  // curve agree. Centre (1,1), radius 2, start 0 and sweep pi give the nodes (3,1), (1,3) and
  // (-1,1).
  auto on = [&](double angle) {
    return centre + Point2D{std::cos(angle), std::sin(angle)} * radius;
  };
  return {centre, radius, start, sweep, on(start), on(start + 0.5 * sweep), on(start + sweep)};
}

void ExpectNear(Point2D actual, Point2D expected, double tolerance = kTight) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The cubic has x = 3t and y = 3t(1-t), so t = 0.5 gives (1.5, 0.75). The derivative there is
// (3,0), and the expected (1,0) shows that tangents come back at unit length. The second order is
// the plain second derivative, (0,-6), not scaled to a unit.
TEST(Evaluation, ArchPointTangentAndParameterWindow) {
  const PathRecord arch = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  ExpectNear(*EvalPathAt(arch, 0, 0.5, EvalOrder::kPoint), {1.5, 0.75});
  ExpectNear(*EvalPathAt(arch, 0, 0.5, EvalOrder::kTangent), {1, 0});
  ExpectNear(*EvalPathAt(arch, 0, 0.5, EvalOrder::kSecond), {0, -6});
  // A parameter slightly past the end is accepted and pulled back to it: without that, x would be
  // 3.00015. The window closes between 0.00005 and 0.0002 beyond either end.
  ExpectNear(*EvalPathAt(arch, 0, 1.00005, EvalOrder::kPoint), {3, 0});
  EXPECT_EQ(EvalPathAt(arch, 0, 1.0002, EvalOrder::kPoint).code(), Code::kBadArgument);
  EXPECT_EQ(EvalPathAt(arch, 0, -0.0002, EvalOrder::kPoint).code(), Code::kBadArgument);
  EXPECT_EQ(EvalPathAt(arch, 0, 0.5, static_cast<EvalOrder>(3)).code(), Code::kBadArgument);
  // The two slots are refused with different codes, so a change that merges the two refusals fails
  // here.
  EXPECT_EQ(EvalPathAt(arch, 2, 0.5, EvalOrder::kPoint).code(), Code::kBadElement);
  EXPECT_EQ(EvalPathAt(arch, 3, 0.5, EvalOrder::kPoint).code(), Code::kBadArgument);
}

// At t = 0 the first two control points coincide and the derivative vanishes, so the direction
// runs from the start to the third point, (1,2). At the other end it runs from the second point to
// the last, (3,3) - (1,2) = (2,1). With all four points equal no direction is left, at inner
// parameters too.
TEST(Evaluation, StalledCubicTakesTheDirectionToTheNextControlPoint) {
  const Cubic curve{{0, 0}, {0, 0}, {1, 2}, {3, 3}};
  ExpectNear(*EvalCubicSegment(curve, nullptr, 0.0, EvalOrder::kTangent),
             Point2D{1, 2} / std::sqrt(5.0));
  const Cubic end_stalls{{0, 0}, {1, 2}, {3, 3}, {3, 3}};
  ExpectNear(*EvalCubicSegment(end_stalls, nullptr, 1.0, EvalOrder::kTangent),
             Point2D{2, 1} / std::sqrt(5.0));
  const Cubic point{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  EXPECT_EQ(EvalCubicSegment(point, nullptr, 0.3, EvalOrder::kTangent).code(), Code::kDegenerate);
}

TEST(Evaluation, ArcTangentFollowsTheSweepAndSecondOrderPointsInward) {
  const Point2D centre{1, 1};
  // Two radii far apart show that the arc's second order is a unit vector towards the centre.
  // Unlike the cubic's, it does not grow with the size of the curve.
  for (double radius : {0.5, 30.0}) {
    ExpectNear(*EvalArcSegment(CircleArc(centre, radius, 0.0, -kPi / 2), 0.0, EvalOrder::kTangent),
               {0, -1});
    ExpectNear(*EvalArcSegment(CircleArc(centre, radius, 0.0, kPi / 2), 0.0, EvalOrder::kTangent),
               {0, 1});
    ExpectNear(*EvalArcSegment(CircleArc(centre, radius, 0.0, -kPi / 2), 0.0, EvalOrder::kSecond),
               {-1, 0});
  }
  // Half of a sweep of pi from angle 0 is pi/2, straight above the centre: (1, 1 + 2).
  ExpectNear(*EvalArcSegment(CircleArc(centre, 2.0, 0.0, kPi), 0.5, EvalOrder::kPoint), {1, 3});
  EXPECT_EQ(EvalArcSegment(CircleArc(centre, 0.0, 0.0, kPi), 0.5, EvalOrder::kTangent).code(),
            Code::kDegenerate);
  EXPECT_EQ(EvalArcSegment(CircleArc(centre, 1.0, 0.0, kPi), 1.0002, EvalOrder::kPoint).code(),
            Code::kBadArgument);
}

TEST(Evaluation, LineTooShortForADirectionIsDegenerate) {
  EXPECT_EQ(EvalLineSegment({{0, 0}, {2e-7, 0}}, 0.5, EvalOrder::kTangent).code(),
            Code::kDegenerate);
  EXPECT_EQ(EvalLineSegment({{1, 1}, {1, 1}}, 0.5, EvalOrder::kTangent).code(), Code::kDegenerate);
  // A straight line's second derivative is zero whatever its length, so this order needs no
  // direction and succeeds where the tangent fails.
  ExpectNear(*EvalLineSegment({{1, 1}, {1, 1}}, 0.5, EvalOrder::kSecond), {0, 0});
}

TEST(Evaluation, ZeroLengthLineTakesItsNeighboursTangent) {
  // (0,0) -> (1,0), a point at (1,0), then up to (1,1).
  const PathRecord open = TestPath({0, 0}).Lines({{1, 0}, {1, 0}, {1, 1}});
  // In its first half a point-like element takes the tangent of the element after it, in its
  // second half that of the element before. At 0.2 that is the line up to (1,1), at 0.7 the line
  // along x.
  ExpectNear(*EvalPathAt(open, 1, 0.2, EvalOrder::kTangent), {0, 1});
  ExpectNear(*EvalPathAt(open, 1, 0.7, EvalOrder::kTangent), {1, 0});

  const PathRecord leading = TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}});
  // The second half looks backwards, and an open path has nothing before its first element. The
  // first half looks forwards and still finds the line to (1,0).
  EXPECT_EQ(EvalPathAt(leading, 0, 0.7, EvalOrder::kTangent).code(), Code::kDegenerate);
  ExpectNear(*EvalPathAt(leading, 0, 0.2, EvalOrder::kTangent), {1, 0});
  const PathRecord closed = TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  // On a closed path the search backwards wraps round to the last line, from (1,1) to (0,0).
  ExpectNear(*EvalPathAt(closed, 0, 0.7, EvalOrder::kTangent), Point2D{-1, -1} / std::sqrt(2.0));

  // The long form counts as closed.
  PathRecord long_form = TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_EQ(short2long(long_form), Code::kDone);
  // These are the nodes of `leading`, which refused this same parameter. After the conversion the
  // search wraps to the line from (1,0) to (1,1), although the last node is not at the start.
  ExpectNear(*EvalPathAt(long_form, 0, 0.7, EvalOrder::kTangent), {0, 1});

  const PathRecord all_points = TestPath({2, 2}).Lines({{2, 2}, {2, 2}});
  // The search ends with an error when no element of the path has a direction to lend.
  EXPECT_EQ(EvalPathAt(all_points, 1, 0.2, EvalOrder::kTangent).code(), Code::kDegenerate);
}

TEST(Evaluation, SideOfAPositionAtANode) {
  // A square: each side's direction differs, so the side picked is visible.
  const PathRecord square = testing::SquareA();
  // The position is stored as the start of slot 1, yet the incoming side must answer with slot 0,
  // which ends at the same node. The later checks cross the closing node both ways: the start of
  // slot 0 goes back to slot 3, and the end of slot 3 goes on to slot 0.
  ExpectNear(*EvalPathAtSide(square, {1, 0.0}, {2, 0}, SideIncoming), {1, 0});
  ExpectNear(*EvalPathAtSide(square, {1, 0.0}, {2, 0}, SideOutgoing), {0, 1});
  ExpectNear(*EvalPathAtSide(square, {0, 0.0}, {0, 0}, SideIncoming), {0, -1});
  ExpectNear(*EvalPathAtSide(square, {3, 1.0}, {0, 0}, SideOutgoing), {1, 0});
  ExpectNear(*EvalPathAtSide(square, {0, 1.0}, {2, 0}, SideOutgoing), {0, 1});
  // Not on the node: the position stays.
  ExpectNear(*EvalPathAtSide(square, {1, 0.0}, {2, 1e-6}, SideIncoming), {0, 1});
  // An open path has nothing before its start.
  const PathRecord open = TestPath({0, 0}).Lines({{2, 0}, {2, 2}});
  // With no element to move to, the position keeps its own tangent instead of failing.
  ExpectNear(*EvalPathAtSide(open, {0, 0.0}, {0, 0}, SideIncoming), {1, 0});
}

TEST(Evaluation, BothSidesAreEachSidesOwn) {
  // Positions inside elements, within the position tolerance of their ends, on nodes and just
  // off them, on a closed square and an open path with a point-like piece; and a slot where no
  // element starts.
  const PathRecord square = testing::SquareA();
  const PathRecord open = TestPath({0, 0}).Lines({{2, 0}, {2, 0}, {2, 2}});
  // The path is held by reference, so both paths must be declared before the table and outlive it.
  struct Case {
    const PathRecord& path;
    PathPosition at;
    Point2D point;
  };
  const Case cases[] = {
      {square, {1, 0.5}, {2, 1}},    {square, {1, 0.0}, {2, 0}},    {square, {1, 0.00005}, {2, 0}},
      {square, {1, 0.0002}, {2, 0}}, {square, {3, 1.0}, {0, 0}},    {square, {0, 0.0}, {0, 0}},
      {square, {1, 0.0}, {2, 1e-6}}, {square, {2, 0.9999}, {0, 2}}, {open, {1, 0.5}, {2, 0}},
      {open, {0, 1.0}, {2, 0}},      {open, {2, 0.3}, {2, 0.6}},    {square, {7, 0.5}, {0, 0}},
      {square, {1, 1.5}, {2, 1}},
  };
  for (const Case& c : cases) {
    const SideTangents both = EvalPathAtBothSides(c.path, c.at, c.point);
    for (const auto& [side, found] :
         {std::pair{SideIncoming, both.incoming}, std::pair{SideOutgoing, both.outgoing}}) {
      // The single-side call is the measure for the combined one. Codes are compared first, so
      // refused positions such as slot 7 or t = 1.5 must fail alike, and values are read only
      // after both are known to be good. They are compared without a tolerance.
      const Result<Point2D> own = EvalPathAtSide(c.path, c.at, c.point, side);
      ASSERT_EQ(found.code(), own.code()) << c.at.slot << " " << c.at.t;
      if (own.ok()) {
        EXPECT_EQ(*found, *own) << c.at.slot << " " << c.at.t;
      }
    }
  }
}

/// Every segment of paths with point-like pieces, closed and open, in both forms: evaluated by
/// segment index it gives what the element gives by its start slot, from either side.
TEST(Evaluation, PlacesEvaluateAsTheirElements) {
  PathRecord long_form = TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}});
  ASSERT_EQ(short2long(long_form), Code::kDone);
  const PathRecord paths[] = {
      TestPath({0, 0}).Lines({{1, 0}, {1, 0}, {1, 1}}),
      TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}}),
      TestPath({0, 0}).Lines({{0, 0}, {1, 0}, {1, 1}, {0, 0}}),
      TestPath({2, 2}).Lines({{2, 2}, {2, 2}}),
      TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}).Arc({2, 2}, kPi / 2),
      TestPath({0, 0}).Cubic({0, 0}, {0, 0}, {0, 0}).Line({2, 0}).Arc({1, 0}, kPi).Line({0, 0}),
      testing::SquareA(),
      long_form,
  };
  const EvalOrder orders[] = {EvalOrder::kPoint, EvalOrder::kTangent, EvalOrder::kSecond};
  for (const PathRecord& path : paths) {
    const std::vector<Segment> segments = *ReadSegments(path);
    // The segment list does not tell whether the path joins up, so the flag is passed along with
    // it. It decides whether a point-like piece at one end may borrow from the other end.
    const bool closed = PathEndsJoin(path);
    // Counts in step with the listed elements, which relies on both lists having the same order
    // and one segment for each element.
    std::int32_t index = 0;
    for (const ElementRef& element : *ListElements(path)) {
      // The values lie just inside the accepted window, on the ends, in both halves, where a
      // point-like piece looks to different neighbours, and at 1.0002, which must be refused by
      // both calls.
      for (const double t : {-0.00005, 0.0, 0.2, 0.5, 0.7, 1.0, 1.00005, 1.0002}) {
        for (const EvalOrder order : orders) {
          const Result<Point2D> by_slot = EvalPathAt(path, element.slot, t, order);
          const Result<Point2D> by_place = EvalPlace(segments, closed, {index, t}, order);
          ASSERT_EQ(by_place.code(), by_slot.code()) << index << " " << t;
          if (by_slot) {
            EXPECT_EQ(*by_place, *by_slot) << index << " " << t;
          }
        }
      }
      for (const ApproachSide side : {SideIncoming, SideOutgoing}) {
        // The last pair contradicts itself on purpose: a parameter in the middle with the point of
        // the start. Both calls must resolve it in the same way.
        for (const auto& [t, point] :
             {std::pair{0.0, element.start()}, {1.0, element.end()}, {0.5, element.start()}}) {
          const Result<Point2D> by_slot = EvalPathAtSide(path, {element.slot, t}, point, side);
          const Result<Point2D> by_place =
              EvalPlaceAtSide(segments, closed, {index, t}, point, side);
          ASSERT_EQ(by_place.code(), by_slot.code()) << index << " " << t;
          if (by_slot) {
            EXPECT_EQ(*by_place, *by_slot) << index << " " << t;
          }
        }
      }
      ++index;
    }
    // After the loop the index is one past the last segment; this and -1 are the nearest values
    // outside the list.
    EXPECT_EQ(EvalPlace(segments, closed, {index, 0.5}, EvalOrder::kPoint).code(),
              Code::kBadArgument);
    EXPECT_EQ(EvalPlace(segments, closed, {-1, 0.5}, EvalOrder::kPoint).code(), Code::kBadArgument);
  }
}

TEST(Evaluation, RandomCubicsAgreeWithTheirBernsteinForm) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(-10, 10);
  std::uniform_real_distribution<double> parameter(0, 1);
  for (int i = 0; i < 500; ++i) {
    // Braced lists are evaluated from left to right, so the coordinates are drawn in a fixed order
    // and the seed repeats the same curves.
    const Cubic c{{coordinate(random), coordinate(random)},
                  {coordinate(random), coordinate(random)},
                  {coordinate(random), coordinate(random)},
                  {coordinate(random), coordinate(random)}};
    const double t = parameter(random);
    ExpectNear(*EvalCubicSegment(c, nullptr, t, EvalOrder::kPoint), c.At(t), 1e-9);
    const Point2D d = c.DerivativeAt(t);
    // Dividing by a short derivative magnifies its rounding, hence the wider tolerance.
    ExpectNear(*EvalCubicSegment(c, nullptr, t, EvalOrder::kTangent), d / host::Length(d), 1e-9);
  }
}

TEST(Evaluation, AnArcsEndTurnToldByItsNodeAnswersAsItsTangent) {
  // Arcs as the fits make them, through three points of circles of every size far from the
  // origin, and references turned from each end's tangent by the limit and a hair either way:
  // nearer the limit than the rounding between the node's direction and the arc's own tangent,
  // which a test by the node alone, without its margin, gets wrong.
  constexpr double kLimit = 0.087266462;
  // The node's test takes the limit as a cosine and the full test takes it as an angle, so both
  // must come from the same constant.
  const double limit_cosine = std::cos(kLimit);
  // A positive hair puts the reference outside the limit, a negative one inside. Doubles near 500
  // lie about 5.7e-14 apart, so at a radius of 0.001 one such step turns a node's direction by
  // about 5.7e-11, more than the smallest hairs here.
  const double hairs[] = {-1e-6, -1e-9, -1e-11, -1e-12, -1e-13, 0.0,
                          1e-13, 1e-12, 1e-11,  1e-9,   1e-6};
  std::mt19937 random(41);
  std::uniform_real_distribution<double> place(-500.0, 500.0);
  std::uniform_real_distribution<double> size(-3.0, 1.0);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  // Kept below pi, so no arc reaches a half turn; odd rounds run it backwards.
  std::uniform_real_distribution<double> turn(0.05, 2.8);
  int far = 0;
  int far_told = 0;
  int near_told = 0;
  for (int round = 0; round < 2000; ++round) {
    const Point2D centre{place(random), place(random)};
    const double radius = std::pow(10.0, size(random));
    const double start = angle(random);
    const double sweep = turn(random) * (round % 2 == 0 ? 1.0 : -1.0);
    auto on = [&](double a) { return centre + Point2D{std::cos(a), std::sin(a)} * radius; };
    const Point2D first = on(start);
    const Point2D middle = on(start + 0.5 * sweep);
    const Point2D last = on(start + sweep);
    // The centre is worked out again from the rounded points, as a fit would do it, while the arc
    // keeps the points themselves as nodes. This brings in the disagreement between node and
    // tangent that the test is after.
    const ThreePointArc fit = ArcFromThreePoints(first, middle, last);
    ASSERT_EQ(fit.status, Code::kDone);
    const Arc arc{fit.centre, fit.radius, fit.start_angle, fit.sweep, first, middle, last};
    for (const double t : {0.0, 1.0}) {
      const Result<Point2D> tangent = EvalArcSegment(arc, t, EvalOrder::kTangent);
      ASSERT_TRUE(tangent);
      for (const double hair : hairs) {
        for (const double side : {1.0, -1.0}) {
          const double a = side * (kLimit + hair);
          // Turns the unit tangent by `a`, so the reference keeps unit length and its angle to the
          // tangent is the limit plus the hair, on either side.
          const Point2D reference{tangent->x * std::cos(a) - tangent->y * std::sin(a),
                                  tangent->x * std::sin(a) + tangent->y * std::cos(a)};
          const std::optional<bool> told =
              ArcEndTurnClearlyWithin(arc, t == 0.0 ? first : last, reference, limit_cosine);
          const bool is_far = std::fabs(hair) >= 1e-6;
          far += is_far ? 1 : 0;
          // An empty answer means that the node alone cannot decide. It is no error here, but the
          // tallies at the end limit where it may occur.
          if (!told) continue;
          (is_far ? far_told : near_told) += 1;
          // Wherever the node does answer, it must say what the arc's own tangent says.
          ASSERT_EQ(*told, TurnWithin(reference, *tangent, kLimit))
              << round << " t " << t << " hair " << hair << " side " << side;
        }
      }
    }
  }
  // The node settles every turn a millionth from the limit, and none within its margin.
  EXPECT_EQ(far_told, far);
  // Together the two tallies place the margin: wider than 1e-9, as even those turns stay open, and
  // narrower than 1e-6, for every radius drawn.
  EXPECT_EQ(near_told, 0);
}

}  // namespace
}  // namespace kelvra
