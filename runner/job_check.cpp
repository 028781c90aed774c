#include "runner/job_check.h"

#include <optional>

#include "runner/input_words.h"
#include "runner/nearest_name.h"
#include "runner/phrase.h"

namespace runner {

namespace {

std::string DidYouMean(std::string_view word, const std::vector<std::string_view>& names) {
  std::optional<std::string_view> near = NearestName(word, names);
  return near ? "; did you mean " + Quoted(*near) + "?" : std::string();
}

/// Collects the faults of one step; the step is kept only when it has none.
class StepCheck {
 public:
  StepCheck(const JobLine& line, std::string_view step, std::vector<JobFault>& faults)
      : line_(line), step_(step), faults_(faults) {}

  void Fault(std::string what) {
    faults_.push_back({line_.line, std::string(step_), std::move(what)});
    ok_ = false;
  }
  bool ok() const { return ok_; }

 private:
  const JobLine& line_;
  std::string_view step_;
  std::vector<JobFault>& faults_;
  bool ok_ = true;
};

std::optional<Value> CheckNamedValue(const FieldSpec& field, std::string_view text,
                                     StepCheck& check) {
  ParsedValue parsed = ParseValue(field.value, text);
  if (!parsed.value) check.Fault(std::string(field.name) + "=: " + parsed.fault);
  return parsed.value;
}

const FieldSpec* FindField(std::span<const FieldSpec> fields, const Word& word, StepCheck& check,
                           std::string_view usage) {
  const std::string name = word.Name();
  std::vector<std::string_view> names;
  for (const FieldSpec& field : fields) {
    if (field.name == name) return &field;
    names.push_back(field.name);
  }
  if (names.empty()) {
    check.Fault("takes no named values, but " + QuotedWord(name) + "= was given" +
                (usage.empty() ? std::string() : "; write " + std::string(usage)));
  } else {
    check.Fault("has no value named " + QuotedWord(name) + DidYouMean(name, names));
  }
  return nullptr;
}

void CheckInputWord(const Word& word, StepArguments& arguments, StepCheck& check) {
  std::optional<InputWord> input = ParseInputWord(word.text);
  if (!input) {
    check.Fault(QuotedWord(word.text) +
                " is neither a name=value setting nor an input word (sarvello commands lists "
                "both)");
  } else if (!input->fault.empty()) {
    check.Fault(input->fault);
  } else {
    arguments.inputs.insert(arguments.inputs.end(), input->inputs.begin(), input->inputs.end());
  }
}

void CheckCommandWords(const JobLine& line, const CommandSpec& command, CheckedStep& step,
                       StepCheck& check) {
  for (std::size_t i = 1; i < line.words.size(); ++i) {
    const Word& word = line.words[i];
    if (!word.IsNameValue()) {
      CheckInputWord(word, step.arguments, check);
      continue;
    }
    const FieldSpec* field = FindField(command.fields, word, check, {});
    if (!field) continue;
    if (std::optional<Value> value = CheckNamedValue(*field, word.Value(), check)) {
      step.settings.emplace_back(field, std::move(*value));
    }
  }
}

/// Words in place fill the arguments in order; with the arguments full, a step that takes
/// input reads the rest as input words.
void CheckHostWords(JobLine& line, const HostStepSpec& spec, CheckedStep& step, StepCheck& check) {
  StepArguments& arguments = step.arguments;
  for (const FieldSpec& field : spec.named) {
    arguments.named.emplace_back(field.name, *ParseValue(field.value, field.default_text).value);
  }
  std::size_t slot = 0;
  bool repeated_given = false;
  for (std::size_t i = 1; i < line.words.size(); ++i) {
    Word& word = line.words[i];
    if (word.IsNameValue()) {
      const FieldSpec* field = FindField(spec.named, word, check, spec.usage);
      if (!field) continue;
      if (std::optional<Value> value = CheckNamedValue(*field, word.Value(), check)) {
        for (auto& [name, named] : arguments.named) {
          if (name == field->name) named = std::move(*value);
        }
      }
      continue;
    }
    if (slot < spec.arguments.size()) {
      const ArgumentSpec& argument = spec.arguments[slot];
      // Nothing reads the word again.
      ParsedValue parsed = TakeValue(argument.value, std::move(word.text));
      if (parsed.value) {
        arguments.positional.push_back(std::move(*parsed.value));
      } else {
        check.Fault(std::string(argument.name) + ": " + parsed.fault);
      }
      repeated_given = argument.repeated;
      if (!argument.repeated) ++slot;
      continue;
    }
    if (spec.takes_input) {
      CheckInputWord(word, arguments, check);
    } else {
      check.Fault("does not take " + QuotedWord(word.text) + "; write " + std::string(spec.usage));
    }
  }
  const bool complete = slot >= spec.arguments.size() || spec.arguments[slot].optional ||
                        (spec.arguments[slot].repeated && repeated_given);
  if (!complete) {
    check.Fault("is missing " + std::string(spec.arguments[slot].name) + "; write " +
                std::string(spec.usage));
    return;
  }
  if (check.ok() && spec.check) {
    if (std::string fault = spec.check(arguments); !fault.empty()) check.Fault(fault);
  }
}

std::vector<std::string_view> StepNames(const Catalogue& catalogue) {
  std::vector<std::string_view> names;
  for (const HostStepSpec& step : catalogue.host_steps) names.push_back(step.name);
  for (const CommandSpec& command : catalogue.commands) names.push_back(command.name);
  return names;
}

}  // namespace

CheckedJob CheckJob(JobText text, const Catalogue& catalogue) {
  CheckedJob job;
  for (const TextFault& fault : text.faults) {
    job.faults.push_back(
        {fault.line, {}, "column " + std::to_string(fault.column) + ": " + fault.what});
  }
  for (JobLine& line : text.steps) {
    const std::string& name = line.words.front().text;
    CheckedStep step;
    step.line = line.line;
    for (const HostStepSpec& spec : catalogue.host_steps) {
      if (spec.name == name) step.host_step = &spec;
    }
    for (const CommandSpec& spec : catalogue.commands) {
      if (spec.name == name) step.command = &spec;
    }
    StepCheck check(line, name, job.faults);
    if (step.host_step) {
      CheckHostWords(line, *step.host_step, step, check);
    } else if (step.command) {
      CheckCommandWords(line, *step.command, step, check);
    } else {
      check.Fault("is not a step or command" + DidYouMean(name, StepNames(catalogue)) +
                  " (sarvello commands lists them)");
    }
    if (check.ok()) job.steps.push_back(std::move(step));
  }
  return job;
}

}  // namespace runner
