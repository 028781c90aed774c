#pragma once
// Running a checked job: each step between BeginCommand and EndCommand, its inputs queued in
// order, the host's messages shown in words with the job's file and line after it. The job
// stops at the first step that fails or does nothing, and says why.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "runner/job_check.h"

namespace runner {

/// Where a job's words go: "sign.job:7: MergeObjects: the objects are in different colour
/// layers (message 20)".
class Reporter {
 public:
  Reporter(std::ostream& out, std::string job_name) : out_(out), job_name_(std::move(job_name)) {}
  void Say(int line, std::string_view step, std::string_view words);

 private:
  std::ostream& out_;
  std::string job_name_;
};

struct RunHooks {
  /// Told of each step before it runs (for the progress display).
  std::function<void(const CheckedStep& step)> step_starts;
};

enum class JobEnd : int { kDone = 0, kStepFailed = 1 };

/// Runs the steps in order, up to the first that fails. The job is taken over: a step's values
/// are let go once it has run, so that a sheet's path texts are not held through the commands
/// that follow them.
JobEnd RunJob(CheckedJob job, const ExportResolver& resolve, Reporter& reporter,
              const RunHooks& hooks = {});

}  // namespace runner
