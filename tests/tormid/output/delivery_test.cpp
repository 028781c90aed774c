// Delivering a job: to a port, through the cut monitor, and what is left when a delivery fails.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <future>

#include "host/layers.h"
#include "host/state.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "standin/session.h"
#include "tests/support/hpgl_strokes.h"
#include "tests/support/shapes.h"
#include "tests/tormid/output/output_test.h"
#include "tormid/output/cut_plot.h"

namespace sarvello::test {
namespace {

constexpr int kToPort = 1;
constexpr int kToMonitor = 4;

/// Reads a FIFO on another thread until the writer closes it, or stops after `limit` bytes.
std::future<std::string> ReadFifo(const std::filesystem::path& fifo, std::size_t limit = SIZE_MAX) {
  // Opening a FIFO waits for the other end, so reading on the test's own thread would block before
  // the writer could start. The path and limit are captured by value because this function returns
  // while the thread still runs.
  return std::async(std::launch::async, [fifo, limit] {
    std::ifstream in(fifo, std::ios::binary);
    std::string data;
    // The limit is tested before each read, so no byte beyond it is taken. Leaving early closes
    // the FIFO, and the writer's later writes then fail.
    for (char c; data.size() < limit && in.get(c);) data += c;
    return data;
  });
}

class DeliveryTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    DrawRectangle({1, 1}, {5, 3});
    DrawCircle({8, 2}, 1);
    // The layout comes after the drawing, so that the page covers objects that already exist: the
    // rectangle and the circle both lie within 10 by 4.
    info_ = LayoutOver({0, 0}, {10, 4});
  }

  void UsePort(const std::filesystem::path& port) {
    standin::PlotDevice device;
    device.port = port.string();
    standin::SetPlotDevice(device);
  }

  std::filesystem::path MakeFifo() {
    const std::filesystem::path fifo = folder_ / "cutter";
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return fifo;
  }

  // Plots the fixture's layout with all colours. The colour list is a local that outlives the
  // command, so the pointer passed on stays valid during the plot.
  int Send(int destination) {
    const std::vector<host::Handle> colours = AllColours();
    int result = 0;
    RunCommand([&] {
      result = DoCutPlot(&info_, colours.data(), static_cast<int>(colours.size()), destination, 1);
    });
    return result;
  }

  // Takes the log and so empties it; a test that sends several jobs sees only the numbers of the
  // latest. Entries of other tables, such as status lines, are dropped.
  static std::vector<int> ErrorNumbers() {
    std::vector<int> numbers;
    for (const standin::LoggedMessage& m : standin::TakeMessages()) {
      if (m.table == host::MessageTable::kError || m.table == host::MessageTable::kMessage) {
        numbers.push_back(m.number);
      }
    }
    return numbers;
  }

  host::PanelInfo info_;
};

TEST_F(DeliveryTest, TheMonitorCopiesASpooledJobToTheCuttersPort) {
  // The saved file is made first, as the reference for the bytes that the port must receive.
  const std::string saved = CutToFile(info_);
  ASSERT_FALSE(saved.empty());
  const std::filesystem::path fifo = MakeFifo();
  UsePort(fifo);
  // The reader has to be waiting before Send, which would otherwise block when it opens the FIFO
  // for writing.
  std::future<std::string> received = ReadFifo(fifo);
  EXPECT_FALSE(standin::IsMonitorRunning());
  EXPECT_EQ(Send(kToMonitor), 1);
  // This waits until the writer has closed the FIFO, so the whole job has arrived before it is
  // compared.
  EXPECT_EQ(received.get(), saved) << "the cutter gets the job as a saved file holds it";
  EXPECT_TRUE(standin::IsMonitorRunning());
  const std::vector<std::string> jobs = standin::TakeMonitorJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].rfind("(Untitled-Black) ", 0), 0u) << jobs[0];
  EXPECT_NE(jobs[0].find(" " + fifo.string() + " 0 0 0"), std::string::npos) << jobs[0];
  // The spool file is gone: the fixture finds no temporary file left.
}

// The job line puts the title in brackets before the port's path, so a closing bracket or line
// break in a colour name could pass for the end of the title, and the text after it for the path.
// Both are replaced by an underscore, while spaces and the opening bracket stay: "Red) /etc/passwd
// x\n(" becomes "Red_ /etc/passwd x_(".
TEST_F(DeliveryTest, TheJobLineCannotBeRedirectedByAColourName) {
  const std::filesystem::path port = folder_ / "port.plt";
  UsePort(port);
  // Works on a copy of the entry; the palette changes only when ChangeColorEntry takes it back.
  host::ColourDetail black = *host::GetColorEntry(host::GetColorValue(0));
  black.name = "Red) /etc/passwd x\n(";
  ASSERT_TRUE(host::ChangeColorEntry(host::GetColorValue(0), black));
  EXPECT_EQ(Send(kToMonitor), 1);
  const std::vector<std::string> jobs = standin::TakeMonitorJobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].rfind("(Untitled-Red_ /etc/passwd x_() ", 0), 0u) << jobs[0];
  EXPECT_FALSE(ReadFile(port.string()).empty()) << "the job reached its own port";
}

TEST_F(DeliveryTest, AMonitorThatWillNotStartIsReported) {
  UsePort(folder_ / "port.plt");
  standin::RefuseMonitorStart(true);
  // Listed just before the job, so the comparison at the end concerns only what this delivery
  // created.
  const auto before = OutputTemporaries();
  EXPECT_EQ(Send(kToMonitor), 0);
  EXPECT_EQ(ErrorNumbers(),
            std::vector<int>{static_cast<int>(host::ErrorMessage::kMonitorNotStarted)});
  // Nothing is left behind, the spool file neither.
  EXPECT_EQ(OutputTemporaries(), before);
}

TEST_F(DeliveryTest, APortThatFailsGivesNothingDone) {
  struct Case {
    const char* what;
    bool fifo_closes;
    std::filesystem::path port;
  };
  const std::filesystem::path fifo = MakeFifo();
  // /dev/full opens normally and refuses each write for lack of space, the FIFO loses its reader
  // after 8 bytes, and the empty path cannot be opened at all. Only the last fails at opening,
  // which is why it has a message number of its own.
  const Case cases[] = {
      {"a full disk", false, "/dev/full"},
      {"a port whose reader goes away", true, fifo},
      {"no port at all", false, ""},
  };
  info_.repeat = 200;  // more than a pipe holds, so the writer sees the reader go
  for (const Case& c : cases) {
    UsePort(c.port);
    std::future<std::string> reader;
    if (c.fifo_closes) reader = ReadFifo(fifo, 8);
    EXPECT_EQ(Send(kToPort), 0) << c.what;
    // The future is valid only in the FIFO case. Collecting it here makes sure the reading thread
    // has ended before the next case starts.
    if (reader.valid()) reader.get();
    const std::vector<int> numbers = ErrorNumbers();
    ASSERT_EQ(numbers.size(), 1u) << c.what;
    if (c.port.empty()) {
      EXPECT_EQ(numbers[0], static_cast<int>(host::ErrorMessage::kPortNotOpened));
    } else {
      // The port fails while a page is placed or while its data is sent.
      EXPECT_TRUE(numbers[0] == static_cast<int>(host::Message::kPlotterNotPositioned) ||
                  numbers[0] == static_cast<int>(host::ErrorMessage::kSendingFailed))
          << c.what << ": message " << numbers[0];
    }
  }
}

TEST_F(DeliveryTest, AHalfWrittenPlotFileIsNotLeftBehind) {
  // Three copies: the saved file outgrows the temporary one, and the file size limit stops it.
  info_.repeat = 3;
  // An unlimited run gives the full size from which the limit is worked out.
  const std::string whole = CutToFile(info_);
  ASSERT_FALSE(whole.empty());
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit limited = before;
  // Half of three copies still leaves room for a file of one copy. Only the soft limit is lowered,
  // so the process may raise it again afterwards.
  limited.rlim_cur = whole.size() / 2;
  struct sigaction ignore {};
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the plot code can report. Limit and handler apply to the whole
  // process, so both are put back before anything is checked.
  ignore.sa_handler = SIG_IGN;
  struct sigaction kept {};
  ::sigaction(SIGXFSZ, &ignore, &kept);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  int result = 1;
  const std::string half = CutToFile(info_, &result);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::sigaction(SIGXFSZ, &kept, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "job.plt"));
  EXPECT_FALSE(ErrorNumbers().empty());
}

TEST_F(DeliveryTest, TheUsersStopEndsTheJobWithNothingSaved) {
  standin::RequestAbort();
  int result = 1;
  CutToFile(info_, &result);
  // The request would otherwise still stand for the jobs of later tests, so it is cleared before
  // the checks.
  standin::ClearAbort();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "job.plt"));
}

TEST_F(DeliveryTest, APlotFileIsSentToThePortAsItStands) {
  const std::filesystem::path port = folder_ / "port.plt";
  UsePort(port);
  // Bytes that a line editor would change (a backspace, a NUL) go through unchanged.
  const std::string contents[] = {std::string(), std::string("IN;\x08PU0,0;\0PD;", 14)};
  // The explicit length 14 of the second text is needed because a plain literal would end at the
  // NUL, after 10 characters. The empty file comes first and must also count as sent, leaving an
  // empty port file.
  for (const std::string& content : contents) {
    const std::filesystem::path file = folder_ / "sent.plt";
    std::ofstream(file, std::ios::binary) << content;
    standin::SetFileDialogAnswer(file);
    int result = 0;
    RunCommand([&] { result = OpenandPlotfile(); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadFile(port.string()), content);
  }
  // Starts at 1 so that the expected 0 has to come from the call. The answer set in the loop
  // served one dialog only, so this one gets no name and nothing is sent.
  int result = 1;
  RunCommand([&] { result = OpenandPlotfile(); });  // the open dialog without a name
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace sarvello::test
