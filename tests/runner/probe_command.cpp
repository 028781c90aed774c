#include "tests/runner/probe_command.h"

namespace runner::test {

ProbeCalls& Probe() {
  static ProbeCalls probe;
  return probe;
}

CommandSpec ProbeCommand() {
  return Command<ProbeParams>(
      "HF_ProbeShape", "records what it was given",
      {Length<&ProbeParams::distance>("distance", "0.25", {0.0, 10.0, true}, "how far"),
       Angle<&ProbeParams::turn>("turn", "90", {-360.0, 360.0}, "how much to turn"),
       Integer<&ProbeParams::copies>("copies", "2", {1.0, 100.0}, "how many"),
       Flag<&ProbeParams::keep>("keep", "on", "keep the source"),
       Choose<&ProbeParams::corner>("corner", "round", {{"sharp", 0}, {"round", 1}, {"bevel", 2}},
                                    "corner shape")});
}

}  // namespace runner::test

extern "C" int HF_ProbeShape(host::FuncStatus* status, runner::test::ProbeParams* params) {
  runner::test::Probe().calls.push_back(*params);
  status->status = runner::test::Probe().answer;
  params->copies = static_cast<short>(params->copies + 1);  // commands write values back
  return status->status == host::StatusWord::kDone ? 1 : 0;
}
