#pragma once
// The words of the host's message tables, as a sign maker reads them. Each table has its own
// numbers; one number means different things in different tables.

#include <string>

#include "host/message_numbers.h"

namespace runner {

/// The words of one message, ending "(message N)"; a number that the table does not hold is
/// still shown, as an unknown message with its table and number.
std::string MessageWords(host::MessageTable table, int number);

/// What a question asks, without its number: "the layout does not fit the page; divide it anew?"
std::string QuestionWords(int number);

/// What a prompt asks for: "the first corner".
std::string PromptWords(int number);

}  // namespace runner
