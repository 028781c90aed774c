#pragma once
// Tests that run the built program as a user runs it: the program beside the test binary, run
// in a folder of the test's own that is removed afterwards.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sarvello::test {

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "sarvello";
    ASSERT_TRUE(std::filesystem::exists(program_)) << "build the program first: " << program_;
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("sarvello-" + std::string(test.test_suite_name()) + "-" +
               std::to_string(::getpid()) + "-" + test.name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / name) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  /// Runs a shell command line in the test's folder; its exit code, or -1 when it did not exit.
  int RunInFolder(const std::string& line) const {
    const int status = std::system(("cd '" + folder_.string() + "' && " + line).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// The program's path, quoted for a command line.
  std::string Program() const {
    std::string quoted(1, '\'');
    quoted.append(program_.string()).push_back('\'');
    return quoted;
  }

  /// Runs the job text as case.job, after the environment settings given ("NAME='value' ");
  /// the exit code, and in `err` what the program wrote to standard error.
  int RunJob(const std::string& job, std::string* err = nullptr,
             const std::string& environment = "") const {
    Write("case.job", job);
    const int exit = RunInFolder(environment + Program() + " run case.job 2>err.txt");
    if (err) *err = Read("err.txt");
    return exit;
  }

  std::filesystem::path program_;
  std::filesystem::path folder_;
};

}  // namespace sarvello::test
