#pragma once
// A module command that exists only in the tests: a record with one field of every kind and an
// export that remembers what it was called with, to prove the command table's mechanism.

#include <string>
#include <vector>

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

/// What the probe export was last called with, and what it answers.
struct ProbeCalls {
  std::vector<ProbeParams> calls;
  host::StatusWord answer = host::StatusWord::kDone;
};
ProbeCalls& Probe();

/// The command table entry of the probe.
CommandSpec ProbeCommand();

}  // namespace runner::test

extern "C" int HF_ProbeShape(host::FuncStatus* status, runner::test::ProbeParams* params);
