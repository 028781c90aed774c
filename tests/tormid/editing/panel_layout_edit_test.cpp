// Editing a panel layout by its handles, markers, outline, panels and readout: the layout comes
// back as a new object carrying every change, the whole edit one undo step.

#include <gtest/gtest.h>

#include <limits>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"
#include "standin/session.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/editing/panel_layout/panel_edit.h"
#include "tormid/editing/panel_layout/panel_geometry.h"
#include "tormid/output/panel_layout.h"

namespace tormid::panel_layout {
namespace {

using host::Point2D;
using host::UserInput;

// Tests queue the whole input first and then call Edit, which works through it. The edit replaces
// the layout object, so a test goes on with the handle in the result and reads the sizes back from
// the document with Read.
class PanelEditTest : public sarvello::test::MarginlessPageTest {
 protected:
  /// A layout over the box, divided by default: on the 24 by 48 page a box 60 wide is three
  /// panels (12, 24 and 24 wide from the right) and one 60 high is two strips (47.5 and 12.5).
  host::Handle Layout(Point2D min, Point2D max) {
    host::PanelInfo info;
    // The record only refers to its strip table, so the table has to exist before the layout is
    // divided into it.
    info.strips = host::AllocateStripTable();
    std::optional<host::Handle> layout;
    RunCommand([&] { layout = CreatePanelLayout(min, max, info, CurrentLayer(), 1); });
    return layout.value_or(host::kNoHandle);
  }

  static void Queue(UserInput::Kind kind, Point2D at = {}) {
    UserInput input;
    input.kind = kind;
    input.point = at;
    host::QueueInput(input);
  }
  static void Click(Point2D at) { Queue(UserInput::Kind::kClick, at); }
  // A drag is two inputs: the start at the grabbed point and a plain click as the release.
  static void Drag(Point2D from, Point2D to) {
    Queue(UserInput::Kind::kDragStart, from);
    Click(to);
  }
  static void End() { Queue(UserInput::Kind::kEnd); }
  // The values go by position: width, height, overlap, page gap, and the strip count in seventh
  // place. A shorter list is allowed and leaves the later values out.
  static void Readout(std::vector<double> values) {
    UserInput input;
    input.kind = UserInput::Kind::kReadout;
    input.values = std::move(values);
    host::QueueInput(input);
  }

  /// Runs the edit as the pick tool does, inside its change bracket, on the queued inputs.
  PanelEditResult Edit(host::Handle layout) {
    PanelEditResult result;
    RunStep([&] {
      host::MarkDocumentChange(host::ChangeMark::kOpen);
      result = EditPanelLayout(layout, status_);
      // The bracket is closed whether or not the edit ran, so that opening and closing marks stay
      // paired.
      host::MarkDocumentChange(host::ChangeMark::kClose);
      return result.ran ? 1 : 0;
    });
    return result;
  }

  static host::PanelInfo Read(host::Handle layout) {
    host::PanelInfo info;
    info.strips = host::AllocateStripTable();
    EXPECT_TRUE(ReadPanelLayout(layout, info));
    return info;
  }

  /// A marker's world point: strip edges left of the centre, panel edges below the strip's
  /// middle, each by 10 pixels.
  static double Inset() { return host::PixelsToWorld(10.0); }
};

TEST_F(PanelEditTest, AClickInAPanelSwitchesItAndTheRewrittenLayoutCarriesTheFlag) {
  const host::Handle layout = Layout({0, 0}, {60, 10});
  Click({36, 5});  // panel 1, from 48 to 24
  End();
  const PanelEditResult first = Edit(layout);
  ASSERT_TRUE(first.ran);
  ASSERT_NE(first.layout, host::kNoHandle);
  // The old object is dead after a successful edit, so the second edit has to start from
  // first.layout.
  EXPECT_TRUE(host::GetEntityRecord(layout).dead);
  const host::PanelInfo off = Read(first.layout);
  EXPECT_TRUE((*off.strips)[0].panels[0].plotted);
  EXPECT_FALSE((*off.strips)[0].panels[1].plotted);
  EXPECT_TRUE((*off.strips)[0].panels[2].plotted);
  EXPECT_EQ((*off.strips)[0].panels[1].step, 12.0) << "the step keeps its size";

  // The same click on a panel that is off switches it on again.
  Click({36, 5});
  End();
  const PanelEditResult second = Edit(first.layout);
  EXPECT_TRUE((*Read(second.layout).strips)[0].panels[1].plotted);

  // Undoing the second edit brings back the state after the first, with panel 1 off. The layout is
  // looked up on the layer because the undo took away the object that second.layout names.
  ASSERT_TRUE(host::Undo());
  ASSERT_EQ(ObjectsIn().size(), 1u);
  EXPECT_FALSE((*Read(ObjectsIn()[0]).strips)[0].panels[1].plotted) << "one step per edit";
}

TEST_F(PanelEditTest, CornerDragsResizeFromTheOppositeCornerAndMirrorWithPositiveSizes) {
  struct Case {
    Point2D to;
    Point2D centre;
    Point2D half;
  };
  // The corner at 0,0 stays fixed. Dragging to 70,20 gives a 70 by 20 box centred on 35,10.
  // Dragging to -10,-5 passes the fixed corner, and the box from -10,-5 to 0,0 has its centre at
  // -5,-2.5 with half sizes of 5 and 2.5, not negative ones.
  for (const Case c : {Case{{70, 20}, {35, 10}, {35, 10}}, Case{{-10, -5}, {-5, -2.5}, {5, 2.5}}}) {
    const host::Handle layout = Layout({0, 0}, {60, 10});
    Drag({60, 10}, c.to);  // the top-right corner
    End();
    const PanelEditResult result = Edit(layout);
    ASSERT_TRUE(result.ran);
    const host::PanelInfo info = Read(result.layout);
    EXPECT_NEAR(info.centre.x, c.centre.x, 1e-12);
    EXPECT_NEAR(info.centre.y, c.centre.y, 1e-12);
    EXPECT_NEAR(info.half_width, c.half.x, 1e-12);
    EXPECT_NEAR(info.half_height, c.half.y, 1e-12);
  }
}

TEST_F(PanelEditTest, MarkersMoveOneStripEdgeOrOnePanelEdge) {
  const host::Handle tall = Layout({0, 0}, {20, 60});
  ASSERT_EQ(Read(tall).strip_count, 2);
  // Strips count from the top, so the edge between the two lies at 60 - 47.5 = 12.5. A step is the
  // distance from the previous edge to the strip's own: moving the edge up to 15 makes the step of
  // strip 1 60 - 15 = 45.
  Drag({10 - Inset(), 12.5}, {10 - Inset(), 15});
  End();
  const host::PanelInfo strips = Read(Edit(tall).layout);
  EXPECT_NEAR((*strips.strips)[1].step, 45.0, 1e-12);

  const host::Handle wide = Layout({0, 30}, {60, 40});
  // Panels count from the right, and the edge at 48 belongs to panel 1. At 44 its step grows from
  // 12 to 60 - 44 = 16. The edge at 24 stays put, so the step of panel 2 shrinks from 24 to 44 -
  // 24 = 20.
  Drag({48, 35 - Inset()}, {44, 35});
  End();
  const host::PanelInfo panels = Read(Edit(wide).layout);
  EXPECT_NEAR((*panels.strips)[0].panels[1].step, 16.0, 1e-12);
  EXPECT_NEAR((*panels.strips)[0].panels[2].step, 20.0, 1e-12) << "the next edge stays";
}

TEST_F(PanelEditTest, ADragOnTheOutlineMovesTheLayoutAndAClickThereEndsTheEdit) {
  const host::Handle layout = Layout({0, 0}, {60, 10});
  // The layout moves by 5,3, which takes its centre from 30,5 to 35,8 and its bottom edge from y =
  // 0 to y = 3. The next click has to aim at the edge's new place.
  Drag({40, 0}, {45, 3});
  Click({40, 3});  // the bottom edge, moved
  Click({36, 6});  // never reached: the click on the outline ended the edit
  const PanelEditResult result = Edit(layout);
  const host::PanelInfo info = Read(result.layout);
  EXPECT_NEAR(info.centre.x, 35.0, 1e-12);
  EXPECT_NEAR(info.centre.y, 8.0, 1e-12);
  // After the move panel 1 reaches from 53 to 29, so the last click would have switched it off.
  // That it is still plotted shows the click was not used.
  EXPECT_TRUE((*info.strips)[0].panels[1].plotted);
}

TEST_F(PanelEditTest, ReadoutValuesSetTheSizesAndRefuseWhatCannotBe) {
  const host::Handle layout = Layout({0, 0}, {60, 10});
  // Half of 30 is 15, and with the left edge held at 0 the centre comes to 15 as well. The height
  // of 8 works the same way from the bottom edge, giving 4 and 4.
  Readout({30, 8, 0.75, 0.5});
  End();
  const host::PanelInfo sized = Read(Edit(layout).layout);
  EXPECT_NEAR(sized.half_width, 15.0, 1e-12);
  EXPECT_NEAR(sized.centre.x, 15.0, 1e-12) << "the left edge stays";
  EXPECT_NEAR(sized.half_height, 4.0, 1e-12);
  EXPECT_NEAR(sized.centre.y, 4.0, 1e-12) << "the bottom edge stays";
  EXPECT_EQ(sized.overlap, 0.75);
  EXPECT_EQ(sized.page_gap, 0.5);

  const host::Handle again = ObjectsIn().back();
  // Drops the messages gathered so far, so that the count below covers this edit alone.
  MessagesShown();
  // Each bad value is refused by itself with its own message. The edit goes on with the old sizes
  // and still writes a layout back.
  Readout({0, -2, 0.75, 0.5, 0, 0, 51});
  End();
  const host::PanelInfo kept = Read(Edit(again).layout);
  EXPECT_NEAR(kept.half_width, 15.0, 1e-12);
  EXPECT_NEAR(kept.half_height, 4.0, 1e-12);
  EXPECT_EQ(kept.strip_count, 1);
  EXPECT_EQ(MessagesShown().size(), 3u) << "a width, a height and a strip count refused";
}

TEST_F(PanelEditTest, AWriteBackThatFailsPutsTheOriginalBack) {
  const host::Handle layout = Layout({0, 0}, {60, 10});
  // A width the document cannot hold makes the rewritten layout fail.
  Readout({std::numeric_limits<double>::infinity()});
  End();
  const PanelEditResult result = Edit(layout);
  EXPECT_FALSE(result.ran);
  // Unlike after a successful edit, the original handle is alive again and is the only object on
  // the layer, and the host state no longer refers to a list under edit.
  EXPECT_FALSE(host::GetEntityRecord(layout).dead);
  EXPECT_EQ(ObjectsIn(), std::vector<host::Handle>{layout});
  EXPECT_EQ(host::GetHostState().edited_layout_list, host::kNoHandle);
}

TEST_F(PanelEditTest, AClickOnAnotherObjectEndsTheEditAndWritesTheLayoutBack) {
  const host::Handle layout = Layout({0, 0}, {60, 10});
  host::Handle other = host::kNoHandle;
  RunCommand([&] { other = sarvello::test::DrawRectangle({100, 100}, {104, 104}); });
  ASSERT_NE(other, host::kNoHandle);
  Click({36, 5});
  // The point lies on the left side of the other rectangle. No end is queued because this click is
  // what ends the edit, and the switch made by the click before it must still be written back.
  Click({100, 102});
  Click({12, 5});  // for the tool that takes over the click
  const PanelEditResult result = Edit(layout);
  ASSERT_TRUE(result.ran);
  const host::PanelInfo info = Read(result.layout);
  EXPECT_FALSE((*info.strips)[0].panels[1].plotted);
  EXPECT_TRUE((*info.strips)[0].panels[2].plotted) << "the edit ended at the other object";
}

TEST_F(PanelEditTest, TheHitTestFindsHandlesMarkersOutlineAndPanelsInThatOrder) {
  const host::PanelInfo info = Read(Layout({0, 0}, {60, 10}));
  struct Case {
    Point2D at;
    PanelHitCode code;
    int strip;
    int panel;
  };
  // Several targets overlap, and the first in the order wins: the corner at 60,10 is also on the
  // outline, and 40,0.01 is close enough to the bottom edge to count as outline although it lies
  // inside panel 1. An index of -1 means that the hit has no strip or no panel. The edge at 24
  // carries index 2 because it is the one that panel 2 starts from.
  for (const Case c :
       {Case{{60, 10}, PanelHitCode::kCorner, -1, -1}, Case{{0, 5}, PanelHitCode::kWidth, -1, -1},
        Case{{30, 10}, PanelHitCode::kHeight, -1, -1},
        Case{{30 - Inset(), 10}, PanelHitCode::kStripEdge, 0, -1},
        Case{{24, 5 - Inset()}, PanelHitCode::kPanelEdge, 0, 2},
        Case{{40, 0.01}, PanelHitCode::kOutline, -1, -1}, Case{{50, 5}, PanelHitCode::kPanel, 0, 0},
        Case{{10, 5}, PanelHitCode::kPanel, 0, 2}, Case{{70, 5}, PanelHitCode::kNothing, -1, -1}}) {
    const PanelHit hit = HitTestPanelLayout(info, c.at);
    EXPECT_EQ(hit.code, c.code) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(hit.strip, c.strip) << c.at.x << ", " << c.at.y;
    EXPECT_EQ(hit.panel, c.panel) << c.at.x << ", " << c.at.y;
  }
}

}  // namespace
}  // namespace tormid::panel_layout
