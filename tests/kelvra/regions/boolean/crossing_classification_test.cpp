// Crossing or touching, told from the four branch directions: clean crossings, touches at a
// vertex, coincident stretches whose sides are compared, and branches too short to give a
// direction.
#include "kelvra/regions/boolean/crossing_classification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr double x = kClassifyTolerance;

TEST(TurnOrderTest, CrossesOnlyWhenTheBranchesAlternate) {
  // Two lines crossing at right angles; then a vertex touching another from outside.
  EXPECT_EQ(TurnOrderTest({1, 0}, {1, 0}, {0, 1}, {0, 1}, x), MeetingKind::kCross);
  EXPECT_EQ(TurnOrderTest({1, 0}, {0, 1}, {-1, 1}, {-1, -1}, x), MeetingKind::kTouch);
  // Branches that share a direction are no clean crossing.
  EXPECT_EQ(TurnOrderTest({1, 0}, {1, 0}, {1, 0}, {0, 1}, x), MeetingKind::kTouch);
  // Nor are branches closer than the tolerance on either side of angle 0: B comes down onto a
  // line along the x axis and leaves 1e-7 rad below it. Turned, the answer stays the same.
  const Point2D down{std::sqrt(0.5), -std::sqrt(0.5)};
  const Point2D along{std::cos(-1e-7), std::sin(-1e-7)};
  for (const double angle : {0.0, 0.5, 2.0}) {
    auto turned = [angle](Point2D v) {
      return Point2D{v.x * std::cos(angle) - v.y * std::sin(angle),
                     v.x * std::sin(angle) + v.y * std::cos(angle)};
    };
    EXPECT_EQ(TurnOrderTest(turned({1, 0}), turned({1, 0}), turned(down), turned(along), x),
              MeetingKind::kTouch)
        << angle;
  }
}

/// The turn order told from the branches' angles, as TurnOrderTest states it.
MeetingKind TurnOrderByAngles(Point2D a_in, Point2D a_out, Point2D b_in, Point2D b_out,
                              double tolerance) {
  auto angle = [](Point2D v) {
    return v.x * v.x + v.y * v.y >= kAtanZeroSq ? std::atan2(v.y, v.x) : 0.0;
  };
  auto back = [](double a) { return a < 0 ? a + kPi : a - kPi; };
  std::array<std::pair<double, int>, 4> branches = {{{NormalizeAngle(back(angle(a_in))), 1},
                                                     {NormalizeAngle(angle(a_out)), 1},
                                                     {NormalizeAngle(back(angle(b_in))), 2},
                                                     {NormalizeAngle(angle(b_out)), 2}}};
  std::stable_sort(branches.begin(), branches.end(),
                   [](const auto& p, const auto& q) { return p.first < q.first; });
  for (std::size_t i = 0; i + 1 < branches.size(); ++i) {
    if (!(branches[i + 1].first - branches[i].first > tolerance)) return MeetingKind::kTouch;
  }
  if (!(branches.front().first + kTwoPi - branches.back().first > tolerance)) {
    return MeetingKind::kTouch;
  }
  const bool alternate =
      branches[0].second != branches[1].second && branches[1].second != branches[2].second;
  return alternate ? MeetingKind::kCross : MeetingKind::kTouch;
}

TEST(TurnOrderTest, AgreesWithTheAnglesWhereBranchesNearlyMeet) {
  // A path running nearly straight through the point, crossed by another at angles about the
  // tolerance, at right angles and nearly back along itself, all round the turn, and with
  // branches of every length; then directions at random. The classifier's tolerance, and the
  // finest that a caller passes, where the products of unit vectors round at about the angle.
  auto direction = [](double angle, double length) {
    return Point2D{length * std::cos(angle), length * std::sin(angle)};
  };
  for (const double t : {x, 1e-8}) {
    SCOPED_TRACE(t);
    const std::vector<double> offsets = {
        0.0,     t * (1 - 1e-7), t * (1 + 1e-7), 1.5 * t,       -t * (1 + 1e-7), 0.3,
        kPi / 2, kPi - t,        kPi - 2 * t,    kPi + 1.5 * t, -kPi / 2};
    for (const double base : {0.0, 1e-14, kPi / 2, kPi, kPi + 1e-14, 3.0, kTwoPi - 1e-14}) {
      for (const double bend : {0.0, 0.5 * t, -2.0 * t}) {
        for (const double into : offsets) {
          for (const double out_of : offsets) {
            for (const double length : {1.0, 1e-6, 1e5}) {
              const Point2D a_in = direction(base, 1.0);
              const Point2D a_out = direction(base + bend, length);
              const Point2D b_in = direction(base + into, length);
              const Point2D b_out = direction(base + into + out_of, 1.0);
              EXPECT_EQ(TurnOrderTest(a_in, a_out, b_in, b_out, t),
                        TurnOrderByAngles(a_in, a_out, b_in, b_out, t))
                  << base << " " << bend << " " << into << " " << out_of << " " << length;
            }
          }
        }
      }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any_angle(-kPi, kPi);
    for (int i = 0; i < 20000; ++i) {
      const Point2D a_in = direction(any_angle(random), 1.0);
      const Point2D a_out = direction(any_angle(random), 2.0);
      const Point2D b_in = direction(any_angle(random), 0.5);
      const Point2D b_out = direction(any_angle(random), 1.0);
      EXPECT_EQ(TurnOrderTest(a_in, a_out, b_in, b_out, t),
                TurnOrderByAngles(a_in, a_out, b_in, b_out, t));
    }
  }
}

TEST(AngleBetween, TellsTheSideOfTheSweep) {
  EXPECT_EQ(AngleBetween(0, kPi, kPi / 2, x), std::optional<std::int16_t>(0));
  EXPECT_EQ(AngleBetween(0, kPi, 3 * kPi / 2, x), std::optional<std::int16_t>(1));
  EXPECT_EQ(AngleBetween(0, kPi, kPi + 1e-6, x), std::nullopt);
  EXPECT_EQ(AngleBetween(0, kTwoPi - 1e-6, 1, x), std::nullopt);
}

/// The first crossing of the first contours of two shapes, after thinning, classified.
struct Classified {
  Classification result;
  std::int16_t pending = kNoPendingSide;
};
std::vector<Classified> ClassifyAll(const std::string& a_loops, const std::string& b_loops) {
  const RegionList a = ShapeOf(a_loops), b = ShapeOf(b_loops);
  CrossingList crossings =
      IntersectContours(a.front()->contours.front(), b.front()->contours.front()).value();
  SortCrossingList(CrossingSide::kA, crossings);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, crossings);
  std::vector<Classified> out;
  std::int16_t pending = kNoPendingSide;
  for (const CrossingRecord* crossing : crossings) {
    const Result<Classification> c = ClassifyCrossing(*crossing, x, pending);
    EXPECT_TRUE(c.ok());
    out.push_back({c.value_or({}), pending});
  }
  return out;
}

TEST(ClassifyCrossing, CrossesWhereOutlinesPassThrough) {
  const auto found = ClassifyAll("M 0 0 L 2 0 L 2 2 L 0 2 Z", "M 1 1 L 3 1 L 3 3 L 1 3 Z");
  ASSERT_EQ(found.size(), 2u);
  for (const Classified& c : found) EXPECT_EQ(c.result.kind, MeetingKind::kCross);
}

TEST(ClassifyCrossing, TouchesAtACornerFromOutside) {
  const auto found = ClassifyAll("M 0 0 L 2 0 L 2 2 L 0 2 Z", "M 2 2 L 4 2 L 4 4 L 2 4 Z");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].result.kind, MeetingKind::kTouch);
}

// A shared stretch of edge: B outside A begins and ends it on one side (touch); B reaching
// inside A ends it on the other side (cross).
TEST(ClassifyCrossing, ComparesTheSidesOfACoincidentStretch) {
  const auto outside = ClassifyAll("M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 1 0 L 3 0 L 3 -2 L 1 -2 Z");
  ASSERT_EQ(outside.size(), 2u);
  EXPECT_EQ(outside[0].result.kind, MeetingKind::kTouch);
  EXPECT_NE(outside[0].pending, kNoPendingSide);  // the stretch begins
  EXPECT_EQ(outside[1].result.kind, MeetingKind::kTouch);
  EXPECT_TRUE(outside[1].result.coincidence);  // and ends here
  EXPECT_EQ(outside[1].pending, kNoPendingSide);

  const auto through =
      ClassifyAll("M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 1 0 L 3 0 L 3 2 L 5 2 L 5 -2 L 1 -2 Z");
  std::vector<MeetingKind> kinds;
  for (const Classified& c : through) kinds.push_back(c.result.kind);
  EXPECT_EQ(kinds, (std::vector<MeetingKind>{MeetingKind::kTouch, MeetingKind::kCross,
                                             MeetingKind::kCross}));
}

// At a node where the next element of A is a zero-length line, the leaving direction comes
// from the element after it.
TEST(ClassifyCrossing, LooksPastAZeroLengthElement) {
  const auto found =
      ClassifyAll("M 0 0 L 2 0 L 2 1 L 2 1 L 2 2 L 0 2 Z", "M 1 1 L 3 1 L 3 3 L 1 3 Z");
  ASSERT_FALSE(found.empty());
  for (const Classified& c : found) EXPECT_EQ(c.result.kind, MeetingKind::kCross);
}

TEST(ClassifyIntersectionList, KeepsAListOfCoincidentCrossingsWhole) {
  const RegionList a = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z");
  const RegionList b = ShapeOf("M 2 2 L 0 2 L 0 0 L 2 0 Z");
  CrossingList crossings =
      IntersectContours(a.front()->contours.front(), b.front()->contours.front()).value();
  SortCrossingList(CrossingSide::kA, crossings);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, crossings);
  const std::size_t before = crossings.size();
  ASSERT_GT(before, 1u);
  ASSERT_EQ(ClassifyIntersectionList(crossings), Code::kDone);
  EXPECT_EQ(crossings.size(), before);

  const RegionList p = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z");
  const RegionList q = ShapeOf("M 1 1 L 3 1 L 3 3 L 1 3 Z");
  CrossingList clean =
      IntersectContours(p.front()->contours.front(), q.front()->contours.front()).value();
  ASSERT_EQ(ClassifyIntersectionList(clean), Code::kDone);
  EXPECT_EQ(clean.size(), 2u);
}

TEST(SideTangentAt, MeasuresChordsAndGivesUpOnAPoint) {
  const RegionList a = ShapeOf("M 0 0 L 1e-4 0 L 1 0 L 1 1 Z");
  const PathRecord& path = *a.front()->contours.front()->path;
  const Result<Point2D> along = SideTangentAt(path, 1, {1e-4, 0}, SideOutgoing, nullptr);
  ASSERT_TRUE(along.ok());
  EXPECT_NEAR(along->x, 1, 1e-12);
  EXPECT_EQ(SideTangentAt(path, 0, {0, 0}, SideOutgoing, nullptr).code(), Code::kDegenerate);
  const Result<Point2D> next = NodeDirection(path, 0, SideOutgoing, {0, 0});
  ASSERT_TRUE(next.ok());
  EXPECT_NEAR(next->x, 1, 1e-6);
}

}  // namespace
}  // namespace kelvra::testing
