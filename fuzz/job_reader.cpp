// Feeds arbitrary bytes to the job reader and the job check, as `sarvello run` reads a job
// before its first step: every fault points at a line of the text, and every step that passes
// the check is one known step or command with the words it was given.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "runner/command_table.h"
#include "runner/host_steps.h"
#include "runner/job_check.h"
#include "runner/job_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const runner::JobText text = runner::ReadJobText(in);
  int lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  int previous = 0;
  for (const runner::JobLine& step : text.steps) {
    if (step.line <= previous || step.line > lines || step.words.empty()) std::abort();
    previous = step.line;
    for (const runner::Word& word : step.words) {
      if (word.column < 1) std::abort();
      if (word.IsNameValue() && word.equals >= word.text.size()) std::abort();
    }
  }
  for (const runner::TextFault& fault : text.faults) {
    if (fault.line < 1 || fault.line > lines || fault.what.empty()) std::abort();
  }

  const runner::CheckedJob job =
      runner::CheckJob(text, {runner::HostSteps(), runner::ModuleCommands()});
  for (const runner::JobFault& fault : job.faults) {
    if (fault.line < 1 || fault.line > lines || fault.what.empty()) std::abort();
  }
  if (!job.faults.empty()) return 0;
  if (job.steps.size() != text.steps.size()) std::abort();
  for (std::size_t i = 0; i < job.steps.size(); ++i) {
    const runner::CheckedStep& step = job.steps[i];
    if ((step.host_step == nullptr) == (step.command == nullptr)) std::abort();
    if (step.line != text.steps[i].line || step.name().empty()) std::abort();
  }
  return 0;
}
