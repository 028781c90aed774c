/*
 * Checks the anchor arithmetic of import placement and the interactive step built on it.
 * AnchorPoint gives one of nine points of a box, NextAnchor steps to the next, and the placement
 * functions take queued keys and clicks and return the offset that brings the chosen anchor to the
 * click.
 */
#include "tormid/exchange/import_frame.h"
#include "host/point_input.h"
#include "host/state.h"
#include "tests/tormid/exchange/import_test.h"

namespace tormid::test {
namespace {

using host::Point2D;

TEST(AnchorPoint, NineAnchorsOfABox) {
  const host::Box2D box{{0, 0}, {4, 2}};
  // Numbers outside 1 to 9, here 0 and 10, fall back to the top left corner.
  const std::pair<int, Point2D> cases[] = {
      {1, {0, 2}}, {2, {0, 0}}, {3, {2, 1}}, {4, {4, 2}}, {5, {4, 0}},  {6, {2, 2}},
      {7, {2, 0}}, {8, {0, 1}}, {9, {4, 1}}, {0, {0, 2}}, {10, {0, 2}},
  };
  for (const auto& [anchor, point] : cases) EXPECT_EQ(AnchorPoint(box, anchor), point) << anchor;
  // A box without size must give its one point for every anchor.
  const host::Box2D dot{{3, 3}, {3, 3}};
  for (int anchor = kFirstAnchor; anchor <= kLastAnchor; ++anchor) {
    EXPECT_EQ(AnchorPoint(dot, anchor), (Point2D{3, 3}));
  }
}

TEST(AnchorPoint, TabCyclesThroughAllNineAndBack) {
  int anchor = kFirstAnchor;
  for (int press = 0; press < 9; ++press) {
    anchor = NextAnchor(anchor);
    EXPECT_GE(anchor, kFirstAnchor);
    EXPECT_LE(anchor, kLastAnchor);
  }
  EXPECT_EQ(anchor, kFirstAnchor);
}

class PlacementTest : public ImportTest {};

host::UserInput Input(host::UserInput::Kind kind, Point2D at = {}, int key = 0) {
  host::UserInput input;
  input.kind = kind;
  input.point = at;
  input.key = key;
  return input;
}

TEST_F(PlacementTest, ClickPlacesTheAnchorAndTabMovesIt) {
  const host::Box2D box{{0, 0}, {2, 1}};
  host::QueueInput(Input(host::UserInput::Kind::kClick, {10, 10}));
  // The top left corner (0, 1) goes to (10, 10), so the offset is (10, 9).
  ExpectNear(PutBoxWithTab(box).value(), {10, 9});
  // Key 9 is Tab. Two presses lead from the top left to the centre (1, 0.5), which makes the
  // offset (9, 9.5).
  host::QueueInput(Input(host::UserInput::Kind::kKey, {}, 9));
  host::QueueInput(Input(host::UserInput::Kind::kKey, {}, 9));
  host::QueueInput(Input(host::UserInput::Kind::kClick, {10, 10}));
  const BoxPlacement placed = PlaceBoxWithTab(box);
  EXPECT_TRUE(placed.placed);
  EXPECT_EQ(placed.anchor, static_cast<int>(Anchor::kCentre));
  ExpectNear(placed.offset, {9, 9.5});
}

TEST_F(PlacementTest, CancelledPlacementGivesNoOffset) {
  host::QueueInput(Input(host::UserInput::Kind::kCancel));
  EXPECT_FALSE(PutBoxWithTab({{0, 0}, {1, 1}}).has_value());
}

}  // namespace
}  // namespace tormid::test
