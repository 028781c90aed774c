/*
 * Runs job texts through ReadJobText and CheckJob against a small table of host steps and one
 * probe command, without running a step. Sound jobs are read back field by field from the checked
 * steps, and faulty ones are compared with the full wording of their fault. The checked steps
 * point at the command's spec, so Check keeps its tables static and they outlive the result.
 * OnlyFault builds on Check for jobs that hold a single mistake.
 */
#include "runner/job_check.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/runner/probe_command.h"

namespace runner {
namespace {

StepOutcome Nothing(StepContext&, const StepArguments&) { return StepOutcome::Done(); }

// A rule that the word specs cannot express: an empty string accepts the arguments, and other text
// becomes the fault. Three numbers leave a remainder of 1 and are refused.
std::string EvenCount(const StepArguments& arguments) {
  return arguments.positional.size() % 2 ? "give the numbers in pairs" : "";
}

/// Host steps of each shape that the real table uses: words in place with ranges, optional
/// and repeated words, named values, and input words.
const std::vector<HostStepSpec>& TestSteps() {
  const ValueSpec length{ValueKind::kLength, {}, {}};
  // The lower bound itself is shut out: an ellipse with RY 0 is refused with "above 0".
  const ValueSpec positive{ValueKind::kLength, {0.0, 1e9, true}, {}};
  const ValueSpec word{ValueKind::kWord, {}, {}};
  // Both ends belong to the range here, so the fault for 300 reads "0 to 255".
  const ValueSpec component{ValueKind::kInteger, {0.0, 255.0}, {}};
  static const std::vector<HostStepSpec> steps = {
      {"ellipse",
       "ellipse CX CY RX RY",
       "an ellipse",
       {{"CX", length}, {"CY", length}, {"RX", positive}, {"RY", positive}},
       {},
       false,
       nullptr,
       nullptr,
       &Nothing},
      {"layer",
       "layer NAME [R G B]",
       "a colour layer",
       {{"NAME", word}, {"R", component, true}, {"G", component, true}, {"B", component, true}},
       {},
       false,
       nullptr,
       nullptr,
       &Nothing},
      {"pairs",
       "pairs N...",
       "numbers in pairs",
       {{"N", length, false, true}},
       {},
       false,
       &EvenCount,
       nullptr,
       &Nothing},
      {"open",
       "open FILE [format=NAME]",
       "reads a drawing",
       {{"FILE", word}},
       {{"format", {ValueKind::kChoice, {}, {{"auto", -1}, {"dxf", 0}}}, "auto", "the format"}},
       true,
       nullptr,
       nullptr,
       &Nothing},
  };
  return steps;
}

CheckedJob Check(const std::string& job) {
  // Static because the checked job keeps pointers to the command and its settings, which the tests
  // follow after this function has returned.
  static const std::vector<CommandSpec> commands = {test::ProbeCommand()};
  std::istringstream in(job);
  return CheckJob(ReadJobText(in), {TestSteps(), commands});
}

std::string OnlyFault(const std::string& job) {
  CheckedJob checked = Check(job);
  // Returning the count as text makes the caller's comparison fail with a readable message, and
  // keeps the next line from indexing an empty list.
  if (checked.faults.size() != 1)
    return "expected one fault, got " + std::to_string(checked.faults.size());
  return checked.faults[0].step + ": " + checked.faults[0].what;
}

TEST(JobCheck, AcceptsASoundJob) {
  CheckedJob job = Check(
      "# a sign\n"
      "layer Red 200 30 30\n"
      "\n"
      "ellipse 1 1 0.5 0.25\n"
      "ProbeShape distance=0.5 corner=bevel @1,2 yes\n"
      "open in.dxf format=dxf @0,0 no\n"
      "layer Black\n"
      "pairs 1 2 3 4\n");
  // The first fault is read only when the assertion fails, so an empty list is not indexed.
  ASSERT_TRUE(job.faults.empty()) << job.faults[0].what;
  ASSERT_EQ(job.steps.size(), 6u);
  EXPECT_EQ(job.steps[0].line, 2);
  EXPECT_EQ(job.steps[0].arguments.positional.size(), 4u);
  // Optional words left out are not filled in: "layer Black" carries its name alone.
  EXPECT_EQ(job.steps[4].arguments.positional.size(), 1u);

  const CheckedStep& probe = job.steps[2];
  ASSERT_NE(probe.command, nullptr);
  ASSERT_EQ(probe.settings.size(), 2u);
  EXPECT_EQ(probe.settings[0].first->name, "distance");
  // A choice is stored as its number, here 2 for bevel, in the same variant that holds lengths.
  EXPECT_EQ(std::get<double>(probe.settings[1].second), 2.0);
  ASSERT_EQ(probe.arguments.inputs.size(), 2u);
  EXPECT_EQ(probe.arguments.inputs[0].kind, host::UserInput::Kind::kClick);

  const CheckedStep& open = job.steps[3];
  // The choice dxf arrives as the 0 that its spec pairs with the name.
  EXPECT_EQ(open.arguments.NamedNumber("format"), 0.0);
  EXPECT_EQ(open.arguments.inputs.size(), 2u);
  EXPECT_EQ(job.steps[5].arguments.positional.size(), 4u);
}

TEST(JobCheck, NamedValuesOfHostStepsStartAtTheirDefaults) {
  CheckedJob job = Check("open a.dxf\n");
  ASSERT_TRUE(job.faults.empty());
  // The default is written as the word auto and goes through the same choice list, which gives -1.
  EXPECT_EQ(job.steps[0].arguments.NamedNumber("format"), -1.0);
}

TEST(JobCheck, EachFaultSaysWhatWouldBeRight) {
  struct Case {
    const char* job;
    const char* fault;
  };
  // The texts are compared whole, so a change to any wording must be made here too. In the last
  // case the quote follows the 14 characters of "ellipse 0 0 1 ", hence column 15, and the fault
  // names no step, so its text starts with a colon.
  const Case cases[] = {
      {"elipse 0 0 1 1",
       "elipse: is not a step or command; did you mean \"ellipse\"? "
       "(sarvello commands lists them)"},
      {"ProbeShap",
       "ProbeShap: is not a step or command; did you mean \"ProbeShape\"? "
       "(sarvello commands lists them)"},
      {"ProbeShape distanse=1",
       "ProbeShape: has no value named \"distanse\"; did you mean "
       "\"distance\"?"},
      {"ProbeShape distance=nan",
       "ProbeShape: distance=: \"nan\" is not a finite number; give "
       "inches, above 0, at most 10"},
      {"ProbeShape copies=0",
       "ProbeShape: copies=: \"0\" is out of range; give a whole number, "
       "1 to 100"},
      {"ProbeShape corner=rond",
       "ProbeShape: corner=: \"rond\" is not a choice; did you mean "
       "\"round\"? (sharp, round or bevel)"},
      {"ProbeShape keep=yes", "ProbeShape: keep=: \"yes\" is not a flag; give on or off"},
      {"ProbeShape weld",
       "ProbeShape: \"weld\" is neither a name=value setting nor an input "
       "word (sarvello commands lists both)"},
      {"ProbeShape @1", "ProbeShape: \"@1\" is not a valid input; write @X,Y"},
      {"ellipse 0 0 1", "ellipse: is missing RY; write ellipse CX CY RX RY"},
      {"ellipse 0 0 1 0", "ellipse: RY: \"0\" is out of range; give inches, above 0"},
      {"ellipse 0 0 1 1 1", "ellipse: does not take \"1\"; write ellipse CX CY RX RY"},
      {"ellipse 0 0 1 1 size=2",
       "ellipse: takes no named values, but \"size\"= was given; "
       "write ellipse CX CY RX RY"},
      {"layer Red 1 2 300", "layer: B: \"300\" is out of range; give a whole number, 0 to 255"},
      {"pairs", "pairs: is missing N; write pairs N..."},
      {"pairs 1 2 3", "pairs: give the numbers in pairs"},
      {"open a.dxf format=dfx",
       "open: format=: \"dfx\" is not a choice; did you mean \"dxf\"? "
       "(auto or dxf)"},
      {"ellipse 0 0 1 \"open",
       ": column 15: the quote that starts here is not closed; end the "
       "word with \""},
  };
  for (const Case& c : cases) EXPECT_EQ(OnlyFault(c.job), c.fault) << c.job;
}

TEST(JobCheck, FindsTheFaultsOfEveryLineBeforeAnythingRuns) {
  CheckedJob job = Check("ellipse 0 0 1 1\nelipse 0 0 1 1\nellipse 0 0 1 1\nProbeShape copies=x\n");
  // The sound third line between the two faulty ones shows that checking goes on after a fault,
  // and that a fault does not spill over to its neighbours.
  ASSERT_EQ(job.faults.size(), 2u);
  EXPECT_EQ(job.faults[0].line, 2);
  EXPECT_EQ(job.faults[1].line, 4);
}

}  // namespace
}  // namespace runner
