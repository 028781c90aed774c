#pragma once
// The text of a job: one step a line, split into words. Blanks separate words, double quotes
// hold a word together (a quote inside is written \" and a backslash \\), and # outside quotes
// starts a comment. Reading is linear in the length of the text, so lines may be megabytes long.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace runner {

struct Word {
  std::string text;  // without its quotes
  int column = 1;    // where it starts, counting from 1
  /// Where a name=value word's `=` is, when it lies outside quotes; npos for any other word.
  std::size_t equals = std::string::npos;
  bool quoted = false;  // some part of it was in quotes

  bool IsNameValue() const { return equals != std::string::npos; }
  std::string Name() const { return text.substr(0, equals); }
  std::string Value() const { return text.substr(equals + 1); }
};

/// One step: the words of a line that holds more than blanks and a comment.
struct JobLine {
  int line = 0;  // counting from 1
  std::vector<Word> words;
};

/// A fault in the text itself, such as an unbalanced quote.
struct TextFault {
  int line = 0;
  int column = 0;
  std::string what;
};

struct JobText {
  std::vector<JobLine> steps;
  std::vector<TextFault> faults;
};

/// Splits one line into words; a fault when a quote is left open.
std::vector<Word> SplitWords(const std::string& line, std::vector<TextFault>& faults,
                             int line_number);

/// Reads a whole job. A carriage return before the line feed is dropped.
JobText ReadJobText(std::istream& in);

}  // namespace runner
