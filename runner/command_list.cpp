/*
 * Builds the two help texts as plain strings and leaves the printing to the caller. CommandsText
 * walks the catalogue: the host steps come first, then the module commands that the caller's
 * predicate accepts, and last the input words. Both halves describe a named setting through
 * FieldLine, so units, ranges and defaults read alike. HelpText needs no catalogue and shares the
 * section on input words with CommandsText.
 */
#include "runner/command_list.h"

#include "runner/input_words.h"
#include "runner/phrase.h"

namespace runner {

namespace {

constexpr std::size_t kNameColumn = 26;

/// "  name=...      help (kind, default D)"
std::string FieldLine(const FieldSpec& field) {
  std::string line = Join({"    ", field.name, "="});
  // Pads to the help column: four spaces and "colour=" make 11 characters, which grow to 26. A
  // name that reaches the column or passes it still gets one space, since the width is at least
  // the line's own plus one.
  line.resize(std::max(line.size() + 1, kNameColumn), ' ');
  return Join({line, field.help, " (", DescribeValue(field.value), "; default ",
               field.default_text.empty() ? std::string_view("none") : field.default_text, ")\n"});
}

void ListHostSteps(const Catalogue& catalogue, std::string& text) {
  text += "Host steps:\n";
  for (const HostStepSpec& step : catalogue.host_steps) {
    text += Join({"  ", step.usage, "\n      ", step.help, "\n"});
    // Words and plain lengths speak for themselves; bounded values are listed.
    for (const ArgumentSpec& argument : step.arguments) {
      const std::string described = DescribeValue(argument.value);
      // The test compares the wording of DescribeValue, so a change of the word "inches" there
      // would bring the plain lengths into this list.
      if (argument.value.kind == ValueKind::kWord || described == "inches") continue;
      text += Join({"    ", argument.name, ": ", described, "\n"});
    }
    for (const FieldSpec& field : step.named) text += FieldLine(field);
    if (step.takes_input) text += "    then input words, as after a module command\n";
  }
}

void ListCommands(const Catalogue& catalogue,
                  const std::function<bool(const CommandSpec&)>& available, std::string& text) {
  text += "\nModule commands (values last until set again):\n";
  bool any = false;
  for (const CommandSpec& command : catalogue.commands) {
    // Tested before any is set, so a catalogue whose commands are all unavailable gets the closing
    // line instead of an empty section.
    if (!available(command)) continue;
    any = true;
    text += Join({"  ", command.name, "\n      ", command.help, "\n"});
    for (const FieldSpec& field : command.fields) text += FieldLine(field);
  }
  if (!any) text += "  none in this build yet\n";
}

}  // namespace

std::string CommandsText(const Catalogue& catalogue,
                         const std::function<bool(const CommandSpec&)>& available) {
  std::string text;
  ListHostSteps(catalogue, text);
  ListCommands(catalogue, available, text);
  text += "\nInput words after a command, used up in order:\n";
  text += InputWordsHelp();
  return text;
}

std::string HelpText() {
  std::string text =
      "Usage:\n"
      "  sarvello run JOB       run a job file, or standard input for -\n"
      "  sarvello commands      every step and command, with its values, units and defaults\n"
      "  sarvello --help        this text\n"
      "  sarvello --version     the program's version\n"
      "Option:\n"
      "  --trace                print the modules' trace on standard error\n"
      "\n"
      "A job has one step on each line. # starts a comment, double quotes hold a word\n"
      "together. Lengths are inches, y points up, angles are degrees; files are relative to\n"
      "the current folder. After a module command come name=value settings and input words:\n";
  text += InputWordsHelp();
  text +=
      "\nExit: 0 when every step did its work, 1 when a step failed or did nothing (the job\n"
      "stops there and says why), 2 when the command line or the job's text is wrong.\n";
  return text;
}

}  // namespace runner
