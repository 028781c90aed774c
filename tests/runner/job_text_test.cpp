/*
 * Pins down how one line of job text splits into words and how a whole stream turns into steps.
 * SplitWords adds to a fault list that the caller owns, while ReadJobText returns steps and faults
 * side by side, so one bad line does not hide the good ones around it. Words carry their column
 * and the place of an equals sign as well as their text, because quotes are gone from the text by
 * then.
 */
#include "runner/job_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace runner {
namespace {

std::vector<std::string> Texts(const std::vector<Word>& words) {
  std::vector<std::string> texts;
  for (const Word& word : words) texts.push_back(word.text);
  return texts;
}

TEST(JobText, SplitsWordsAndHonoursQuotesAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
  };
  // A backslash escapes a quote or another backslash and otherwise stands for itself, so
  // C:\dir\a.dxf comes through whole. Quotes may open inside a word, and an empty pair still makes
  // a word.
  const Case cases[] = {
      {"rect 0 0 1 1", {"rect", "0", "0", "1", "1"}},
      {"  \tlayer   Red 1 2 3  ", {"layer", "Red", "1", "2", "3"}},
      {"text 1 1 4 \"Open Daily\" font=\"DejaVu Serif\"",
       {"text", "1", "1", "4", "Open Daily", "font=DejaVu Serif"}},
      {"select all # the rest is a comment \"unclosed", {"select", "all"}},
      {"text 0 0 1 \"a # is kept\"", {"text", "0", "0", "1", "a # is kept"}},
      {"text 0 0 1 \"say \\\"hi\\\" \\\\ done\"", {"text", "0", "0", "1", "say \"hi\" \\ done"}},
      {"text 0 0 1 \"\"", {"text", "0", "0", "1", ""}},
      {"open \"C:\\dir\\a.dxf\"", {"open", "C:\\dir\\a.dxf"}},
      {"say pre\"in side\"post \"\\\\\"", {"say", "prein sidepost", "\\"}},
      {"# only a comment", {}},
      {"undo\r", {"undo"}},
  };
  for (const Case& c : cases) {
    std::vector<TextFault> faults;
    EXPECT_EQ(Texts(SplitWords(c.line, faults, 1)), c.words) << c.line;
    EXPECT_TRUE(faults.empty()) << c.line;
  }
}

TEST(JobText, NameValueWordsKnowWhereTheirEqualsIs) {
  std::vector<TextFault> faults;
  std::vector<Word> words = SplitWords("x font=\"A=B\" \"a=b\" k=v=w", faults, 1);
  ASSERT_EQ(words.size(), 4u);
  EXPECT_FALSE(words[0].IsNameValue());
  EXPECT_EQ(words[1].Name(), "font");
  EXPECT_EQ(words[1].Value(), "A=B");
  EXPECT_FALSE(words[2].IsNameValue()) << "an = inside quotes belongs to the text";
  EXPECT_EQ(words[3].Name(), "k");
  EXPECT_EQ(words[3].Value(), "v=w");
  EXPECT_EQ(words[1].column, 3);
}

TEST(JobText, AnOpenQuoteIsAFaultAtItsColumn) {
  std::istringstream in("rect 0 0 1 1\ntext 0 0 1 \"never closed\nundo\n");
  JobText text = ReadJobText(in);
  ASSERT_EQ(text.faults.size(), 1u);
  EXPECT_EQ(text.faults[0].line, 2);
  // Columns count from 1: "text 0 0 1 " fills eleven, so the quote stands at 12.
  EXPECT_EQ(text.faults[0].column, 12);
  ASSERT_EQ(text.steps.size(), 2u) << "the faulty line is not a step";
  EXPECT_EQ(text.steps[1].line, 3);
}

TEST(JobText, ReadsAVeryLongLineWhole) {
  constexpr int kPoints = 200000;
  std::string data = "path \"M 0 0";
  for (int i = 1; i < kPoints; ++i) data += " L " + std::to_string(i) + " 1.25";
  data += " Z\"\n";
  std::istringstream in(data);
  JobText text = ReadJobText(in);
  ASSERT_EQ(text.steps.size(), 1u);
  ASSERT_EQ(text.steps[0].words.size(), 2u);
  // The 8 characters outside the word are path, the blank, two quotes and the line break.
  EXPECT_EQ(text.steps[0].words[1].text.size(), data.size() - 8);
}

}  // namespace
}  // namespace runner
