#include "runner/job_run.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/messages.h"
#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "runner/message_words.h"
#include "runner/phrase.h"
#include "standin/session.h"

namespace runner {

namespace {

using host::MessageTable;
using standin::LoggedMessage;

/// A step's export, found before the job starts.
struct ResolvedStep {
  CheckedStep* step = nullptr;
  void* address = nullptr;
};

/// Every export that the job calls, so that a job that cannot finish is refused before it
/// changes anything.
std::optional<std::vector<ResolvedStep>> ResolveExports(CheckedJob& job,
                                                        const ExportResolver& resolve,
                                                        Reporter& reporter) {
  std::vector<ResolvedStep> resolved;
  bool complete = true;
  for (CheckedStep& step : job.steps) {
    ResolvedStep entry{&step, nullptr};
    std::optional<NeededExport> needed;
    if (step.command) {
      needed = NeededExport{step.command->export_name, Join({"run ", step.command->name})};
    } else if (step.host_step->needs_export) {
      needed = step.host_step->needs_export(step.arguments);
    }
    if (needed) {
      entry.address = resolve(needed->export_name);
      if (!entry.address) {
        reporter.Say(step.line, step.name(),
                     Join({"this build cannot ", needed->doing, " yet: neither module has ",
                           needed->export_name}));
        complete = false;
      }
    }
    resolved.push_back(entry);
  }
  if (!complete) return std::nullopt;
  return resolved;
}

/// Before a command starts, the status word says what the first input is, because pick tools
/// read it early.
host::FuncStatus PresetStatus(const std::vector<host::UserInput>& inputs) {
  host::FuncStatus status;
  if (inputs.empty()) return status;
  const host::UserInput& first = inputs.front();
  status.flags = first.status_flags;
  if (first.kind == host::UserInput::Kind::kClick) {
    status.event = static_cast<int>(host::InputEvent::kClick);
  } else if (first.kind == host::UserInput::Kind::kDragStart) {
    status.event = static_cast<int>(host::InputEvent::kDrag);
  }
  return status;
}

bool CommandSucceeded(const host::FuncStatus& status, int result) {
  if (status.status == host::StatusWord::kDone) return true;
  if (static_cast<int>(status.status) > 0) return true;                // hands a host command back
  if (status.status == host::StatusWord::kReadoutEdited) return true;  // a value typed in
  return status.status == host::StatusWord::kNone && result != 0;
}

/// What the job's user needs of the host's log: every message, and the questions that found no
/// answer. Prompts and titles only steer a screen; the last prompt is kept to explain a command
/// that stopped waiting for input.
struct ShownMessages {
  bool any = false;
  std::optional<int> last_prompt;
};

constexpr std::string_view kNoAnswer =
    "\" and found no answer, so it was declined; write yes or no after the step to answer "
    "(message ";

ShownMessages ShowMessages(const std::vector<LoggedMessage>& messages, const CheckedStep& step,
                           Reporter& reporter) {
  ShownMessages shown;
  for (const LoggedMessage& message : messages) {
    switch (message.table) {
      case MessageTable::kPrompt:
        shown.last_prompt = message.number;
        continue;
      case MessageTable::kString:
        continue;
      case MessageTable::kQuestion:
        if (message.answered) continue;
        reporter.Say(step.line, step.name(),
                     Join({"it asked \"", QuestionWords(message.number), kNoAnswer,
                           std::to_string(message.number), ")"}));
        break;
      case MessageTable::kLineError:
        reporter.Say(step.line, step.name(),
                     Join({"line ", std::to_string(message.line),
                           " of the file: ", MessageWords(message.table, message.number)}));
        break;
      default:
        reporter.Say(step.line, step.name(), MessageWords(message.table, message.number));
    }
    shown.any = true;
  }
  return shown;
}

/// What the program saw of a module command's call, to explain a silent failure.
struct CommandCall {
  bool had_selection = false;
  bool input_left = false;
  bool missing_image = false;  // a command on the raster images ran without one
};

/// Why a module command did nothing, when the module itself gave no reason.
std::string SilentFailure(const ShownMessages& shown, const CommandCall& call) {
  if (shown.any) return "the command did nothing; the job stops here";
  std::string why = "the command did nothing and gave no reason";
  if (call.missing_image) {
    why += "; no raster image is loaded (an image step loads one)";
  } else if (!call.had_selection) {
    why += "; nothing is selected (a select step chooses the objects)";
  } else if (shown.last_prompt && !call.input_left) {
    why += Join({"; it was waiting for ", PromptWords(*shown.last_prompt),
                 ": give it after the command, as @X,Y"});
  }
  return why;
}

class JobRun {
 public:
  JobRun(const ExportResolver& resolve, Reporter& reporter) : reporter_(reporter) {
    context_.resolve = resolve;
  }

  bool Step(const ResolvedStep& resolved) {
    const CheckedStep& step = *resolved.step;
    standin::ClearAbort();
    host::BeginCommand();
    for (const host::UserInput& input : step.arguments.inputs) host::QueueInput(input);
    CommandCall call;
    StepOutcome outcome = step.command ? CallCommand(step, resolved.address, call)
                                       : step.host_step->run(context_, step.arguments);
    const bool aborted = host::IsUserAbort();
    if (aborted) outcome.succeeded = false;
    host::EndCommand(outcome.succeeded);

    const ShownMessages shown = ShowMessages(standin::TakeMessages(), step, reporter_);
    if (aborted) {
      reporter_.Say(step.line, step.name(), "stopped at the user's request (Ctrl-C)");
    } else if (!outcome.succeeded) {
      if (step.command && outcome.why.empty()) outcome.why = SilentFailure(shown, call);
      reporter_.Say(step.line, step.name(), outcome.why);
    } else if (!outcome.why.empty()) {
      reporter_.Say(step.line, step.name(), outcome.why);
    }
    return outcome.succeeded;
  }

 private:
  StepOutcome CallCommand(const CheckedStep& step, void* address, CommandCall& call) {
    const CommandSpec& command = *step.command;
    std::shared_ptr<void>& record = records_[&command];
    if (!record) record = command.make_record(command);
    // Values last until set again, as the host keeps its records.
    int status_flags = 0;
    for (const auto& [field, value] : step.settings) {
      if (field->status_flag != 0) {
        if (std::get<double>(value) != 0.0) status_flags |= field->status_flag;
        continue;
      }
      field->set(record.get(), value);
    }
    host::FuncStatus status = PresetStatus(step.arguments.inputs);
    status.flags |= status_flags;
    call.had_selection = host::GetHostState().selection_count > 0;
    call.missing_image = command.works_on_images && !host::HasRasterImage();
    const int result = command.call(address, status, record.get());
    call.input_left = host::PendingInputCount() > 0;
    if (command.done_when_changed && standin::CommandClosedChange()) return StepOutcome::Done();
    if (command.done_at_point && status.status == host::StatusWord::kPoint && result == 1) {
      return StepOutcome::Done();
    }
    return CommandSucceeded(status, result) ? StepOutcome::Done() : StepOutcome::Failed({});
  }

  Reporter& reporter_;
  StepContext context_;
  std::map<const CommandSpec*, std::shared_ptr<void>> records_;
};

}  // namespace

void Reporter::Say(int line, std::string_view step, std::string_view words) {
  out_ << job_name_ << ':' << line << ": ";
  if (!step.empty()) {
    // An unknown step's name is the job's own word, and may be megabytes long.
    const std::string_view shown = ShortWord(step);
    out_ << shown << (shown.size() < step.size() ? "...: " : ": ");
  }
  out_ << words << '\n';
}

JobEnd RunJob(CheckedJob job, const ExportResolver& resolve, Reporter& reporter,
              const RunHooks& hooks) {
  std::optional<std::vector<ResolvedStep>> steps = ResolveExports(job, resolve, reporter);
  if (!steps) return JobEnd::kStepFailed;
  JobRun run(resolve, reporter);
  for (const ResolvedStep& step : *steps) {
    if (hooks.step_starts) hooks.step_starts(*step.step);
    if (!run.Step(step)) return JobEnd::kStepFailed;
    step.step->arguments = {};  // nothing reads a step's values once it has run
  }
  return JobEnd::kDone;
}

}  // namespace runner
