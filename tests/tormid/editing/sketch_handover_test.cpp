// The object pick tool hands a text on an arc's handles and a panel layout to their editors: a
// drag on the radius handle moves every letter onto the new circle, and a click on a layout in
// the panel view edits it; each is one undo step.

#include <gtest/gtest.h>

#include <numbers>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"
#include "standin/text/text_layout.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/exports.h"
#include "tormid/output/panel_layout.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using host::UserInput;

constexpr Point2D kCentre{4.0, 3.0};

// Both tests create their object through RunCommand, as a step of its own, so the single Undo at
// the end takes back the edit and not the creation. The inputs are queued before Sketch runs,
// because the pick tool and the editor it calls read from the same queue.
class SketchHandOverTest : public MarginlessPageTest {
 protected:
  static void Queue(UserInput::Kind kind, Point2D at) {
    UserInput input;
    input.kind = kind;
    input.point = at;
    host::QueueInput(input);
  }
  // The caller names the event, which has to match the first queued input: kDrag for a kDragStart,
  // kClick for a click.
  int Sketch(host::InputEvent event) {
    host::FuncStatus preset;
    preset.event = static_cast<int>(event);
    return Run(&HF_Sketch, preset);
  }
  // The run with the letters is the second entity in the text's child list, hence the step over
  // the first.
  static const host::EntityRecord& RunOf(host::Handle text) {
    return host::GetEntityRecord(host::GetEntityRecord(host::GetEntityRecord(text).child).next);
  }
};

TEST_F(SketchHandOverTest, ARadiusHandleDragPutsEveryLetterOnTheNewCircle) {
  host::TextBuild build;
  host::BeginTextBuild(build);
  build.layout.on_arc = true;
  build.layout.centre = kCentre;
  build.layout.radius = 3.0;
  build.layout.start_angle = std::numbers::pi / 2.0;
  build.layout.alignment = host::TextAlignment::kCentre;
  build.layout.height = 0.5;
  for (std::size_t i = 0; i < 4; ++i) {
    host::TextCharRecord character;
    character.code = static_cast<unsigned char>("SIGN"[i]);
    host::AppendTextChar(build, i, character);
  }
  host::Handle sign = host::kNoHandle;
  RunCommand([&] { sign = host::CreateTextEntity(CurrentLayer(), build); });
  const host::ArcTextFrame frame = *host::ArcTextGeometry(build.layout, build.characters);
  const Point2D grip = frame.points[4];  // handle 5: the middle line at the middle
  const double offset = host::PointDistance(grip, frame.points[5]);

  Select({sign});
  Queue(UserInput::Kind::kDragStart, grip);
  // The grip lies a fixed distance outside the circle the letters stand on. Adding that offset to
  // the release point makes the new radius 4, not 4 less the offset.
  Queue(UserInput::Kind::kClick, kCentre + Point2D{0.0, 4.0 + offset});
  EXPECT_EQ(Sketch(host::InputEvent::kDrag), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<host::Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 1u);
  // The edit replaces the text by a new entity, so the old handle must not be used from here on.
  // Undo brings the original back under its own handle.
  ASSERT_NE(objects[0], sign);
  EXPECT_EQ(host::GetSelectionSlot(0), objects[0]);
  const std::vector<standin::text::PlacedGlyph> glyphs =
      standin::text::LayOutRun(RunOf(objects[0]));
  ASSERT_EQ(glyphs.size(), 4u);
  for (const standin::text::PlacedGlyph& g : glyphs) {
    // A letter is straight and the circle is not, so the distance is measured at one point, the
    // middle of the letter's advance on its baseline.
    EXPECT_NEAR(host::PointDistance(g.map({g.font->Advance(g.glyph) / 2.0, 0.0}), kCentre), 4.0,
                1e-9);
  }
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(), std::vector<host::Handle>{sign});
}

TEST_F(SketchHandOverTest, AClickOnALayoutInThePanelViewEditsItAsOneUndoStep) {
  host::GetHostState().display_mode = host::DisplayMode::kPanelView;
  const host::Handle layer = host::GetDrawingEntityList();
  host::PanelInfo info;
  info.strips = host::AllocateStripTable();
  std::optional<host::Handle> layout;
  RunCommand([&] { layout = tormid::CreatePanelLayout({0, 0}, {60, 10}, info, layer, 1); });
  ASSERT_TRUE(layout);

  // The first click picks the layout and starts the edit. The other two inputs belong to the
  // editor, and kEnd has to come last to finish it.
  Queue(UserInput::Kind::kClick, {40, 10});  // the layout's top edge
  Queue(UserInput::Kind::kClick, {36, 5});   // panel 1: off
  Queue(UserInput::Kind::kEnd, {});
  EXPECT_EQ(Sketch(host::InputEvent::kClick), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<host::Handle> objects = ObjectsIn(layer);
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_NE(objects[0], *layout);
  host::PanelInfo edited;
  // The strip table is allocated before the layout is read into it, as it was for the layout's
  // creation above.
  edited.strips = host::AllocateStripTable();
  ASSERT_TRUE(tormid::ReadPanelLayout(objects[0], edited));
  EXPECT_FALSE((*edited.strips)[0].panels[1].plotted);
  // The host state must no longer name a layout being edited once the command has returned.
  EXPECT_EQ(host::GetHostState().edited_layout_list, host::kNoHandle);

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(layer), std::vector<host::Handle>{*layout});
}

}  // namespace
}  // namespace sarvello::test
