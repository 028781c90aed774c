// The cutting steps, run as a user runs them: the saved file, the port and the monitor, and a
// layout laid by the panel command.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/runner/program_folder.h"

namespace {

namespace fs = std::filesystem;

class CutStepsTest : public sarvello::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    fs::create_directories(folder_ / "tmp");
  }

  /// Runs a job in the test's folder, with temporary files in its own folder; the exit code.
  int Run(const std::string& job, std::string* err = nullptr) const {
    return RunJob(job, err, "TMPDIR='" + (folder_ / "tmp").string() + "' ");
  }

  bool NoTemporaries() const { return fs::is_empty(folder_ / "tmp"); }
};

TEST_F(CutStepsTest, ACutAndAJobThroughTheMonitorGiveTheSameData) {
  std::string err;
  ASSERT_EQ(Run("rect 0 0 2 1\nellipse 5 1 1 0.5\ncut saved.plt copies=2 passes=2\n"
                "plotter port=port.plt monitor=stopped\n"
                "send to=monitor copies=2 passes=2\n",
                &err),
            0)
      << err;
  const std::string saved = Read("saved.plt");
  EXPECT_EQ(saved.rfind("IN;SP1;", 0), 0u);
  EXPECT_EQ(Read("port.plt"), saved);
  EXPECT_TRUE(NoTemporaries());
}

TEST_F(CutStepsTest, AFailedCutLeavesNoFile) {
  std::string err;
  // A compound is hatched when the pen fill is on, and a pen without width cannot hatch.
  EXPECT_EQ(Run("path \"M 0 0 L 2 0 L 2 1 Z M 3 0 L 4 0 L 4 1 Z\"\n"
                "cut saved.plt pen-fill=on pen-width=0\n",
                &err),
            1);
  EXPECT_FALSE(fs::exists(folder_ / "saved.plt"));
  EXPECT_NE(err.find("case.job:2: cut:"), std::string::npos) << err;
  EXPECT_EQ(Run("rect 0 0 2 1\nplotter monitor=refused\nsend to=monitor\n", &err), 1);
  EXPECT_NE(err.find("(message 25)"), std::string::npos) << err;
  for (const auto& left : fs::directory_iterator(folder_)) {
    EXPECT_EQ(left.path().filename().string().find(".plt"), std::string::npos) << left.path();
  }
}

TEST_F(CutStepsTest, ALayoutOfTheDrawingIsCutAsItStands) {
  std::string err;
  ASSERT_EQ(Run("rect 0 0 40 10\nHorzPanel @0,0 @40,10\ncut saved.plt media=24x100\n", &err), 0)
      << err;
  // Two pages of the layout, each placed by a corner, and the return at the end.
  const std::string saved = Read("saved.plt");
  std::size_t corners = 0;
  for (std::size_t at = saved.find("PA"); at != std::string::npos; at = saved.find("PA", at + 1)) {
    ++corners;
  }
  EXPECT_EQ(corners, 3u) << saved;
}

TEST_F(CutStepsTest, ADeviceIsWrittenInPlaceAndAFailureSaysWhy) {
  std::string err;
  EXPECT_EQ(Run("rect 0 0 2 1\ncut /dev/null\npicture /dev/null\n", &err), 0) << err;
  EXPECT_EQ(Run("rect 0 0 2 1\ncut /dev/full\n", &err), 1);
  EXPECT_NE(err.find("case.job:2: cut: the job was not cut: the plot output could not be written: "
                     "No space left on device"),
            std::string::npos)
      << err;
  EXPECT_EQ(Run("rect 0 0 2 1\nplotter port=missing/port\nsend to=monitor\n", &err), 1);
  EXPECT_NE(err.find("the port \"missing/port\" cannot be opened: No such file or directory"),
            std::string::npos)
      << err;
  for (const char* device : {"/dev/null", "/dev/full"}) {
    EXPECT_EQ(fs::status(device).type(), fs::file_type::character) << device;
  }
  EXPECT_TRUE(NoTemporaries());
}

TEST_F(CutStepsTest, ALinkedTargetIsWrittenThroughItsLink) {
  fs::create_symlink("real.plt", folder_ / "link.plt");
  std::string err;
  ASSERT_EQ(Run("rect 0 0 2 1\ncut link.plt\ncut direct.plt\n", &err), 0) << err;
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.plt"));
  EXPECT_EQ(Read("real.plt"), Read("direct.plt"));
  EXPECT_FALSE(Read("real.plt").empty());
}

TEST_F(CutStepsTest, ShapesBeyondTheReachOfJobsDoNotComeIn) {
  // A circle far out, and one too large: the cut and the outline could do nothing sound with
  // them, so the reader passes them over and the job stops where they would have come in.
  Write("far.dxf",
        "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1e308\n20\n0\n40\n0.7\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e308\n0\nENDSEC\n0\nEOF\n");
  std::string err;
  EXPECT_EQ(Run("open far.dxf\nselect all\nDrawOutline distance=0.1 keep=on\ncut far.plt\n", &err),
            1);
  EXPECT_NE(err.find("case.job:1: open: no objects came in from \"far.dxf\""), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(folder_ / "far.plt"));
}

}  // namespace
