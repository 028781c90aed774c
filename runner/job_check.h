#pragma once
// The check of a whole job before its first step runs: every step is known, every value read
// and in range, every word where it belongs. A fault says where, what is wrong and what would be
// right, with the nearest name for a misspelt one.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runner/command_table.h"
#include "runner/job_text.h"
#include "runner/step.h"

namespace runner {

struct Catalogue {
  std::span<const HostStepSpec> host_steps;
  std::span<const CommandSpec> commands;
};

/// One step, ready to run: a host step or a module command, never both.
struct CheckedStep {
  int line = 0;
  const HostStepSpec* host_step = nullptr;
  const CommandSpec* command = nullptr;
  StepArguments arguments;
  /// The record fields that the step sets, in the order written.
  std::vector<std::pair<const FieldSpec*, Value>> settings;

  std::string_view name() const { return host_step ? host_step->name : command->name; }
};

struct JobFault {
  int line = 0;
  std::string step;  // empty when the fault is in the text itself
  std::string what;
};

struct CheckedJob {
  std::vector<CheckedStep> steps;
  std::vector<JobFault> faults;
};

/// The words' texts move into the steps' values.
CheckedJob CheckJob(JobText text, const Catalogue& catalogue);

}  // namespace runner
