// Panel layouts: the default division, and the layout object written and read back.

#include <cmath>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/output/panel_layout.h"

namespace sarvello::test {
namespace {

using tormid::PanelWidth;

// Inherits a page of 24 by 48 with an overlap of 0.5 and no margin, so a strip advances by 48 -
// 0.5 = 47.5 and a panel by the full 24. The expected numbers below follow from these.
class PanelLayoutTest : public MarginlessPageTest {
 protected:
  // Has to be queued before the conversion that asks the question.
  static void Answer(host::UserInput::Reply reply) {
    host::UserInput answer;
    answer.kind = host::UserInput::Kind::kAnswer;
    answer.reply = reply;
    host::QueueInput(answer);
  }

  // Callers run this inside RunCommand. An empty result becomes kNoHandle, which they can test
  // for.
  static host::Handle Write(const host::PanelInfo& info) {
    std::optional<host::Handle> layout;
    [&] { layout = tormid::WritePanelLayout(info, {}, CurrentLayer()); }();
    return layout.value_or(host::kNoHandle);
  }
};

// Steps are offsets from the piece before, so entry 0 is zero and entry k holds the size of piece
// k - 1. Across, 60 = 12 + 24 + 24, with the remainder in panel 0 on the right. Down, 100 = 47.5 +
// 47.5 + 5, with the remainder in the last strip.
TEST_F(PanelLayoutTest, DefaultDivisionOfTheWorkedLayout) {
  const host::PanelInfo info = LayoutOver({0, 0}, {60, 100});
  ASSERT_EQ(info.strip_count, 3);
  const host::StripTable& strips = *info.strips;
  EXPECT_EQ(strips[0].step, 0.0);
  EXPECT_EQ(strips[1].step, 47.5);
  EXPECT_EQ(strips[2].step, 47.5);
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(strips[k].panel_count, 3);
    EXPECT_EQ(strips[k].panels[0].step, 0.0);
    EXPECT_EQ(strips[k].panels[1].step, 12.0);
    EXPECT_EQ(strips[k].panels[2].step, 24.0);
    // The last panel has no entry after it to hold its width; what the steps leave of the layout
    // is 60 - 12 - 24 = 24.
    EXPECT_EQ(PanelWidth(info, strips[k], 2), 24.0) << "the leftmost panel is a whole page";
  }
  EXPECT_EQ(tormid::StripHeight(info, 2), 5.0) << "the bottom strip takes the rest";
  EXPECT_EQ(info.overlap, 0.5);
  EXPECT_EQ(info.page_gap, 0.25);
  EXPECT_EQ(info.repeat, 1);
}

// In the capped case 119 whole panels cover 2856 of the 3120, which leaves 264 = 24 * 11 for panel
// 0. Panel 0 also takes the 0.01 that is too much for one page.
TEST_F(PanelLayoutTest, PanelCountsByWidth) {
  struct Case {
    double width;
    int panels;
    double rightmost;  // the width of panel 0
  };
  const Case cases[] = {
      {24.0, 1, 24.0},               // exactly one page
      {24.0005, 1, 24.0005},         // within the rule's slack
      {24.01, 2, 0.01},              // a little wider: the rightmost panel holds the rest
      {24.0 * 130, 120, 24.0 * 11},  // capped: the rightmost carries the excess
  };
  for (const Case& c : cases) {
    const host::PanelInfo info = LayoutOver({0, 0}, {c.width, 10});
    const host::PanelStrip& strip = (*info.strips)[0];
    EXPECT_EQ(strip.panel_count, c.panels) << c.width;
    EXPECT_NEAR(PanelWidth(info, strip, 0), c.rightmost, 1e-9) << c.width;
    double total = 0.0;
    for (int j = 0; j < strip.panel_count; ++j) total += PanelWidth(info, strip, j);
    // Whatever the count, capped or not, the widths must add up to the layout's width.
    EXPECT_NEAR(total, c.width, 1e-9) << "the panels cover the layout";
  }
  // A height of 2850 would take 60 strips of 47.5; the count stops at 50.
  EXPECT_EQ(LayoutOver({0, 0}, {10, 47.5 * 60}).strip_count, 50);
}

// The usable length is 48 - 48 = 0 and the usable width 24 - 2 * 12 = 0, so neither can serve as a
// divisor. The division falls back to one strip with one panel.
TEST_F(PanelLayoutTest, ANothingUsablePageGivesOnePiece) {
  SetPage(24.0, 48.0, 48.0, 0.25);  // the overlap takes the whole length
  host::GetHostState().settings.border = true;
  host::GetHostState().settings.border_distance = 12.0;  // and the border the whole width
  // Built after the settings are changed, because the division reads them from the host's state.
  const host::PanelInfo info = LayoutOver({0, 0}, {100, 100});
  EXPECT_EQ(info.strip_count, 1);
  EXPECT_EQ((*info.strips)[0].panel_count, 1);
}

TEST_F(PanelLayoutTest, WrittenAndReadBackKeepsStepsAndSwitchedOffPanels) {
  host::PanelInfo info = LayoutOver({0, 0}, {60, 100});
  host::PanelStrip& middle = (*info.strips)[1];
  // One panel with a step of 24 and one with a step of zero are switched off, since the switch
  // travels as the sign of the step and zero is the case where a sign is easily lost.
  middle.panels[2].plotted = false;
  middle.panels[0].plotted = false;  // its step of zero keeps the sign
  info.orientation = host::PanelOrientation::kFromRight;
  info.rotate = true;
  info.origin = {1.5, 2.5};
  host::Handle layout = host::kNoHandle;
  RunCommand([&] { layout = Write(info); });
  ASSERT_NE(layout, host::kNoHandle);

  host::PanelInfo read;
  read.strips = host::AllocateStripTable();
  ASSERT_EQ(ConvertToPanelInfoFormat(layout, &read), 1);
  EXPECT_EQ(read.strip_count, 3);
  EXPECT_EQ(read.centre, info.centre);
  EXPECT_EQ(read.orientation, host::PanelOrientation::kFromRight);
  EXPECT_TRUE(read.rotate);
  EXPECT_EQ(read.origin, info.origin);
  const host::PanelStrip& back = (*read.strips)[1];
  EXPECT_NEAR(back.panels[0].step, 0.0, 1e-7);
  EXPECT_FALSE(back.panels[0].plotted);
  EXPECT_FALSE(back.panels[2].plotted);
  EXPECT_TRUE(back.panels[1].plotted);
  // Strip 0 was left alone, which shows that the switches are kept per strip.
  EXPECT_TRUE((*read.strips)[0].panels[0].plotted);
  // LayoutOver had switched this strip on, so the strip's own switch does not survive the round
  // trip and whoever reads a layout back has to set it.
  EXPECT_FALSE(back.plotted) << "nothing here switches a strip on";
}

TEST_F(PanelLayoutTest, ALayoutThatNoLongerFitsAsksToBeDividedAnew) {
  host::PanelInfo info = LayoutOver({0, 0}, {60, 100});
  host::Handle layout = host::kNoHandle;
  RunCommand([&] { layout = Write(info); });
  // The written panels are 24 wide and no longer fit a page of 20. Answering no gives result 0;
  // answering yes divides the 60 into three panels of 20.
  host::GetViewRecord().page_box.max.x = 20.0;
  host::PanelInfo read;
  read.strips = host::AllocateStripTable();

  Answer(host::UserInput::Reply::kNo);
  EXPECT_EQ(ConvertToPanelInfoFormat(layout, &read), 0);
  // Taking the messages also empties the log, so the count after the second conversion covers that
  // one alone.
  std::vector<standin::LoggedMessage> asked = standin::TakeMessages();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].number, static_cast<int>(host::Question::kDivideLayoutAnew));

  Answer(host::UserInput::Reply::kYes);
  EXPECT_EQ(ConvertToPanelInfoFormat(layout, &read), 1);
  EXPECT_EQ((*read.strips)[0].panel_count, 3);
  EXPECT_EQ((*read.strips)[0].panels[2].step, 20.0);
  EXPECT_EQ(standin::TakeMessages().size(), 1u);

  // Entry 1, the rightmost panel's width, is not held against the page.
  host::GetViewRecord().page_box.max.x = 24.0;
  (*info.strips)[0].panels[1].step = 30.0;
  (*info.strips)[0].panels[2].step = 15.0;
  RunCommand([&] { layout = Write(info); });
  EXPECT_EQ(ConvertToPanelInfoFormat(layout, &read), 1);
  // No answer is queued for this conversion, so a question here would be a failure; its number is
  // reported to tell which one it was.
  for (const standin::LoggedMessage& m : standin::TakeMessages()) {
    ADD_FAILURE() << "message " << m.number;
  }
}

// Reading must refuse a layout that has more strips than the table has room for, or a strip
// without panels.
TEST_F(PanelLayoutTest, StripsBeyondTheTableAreRefused) {
  host::PanelInfo info = LayoutOver({0, 0}, {10, 47.5 * 60});
  ASSERT_EQ(info.strip_count, 50);
  host::Handle layout = host::kNoHandle;
  RunCommand([&] {
    layout = Write(info);
    // The sizes are handed over through the host's state, so they are set before the strip is
    // created, one entry for its one panel.
    host::GetHostState().panel_sizes = {1.0f};
    host::CreateStripEntity(layout, 1.0, 1);  // a 51st strip, as a damaged file might hold
  });
  host::PanelInfo read;
  read.strips = host::AllocateStripTable();
  EXPECT_EQ(ConvertToPanelInfoFormat(layout, &read), 0);

  host::Handle empty_strip = host::kNoHandle;
  RunCommand([&] {
    // A small layout of one strip, far from the table's limit, so that the refusal can come from
    // the empty strip alone.
    layout = Write(LayoutOver({0, 0}, {10, 10}));
    host::GetHostState().panel_sizes.clear();
    empty_strip = host::CreateStripEntity(layout, 0.0, 0);
  });
  ASSERT_NE(empty_strip, host::kNoHandle);
  EXPECT_EQ(ConvertToPanelInfoFormat(layout, &read), 0) << "a strip needs a panel";
}

}  // namespace
}  // namespace sarvello::test
