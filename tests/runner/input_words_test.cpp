/*
 * Feeds single words of a job to ParseInputWord and checks the user inputs that come out. The
 * parser has three answers: nothing for a word that is not input, a word with a fault for input
 * that is badly written, and a word with one or more queued inputs. The tests take these in turn,
 * first the kinds, then the values they carry, then the refusals.
 */
#include "runner/input_words.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

using Kind = host::UserInput::Kind;

TEST(InputWords, EachWordQueuesWhatTheHandDoes) {
  struct Case {
    const char* word;
    std::vector<Kind> kinds;
  };
  const Case cases[] = {
      {"@1.5,-2", {Kind::kClick}},
      {"drag@0,0:3,4", {Kind::kDragStart, Kind::kClick}},
      {"end", {Kind::kEnd}},
      {"key:tab", {Kind::kKey}},
      {"readout:2,3.5", {Kind::kReadout}},
      {"option:3", {Kind::kOption}},
      {"yes", {Kind::kAnswer}},
      {"cancel", {Kind::kCancel}},
  };
  for (const Case& c : cases) {
    // Both checks stop the test on failure, since a missing word cannot be dereferenced and a
    // faulty one has no inputs worth comparing.
    std::optional<InputWord> word = ParseInputWord(c.word);
    ASSERT_TRUE(word) << c.word;
    ASSERT_TRUE(word->fault.empty()) << c.word << ": " << word->fault;
    std::vector<Kind> kinds;
    for (const host::UserInput& input : word->inputs) kinds.push_back(input.kind);
    EXPECT_EQ(kinds, c.kinds) << c.word;
  }
}

TEST(InputWords, CarryPointsKeysValuesAndModifiers) {
  host::UserInput click = ParseInputWord("@1.5,-2")->inputs.at(0);
  EXPECT_EQ(click.point, (host::Point2D{1.5, -2}));

  std::vector<host::UserInput> drag = ParseInputWord("ctrl+drag@0,0:1,1:2,1:3,4")->inputs;
  // A drag becomes two inputs: the press at the first point and a click at the last. The points
  // between them travel in the second input's list, in the order written.
  EXPECT_EQ(drag[0].point, (host::Point2D{0, 0}));
  EXPECT_EQ(drag[1].point, (host::Point2D{3, 4}));
  EXPECT_EQ(drag[1].passed, (std::vector<host::Point2D>{{1, 1}, {2, 1}}));
  EXPECT_TRUE(drag[0].ctrl && drag[1].ctrl);
  EXPECT_TRUE(drag[1].ctrl_rises);  // Ctrl sets the slant on the way and rises at the end

  host::UserInput centred = ParseInputWord("alt+centre+@0,0")->inputs.at(0);
  EXPECT_TRUE(centred.alt);
  EXPECT_FALSE(centred.ctrl);
  EXPECT_EQ(centred.status_flags, host::status_flag::kFromCentre);
  // A command that asks for no point reads its flags from the modifiers of an end.
  const host::UserInput flagged_end = ParseInputWord("centre+toggle+end")->inputs.at(0);
  EXPECT_EQ(flagged_end.kind, host::UserInput::Kind::kEnd);
  // Modifiers add up, so two of them before one word leave both flag bits set.
  EXPECT_EQ(flagged_end.status_flags, host::status_flag::kFromCentre | host::status_flag::kToggle);
  const std::vector<host::UserInput> adjusted = ParseInputWord("adjust+drag@0,0:1,1")->inputs;
  EXPECT_EQ(adjusted.at(1).status_flags, host::status_flag::kArcTextOption) << "at the release";

  EXPECT_EQ(ParseInputWord("key:esc")->inputs.at(0).key, 27);
  EXPECT_EQ(ParseInputWord("key:65")->inputs.at(0).key, 65);
  // A key is given by name, by number or by letter, and a letter is stored as its capital: q
  // becomes 'Q'.
  EXPECT_EQ(ParseInputWord("key:q")->inputs.at(0).key, 'Q');
  EXPECT_EQ(ParseInputWord("option:-2")->inputs.at(0).option, -2);
  EXPECT_EQ(ParseInputWord("readout:2,3.5,0.25")->inputs.at(0).values,
            (std::vector<double>{2, 3.5, 0.25}));
  EXPECT_EQ(ParseInputWord("no")->inputs.at(0).reply, host::UserInput::Reply::kNo);
}

TEST(InputWords, MalformedInputIsAFaultAndOtherWordsAreNotInput) {
  for (const char* bad :
       {"@1", "@1,2,3", "@nan,0", "drag@1,1", "drag@1,1:", "key:", "key:999", "key:fn",
        "readout:", "readout:1,x", "option:1.5", "ctrl+", "ctrl+cancel"}) {
    std::optional<InputWord> word = ParseInputWord(bad);
    ASSERT_TRUE(word) << bad;
    EXPECT_FALSE(word->fault.empty()) << bad;
  }
  // Case matters: yes is an answer, while Yes is left for other parts of the job to make sense of.
  for (const char* other : {"weld", "Yes", "1", "file.dxf"}) EXPECT_FALSE(ParseInputWord(other));
}

}  // namespace
}  // namespace runner
