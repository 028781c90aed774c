// What lies under a point: the object search, the snap onto a path and the slanted marquee's
// polygon test, through the exports as the tools call them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/state.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

constexpr double kNear = 0.05;
constexpr double kHit = 0.02;

class HitTestingTest : public DocumentTest {
 protected:
  /// The object pick tool's search (group and inside on) unless told otherwise.
  static host::Handle Pick(host::Point2D at, std::int16_t group = 1, std::int16_t inside = 1) {
    double x = at.x;
    double y = at.y;
    const host::Handle found = select_entity(&x, &y, kNear, kHit, group, inside);
    EXPECT_EQ(x, at.x);
    EXPECT_EQ(y, at.y);
    return found;
  }
  static host::Handle Square() { return DrawRectangle({0, 0}, {4, 4}); }
};

TEST_F(HitTestingTest, AnUnselectedSquareIsFoundByItsOutlineOnly) {
  const host::Handle square = Square();
  struct Case {
    host::Point2D at;
    host::Handle found;
  };
  const std::vector<Case> cases = {
      {{2, 0.01}, square},  // a hit
      {{2, 0.04}, square},  // near
      {{2, 0.06}, 0},       // beyond the near tolerance
      {{2, 2}, 0},          // inside, but not selected
  };
  for (const Case& c : cases) EXPECT_EQ(Pick(c.at), c.found) << c.at.x << ", " << c.at.y;
}

TEST_F(HitTestingTest, OnlyASelectedClosedPathIsFoundInsideAndOnlyWhenAsked) {
  const host::Handle square = Square();
  const host::Handle open = DrawPath("M 10 0 L 14 0 L 14 4 L 10 4");
  Select({square, open});
  EXPECT_EQ(Pick({2, 2}), square);
  EXPECT_EQ(Pick({2, 2}, 1, 0), 0u);  // the node pick tool gets nothing deep inside
  EXPECT_EQ(Pick({12, 2}), 0u);       // an open path never reports inside
}

TEST_F(HitTestingTest, ACompoundIsInsideWhenThePointIsInsideAnyMemberHolesIncluded) {
  const host::Handle ring =
      DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
  Select({ring});
  EXPECT_EQ(Pick({0.5, 0.5}), ring);
  EXPECT_EQ(Pick({2, 2}), ring);
}

TEST_F(HitTestingTest, ASelectedHitWinsOverAnUnselectedObjectExactlyUnderThePoint) {
  const host::Handle under = DrawRectangle({0, 0}, {4, 4});
  const host::Handle selected = DrawRectangle({0, 0.015}, {4, 4});
  Select({selected});
  EXPECT_EQ(Pick({2, 0}), selected);
  Select({});
  EXPECT_EQ(Pick({2, 0}), under);
}

TEST_F(HitTestingTest, TheStrictlyNearerOfTwoNearObjectsWinsAndATieKeepsTheEarlier) {
  const host::Handle low = DrawRectangle({0, -1}, {4, 0});
  const host::Handle high = DrawRectangle({0, 0.0625}, {4, 1});
  EXPECT_EQ(Pick({2, 0.04}), high);    // 0.0225 from high, 0.04 from low
  EXPECT_EQ(Pick({2, 0.025}), low);    // 0.025 from low, 0.0375 from high
  EXPECT_EQ(Pick({2, 0.03125}), low);  // equally near: the earlier
}

TEST_F(HitTestingTest, HiddenLayersAreNeverSearchedAndGuidesOnlyWhenUnlocked) {
  Square();
  ASSERT_TRUE(host::SetColorState(host::GetOwnerList(CurrentLayer()), host::ColorState::kHidden));
  EXPECT_EQ(Pick({2, 0}), 0u);

  const host::Handle guide = DrawRectangle({10, 0}, {14, 4}, host::lists::kGuides);
  EXPECT_EQ(Pick({12, 0}), guide);
  host::GetHostState().guides_locked = true;
  EXPECT_EQ(Pick({12, 0}), 0u);
}

TEST_F(HitTestingTest, AGroupedObjectIsAnsweredByItsGroupOnlyWithTheGroupSwitch) {
  const host::Handle square = Square();
  host::SetEntityGroup(square, 7);
  const host::Handle group = host::DefineEntityGroup(7);
  EXPECT_EQ(Pick({2, 0}), group);
  EXPECT_EQ(Pick({2, 0}, 0), square);
}

TEST_F(HitTestingTest, AnEllipseIsFoundByItsOutlineAndInsideWhenSelected) {
  const host::Handle ellipse = host::CreateEllipseEntity(CurrentLayer(), {2, 2}, {2, 1}, 0.5);
  const host::Point2D on_top{2 - 1 * std::sin(0.5), 2 + 1 * std::cos(0.5)};
  EXPECT_EQ(Pick(on_top), ellipse);
  EXPECT_EQ(Pick({2, 2}), 0u);
  Select({ellipse});
  EXPECT_EQ(Pick({2, 2}), ellipse);
  EXPECT_EQ(Pick({5, 5}), 0u);
}

TEST_F(HitTestingTest, TheSnapTakesTheFirstSegmentInPathOrderNotTheNearest) {
  const host::Handle square = Square();
  double x = 2;
  double y = 0.04;
  host::Handle node = 0;
  ASSERT_EQ(ClosestPointOnThePath(&x, &y, square, &node), 1);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(host::GetEntityRecord(node).first(), (host::Point2D{4, 0}));

  // A thin sliver: near both its first and its last segment, it snaps onto the first.
  const host::Handle sliver = DrawPolygon({{0, 10}, {4, 10}, {4, 10.03}, {0, 10.03}});
  x = 2;
  y = 10.025;
  ASSERT_EQ(ClosestPointOnThePath(&x, &y, sliver, &node), 1);
  EXPECT_EQ(y, 10);

  x = 2;
  y = 2;
  EXPECT_EQ(ClosestPointOnThePath(&x, &y, square, &node), 0);
}

TEST_F(HitTestingTest, APointOnAPathFindsThePathWhenNoneIsGiven) {
  const host::Handle square = Square();
  double x = 4.03;
  double y = 1;
  host::Handle path = 0;
  host::Handle node = 0;
  ASSERT_EQ(IsThisPointOnAPath(&x, &y, &path, &node, 0), 1);
  EXPECT_EQ(path, square);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 1);
  host::CreateEllipseEntity(CurrentLayer(), {10, 0}, {1, 1});
  path = 0;
  x = 11;
  y = 0;
  EXPECT_EQ(IsThisPointOnAPath(&x, &y, &path, &node, 0), 0);  // an ellipse is no path
}

TEST(SlantExtentTest, APointIsInsideByAnOddCountOfCrossingsCountingAVertexOnce) {
  const tormid::SlantExtent diamond{{{{0, 1}, {1, 0}, {2, 1}, {1, 2}}}, {{0, 0}, {2, 2}}};
  struct Case {
    host::Point2D at;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{1, 1.5}, true},  // one crossing, at x 0.5
      {{1, 1}, true},    // level with the left and right vertices
      {{0.2, 1}, true},  // level with a vertex, near it
      {{3, 1}, false},   // outside the box
      {{1, 0}, false},   // the bottom vertex: its edges lie on one side
      {{1.9, 1.9}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtInSlantExtent(&diamond, c.at.x, c.at.y, 0) == 1, c.inside)
        << c.at.x << ", " << c.at.y;
  }
  EXPECT_EQ(PtInSlantExtent(&diamond, 2.05, 1, 0.1), 0);  // in the grown box, outside the shape
}

TEST(SlantExtentTest, AHorizontalEdgeGivesNoCrossing) {
  double x = 0;
  EXPECT_EQ(GetXVal(&x, 1, 0, 1, 2, 1), 1);
  EXPECT_EQ(x, -4e8);
  EXPECT_EQ(GetXVal(&x, 1, 0, 0, 2, 2), 0);
  EXPECT_EQ(x, 1);
}

}  // namespace
}  // namespace sarvello::test
