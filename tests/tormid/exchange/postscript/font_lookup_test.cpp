#include "tormid/exchange/postscript/font_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/text.h"
#include "tests/support/document_test.h"
#include "tormid/exports.h"

namespace {

namespace fs = std::filesystem;

/// A settings folder with an ATM.INI and the outline files that it names.
class AtmIniTest : public sarvello::test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    folder_ = fs::temp_directory_path() /
              ("atm-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    setenv("SARVELLO_WINDOWS_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SARVELLO_WINDOWS_DIR");
    fs::remove_all(folder_);
    DocumentTest::TearDown();
  }
  std::string Outline(const std::string& file, const std::string& body) {
    std::ofstream(folder_ / file) << body;
    return (folder_ / file).string();
  }
  void WriteIni(const std::string& body) { std::ofstream(folder_ / "atm.ini") << body; }
  int Map(const char* name, short& font) {
    short style = -1;
    font = -1;
    return PS2FontStyleIDs(name, &font, &style);
  }

  fs::path folder_;
};

TEST_F(AtmIniTest, MapsTheNameThatTheOutlineFileDeclares) {
  const std::string bold = Outline("hvb.pfb", "%!PS-AdobeFont\n/FontName /Helvetica-Bold def\n");
  WriteIni("[Setup]\nx=1\n[Fonts]\nHelvetica,BOLD=hvb.pfm," + bold + "\r\n");
  short font = -1;
  ASSERT_EQ(Map("Helvetica-Bold", font), 1);
  EXPECT_EQ(font, host::FindFontByName("Helvetica,BOLD"));
  // Letter case counts in the name.
  EXPECT_EQ(Map("helvetica-bold", font), 0);
  EXPECT_EQ(font, -1) << "nothing is written when the name is not mapped";
}

TEST_F(AtmIniTest, OnlyTheFirstFontNameOfAnOutlineFileDecides) {
  const std::string two = Outline("two.pfb", "/FontName /Other def\n/FontName /Helvetica def\n");
  WriteIni("[Fonts]\nHelvetica,NORMAL=hv.pfm," + two + "\n");
  short font = -1;
  EXPECT_EQ(Map("Helvetica", font), 0);
}

TEST_F(AtmIniTest, PassesOverEntriesOfOtherFacesAndOtherSections) {
  const std::string helvetica = Outline("hv.pfb", "/FontName /Helvetica def\n");
  // The face's first letters must agree with the name's before its outline file is read.
  WriteIni("[Fonts]\nArial,NORMAL=a.pfm," + helvetica + "\n[Other]\nHelvetica,NORMAL=hv.pfm," +
           helvetica + "\n");
  short font = -1;
  EXPECT_EQ(Map("Helvetica", font), 0);
  WriteIni("[Fonts]\nHe\nHelvetica,NORMAL=hv.pfm,missing.pfb\nHelvetica,NORMAL=hv.pfm," +
           helvetica + "\n");
  EXPECT_EQ(Map("Helvetica", font), 1) << "a missing outline file moves on to the next entry";
}

TEST_F(AtmIniTest, WithoutAtmIniEveryNameStillGetsAFont) {
  short font = -1;
  EXPECT_EQ(Map("Helvetica", font), 0);
  const tormid::postscript::FontChoice choice = tormid::postscript::LookUpFont("Helvetica");
  EXPECT_EQ(choice.font, host::FindFontByName("Helvetica"));
}

}  // namespace
