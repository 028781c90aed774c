#include "tests/tormid/output/output_test.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#include "host/layers.h"
#include "host/state.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "standin/windowing/posted_messages.h"
#include "tests/support/hpgl_strokes.h"
#include "tormid/exchange/module.h"
#include "tormid/output/cut_plot.h"
#include "tormid/output/panel_layout.h"

namespace sarvello::test {

namespace {
constexpr int kSaveAsPlotFile = 3;
}

void OutputTest::SetUp() {
  DocumentTest::SetUp();
  // Drops the messages queued so far, so that a test counting them sees those of its own command.
  standin::TakeWindowMessages();
  // Bound to the host's records as a load does, without a module object of the tests' own.
  host::BindHostRecords(tormid::Bound(), host::FontTableBinding::kFetch);
  standin::SetPlotDevice({});
  standin::StopMonitor();
  standin::RefuseMonitorStart(false);
  standin::TakeMonitorJobs();
  // One folder a process, so that test runs side by side on one machine never share files.
  folder_ = std::filesystem::temp_directory_path() /
            ("output_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "tmp");
  // Temporary files of this test go to its own folder, so that nothing else's are counted.
  ::setenv("TMPDIR", (folder_ / "tmp").c_str(), 1);
  // Taken after TMPDIR is set, since TearDown lists the same folder for the comparison.
  temporaries_before_ = OutputTemporaries();
}

void OutputTest::TearDown() {
  // Must come before unsetenv: OutputTemporaries asks for the temporary folder anew and would
  // otherwise list a different one.
  EXPECT_EQ(OutputTemporaries(), temporaries_before_) << "a temporary file was left behind";
  ::unsetenv("TMPDIR");
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the teardown.
  std::filesystem::remove_all(folder_, ignored);
}

void OutputTest::SetPage(double width, double length, double overlap, double gap) {
  host::GetViewRecord().page_box = {{0.0, 0.0}, {width, length}};
  host::GetHostState().default_overlap = overlap;
  host::GetHostState().default_page_gap = gap;
}

host::PanelInfo OutputTest::LayoutOver(host::Point2D min, host::Point2D max) {
  host::PanelInfo info;
  info.strips = host::AllocateStripTable();
  const host::Box2D box = host::MinMaxOfPoints(min, max);
  // Takes the centre and half the sizes: a box from (0, 0) to (60, 100) goes in as 30, 50, 30, 50.
  SetPanelDefaultInfo(&info, box.Centre().x, box.Centre().y, box.Width() / 2, box.Height() / 2,
                      0.0);
  for (host::PanelStrip& strip : *info.strips) strip.plotted = true;
  return info;
}

std::vector<host::Handle> OutputTest::AllColours() {
  std::vector<host::Handle> colours;
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) colours.push_back(host::GetColorValue(i));
  return colours;
}

std::string OutputTest::CutToFile(host::PanelInfo& info, int* result) {
  const std::filesystem::path saved = folder_ / "job.plt";
  // Without this, a job that wrote nothing could be judged by the text of an earlier one.
  std::filesystem::remove(saved);
  standin::SetFileDialogAnswer(saved);
  const std::vector<host::Handle> colours = AllColours();
  int done = 0;
  RunCommand([&] {
    done = DoCutPlot(&info, colours.data(), static_cast<int>(colours.size()), kSaveAsPlotFile, 1);
  });
  if (result) *result = done;
  return done ? ReadFile(saved.string()) : std::string();
}

std::string OutputTest::CutToPlotFile(host::PanelInfo& info) {
  std::FILE* file = std::tmpfile();
  tormid::CutJob job{info, host::GetHostState().settings, host::GetPlotDeviceInfo()};
  job.all_layers = true;
  job.page_width = host::GetViewRecord().page_box.Width();
  job.file = file;
  host::SetPlotMode(0);
  host::SetPlotOutputFile(file);
  bool written = false;
  RunCommand([&] { written = tormid::WritePages(job); });
  // Detached before fclose, so that the host does not keep a pointer to a closed stream.
  host::SetPlotOutputFile(nullptr);
  // An EXPECT rather than an ASSERT, so that a failure still reaches the fclose below.
  EXPECT_TRUE(written);
  std::rewind(file);
  std::string text;
  // The character is held as an int because EOF has to stay distinct from the byte 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

std::vector<std::filesystem::path> OutputTest::OutputTemporaries() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
    if (entry.path().filename().string().rfind("kv", 0) == 0) found.push_back(entry.path());
  }
  // Directory order is unspecified, and TearDown compares the two lists element by element.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace sarvello::test
