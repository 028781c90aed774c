/*
 * Supplies a command whose behaviour a test scripts and whose calls it can read back. The script
 * and the record of calls live in one object that Probe hands out; the exported function follows
 * the script and adds a call to it on each run.
 */
#include "tests/runner/probe_command.h"

#include "host/entities.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"

namespace runner::test {

ProbeScript& Probe() {
  // One object serves the whole process, so settings and calls stay until a test resets them.
  static ProbeScript probe;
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
  runner::test::ProbeScript& probe = runner::test::Probe();
  runner::test::ProbeCall call;
  // Copied before copies is raised below, so the record holds the values as they came in.
  call.params = *params;
  call.preset_event = status->event;
  if (probe.prompt) host::ShowPrompt(*probe.prompt);
  if (probe.take_points) {
    host::FuncStatus input;
    do {
      host::Point2D point = host::GetUserPoint(input);
      if (input.status == host::StatusWord::kPoint) call.points.push_back(point);
    } while (input.status == host::StatusWord::kPoint);
    call.last_input = input.status;
  }
  if (probe.question) call.answer = host::AskYesNo(*probe.question);
  if (probe.error) host::ShowErrorNumber(*probe.error);
  if (probe.draw_in_open_change) {
    host::MarkDocumentChange(host::ChangeMark::kOpen);
    host::CreateRectangleEntity(host::GetDrawingEntityList(), {0, 0}, {1, 1});
  }
  probe.calls.push_back(call);
  status->status = probe.ends_with;
  params->copies = static_cast<short>(params->copies + 1);  // commands write their values back
  return status->status == host::StatusWord::kDone ? 1 : 0;
}
