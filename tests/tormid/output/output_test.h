#pragma once
// What the output's tests share: a document with a plain cutter on a given page, and jobs cut
// into files that the tests then read.

#include <filesystem>
#include <string>
#include <vector>

#include "host/panel_info.h"
#include "standin/plotting.h"
#include "tests/support/command_test.h"

namespace sarvello::test {

class OutputTest : public CommandTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The page: media of this width and length, the host's default overlap and gap.
  static void SetPage(double width, double length, double overlap, double gap);
  /// A layout over the box, divided by default, with every strip switched on.
  static host::PanelInfo LayoutOver(host::Point2D min, host::Point2D max);
  /// The handles of every colour.
  static std::vector<host::Handle> AllColours();

  /// Cuts every layer into a saved plot file; its text, or empty when the job failed.
  std::string CutToFile(host::PanelInfo& info, int* result = nullptr);
  /// What the job wrote into its temporary plot file (the pages with their headers).
  std::string CutToPlotFile(host::PanelInfo& info);

  /// The files that the output may leave behind in the test's temporary folder.
  static std::vector<std::filesystem::path> OutputTemporaries();

  std::filesystem::path folder_;
  std::vector<std::filesystem::path> temporaries_before_;
};

/// The output on a cutter that keeps no panel margin, over a page 24 wide and 48 long.
class MarginlessPageTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    standin::PlotDevice device;
    device.panel_margin = false;
    standin::SetPlotDevice(device);
    SetPage(24.0, 48.0, 0.5, 0.25);
  }
};

}  // namespace sarvello::test
