#pragma once
// The stripe commands on the document: a fresh document, the selection set by the test, and
// what each command left behind.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra {

class StripeTest : public sarvello::test::KelvraCommandTest {
 protected:
  /// Runs one command as a job step and gives its result.
  template <class Entry>
  int Run(Entry entry) {
    int result = -1;
    RunCommand([&] {
      result = entry(&status_);
      return result == 1;
    });
    return result;
  }

  /// The top-level objects of a layer, oldest first.
  static std::vector<host::Handle> ObjectsIn(host::Handle layer) {
    std::vector<host::Handle> objects;
    for (host::Handle object : host::Members(layer)) objects.push_back(object);
    return objects;
  }

  host::FuncStatus status_;
};

}  // namespace kelvra
