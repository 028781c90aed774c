#pragma once
// The fixture for every test that works on the document: a fresh document for each test, and
// commands run as the program runs them.

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

#include "host/entity.h"
#include "host/state.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override;

  /// Runs a body between BeginCommand and EndCommand, as the program runs a job step. A body
  /// that gives a bool says whether the command succeeded; any other body succeeds. Before the
  /// command ends, it checks that no change bracket is left open, the scratch lists are empty
  /// and the busy state has ended.
  template <class Body>
  void RunCommand(Body&& body) {
    host::BeginCommand();
    bool succeeded = true;
    if constexpr (std::is_same_v<std::invoke_result_t<Body>, bool>) {
      succeeded = body();
    } else {
      body();
    }
    ExpectCommandLeftNothingOpen();
    host::EndCommand(succeeded);
  }

  void ExpectCommandLeftNothingOpen();

  /// The layer that takes new objects.
  static host::Handle CurrentLayer();
  /// Makes these objects, in this order, the whole selection.
  static void Select(const std::vector<host::Handle>& objects);
  /// The numbers of the messages shown since the last look, in order; looking clears them.
  static std::vector<int> MessagesShown();

  /// The boxes that a body asks the view to redraw, in order.
  static std::vector<host::Box2D> RedrawnBoxes(const std::function<void()>& body);
};

}  // namespace sarvello::test
