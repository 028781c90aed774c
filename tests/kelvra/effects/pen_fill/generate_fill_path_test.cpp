// The pen fill of whole objects through the export: open paths, the inset hatching and the
// outlines, and what a failure shows.

#include <gtest/gtest.h>

#include "host/pen_fill.h"
#include "kelvra/effects/pen_fill/generate_fill_path.h"
#include "standin/session.h"
#include "tests/kelvra/effects/pen_fill/plot_capture.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;

// About two plot units of 1/1016 inch, so a coordinate rounded to the plotter's grid still
// matches.
constexpr double kPlotSlack = 0.002;

class GenerateFillPathTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // Drains whatever setting up logged, so the message counts below belong to the fill alone.
    standin::TakeMessages();
  }
};

TEST_F(GenerateFillPathTest, UnitSquareIsOneStrokeThenItsOutline) {
  const host::Handle square = DrawRectangle({0, 0}, {1, 1});
  // The capture must exist before the fill runs, because its constructor directs the driver's
  // output into the file read back here.
  PlotCapture capture;
  ASSERT_EQ(GenerateFillPath(square, 0.1, 0.0), 1);
  const std::vector<PenRun> runs = capture.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].front().x, 0.0375, kPlotSlack);
  EXPECT_NEAR(runs[0].front().y, 0.95, kPlotSlack);
  EXPECT_NEAR(runs[0].back().x, 0.9625, kPlotSlack);
  EXPECT_NEAR(runs[0].back().y, 0.05, kPlotSlack);
  EXPECT_NEAR(RunLength(runs[0]), 18.475, 0.01);
  // The outline is traced at full size; along the inset square it would be only 3.7.
  EXPECT_NEAR(RunLength(runs[1]), 4.0, 0.005);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

TEST_F(GenerateFillPathTest, HoleOutlineComesBeforeTheOuterOne) {
  // A pen this narrow is filled without an inset.
  const host::Handle framed =
      DrawCompound({{{0, 0}, {0.02, 0}, {0.02, 0.02}, {0, 0.02}},
                    {{0.005, 0.005}, {0.005, 0.015}, {0.015, 0.015}, {0.015, 0.005}}});
  PlotCapture capture;
  ASSERT_EQ(GenerateFillPath(framed, 0.0002, 0.0), 1);
  const std::vector<PenRun> runs = capture.Runs();
  ASSERT_GE(runs.size(), 3u);
  // Counted from the back because the number of hatch strokes is left open: the hole's 4 * 0.01
  // comes first, then the outer 4 * 0.02.
  EXPECT_NEAR(RunLength(runs[runs.size() - 2]), 0.04, kPlotSlack);
  EXPECT_NEAR(RunLength(runs.back()), 0.08, kPlotSlack);
}

TEST_F(GenerateFillPathTest, OpenPathsAloneArePlottedAndSucceed) {
  const host::Handle line = DrawPath("M 0 0 L 1 0 L 1 1");
  PlotCapture capture;
  EXPECT_EQ(GenerateFillPath(line, 0.1, 0.0), 1);
  const std::vector<PenRun> runs = capture.Runs();
  ASSERT_EQ(runs.size(), 1u);
  // Both legs, 1 + 1, are drawn in one run without lifting the pen at the corner.
  EXPECT_NEAR(RunLength(runs.front()), 2.0, kPlotSlack);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

TEST_F(GenerateFillPathTest, PenOfNoWidthShowsMessageSixAndFails) {
  const host::Handle square = DrawRectangle({0, 0}, {1, 1});
  PlotCapture capture;
  EXPECT_EQ(GenerateFillPath(square, 0.0, 0.0), 0);
  const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].table, host::MessageTable::kStatus);
  EXPECT_EQ(messages[0].number, static_cast<int>(host::StatusMessage::kUnusableValue));
  // The busy state has to be closed on the failing path too.
  EXPECT_EQ(standin::CurrentBusyState(), host::BusyState::kEnd);
}

TEST_F(GenerateFillPathTest, CancelEndsTheFillWithoutAMessage) {
  const host::Handle square = DrawRectangle({0, 0}, {0.02, 0.02});
  PlotCapture capture;
  standin::RequestAbort();
  // Cancelling returns 0 just as a failure does, so only the empty message list tells them apart.
  EXPECT_EQ(GenerateFillPath(square, 0.0002, 0.0), 0);
  standin::ClearAbort();
  EXPECT_TRUE(standin::TakeMessages().empty());
}

}  // namespace
}  // namespace sarvello::test
