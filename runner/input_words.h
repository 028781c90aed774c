#pragma once
// The words after a command that play the user's hands, used up in order:
//
//   @X,Y                    a click at (X, Y), inches
//   drag@X0,Y0:X1,Y1        a drag from the first point to the last; points between are passed
//   end                     ends the input (as a double click or Enter would)
//   key:tab key:esc key:N   a key, by name or by its code
//   readout:W,H,...         values typed into the readout bar, inches
//   option:N                an option value chosen while the tool runs
//   yes no ok cancel        answers for questions and boxes; cancel also stops a point request
//
// A click, drag or key may carry modifiers in front: ctrl+, alt+, centre+ (from the centre),
// toggle+ and constrain+, as in ctrl+@1,2.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/point_input.h"

namespace runner {

struct InputWord {
  std::vector<host::UserInput> inputs;
  std::string fault;  // set when the word looks like input but is malformed
};

/// None when the word is not an input word at all.
std::optional<InputWord> ParseInputWord(std::string_view word);

/// One line of help for each kind of input word, for `sarvello commands` and --help.
std::string_view InputWordsHelp();

}  // namespace runner
