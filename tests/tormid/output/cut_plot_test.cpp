// Cut output: pages and their headers, what the blade cuts, and the sender's placing of pages
// and copies.

#include <cmath>
#include <regex>

#include "host/entities.h"
#include "host/layers.h"
#include "host/plot_driver.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/hpgl_strokes.h"
#include "tests/support/shapes.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/output/cut_plot.h"
#include "tormid/output/panel_layout.h"

namespace sarvello::test {
namespace {

struct Header {
  double first, second, edge_gap, gap;
  int copies;
};

std::vector<Header> Headers(const std::string& plot_file) {
  std::vector<Header> headers;
  const std::regex line(R"(\r\n\$\$\$NEW_PAGE (\S+) (\S+) (\S+) (\S+) (\d+) \S+ \S+\r\n)");
  for (auto it = std::sregex_iterator(plot_file.begin(), plot_file.end(), line);
       it != std::sregex_iterator(); ++it) {
    headers.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                       std::stod((*it)[4]), std::stoi((*it)[5])});
  }
  return headers;
}

class CutPlotTest : public MarginlessPageTest {};

TEST_F(CutPlotTest, PagesOfTheWorkedLayout) {
  DrawRectangle({1, 1}, {59, 99});
  host::PanelInfo info = LayoutOver({0, 0}, {60, 100});
  const std::string plot_file = CutToPlotFile(info);
  const std::vector<Header> headers = Headers(plot_file);
  ASSERT_EQ(headers.size(), 9u);
  EXPECT_NE(plot_file.find("\r\n$$$NEW_PAGE 5.000000 24.000000 0.000000 0.250000 1 0.000000 "
                           "0.000000\r\n"),
            std::string::npos);
  for (std::size_t page = 0; page < 9; ++page) {
    const std::size_t strip = page / 3;  // bottom first
    const std::size_t panel = page % 3;  // left first
    EXPECT_EQ(headers[page].first, strip == 0 ? 5.0 : 48.0) << page;
    EXPECT_EQ(headers[page].second, panel == 2 ? 12.0 : 24.0) << page;
    EXPECT_EQ(headers[page].edge_gap, panel == 2 ? 0.25 : 0.0) << page;
    EXPECT_EQ(headers[page].gap, 0.25);
  }

  host::GetHostState().settings.ignore_neighbours = true;
  for (const Header& header : Headers(CutToPlotFile(info))) {
    EXPECT_EQ(header.edge_gap, 0.25);
    EXPECT_TRUE(header.second == 24.5 || header.second == 12.0) << header.second;
  }
}

TEST_F(CutPlotTest, ObjectsTooFarOutForABandToReachFailTheCut) {
  // So far out, the step of a 12-inch band no longer changes the band's reach.
  for (const double x : {1e15, 1e308}) {
    SCOPED_TRACE(x);
    host::ResetHost();
    host::CreateEllipseEntity(host::GetDrawingEntityList(), {x, 0.0}, {0.7, 0.7}, 0.0);
    host::PanelInfo info = LayoutOver({x - 1, -1}, {x + 1, 1});
    int result = -1;
    CutToFile(info, &result);
    bool unusable = false;
    for (const standin::LoggedMessage& m : standin::TakeMessages()) {
      unusable = unusable || (m.table == host::MessageTable::kStatus &&
                              m.number == static_cast<int>(host::StatusMessage::kUnusableValue));
    }
    EXPECT_EQ(result, x < 1e300 ? 1 : 0);
    EXPECT_EQ(unusable, result == 0);
  }
}

TEST_F(CutPlotTest, NarrowPanelsThatFitArePlottedAsOnePage) {
  DrawRectangle({1, 1}, {20, 9});
  host::PanelInfo info = LayoutOver({0, 0}, {21, 10});
  host::PanelStrip& strip = (*info.strips)[0];
  strip.panel_count = 3;
  strip.panels[1] = {7.0, true};
  strip.panels[2] = {7.0, true};
  const std::vector<Header> headers = Headers(CutToPlotFile(info));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].second, 21.0);
}

TEST_F(CutPlotTest, TheBladeCutsTheDrawingAndNothingElse) {
  // Two panels with no overlap: the rectangle is cut once in all, whatever the page windows.
  SetPage(24.0, 48.0, 0.0, 0.25);
  DrawRectangle({2, 2}, {40, 10});
  DrawCircle({30, 6}, 2);
  host::PanelInfo info = LayoutOver({0, 0}, {42, 12});
  ASSERT_EQ((*info.strips)[0].panel_count, 2);
  const std::string saved = CutToFile(info);
  EXPECT_EQ(LineFaults(saved), "");
  const HpglReading cut = ReadHpgl(saved);
  EXPECT_TRUE(cut.faults.empty());
  EXPECT_NEAR(CutLength(cut), 2 * (38 + 8) + 2 * M_PI * 2, 0.02);

  host::GetHostState().settings.weed_border = true;
  const HpglReading weeded = ReadHpgl(CutToFile(info));
  // Each page is framed along the strip's edges, and on the sides without a plotted neighbour:
  // the left page (24 x 12) on its left, the right one (18 x 12) on its right.
  EXPECT_NEAR(CutLength(weeded) - CutLength(cut), (24 + 24 + 12) + (18 + 18 + 12), 0.02);
}

TEST_F(CutPlotTest, ABigCircleOverThousandsOfPagesIsCutAsOnOnePage) {
  // A circle of radius 2,011 inches and a word inside it: the layout gives thousands of pages,
  // most of which miss both; together they cut what one page over all of it cuts.
  constexpr double kRadius = 2011.0;
  DrawCircle({3, 3}, kRadius);
  ASSERT_NE(DrawWord("HI", {.height = 2.0, .anchor = {1.0, 1.0}}), 0u);
  const host::Point2D min{3 - kRadius, 3 - kRadius};
  const host::Point2D max{3 + kRadius, 3 + kRadius};
  SetPage(5000.0, 5000.0, 0.0, 0.25);
  host::PanelInfo whole = LayoutOver(min, max);
  const HpglReading one_page = ReadHpgl(CutToFile(whole));
  ASSERT_EQ(Headers(CutToPlotFile(whole)).size(), 1u);

  SetPage(24.0, 48.0, 0.0, 0.25);
  host::PanelInfo info = LayoutOver(min, max);
  EXPECT_GT(Headers(CutToPlotFile(info)).size(), 4000u);
  const HpglReading pages = ReadHpgl(CutToFile(info));
  EXPECT_TRUE(pages.faults.empty());
  // Chords are rounded to plotter units on each page; a run of chords lost or cut twice would
  // be inches.
  EXPECT_NEAR(CutLength(pages), CutLength(one_page), 0.5);
  EXPECT_GT(CutLength(one_page), 2 * M_PI * kRadius);
}

TEST_F(CutPlotTest, TheLastPageIsSentWithItsOwnLineEnd) {
  // The return to the origin goes on a line of its own, not onto the page's last line, which
  // might then pass the line limit.
  DrawCircle({3, 3}, 2);
  host::PanelInfo info = LayoutOver({0, 0}, {6, 6});
  const std::string pages = CutToPlotFile(info);
  const std::size_t header = pages.find(tormid::kPageMarker);
  ASSERT_NE(header, std::string::npos);
  const std::string page = pages.substr(pages.find("\r\n", header) + 2);
  ASSERT_TRUE(page.ends_with("\r\n"));
  const std::string saved = CutToFile(info);
  EXPECT_NE(saved.find(page + "PU;PA0,0;\r\n"), std::string::npos) << saved;
  EXPECT_EQ(LineFaults(saved), "");
}

TEST_F(CutPlotTest, StripsAllSwitchedOffSendAnEmptyJob) {
  DrawRectangle({1, 1}, {5, 5});
  host::PanelInfo info = LayoutOver({0, 0}, {6, 6});
  for (host::PanelStrip& strip : *info.strips) strip.plotted = false;
  int result = 0;
  const std::string saved = CutToFile(info, &result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(ReadHpgl(saved).cuts.empty());
}

TEST_F(CutPlotTest, ObjectsAreCutInBandsFromTheStartEdge) {
  const host::Handle far_away = DrawRectangle({30, 1}, {31, 2});
  const host::Handle near = DrawRectangle({1, 1}, {2, 2});
  const host::Handle middle = DrawRectangle({20, 1}, {21, 2});
  SetPage(48.0, 48.0, 0.0, 0.25);
  host::PanelInfo info = LayoutOver({0, 0}, {32, 3});
  const HpglReading cut = ReadHpgl(CutToFile(info));
  ASSERT_EQ(cut.cuts.size(), 12u);
  // Page Y runs along document x: the first four cuts are the near square, then the middle.
  auto y_of = [&](std::size_t i) { return static_cast<double>(cut.cuts[i].from.y) / 1016.0; };
  EXPECT_LT(y_of(0), 3.0);
  EXPECT_GT(y_of(4), 19.0);
  EXPECT_LT(y_of(4), 22.0);
  EXPECT_GT(y_of(8), 29.0);
  (void)far_away;
  (void)near;
  (void)middle;
  for (host::Handle object : host::Members(CurrentLayer())) {
    EXPECT_FALSE(host::GetEntityRecord(object).Has(host::entity_flag::kNotYetPlotted));
  }
}

TEST_F(CutPlotTest, FillTestUsesTheTurnedBoxAndNeverFillsALayout) {
  const host::Handle turned =
      host::CreateRectangleEntity(CurrentLayer(), {0, 0}, {4, 0.1}, M_PI / 2);
  host::SetPlotMode(0);
  host::SetPlotWindowMinX(3.0);  // document y from 3
  host::SetPlotWindowMaxX(5.0);
  host::SetPlotWindowMinY(-1.0);
  host::SetPlotWindowMaxY(1.0);
  EXPECT_EQ(tormid::PlotFillTest(turned), 0) << "it reaches the window when turned";
  host::PanelInfo info = LayoutOver({0, 0}, {1, 1});
  std::optional<host::Handle> layout;
  RunCommand([&] { layout = tormid::CreatePanelLayout({-1, 3}, {1, 5}, info, CurrentLayer(), 1); });
  ASSERT_TRUE(layout);
  EXPECT_EQ(tormid::PlotFillTest(*layout), -1);
}

TEST_F(CutPlotTest, CopiesThatDoNotFitAlongTheMediaWaitForTheNextRow) {
  // One page 15 long and 10 wide: three copies fit along 48 inches, two go to the next column.
  DrawRectangle({1, 1}, {9, 14});
  host::PanelInfo info = LayoutOver({0, 0}, {10, 15});
  info.repeat = 5;
  host::GetHostState().settings.passes = 2;
  const HpglReading cut = ReadHpgl(CutToFile(info));
  // Corners are (along, across) in units: the first is the job's start, the last the return.
  std::vector<PlotPoint> pages(cut.corners.begin(), cut.corners.end() - 1);
  const std::vector<PlotPoint> expected = {
      {0, 0}, {15494, 0}, {30988, 0}, {0, 10414}, {15494, 10414}};
  EXPECT_EQ(pages, expected);
  EXPECT_NEAR(CutLength(cut), 10 * 2 * (8 + 13), 0.05) << "each copy is cut twice";
}

TEST_F(CutPlotTest, ADeviceWithoutSavedJobsRefusesAPlotFile) {
  DrawRectangle({1, 1}, {5, 5});
  standin::PlotDevice device;
  device.info.type = host::device_type::kNoSavedJobs;
  standin::SetPlotDevice(device);
  host::PanelInfo info = LayoutOver({0, 0}, {6, 6});
  int result = 1;
  CutToFile(info, &result);
  EXPECT_EQ(result, 0);
  const std::vector<standin::LoggedMessage> shown = standin::TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].number, static_cast<int>(host::Message::kDeviceTakesNoJobs));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "job.plt"));
}

}  // namespace
}  // namespace sarvello::test
