#include "runner/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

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
  EXPECT_NE(status.st_mode & S_IRGRP, 0u) << "readable as any new file would be";
}

TEST_F(OutputFileTest, AFailureSaysWhyAndLeavesTheTargetAsItWas) {
  const fs::path target = folder_ / "sign.svg";
  ASSERT_EQ(WriteWholeFile(target, "kept"), "");
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string fault = WriteWholeFile(target, "new");
  fs::permissions(folder_, fs::perms::owner_all);
  if (::geteuid() != 0) {
    EXPECT_NE(fault.find("cannot write"), std::string::npos) << fault;
    EXPECT_EQ(Read(target), "kept");
  }
  EXPECT_NE(WriteWholeFile(folder_ / "missing" / "sign.svg", "x").find("No such file"),
            std::string::npos);
  EXPECT_EQ(Files(), std::vector<std::string>{"sign.svg"}) << "no temporary file is left";
}

}  // namespace
}  // namespace runner
