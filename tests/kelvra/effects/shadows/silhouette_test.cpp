// Silhouette points of contours seen from a point or along a direction, and their insertion as
// nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvra/effects/shadows/shadow_extrusion.h"
#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

/// A circle of radius 1 about the origin from four cubics, counter-clockwise from (1, 0).
PathRecord UnitCircle() {
  constexpr double k = 0.5522847498;
  return TestPath({1, 0})
      .Cubic({1, k}, {k, 1}, {0, 1})
      .Cubic({-k, 1}, {-1, k}, {-1, 0})
      .Cubic({-1, -k}, {-k, -1}, {0, -1})
      .Cubic({k, -1}, {1, -k}, {1, 0})
      .Build();
}

PathRecord UnitSquare() { return TestPath({0, 0}).Lines({{1, 0}, {1, 1}, {0, 1}, {0, 0}}).Build(); }

Viewpoint From(Point2D point) { return {false, point, {}, 0.5}; }
Viewpoint Along(Point2D direction) { return {true, {}, direction, 1.0}; }

int CountTransition(const ExtremePoints& points, int transition) {
  int count = 0;
  for (const ExtremePoint& p : points) count += p.transition == transition ? 1 : 0;
  return count;
}

TEST(SilhouetteTest, ConvexContourSeenFromOutsideTurnsTwice) {
  struct Case {
    const char* name;
    PathRecord contour;
    Viewpoint view;
  };
  const Case cases[] = {
      {"circle from a point", UnitCircle(), From({3, 0.5})},
      {"circle along a direction", UnitCircle(), Along({1, 1})},
      {"square from a point", UnitSquare(), From({4.5, 0.5})},
      {"square along a diagonal", UnitSquare(), Along({0.5, 0.5})},
  };
  for (const Case& c : cases) {
    ExtremePoints points;
    ASSERT_EQ(SilhouettePoints(c.contour, c.view, points), Code::kDone) << c.name;
    ASSERT_EQ(points.size(), 2u) << c.name;
    EXPECT_EQ(CountTransition(points, 1), 1) << c.name;
    EXPECT_EQ(CountTransition(points, -1), 1) << c.name;
  }
}

TEST(SilhouetteTest, ViewpointInsideTheContourSeesNoSilhouette) {
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(UnitCircle(), From({0.1, -0.2}), points), Code::kDone);
  EXPECT_TRUE(points.empty());
}

TEST(SilhouetteTest, CirclePointsAreTangentPointsAndBecomeNodes) {
  PathRecord circle = UnitCircle();
  const Viewpoint view = Along({0, 1});  // seen along y, the circle turns at x = -1 and x = 1
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(circle, view, points), Code::kDone);
  ASSERT_EQ(points.size(), 2u);
  for (const ExtremePoint& p : points) EXPECT_NEAR(std::fabs(p.point.x), 1.0, 1e-6);
  // Both lie on nodes of the four-cubic circle already, so nothing is inserted.
  const std::int32_t slots = circle.slot_count();
  ASSERT_EQ(InsertSplitPoints(points, circle), Code::kDone);
  EXPECT_EQ(circle.slot_count(), slots);

  // Seen along a diagonal the turning points lie inside cubics and are inserted as nodes.
  ExtremePoints diagonal;
  ASSERT_EQ(SilhouettePoints(circle, Along({1, 1}), diagonal), Code::kDone);
  ASSERT_EQ(diagonal.size(), 2u);
  ASSERT_EQ(InsertSplitPoints(diagonal, circle), Code::kDone);
  EXPECT_EQ(circle.slot_count(), slots + 6);
  EXPECT_EQ(circle.element_count, 6);
  for (const ExtremePoint& p : diagonal) {
    EXPECT_EQ(p.t, 0.0);
    EXPECT_DOUBLE_EQ(circle.point(p.slot).x, p.point.x);
    EXPECT_NEAR(std::hypot(p.point.x, p.point.y), 1.0, 1e-3);
    EXPECT_NEAR(p.point.x, -p.point.y, 1e-6);  // the tangent points of the direction (1, 1)
  }
}

TEST(SilhouetteTest, CubicTurningTwiceBetweenEndsOnOneSideGivesTwoPoints) {
  // An arch seen from above: both ends face away from the sweep, its top faces it.
  PathRecord bump = TestPath({0, 0}).Cubic({-0.5, 2}, {1.5, 2}, {1, 0}).Line({0, 0}).Build();
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(bump, Along({0, -1}), points), Code::kDone);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].slot, 0);
  EXPECT_EQ(points[1].slot, 0);
  ASSERT_EQ(InsertSplitPoints(points, bump), Code::kDone);
  EXPECT_EQ(bump.element_count, 4);
}

TEST(SilhouetteTest, CubicDippingBackFarFromItsMiddleGivesTwoPoints) {
  // Seen along +x, a rising cubic with a short handle at its start and a long one at its end
  // falls back over 2/3 < t < 10/11 (where y' = 3 (1 - 2.6 t + 1.65 t^2) < 0), while both its
  // ends and the parameter in proportion to its handles rise.
  const PathRecord flag =
      TestPath({0, 0}).Cubic({0.2, 1}, {0.5, 0.7}, {3, 0.75}).Line({0, 0}).Build();
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(flag, Along({1, 0}), points), Code::kDone);
  std::vector<double> inside;
  for (const ExtremePoint& p : points) {
    if (p.slot == 0 && p.t > 0.0 && p.t < 1.0) inside.push_back(p.t);
  }
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_NEAR(inside[0], 2.0 / 3.0, 1e-6);
  EXPECT_NEAR(inside[1], 10.0 / 11.0, 1e-6);
}

TEST(SilhouetteTest, AWiggleFarFromTheHandleParameterStillTurnsTwice) {
  // The flick from a serif t's top to its crossbar: the curve dips below its end and comes
  // back, facing the sweep only round its middle, far from t* = 0.89 that the handles give.
  PathRecord flick = TestPath({3.7012, 2.204})
                         .Cubic({3.3452, 1.692}, {3.2452, 1.78}, {3.2452, 1.7})
                         .Lines({{3.4732, 1.672}, {3.7012, 2.204}})
                         .Build();
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(flick, Along({-0.59, -0.573}), points), Code::kDone);
  int on_curve = 0;
  for (const ExtremePoint& p : points) on_curve += p.slot == 0 && p.t > 0.0 ? 1 : 0;
  EXPECT_EQ(on_curve, 2);
  EXPECT_EQ(CountTransition(points, 1), CountTransition(points, -1));
}

TEST(SilhouetteTest, ArcsAwayFromTheSilhouetteStayAsTheyAre) {
  // A square whose top is a half circle; seen from above, it turns at the bottom corners.
  PathRecord arched =
      TestPath({0, 0}).Lines({{1, 0}, {1, 1}}).Arc({0.5, 1}, 3.14159265358979).Line({0, 0}).Build();
  ExtremePoints points;
  ASSERT_EQ(SilhouettePoints(arched, Along({0, -1}), points), Code::kDone);
  ASSERT_EQ(points.size(), 2u);
  const std::vector<Point2D> before = arched.points;
  ASSERT_EQ(InsertSplitPoints(points, arched), Code::kDone);
  EXPECT_EQ(arched.points, before);
}

TEST(SilhouetteTest, FarFaceShrinksArcsTowardsTheViewpointAndKeepsTheirAngles) {
  const PathRecord arched =
      TestPath({0, 0}).Lines({{2, 0}, {2, 1}}).Arc({1, 1}, 3.14159265358979).Line({0, 0}).Build();
  const Viewpoint view{false, {1, 5}, {}, 0.25};
  const Result<PathRecord> far = FarFace(arched, view);
  ASSERT_TRUE(far.ok());
  const std::vector<Segment> near_segments = *ReadSegments(arched);
  const std::vector<Segment> far_segments = *ReadSegments(*far);
  ASSERT_EQ(far_segments.size(), near_segments.size());
  for (std::size_t i = 0; i < far_segments.size(); ++i) {
    // Every point of the far face is its near point a quarter of the way from V.
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
      const Point2D p = near_segments[i].At(t);
      const Point2D q = far_segments[i].At(t);
      EXPECT_NEAR(q.x, p.x + (view.point.x - p.x) * 0.75, 1e-12);
      EXPECT_NEAR(q.y, p.y + (view.point.y - p.y) * 0.75, 1e-12);
    }
    EXPECT_EQ(far->element_boxes[i], far_segments[i].Bounds());
  }
  const Arc& arc = *far_segments[2].arc();
  EXPECT_EQ(arc.start_angle, near_segments[2].arc()->start_angle);
  EXPECT_EQ(arc.sweep, near_segments[2].arc()->sweep);
  EXPECT_NEAR(arc.radius, 0.25, 1e-12);
}

TEST(SilhouetteTest, CubicWithoutHandlesEnds) {
  // Both handles of length 0: the turn is sought at the middle and the search ends.
  PathRecord path = TestPath({0, 0}).Cubic({0, 0}, {1, 1}, {1, 1}).Lines({{1, 2}, {0, 0}}).Build();
  ExtremePoints points;
  EXPECT_EQ(SilhouettePoints(path, From({5, -3}), points), Code::kDone);
}

}  // namespace
}  // namespace kelvra
