// The panel, registration mark and setup commands.

#include "host/params/panel_commands.h"
#include "host/entities.h"
#include "host/layers.h"
#include "host/params/panel_setup.h"
#include "host/point_input.h"
#include "host/state.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/shapes.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/exports.h"
#include "tormid/output/panel_command.h"
#include "tormid/output/panel_layout.h"

namespace sarvello::test {
namespace {

// Queues the click without running anything, so it has to come before the command that consumes
// it.
void Click(host::Point2D at) {
  host::UserInput click;
  click.point = at;
  host::QueueInput(click);
}

void Queue(host::UserInput::Kind kind, int option = 0) {
  host::UserInput input;
  input.kind = kind;
  input.option = option;
  host::QueueInput(input);
}

// Looks exactly two levels down, at the objects directly in each layer; a layout nested inside
// another container would not be found.
std::vector<host::Handle> Layouts(host::Handle list_of_layers) {
  std::vector<host::Handle> found;
  for (host::Handle layer : host::Members(list_of_layers)) {
    for (host::Handle object : host::Members(layer)) {
      if (host::GetEntityRecord(object).IsContainer(host::SubKind::kPanelLayout)) {
        found.push_back(object);
      }
    }
  }
  return found;
}

class PanelCommandsTest : public OutputTest {
 protected:
  // The flags reach the command through the status block it is started with; the outcome is then
  // read from status_.
  int HorzPanel(int flags = 0) {
    host::HorzPanelParams params{0};
    host::FuncStatus preset;
    preset.flags = flags;
    return Run(HF_HorzPanel, params, preset);
  }
};

// The clicks span (0, 0) to (30, 10), hence the centre (15, 5). The panel count depends on the
// page the base set-up leaves, as this test sets none.
TEST_F(PanelCommandsTest, TwoClicksLayAFramedLayoutAndHandTheClickOn) {
  Click({0, 0});
  Click({30, 10});
  EXPECT_EQ(HorzPanel(), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const std::vector<host::Handle> layouts = Layouts(host::lists::kDrawingLayers);
  ASSERT_EQ(layouts.size(), 1u);
  host::PanelInfo info;
  // The caller supplies the strip table; the conversion fills it in.
  info.strips = host::AllocateStripTable();
  ASSERT_EQ(ConvertToPanelInfoFormat(layouts[0], &info), 1);
  EXPECT_EQ(info.centre, (host::Point2D{15, 5}));
  EXPECT_EQ((*info.strips)[0].panel_count, 2);
  EXPECT_EQ(standin::TakeWindowMessages().size(), 2u) << "a button down and up";
}

// Two equal clicks span no area, so the drawing's box is used, widened by 0.01 on each side
// checked: 2 becomes 1.99 and 5 becomes 5.01.
TEST_F(PanelCommandsTest, ClicksOnOneSpotLayTheLayoutOverTheDrawing) {
  DrawRectangle({2, 3}, {6, 5});
  Click({1, 1});
  Click({1, 1});
  EXPECT_EQ(HorzPanel(), 1);
  const std::vector<host::Handle> layouts = Layouts(host::lists::kDrawingLayers);
  ASSERT_EQ(layouts.size(), 1u);
  const host::Box2D box = host::GetEntityBox(layouts[0]);
  EXPECT_NEAR(box.min.x, 2 - 0.01, 1e-9);
  EXPECT_NEAR(box.max.y, 5 + 0.01, 1e-9);

  // Nothing to cover: no layout, no click handed on.
  host::ResetHost();
  // Clears the messages of the first run, so that the check for none below speaks for the second
  // run alone.
  standin::TakeWindowMessages();
  EXPECT_EQ(HorzPanel(host::status_flag::kFromCentre), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(standin::TakeWindowMessages().empty());
}

// Three layers hold a rectangle each: the two made here and the one already in the document. The
// layouts are looked for under the panel layers, not the drawing layers as in the tests above.
TEST_F(PanelCommandsTest, EachColourLayerGetsItsOwnLayout) {
  for (const char* name : {"Red", "Green"}) {
    host::CreateColorLayer(name, {200, 0, 0});
  }
  double x = 0.0;
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    // The layer's child is the list the rectangle goes into. Steps of 10 keep the rectangles, each
    // 5 wide, apart.
    DrawRectangle({x, 0}, {x + 5, 5}, host::GetEntityRecord(layer).child);
    x += 10.0;
  }
  Queue(host::UserInput::Kind::kOption, 1);
  EXPECT_EQ(HorzPanel(host::status_flag::kFromCentre), 0);
  // This route reports nothing done and result 0 even though it lays layouts, so the count below
  // is what proves the work.
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(Layouts(host::lists::kPanelLayers).size(), 3u);
}

// The size is the full width of the mark: 0.5 around (3, 4) reaches from 3 - 0.25 = 2.75 on the
// left to 4 + 0.25 = 4.25 at the top.
TEST_F(PanelCommandsTest, RegistrationMarks) {
  host::RegMarkParams circled{1, 0.5};
  Click({3, 4});
  EXPECT_EQ(Run(HF_RegMark, circled), 1);
  ASSERT_EQ(host::CountChain(host::lists::kRegistrationMarks), 1u);
  const host::Box2D box = host::GetListBox(host::lists::kRegistrationMarks);
  EXPECT_NEAR(box.min.x, 2.75, 1e-6);
  EXPECT_NEAR(box.max.y, 4.25, 1e-6);

  // Both corners on one spot make a rectangle without extent: no mark is added and the result is
  // 0, yet the status is done.
  host::RegMarkParams rectangle{2, 0.5};
  Click({1, 1});
  Click({1, 1});
  EXPECT_EQ(Run(HF_RegMark, rectangle), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(host::CountChain(host::lists::kRegistrationMarks), 1u);

  host::RegMarkParams options{1, 0.75};
  // The cancel is used up by the first dialog call; the second finds nothing queued and is
  // accepted.
  Queue(host::UserInput::Kind::kCancel);
  EXPECT_EQ(HDH_RegMark(&options), 0);
  EXPECT_EQ(options.mode, 1);
  EXPECT_EQ(options.size, 0.75);
  EXPECT_EQ(HDH_RegMark(&options), 1);
  EXPECT_EQ(options.mode, 1) << "the dialog's button maps back to the same style";
}

TEST_F(PanelCommandsTest, SetupDialogs) {
  host::PanelSetupParams block;
  block.media = {30, 50};
  host::FuncStatus plotter;
  // With this flag the command takes the media from the block and sets the page. The status
  // without it, further down, leads to a request that can be cancelled.
  plotter.flags = host::status_flag::kFromCentre;
  EXPECT_EQ(HF_PanelSetup(&plotter, &block), 1);
  EXPECT_EQ(host::GetViewRecord().page_box.max, (host::Point2D{30, 50}));

  block.media = {0, 50};  // no usable size: the page stays
  EXPECT_EQ(HF_PanelSetup(&plotter, &block), 1);
  EXPECT_EQ(plotter.status, host::StatusWord::kDone);
  EXPECT_EQ(host::GetViewRecord().page_box.max, (host::Point2D{30, 50}));

  // The copy still holds the unusable width of 0, so the comparison shows that cancelling does not
  // tidy the block either.
  const host::PanelSetupParams kept = block;
  Queue(host::UserInput::Kind::kCancel);
  host::FuncStatus device;
  EXPECT_EQ(HF_PanelSetup(&device, &block), 0);
  EXPECT_EQ(device.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(block, kept);
}

}  // namespace
}  // namespace sarvello::test
