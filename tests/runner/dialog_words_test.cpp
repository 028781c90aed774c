// The input words that play a module's dialog, and the colour commands run from jobs.

#include <gtest/gtest.h>

#include <string>

#include "runner/input_words.h"
#include "tests/runner/program_folder.h"

namespace runner {
namespace {

using Kind = host::DialogAction::Kind;

// Parses a word that must yield exactly one dialog input. The EXPECT does not stop the test, so a
// missing or multiple result returns a default action here and inputs[0] is never read out of
// range.
host::DialogAction Action(const char* word) {
  std::optional<InputWord> parsed = ParseInputWord(word);
  EXPECT_TRUE(parsed && parsed->fault.empty()) << word;
  if (!parsed || parsed->inputs.size() != 1) return {};
  EXPECT_EQ(parsed->inputs[0].kind, host::UserInput::Kind::kDialog) << word;
  return parsed->inputs[0].dialog;
}

TEST(DialogWords, EachNamesAControlAndWhatTheHandDoesToIt) {
  const host::DialogAction set = Action("dialog:set:100:Deep red: 7");
  EXPECT_EQ(set.kind, Kind::kSet);
  EXPECT_EQ(set.control, 100);
  EXPECT_EQ(set.text, "Deep red: 7") << "everything after the id's colon";
  EXPECT_EQ(Action("dialog:set:400:on").number, 1.0);
  EXPECT_EQ(Action("dialog:set:800:12").number, 12.0);

  const host::DialogAction select = Action("dialog:select:600:0,2");
  EXPECT_EQ(select.kind, Kind::kSelect);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(select.rows, (std::vector<int>{0, 2}));
  EXPECT_TRUE(Action("dialog:select:600:none").rows.empty());

  EXPECT_EQ(Action("dialog:press:503").kind, Kind::kPress);
  EXPECT_EQ(Action("dialog:scroll:800:page-down").scroll, host::DialogAction::Scroll::kPageDown);
  EXPECT_EQ(Action("dialog:scroll:600:4").number, 4.0);
  EXPECT_EQ(Action("dialog:click:30,60").point, (host::Point2D{30, 60}));
  EXPECT_EQ(Action("dialog:timer:1:26").number, 26.0);
  EXPECT_EQ(Action("dialog:colour:255,128,0").rows, (std::vector<int>{255, 128, 0}));

  // These are recognised as dialog words but refused, so the parser must return a word carrying a
  // fault, not an empty optional. Some lie just past a limit: a colour part of 256 fails where 255
  // passed above, and a timer given 0 fails where 26 passed.
  for (const char* bad :
       {"dialog:", "dialog:press", "dialog:press:OK", "dialog:press:5:x", "dialog:set:100",
        "dialog:select:600:a", "dialog:scroll:800:up", "dialog:timer:1:0", "dialog:colour:256,0,0",
        "dialog:colour:1,2", "dialog:wave:1"}) {
    std::optional<InputWord> parsed = ParseInputWord(bad);
    ASSERT_TRUE(parsed) << bad;
    EXPECT_FALSE(parsed->fault.empty()) << bad;
  }
}

class ColourJobsTest : public sarvello::test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // The %V% line names the vendor and has to come before the %T% type line; the colour's fields
    // are separated by tabs. Its parts run to 65535, so "65535 0 0" shows up as #ff0000 in the
    // picture.
    Write("acme.lib", "%V% Acme\n%T% Gloss\nRed\t123\t65535 0 0\tx\ty\tnote\n");
  }
};

TEST_F(ColourJobsTest, ALoadedColourTakesTheSelectionAndShowsInThePicture) {
  std::string err;
  ASSERT_EQ(RunJob("rect 0 0 2 1\n"
                   "ModifyColorInfos library=acme.lib dialog:press:502 dialog:press:500 ok "
                   "dialog:select:600:0 \"dialog:set:100:Fire Red\"\n"
                   "select all\n"
                   "SetNewForeground colour=1 apply=on\n"
                   "picture out.svg\n",
                   &err),
            0)
      << err;
  const std::string svg = Read("out.svg");
  // The layer must carry the name typed in the dialog, "Fire Red", and not the library's "Red",
  // while keeping the library's colour.
  const std::size_t red = svg.find("data-layer=\"Fire Red\" fill=\"#ff0000\"");
  ASSERT_NE(red, std::string::npos) << svg;
  EXPECT_NE(svg.find("data-kind", red), std::string::npos) << "the rectangle moved onto it";
}

TEST_F(ColourJobsTest, CancelAndRefusalsChangeNothingAndSayWhy) {
  std::string err;
  EXPECT_EQ(RunJob("ModifyColorInfos dialog:press:501 cancel\nlayer Black\n", &err), 1);
  EXPECT_NE(err.find("case.job:1: ModifyColorInfos: the command did nothing"), std::string::npos)
      << err;
  // No colour has been loaded in this job, so row 0 is the only one left and deleting it is
  // refused.
  EXPECT_EQ(RunJob("ModifyColorInfos dialog:select:600:0 dialog:press:500\n", &err), 1);
  EXPECT_NE(err.find("the last colour cannot be deleted (message 67)"), std::string::npos) << err;

  Write("bad.lib", "%T% Gloss\n");
  EXPECT_EQ(RunJob("DoLoadColor library=bad.lib\n", &err), 1);
  EXPECT_NE(err.find("line 1 of the file: a vinyl type comes before any vendor (message 5)"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace runner
