#pragma once
// A module command that exists only in the tests: a record with one field of every kind and an
// export that remembers what it was called with and does what the test asks of it, to prove the
// command table and the way the program runs commands.

#include <optional>
#include <vector>

#include "host/message_numbers.h"
#include "host/records.h"
#include "runner/command_table.h"

namespace runner::test {

enum class ProbeCorner : short { kSharp = 0, kRound = 1, kBevel = 2 };

struct ProbeParams {
  double distance = -1.0;
  double turn = -1.0;
  short copies = -1;
  bool keep = false;
  ProbeCorner corner = ProbeCorner::kBevel;
};

struct ProbeCall {
  ProbeParams params;
  int preset_event = 0;               // the status word's event when the call began
  std::vector<host::Point2D> points;  // the points taken, when asked to take them
  host::StatusWord last_input = host::StatusWord::kNone;
  std::optional<host::Answer> answer;
};

/// What the probe does, and what it saw.
struct ProbeScript {
  host::StatusWord ends_with = host::StatusWord::kDone;
  bool take_points = false;
  std::optional<host::ErrorMessage> error;
  std::optional<host::Question> question;
  std::optional<int> prompt;
  bool draw_in_open_change = false;  // draws a rectangle in a change it leaves open
  std::vector<ProbeCall> calls;
};
ProbeScript& Probe();

/// The command table entry of the probe.
CommandSpec ProbeCommand();

}  // namespace runner::test

extern "C" int HF_ProbeShape(host::FuncStatus* status, runner::test::ProbeParams* params);
