#pragma once
// The harness for tests that run a module's commands: choose the selection, run an export with its
// record as the program runs a job step, and read back what it wrote. A run starts from a fresh
// status, as the program gives each step, and counts as the program counts it: a step that fails
// is rolled back.

#include <utility>
#include <vector>

#include "host/entity.h"
#include "host/records.h"
#include "tests/support/document_test.h"

namespace sarvello::test {

class CommandTest : public DocumentTest {
 protected:
  /// Runs `command(&status_, &params)` as one step, `status_` preset as the program presets it
  /// from the step's input (by default a fresh status), and gives the command's result.
  template <class Params>
  int Run(int (*command)(host::FuncStatus*, Params*), Params& params,
          const host::FuncStatus& preset = {}) {
    return RunStep([&] { return command(&status_, &params); }, preset);
  }
  /// Runs `command(&status_)` as one step and gives the command's result.
  int Run(int (*command)(host::FuncStatus*), const host::FuncStatus& preset = {}) {
    return RunStep([&] { return command(&status_); }, preset);
  }
  /// Makes `selected` the whole selection, in this order, and runs the command on it.
  template <class... Command>
  int RunOn(const std::vector<host::Handle>& selected, Command&&... command) {
    Select(selected);
    return Run(std::forward<Command>(command)...);
  }
  /// Runs any call of the module that works on `status_` as one step, and gives its result.
  template <class Call>
  int RunStep(Call&& call, const host::FuncStatus& preset = {}) {
    int result = -1;
    status_ = preset;
    RunCommand([&] {
      result = call();
      return Succeeded(status_, result);
    });
    return result;
  }

  /// The program's reading of a command's outcome: done, a host command handed back, a value
  /// typed into the readout bar, or no word at all with a result other than 0.
  static bool Succeeded(const host::FuncStatus& status, int result);

  /// The top-level objects of a layer (by default the current one), oldest first.
  static std::vector<host::Handle> ObjectsIn(host::Handle layer = 0);
  /// A top-level object and the signed area of each of its paths, counter-clockwise positive:
  /// a compound's member paths in order, a path alone.
  struct Written {
    host::Handle object = 0;
    std::vector<double> areas;
  };
  /// What a layer (by default the current one) holds, oldest first.
  static std::vector<Written> WrittenIn(host::Handle layer = 0);

  /// The status that the last run's command wrote.
  host::FuncStatus status_;
};

}  // namespace sarvello::test
