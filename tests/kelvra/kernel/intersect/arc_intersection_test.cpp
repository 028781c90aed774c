// Arc parameters of directions, and lines and arcs meeting arcs.
#include "kelvra/kernel/intersect/arc_intersection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "kelvra/kernel/intersect/arc_angles.h"

namespace kelvra {
namespace {

constexpr double kPi = std::numbers::pi;

Arc ArcOf(Point2D centre, double radius, double start, double sweep) {
  auto at = [&](double angle) {
    return centre + Point2D{std::cos(angle), std::sin(angle)} * radius;
  };
  return Arc::Through(at(start), at(start + sweep / 2), centre, start, sweep, at(start + sweep));
}

TEST(ArcParameterOfAngle, MeasuresTheSweepAndItsGapOnBothSides) {
  struct Case {
    double start, sweep, angle, t;
  };
  const Case cases[] = {
      {0, kPi / 2, kPi / 4, 0.5},
      {0, kPi / 2, -kPi / 4, -0.5},        // on the start side of the gap
      {0, kPi / 2, kPi, 2.0},              // on the end side
      {kPi, -kPi, kPi / 2, 0.5},           // clockwise
      {0, 1.5 * kPi, kPi / 4, 1.0 / 6.0},  // more than a half turn
      {0, -1.5 * kPi, -kPi / 4, 1.0 / 6.0},
      {kPi / 2, 1.5 * kPi, 0.0, 1.0},
      {1.0, 0.0, 2.0, 0.0},  // no sweep
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcParameterOfAngle(c.start, c.sweep, c.angle), c.t, 1e-12)
        << c.start << " " << c.sweep << " " << c.angle;
  }
}

TEST(ArcParameterOfAngle, IsTheParameterThatTheSectorGivesBitForBit) {
  // Directions anywhere, and directions at and just off the start, the end, the direction
  // opposite the middle and half a turn from each, over sweeps from nearly none to nearly a
  // full turn either way and start angles of several turns.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> start(-20.0, 20.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double sweeps[] = {1e-7,
                           1e-6,
                           2e-6,
                           0.3,
                           kPi / 2,
                           kPi - 1e-12,
                           kPi,
                           kPi + 1e-9,
                           4.0,
                           2.0 * kPi - 1e-5,
                           2.0 * kPi - 1e-6,
                           2.0 * kPi - 1e-9,
                           2.0 * kPi};
  const double nudges[] = {0.0, 1e-15, -1e-15, 1e-12, -1e-12, 1e-9, -1e-9, 2e-9, -2e-9, 1e-6};
  int checked = 0;
  for (int i = 0; i < 400; ++i) {
    const double a = start(random);
    for (const double size : sweeps) {
      for (const double sweep : {size, -size}) {
        const double references[] = {a,
                                     a + sweep,
                                     a + 0.5 * sweep + kPi,
                                     a + kPi,
                                     a + sweep + kPi,
                                     a + 0.5 * sweep,
                                     a + unit(random) * 2.0 * kPi};
        for (const double reference : references) {
          for (const double nudge : nudges) {
            const double angle = reference + nudge;
            const double t = ArcParameterOfAngle(a, sweep, angle);
            const double expected = ArcParameterBySector(a, sweep, angle);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(t), std::bit_cast<std::uint64_t>(expected))
                << a << " " << sweep << " " << angle;
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 100000);
}

TEST(ClassifyAngleOnArc, WideArcsKeepTheirInside) {
  // Sweep 270 degrees from 0: 45 degrees lies on the arc, 300 degrees off it.
  const double start = 0, sweep = 1.5 * kPi;
  EXPECT_EQ(ClassifyAngleOnArc(start, start + sweep / 2, start + sweep, kPi / 4),
            ArcSector::kOnArc);
  EXPECT_NE(ClassifyAngleOnArc(start, start + sweep / 2, start + sweep, 5.2), ArcSector::kOnArc);
}

TEST(IntersectLineArc, KeepsOnlyRootsOnBothElements) {
  const Arc upper = ArcOf({0, 0}, 1, 0, kPi);
  const ArcHits through_centre = IntersectLineArc({{0, -2}, {0, 2}}, upper);
  ASSERT_EQ(through_centre.hits.size(), 1u);
  EXPECT_EQ(through_centre.found, CircleMeeting::kCrossing);
  EXPECT_NEAR(through_centre.hits[0].point.y, 1.0, 1e-12);
  EXPECT_NEAR(through_centre.hits[0].t_a, 0.75, 1e-12);
  EXPECT_NEAR(through_centre.hits[0].t_b, 0.5, 1e-12);

  const ArcHits tangent = IntersectLineArc({{-2, 1}, {2, 1}}, upper);
  ASSERT_EQ(tangent.hits.size(), 2u);
  EXPECT_EQ(tangent.hits[0].point, tangent.hits[1].point);

  EXPECT_TRUE(IntersectLineArc({{0, 0.5}, {0, 0.9}}, upper).hits.empty());  // line too short
  EXPECT_TRUE(IntersectLineArc({{0, 0}, {0, 0}}, upper).hits.empty());
}

TEST(IntersectLineArc, LineThroughTheCircleOfAWideArc) {
  // 45 degrees lies on an arc of 270 degrees from 0.
  const ArcHits hits = IntersectLineArc({{0, 0}, {2, 2}}, ArcOf({0, 0}, 1, 0, 1.5 * kPi));
  ASSERT_EQ(hits.hits.size(), 1u);
  EXPECT_NEAR(hits.hits[0].t_b, 1.0 / 6.0, 1e-12);
}

TEST(IntersectArcArc, HalfCirclesOfTwoCircles) {
  const ArcHits hits = IntersectArcArc(ArcOf({0, 0}, 5, 0, kPi), ArcOf({6, 0}, 5, 0, kPi));
  ASSERT_EQ(hits.hits.size(), 1u);
  EXPECT_EQ(hits.found, CircleMeeting::kCrossing);
  EXPECT_NEAR(hits.hits[0].point.x, 3.0, 1e-12);
  EXPECT_NEAR(hits.hits[0].point.y, 4.0, 1e-12);
  EXPECT_NEAR(hits.hits[0].t_a, 0.295167, 1e-6);
  EXPECT_NEAR(hits.hits[0].t_b, 0.704833, 1e-6);
}

TEST(IntersectArcArc, ArcsOfOneCircle) {
  const Arc quarter = ArcOf({0, 0}, 1, 0, kPi / 2);
  const ArcHits same = IntersectArcArc(quarter, quarter);
  EXPECT_EQ(same.found, CircleMeeting::kCoincide);
  ASSERT_EQ(same.hits.size(), 2u);
  EXPECT_EQ(same.hits[0].point, quarter.start);
  EXPECT_EQ(same.hits[1].point, quarter.end);

  // Overlapping by a quarter: the end points that lie inside the other arc.
  const ArcHits overlap = IntersectArcArc(ArcOf({0, 0}, 1, 0, kPi), ArcOf({0, 0}, 1, kPi / 2, kPi));
  EXPECT_EQ(overlap.found, CircleMeeting::kOverlap);
  ASSERT_EQ(overlap.hits.size(), 2u);
  EXPECT_NEAR(overlap.hits[0].t_a, 1.0, 1e-12);
  EXPECT_NEAR(overlap.hits[0].t_b, 0.5, 1e-12);
  EXPECT_NEAR(overlap.hits[1].t_a, 0.5, 1e-12);
  EXPECT_NEAR(overlap.hits[1].t_b, 0.0, 1e-12);

  EXPECT_TRUE(IntersectArcArc(quarter, ArcOf({0, 0}, 1, kPi, kPi / 2)).hits.empty());
}

TEST(IntersectArcArc, ArcsOfOneCircleWhoseRadiiDifferByRounding) {
  Arc a = ArcOf({0, 0}, 1, 0, kPi);
  Arc b = ArcOf({0, 0}, 1 + 1e-10, kPi / 2, kPi);
  EXPECT_EQ(IntersectArcArc(a, b).found, CircleMeeting::kOverlap);
  EXPECT_TRUE(IntersectArcArc(a, ArcOf({0, 0}, 2, 0, kPi)).hits.empty());  // concentric
}

bool OnElement(double t) { return t >= 0.0 && t <= 1.0; }

/// The hits of the full circles that lie on both elements, in their order.
std::vector<Hit> OnBoth(const ArcHits& circles) {
  std::vector<Hit> kept;
  for (const Hit& hit : circles.hits) {
    if (OnElement(hit.t_a) && OnElement(hit.t_b)) kept.push_back(hit);
  }
  return kept;
}

void ExpectSameHits(const std::vector<Hit>& expected, const std::vector<Hit>& found) {
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    // Bit for bit: the elements' meetings are the full circles' meetings, not recomputed.
    EXPECT_EQ(found[i].t_a, expected[i].t_a);
    EXPECT_EQ(found[i].t_b, expected[i].t_b);
    EXPECT_EQ(found[i].point, expected[i].point);
  }
}

/// Points in a square about the origin and arcs of any start, sweep and radius about them.
class RandomShapes {
 public:
  RandomShapes(unsigned seed, double half_width)
      : random_(seed), coordinate_(-half_width, half_width) {}
  Point2D Point() { return {coordinate_(random_), coordinate_(random_)}; }
  double Angle() { return angle_(random_); }
  Arc ArcAbout(Point2D centre, double radius) { return ArcOf(centre, radius, Angle(), Angle()); }
  Arc AnyArc() { return ArcAbout(Point(), radius_(random_)); }

 private:
  std::mt19937 random_;
  std::uniform_real_distribution<double> coordinate_;
  std::uniform_real_distribution<double> angle_{-2.0 * kPi, 2.0 * kPi};
  std::uniform_real_distribution<double> radius_{0.1, 3.0};
};

TEST(IntersectLineArc, IsTheCircleRootsThatLieOnBothElements) {
  RandomShapes shapes(7, 3.0);
  int met = 0;
  for (int i = 0; i < 2000; ++i) {
    const Line line{shapes.Point(), shapes.Point()};
    const Arc arc = shapes.AnyArc();
    const ArcHits found = IntersectLineArc(line, arc);
    const std::vector<Hit> expected = OnBoth(IntersectLineCircle(line, arc));
    ExpectSameHits(expected, found.hits);
    EXPECT_EQ(found.found, expected.empty() ? CircleMeeting::kNothing : CircleMeeting::kCrossing);
    met += expected.empty() ? 0 : 1;
  }
  EXPECT_GT(met, 200);  // the table holds meetings, not only misses
}

TEST(IntersectArcArc, IsTheCircleCrossingsThatLieOnBothArcs) {
  RandomShapes shapes(11, 2.0);
  int met = 0;
  for (int i = 0; i < 2000; ++i) {
    const Arc a = shapes.AnyArc();
    // Every tenth pair shares a's circle, so that the overlap of one circle is in the table.
    const Arc b = i % 10 == 0 ? shapes.ArcAbout(a.centre, a.radius) : shapes.AnyArc();
    const ArcHits circles = IntersectArcCircles(a, b);
    const ArcHits found = IntersectArcArc(a, b);
    if (circles.found == CircleMeeting::kNothing || circles.found == CircleMeeting::kApart) {
      EXPECT_TRUE(found.hits.empty());
      EXPECT_EQ(found.found, CircleMeeting::kNothing);
      continue;
    }
    const std::vector<Hit> expected = OnBoth(circles);
    ExpectSameHits(expected, found.hits);
    EXPECT_EQ(found.found, expected.empty() ? CircleMeeting::kNothing : circles.found);
    met += expected.empty() ? 0 : 1;
  }
  EXPECT_GT(met, 200);
}

}  // namespace
}  // namespace kelvra
