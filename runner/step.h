#pragma once
// The form of a host step (lower case): what the host application does without a module, in the
// same table form as the module commands. Each step names its words in place, its named values,
// whether input words may follow, a check of rules that span several words, and its run.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/point_input.h"
#include "runner/command_table.h"
#include "runner/values.h"

namespace runner {

/// A word in place: one value, or (with `optional`) one that may be left out at the end.
struct ArgumentSpec {
  std::string_view name;
  ValueSpec value;
  bool optional = false;
  bool repeated = false;  // takes every further word in place
};

/// What a step was given, checked: values in place, every named value (given or default) and
/// the input words in order.
struct StepArguments {
  std::vector<Value> positional;
  std::vector<std::pair<std::string_view, Value>> named;
  std::vector<host::UserInput> inputs;

  double Number(std::size_t index) const { return std::get<double>(positional[index]); }
  const std::string& Text(std::size_t index) const {
    return std::get<std::string>(positional[index]);
  }
  const Value* Named(std::string_view name) const;
  double NamedNumber(std::string_view name) const { return std::get<double>(*Named(name)); }
  const std::string& NamedText(std::string_view name) const {
    return std::get<std::string>(*Named(name));
  }
};

/// Finds a module's export by name; null when this build has none.
using ExportResolver = std::function<void*(std::string_view export_name)>;

/// What a host step may use while it runs.
struct StepContext {
  ExportResolver resolve;
};

/// How a step ended. `why` says, in words, what went wrong, or what the user should know of a
/// step that succeeded; the program prints it either way.
struct StepOutcome {
  bool succeeded = true;
  std::string why;

  static StepOutcome Done() { return {}; }
  static StepOutcome Noted(std::string note) { return {true, std::move(note)}; }
  static StepOutcome Failed(std::string why) { return {false, std::move(why)}; }
};

/// An export that a step calls, and what the step does with it, in words ("read DXF drawings").
struct NeededExport {
  std::string_view export_name;
  std::string doing;
};

struct HostStepSpec {
  std::string_view name;
  std::string_view usage;
  std::string_view help;
  std::vector<ArgumentSpec> arguments;
  std::vector<FieldSpec> named;
  bool takes_input = false;
  /// Rules across words; the fault in words, or empty.
  std::string (*check)(const StepArguments& arguments) = nullptr;
  /// The export that the step will call, if any, so that a job can be refused before it starts.
  std::optional<NeededExport> (*needs_export)(const StepArguments& arguments) = nullptr;
  StepOutcome (*run)(StepContext& context, const StepArguments& arguments) = nullptr;

  const FieldSpec* Field(std::string_view field_name) const;
};

}  // namespace runner
