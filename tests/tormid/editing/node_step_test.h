#pragma once
// The harness for the node commands: a step on queued inputs, counted done as the program
// counts it, clicks and drags to queue, and the nodes of a path.

#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "standin/session.h"
#include "tests/support/command_test.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"

namespace sarvello::test {

class NodeStepTest : public CommandTest {
 protected:
  /// One step of a node command on the queued inputs; the program counts a step done when it
  /// closed a change of the document, or by its status.
  template <class Call>
  int NodeStep(Call&& call, const std::vector<host::UserInput>& inputs) {
    int result = -1;
    status_ = {};
    RunCommand([&] {
      for (const host::UserInput& input : inputs) host::QueueInput(input);
      result = call();
      return standin::CommandClosedChange() || Succeeded(status_, result);
    });
    return result;
  }
  int Step(int (*command)(host::FuncStatus*), const std::vector<host::UserInput>& inputs = {}) {
    return NodeStep([&] { return command(&status_); }, inputs);
  }

  static std::vector<host::UserInput> Clicks(const std::vector<host::Point2D>& points) {
    std::vector<host::UserInput> inputs;
    for (host::Point2D at : points) inputs.push_back(ClickAt(at));
    return inputs;
  }
  static std::vector<host::UserInput> Drag(host::Point2D from, host::Point2D to) {
    return {DragFrom(from), ClickAt(to)};
  }

  /// The nodes of a path, first to last.
  static std::vector<host::Handle> Nodes(host::Handle path) {
    return MembersOf(host::GetEntityRecord(path).child);
  }
};

}  // namespace sarvello::test
