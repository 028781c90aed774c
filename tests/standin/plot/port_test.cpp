// The plot port: a stalled reader holds a write only until the user stops it, and a port that
// cannot be used says why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/plot_driver.h"
#include "standin/plotting.h"
#include "standin/session.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test process a folder of its own, named by the process id, so runs side
// by side do not share a port path.
class PortTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    folder_ = fs::temp_directory_path() / ("sarvello-port-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    // Taking the failure also empties it, so a text left by an earlier test cannot reach this one.
    standin::TakePlotOutputFailure();
  }
  void TearDown() override {
    // The request to stop lives in the session, not in the fixture, and must not reach the next
    // test.
    standin::ClearAbort();
    fs::remove_all(folder_);
    DocumentTest::TearDown();
  }

  fs::path folder_;
};

TEST_F(PortTest, AStalledReaderHoldsTheWriteOnlyUntilTheUserStops) {
  const fs::path fifo = folder_ / "cutter";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The cutter holds its end open and never reads.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reading end must be open first, since a FIFO opened for writing without a reader either
  // blocks or fails.
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(host::OpenPlotPort(fifo.string(), host::GetPlotDeviceInfo(), 2048, 0));

  const auto start = std::chrono::steady_clock::now();
  std::thread user([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    standin::RequestAbort();
  });
  // These 4 × 1,048,576 bytes are far more than a pipe holds by default, so the write has to
  // stall.
  const bool sent = host::SendPlotBytes(std::string(4 << 20, 'x'));
  user.join();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The reader is closed only after the output has ended, because writing to a pipe without
  // readers raises SIGPIPE.
  host::EndPlotOutput(true);
  ::close(reader);

  EXPECT_FALSE(sent);
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(standin::TakePlotOutputFailure(), "") << "a stop by the user is not a fault";
}

TEST_F(PortTest, APortThatCannotBeOpenedSaysWhy) {
  const std::string missing = (folder_ / "no" / "port").string();
  EXPECT_FALSE(host::OpenPlotPort(missing, host::GetPlotDeviceInfo(), 2048, 0));
  EXPECT_EQ(standin::TakePlotOutputFailure(),
            "the port \"" + missing + "\" cannot be opened: No such file or directory");
  EXPECT_EQ(standin::TakePlotOutputFailure(), "") << "taken once";
}

}  // namespace
}  // namespace sarvello::test
