// The start shapes of the curve types: the handles each type starts from and the envelopes they
// give, read through the side-curve mapper.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/curve_start_shapes.h"
#include "kelvra/distortion/envelope_mappers.h"

namespace kelvra {
namespace {

using host::Box2D;
using host::Point2D;

const Box2D kBox{{-0.03, -0.03}, {10.03, 2.03}};
constexpr double kH = 2.06;

// The slots a side of so many pieces uses, from its start to its end along the handle order.
std::vector<int> SideSlots(int first, int pieces) {
  if (pieces == 0) return {first, first + 6};
  if (pieces == 1) return {first, first + 1, first + 5, first + 6};
  return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6};
}

// Two-piece sides are those of the wave types.
int PiecesOf(int type, unsigned curved_sides, unsigned side) {
  if ((curved_sides & side) == 0) return 0;
  return type >= 20 && type <= 22 ? 2 : 1;
}

// The side-curve record of the handles, as the curve editor builds it: each side's slots in
// local coordinates, bottom and top left to right, left and right bottom to top.
SideCurveEnvelope RecordOf(const CurveStartShape& shape, int type) {
  const auto points = [&](int first, unsigned side, bool reversed) {
    std::vector<int> slots = SideSlots(first, PiecesOf(type, shape.curved_sides, side));
    if (reversed) slots = std::vector<int>(slots.rbegin(), slots.rend());
    std::vector<Point2D> local;
    for (int slot : slots) local.push_back(*WorldToLocal(shape.handles[slot % 24], kBox));
    return local;
  };
  SideCurveEnvelope r;
  r.curved_sides = shape.curved_sides;
  r.bottom = points(0, kBottomSide, false);
  r.right = points(6, kRightSide, false);
  r.top = points(12, kTopSide, true);
  r.left = points(18, kLeftSide, true);
  return r;
}

TEST(CurveStartShapes, OnlyTheCurveTypesHaveOne) {
  for (int type : {0, 1, 9, 24, 26}) EXPECT_FALSE(GetEnvelopeCurvePoints(kBox, type)) << type;
  const CurveHandles defaults = DefaultCurveHandles(kBox);
  EXPECT_EQ(defaults[0], kBox.min);
  EXPECT_EQ(defaults[6], (Point2D{kBox.max.x, kBox.min.y}));
  EXPECT_EQ(defaults[12], kBox.max);
  EXPECT_EQ(defaults[18], (Point2D{kBox.min.x, kBox.max.y}));
  EXPECT_EQ(defaults[9], kBox.Centre());
}

TEST(CurveStartShapes, CurveTheirSidesAndLeaveUnusedSlotsAtTheCentre) {
  const unsigned masks[] = {4, 1, 5, 4, 1, 5, 5, 5, 5, 5, 4, 1, 5, 15};
  for (int type = kFirstCurveType; type <= kLastCurveType; ++type) {
    const std::optional<CurveStartShape> shape = GetEnvelopeCurvePoints(kBox, type);
    ASSERT_TRUE(shape) << type;
    EXPECT_EQ(shape->curved_sides, masks[type - kFirstCurveType]) << type;
    std::set<int> used;
    const unsigned sides[] = {kBottomSide, kRightSide, kTopSide, kLeftSide};
    for (int i = 0; i < 4; ++i) {
      for (int slot : SideSlots(6 * i, PiecesOf(type, shape->curved_sides, sides[i]))) {
        used.insert(slot % 24);
      }
    }
    for (int slot = 0; slot < 24; ++slot) {
      if (used.count(slot) == 0) {
        EXPECT_EQ(shape->handles[slot], kBox.Centre()) << type << " " << slot;
      }
    }
  }
  // The asymmetric start of type 19: the bottom's second control at the top's height, the
  // top's first control at the bottom's.
  const CurveStartShape crossed = *GetEnvelopeCurvePoints(kBox, 19);
  EXPECT_EQ(crossed.handles[5].y, kBox.max.y);
  EXPECT_EQ(crossed.handles[13].y, kBox.min.y);
}

TEST(CurveStartShapes, BendTheEnvelopeAsDrawn) {
  const double x0 = kBox.min.x;
  const double x1 = kBox.max.x;
  const double y0 = kBox.min.y;
  const double y1 = kBox.max.y;
  const double xm = kBox.Centre().x;
  const struct {
    int type;
    Point2D from;
    Point2D to;
    double tolerance;
  } cases[] = {
      {10, {3, y0}, {3, y0}, 1e-12},   // the bottom stays
      {10, {xm, y1}, {xm, y1}, 1e-9},  // the S crosses the top edge at its middle
      {13, {5, 2}, {5, 3.218}, 6e-4},
      {16, {x0, y1}, {x0, y1 + kH / 3}, 1e-12},  // corners pushed out
      {16, {x1, y0}, {x1, y0 - kH / 3}, 1e-12},
      {16, {xm, y1}, {xm, y1 - kH / 6}, 1e-9},  // curves pinched in
      // Corners pulled in. The side leaves this corner straight up, so the solve for its x,
      // which meets a double root there, settles a little way along it.
      {17, {x0, y1}, {x0, y1 - 0.3 * kH}, 1e-3},
      {17, {xm, y1}, {xm, y1 + 0.675 * kH}, 1e-9},  // curves bulging out
  };
  for (const auto& c : cases) {
    const SideCurveEnvelope record = RecordOf(*GetEnvelopeCurvePoints(kBox, c.type), c.type);
    const Result<Point2D> mapped = MapSideCurve(c.from, record, kBox);
    ASSERT_TRUE(mapped.ok()) << c.type;
    EXPECT_NEAR(mapped->x, c.to.x, c.tolerance) << c.type << " " << c.from.x << "," << c.from.y;
    EXPECT_NEAR(mapped->y, c.to.y, c.tolerance) << c.type << " " << c.from.x << "," << c.from.y;
  }
  // Type 10's top rises on the left and falls on the right.
  const SideCurveEnvelope s = RecordOf(*GetEnvelopeCurvePoints(kBox, 10), 10);
  EXPECT_GT(MapSideCurve({x0 + 0.25 * (x1 - x0), y1}, s, kBox)->y, y1 + 0.1);
  EXPECT_LT(MapSideCurve({x0 + 0.75 * (x1 - x0), y1}, s, kBox)->y, y1 - 0.1);
}

}  // namespace
}  // namespace kelvra
