/*
 * Writes real files in a folder of each test's own and checks what is left there afterwards.
 * WriteWholeFile answers with an empty string or the reason it failed, and the tests compare both
 * that answer and the folder's listing, since a stray temporary file would show up there. The last
 * test drives StagingFile directly: Create makes the file, and Commit turns it into the target,
 * while the destructor or RemoveStagingFileNow takes away one that was not committed.
 */
#include "runner/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace runner {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("sarvello-output-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, ReplacesTheTargetWholeAndLeavesNothingElse) {
  const fs::path target = folder_ / "sign.svg";
  ASSERT_EQ(WriteWholeFile(target, "old"), "");
  ASSERT_EQ(WriteWholeFile(target, std::string(1 << 20, 'x')), "");
  EXPECT_EQ(Read(target).size(), 1u << 20);
  EXPECT_EQ(Files(), std::vector<std::string>{"sign.svg"});
  struct stat status = {};
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  // Needs a umask that leaves group reading on, such as 022, which turns 0666 into 0644. A file
  // that kept the 0600 of mkstemp would fail here.
  EXPECT_NE(status.st_mode & S_IRGRP, 0u) << "readable as any new file would be";
}

TEST_F(OutputFileTest, AFailureSaysWhyAndLeavesTheTargetAsItWas) {
  const fs::path target = folder_ / "sign.svg";
  ASSERT_EQ(WriteWholeFile(target, "kept"), "");
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string fault = WriteWholeFile(target, "new");
  // Permissions come back before anything is checked, so that the folder can be listed and
  // TearDown can remove it.
  fs::permissions(folder_, fs::perms::owner_all);
  // Root may write despite the folder's permission bits, so for root the second write can succeed
  // and there is no fault to look for.
  if (::geteuid() != 0) {
    EXPECT_NE(fault.find("cannot write"), std::string::npos) << fault;
    EXPECT_EQ(Read(target), "kept");
  }
  EXPECT_NE(WriteWholeFile(folder_ / "missing" / "sign.svg", "x").find("No such file"),
            std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::string>{"sign.svg"}) << "no temporary file is left";
}

TEST_F(OutputFileTest, ALinkIsFollowedAndADeviceOrFifoIsWrittenInPlace) {
  const fs::path named = folder_ / "real.svg";
  // The link is relative and dangles at first: real.svg comes into being through the write.
  fs::create_symlink("real.svg", folder_ / "link.svg");
  ASSERT_EQ(WriteWholeFile(folder_ / "link.svg", "through the link"), "");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.svg"));
  EXPECT_EQ(Read(named), "through the link");

  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  std::string from_fifo;
  // Opening a FIFO blocks until its other end is opened too, so the reader needs a thread of its
  // own. The join must come before from_fifo is compared, as the thread writes to it.
  std::thread reader([&] { from_fifo = Read(folder_ / "fifo"); });
  EXPECT_EQ(WriteWholeFile(folder_ / "fifo", "to the reader"), "");
  reader.join();
  EXPECT_EQ(from_fifo, "to the reader");
  EXPECT_EQ(fs::status(folder_ / "fifo").type(), fs::file_type::fifo);

  EXPECT_EQ(WriteWholeFile("/dev/null", "gone"), "");
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  const std::string full = WriteWholeFile("/dev/full", "x");
  EXPECT_NE(full.find("No space left on device"), std::string::npos) << full;
  EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
  EXPECT_NE(WriteWholeFile(folder_, "x").find("Is a directory"), std::string::npos);

  std::vector<std::string> files = Files();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"fifo", "link.svg", "real.svg"}));
}

TEST_F(OutputFileTest, AStagingFileGoesOnEveryWayButItsCommit) {
  const fs::path target = folder_ / "job.plt";
  {
    StagingFile staging(target);
    const int descriptor = staging.Create();
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    EXPECT_TRUE(fs::exists(staging.path()));
    RemoveStagingFileNow();  // what the process does when told to end
    EXPECT_FALSE(fs::exists(staging.path()));
  }
  {
    StagingFile staging(target);
    const int descriptor = staging.Create();
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
  }
  EXPECT_TRUE(Files().empty());
  StagingFile staging(target);
  const int descriptor = staging.Create();
  ASSERT_GE(descriptor, 0);
  ::close(descriptor);
  ASSERT_TRUE(staging.Commit());
  // After a commit there must be nothing left to remove, or this call would take the finished
  // target away.
  RemoveStagingFileNow();
  EXPECT_EQ(Files(), std::vector<std::string>{"job.plt"});
}

}  // namespace
}  // namespace runner
