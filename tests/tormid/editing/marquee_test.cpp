// Selecting by a dragged rectangle or slanted box: what each takes, and that it marks nodes only
// for the node tools.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/document_test.h"
#include "tests/support/shapes.h"
#include "tormid/editing/marquee.h"

namespace sarvello::test {
namespace {

// Queues the release that ends a drag. It must be called before the marquee function, which takes
// its end point from the queue; with nothing queued, that function reports failure.
void Release(host::Point2D at, bool ctrl = true) {
  host::UserInput release;
  release.point = at;
  release.ctrl = ctrl;
  host::QueueInput(release);
}

// Copies the selection in its own order. Tests compare whole vectors, so an extra object or a
// different order fails as well as a missing one.
std::vector<host::Handle> Selection() {
  std::vector<host::Handle> selected;
  for (host::Handle object : host::SelectedObjects()) selected.push_back(object);
  return selected;
}

// Walks the path's child chain and keeps the nodes whose code carries the mark, in path order.
// Marks live in the stored node records, apart from the object selection.
std::vector<host::Handle> MarkedNodes(host::Handle path) {
  std::vector<host::Handle> marked;
  for (host::Handle node : host::Members(host::GetEntityRecord(path).child)) {
    if (host::TestNodeCodeFlag(host::GetEntityRecord(node).code)) marked.push_back(node);
  }
  return marked;
}

// Box runs one complete drag: it queues the release, calls the marquee and reads back the
// selection. It doesn't clear what was selected earlier, so a test that wants a fresh start calls
// ClearSelection between drags.
class MarqueeTest : public DocumentTest {
 protected:
  /// A rectangle marquee dragged from `from` to `to`; the selection it leaves.
  std::vector<host::Handle> Box(host::Point2D from, host::Point2D to,
                                tormid::MarqueeSwitches switches = {}) {
    Release(to);
    host::FuncStatus status;
    EXPECT_TRUE(tormid::SelectEntitiesInBox(from, status, switches));
    return Selection();
  }
};

// Opposite corners may come in either order. Without containment an object is taken when the
// marquee meets its outline; with containment it must lie wholly inside the marquee.
TEST_F(MarqueeTest, TheRectangleIsTheSameWhicheverWayItIsDrawn) {
  const host::Handle square = DrawRectangle({0, 0}, {4, 4});
  struct Case {
    host::Point2D from;
    host::Point2D to;
    bool containment;
    std::vector<host::Handle> taken;
  };
  // The marquee from (1, 1) to (3, 3) lies within the square without reaching a side, so neither
  // mode takes it. The one from (2, 2) to (6, 6) crosses the right and top sides but leaves out
  // (0, 0), so only the touching mode does.
  const std::vector<Case> cases = {
      {{5, 5}, {-1, -1}, false, {square}},
      {{-1, -1}, {5, 5}, false, {square}},
      {{5, 5}, {-1, -1}, true, {square}},
      {{1, 1}, {3, 3}, false, {}},  // no segment meets it
      {{1, 1}, {3, 3}, true, {}},
      {{2, 2}, {6, 6}, false, {square}},  // crosses the outline
      {{2, 2}, {6, 6}, true, {}},
  };
  for (const Case& c : cases) {
    // Keeps an earlier case's selection from counting as this case's result.
    host::ClearSelection();
    EXPECT_EQ(Box(c.from, c.to, {false, true, c.containment}), c.taken)
        << c.from.x << " " << c.to.x << " " << c.containment;
  }
}

TEST_F(MarqueeTest, ACompoundIsTouchedByItsBoxAndShapesByTheirFrames) {
  const host::Handle ring =
      DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
  const host::Handle ellipse = host::CreateEllipseEntity(CurrentLayer(), {10, 2}, {1, 1});
  const host::Handle line = host::CreateLineEntity(CurrentLayer(), {0, 10}, {4, 14});
  EXPECT_EQ(Box({3.5, -1}, {4.5, 0.5}), (std::vector<host::Handle>{ring}));
  host::ClearSelection();
  // The ellipse's frame runs from (9, 1) to (11, 3), so a marquee ending at x 9.2 covers the
  // frame's left side.
  EXPECT_EQ(Box({8.5, 0.5}, {9.2, 3.5}), (std::vector<host::Handle>{ellipse}));  // the frame
  host::ClearSelection();
  // The line passes through the marquee from (2, 12) to (3, 13), although neither of its ends lies
  // inside.
  EXPECT_EQ(Box({2, 11.5}, {3, 13.5}), (std::vector<host::Handle>{line}));
  host::ClearSelection();
  // With containment all three fit in one drag, and they are selected in the order they were
  // drawn.
  EXPECT_EQ(Box({-1, -1}, {20, 20}, {false, true, true}),
            (std::vector<host::Handle>{ring, ellipse, line}));
}

// The marquee covers the corner at (4, 4), so there is a node to mark, and the path is already
// selected. The default switches must still leave every node unmarked and the square selected.
TEST_F(MarqueeTest, TheObjectPickToolNeverMarksNodesOfASelectedPath) {
  const host::Handle square = DrawRectangle({0, 0}, {4, 4});
  Select({square});
  EXPECT_EQ(Box({3, 3}, {5, 5}), (std::vector<host::Handle>{square}));
  EXPECT_TRUE(MarkedNodes(square).empty());
}

// The first switch turns on node marking. A drag that covers only part of a path selects the path
// and marks the nodes inside, here the two at x 4.
TEST_F(MarqueeTest, TheNodeToolsMarkTheNodesInsideAPartlyCoveredPath) {
  const host::Handle open = DrawPath("M 0 0 L 4 0 L 4 4 L 0 4");
  const tormid::MarqueeSwitches nodes{true, false, false};
  const std::vector<host::Handle> taken = Box({3, -1}, {5, 5}, nodes);
  EXPECT_EQ(taken, (std::vector<host::Handle>{open}));
  std::vector<host::Point2D> points;
  for (host::Handle node : MarkedNodes(open)) points.push_back(host::GetEntityRecord(node).first());
  EXPECT_EQ(points, (std::vector<host::Point2D>{{4, 0}, {4, 4}}));
  // A second marquee over a marked node clears its mark.
  Box({3, -1}, {5, 1}, nodes);
  // An ASSERT, because the next line indexes the first element, which an empty result wouldn't
  // have. The second drag reached only (4, 0), so the mark on (4, 4) remains.
  ASSERT_EQ(MarkedNodes(open).size(), 1u);
  EXPECT_EQ(host::GetEntityRecord(MarkedNodes(open)[0]).first(), (host::Point2D{4, 4}));
  // Wholly inside and not selected: taken whole, with no marks.
  const host::Handle inner = DrawRectangle({10, 0}, {11, 1});
  // Drops the open path from the selection, so that the result can be the inner square alone.
  host::ClearSelection();
  EXPECT_EQ(Box({9, -1}, {12, 2}, {true, false, true}), (std::vector<host::Handle>{inner}));
  EXPECT_TRUE(MarkedNodes(inner).empty());
}

// The square lies inside the marquee too, yet the expected list holds just the group's handle.
// Taking both would select the same object twice.
TEST_F(MarqueeTest, GroupedObjectsAreTakenOnlyAsTheirGroupRecord) {
  const host::Handle square = DrawRectangle({0, 0}, {4, 4});
  host::SetEntityGroup(square, 3);
  const host::Handle group = host::DefineEntityGroup(3);
  host::FinishEntity(group);
  EXPECT_EQ(Box({-1, -1}, {5, 5}, {false, true, true}), (std::vector<host::Handle>{group}));
}

// The slant line runs through (0, 0) and (1, 1), and the release at (1, 3) puts the box above it.
// The first square lies above that line and the second below it, so testing bounding boxes alone
// would wrongly take both.
TEST_F(MarqueeTest, TheSlantedBoxTakesWhatLiesInsideItsPolygon) {
  const host::Handle inside = DrawRectangle({0.3, 1.3}, {0.7, 1.7});
  DrawRectangle({1.3, 0.3}, {1.7, 0.7});  // inside the slant's box, outside the polygon
  // Ctrl sets the slant from the click towards (1, 1) and is let go there; the box ends at (1, 3).
  host::UserInput release;
  release.point = {1, 3};
  release.ctrl = true;
  release.passed = {{1, 1}};
  release.ctrl_rises = true;
  host::QueueInput(release);
  host::FuncStatus status;
  ASSERT_TRUE(tormid::SelectEntitiesInSlant({0, 0}, status, {}));
  EXPECT_EQ(Selection(), (std::vector<host::Handle>{inside}));
}

// The release is only 0.01 above the click, too flat to form a box. The call still returns true,
// since the drag was completed; an empty selection isn't a failure.
TEST_F(MarqueeTest, ASlantWithNoHeightSelectsNothingAndIsDone) {
  DrawRectangle({0.3, 0.3}, {0.7, 0.7});
  host::UserInput release;
  release.point = {3, 0.01};
  release.ctrl = true;
  release.passed = {{1, 1}};
  release.ctrl_rises = true;
  host::QueueInput(release);
  host::FuncStatus status;
  EXPECT_TRUE(tormid::SelectEntitiesInSlant({0, 0}, status, {}));
  EXPECT_TRUE(Selection().empty());
}

// Calls the marquee directly, because Box would queue a release. With no input waiting it returns
// false and says through the status that nothing was done, which sets it apart from a finished
// drag that took nothing.
TEST_F(MarqueeTest, AnInputThatEndsWithoutAPointSelectsNothing) {
  DrawRectangle({0, 0}, {4, 4});
  host::FuncStatus status;
  EXPECT_FALSE(tormid::SelectEntitiesInBox({-1, -1}, status, {}));
  EXPECT_EQ(status.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(Selection().empty());
}

}  // namespace
}  // namespace sarvello::test
