// sarvello: stands in for the host application. It loads both command modules, keeps their
// parameter records, calls their exports by name, plays the user's mouse, keys and answers,
// and shows the drawing.

#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/state.h"
#include "runner/command_list.h"
#include "runner/command_table.h"
#include "runner/host_steps.h"
#include "runner/job_check.h"
#include "runner/job_run.h"
#include "runner/job_text.h"
#include "runner/modules.h"
#include "runner/nearest_name.h"
#include "runner/output_file.h"
#include "runner/phrase.h"
#include "runner/progress.h"
#include "standin/session.h"

#ifdef __SANITIZE_ADDRESS__
/// A sanitizer build ignores what Fontconfig keeps until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace {

enum Exit : int { kDone = 0, kFailed = 1, kWrongUse = 2 };

constexpr std::string_view kStandardInput = "-";
constexpr std::string_view kStandardInputName = "stdin";

struct CommandLine {
  std::vector<std::string_view> words;
  bool trace = false;
};

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--trace") {
      line.trace = true;
    } else {
      line.words.push_back(word);
    }
  }
  return line;
}

int WrongUse(std::string_view words) {
  std::cerr << "sarvello: " << words << "\n(sarvello --help tells how to use it)\n";
  return kWrongUse;
}

runner::Catalogue FullCatalogue() { return {runner::HostSteps(), runner::ModuleCommands()}; }

std::optional<runner::Modules> LoadModules() {
  std::string fault;
  std::optional<runner::Modules> modules = runner::Modules::Load(runner::ProgramFolder(), fault);
  if (!modules) std::cerr << "sarvello: " << fault << '\n';
  return modules;
}

int ListCommands() {
  // Commands that this build's modules do not hold are not offered.
  std::optional<runner::Modules> modules = LoadModules();
  std::cout << runner::CommandsText(FullCatalogue(), [&](const runner::CommandSpec& command) {
    return modules && modules->Find(command.export_name) != nullptr;
  });
  return modules ? kDone : kFailed;
}

int RunJobFile(std::string_view job_file, bool trace) {
  const bool from_input = job_file == kStandardInput;
  std::ifstream file;
  if (!from_input) {
    file.open(std::string(job_file));
    if (!file) return WrongUse(runner::Join({"cannot read the job ", runner::Quoted(job_file)}));
  }
  const std::string name(from_input ? kStandardInputName : job_file);
  // The checked job holds every value it needs, so the text goes once it is checked: a job with
  // a long path is not kept twice while it runs.
  runner::CheckedJob job =
      runner::CheckJob(runner::ReadJobText(from_input ? std::cin : file), FullCatalogue());
  runner::Reporter reporter(std::cerr, name);
  if (!job.faults.empty()) {
    for (const runner::JobFault& fault : job.faults)
      reporter.Say(fault.line, fault.step, fault.what);
    return kWrongUse;
  }

  if (trace) standin::SetTraceSink([](const std::string& line) { std::cerr << line << '\n'; });
  host::ResetHost();  // the job starts from a new document with Black current
  std::optional<runner::Modules> modules = LoadModules();
  if (!modules) return kFailed;
  runner::ShowProgressOnTerminal();
  runner::CatchInterrupt();
  runner::RemoveStagingFileOnTermination();
  runner::RunHooks hooks;
  hooks.step_starts = [](const runner::CheckedStep& step) { runner::SetProgressStep(step.name()); };
  const auto resolve = [&](std::string_view export_name) { return modules->Find(export_name); };
  return runner::RunJob(std::move(job), resolve, reporter, hooks) == runner::JobEnd::kDone
             ? kDone
             : kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  if (line.words.empty()) return WrongUse("say what to do: run JOB, commands, --help or --version");
  const std::string_view action = line.words.front();
  if (action == "--help" || action == "-h") {
    std::cout << runner::HelpText();
    return kDone;
  }
  if (action == "--version") {
    std::cout << "sarvello " << SARVELLO_VERSION << '\n';
    return kDone;
  }
  if (action == "commands" && line.words.size() == 1) return ListCommands();
  if (action == "run") {
    if (line.words.size() != 2) return WrongUse("run takes one job file, or - for standard input");
    return RunJobFile(line.words[1], line.trace);
  }
  constexpr std::array<std::string_view, 4> kActions = {"run", "commands", "--help", "--version"};
  std::optional<std::string_view> near = runner::NearestName(action, kActions);
  return WrongUse(runner::Join(
      {"unknown action ", runner::Quoted(action),
       near ? runner::Join({"; did you mean ", runner::Quoted(*near), "?"}) : std::string()}));
}
