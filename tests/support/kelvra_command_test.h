#pragma once
// The command harness for Kelvra's commands: the module reads the host's records through its
// binding, as it does once the program has loaded it.

#include "host/messages.h"
#include "host/module_binding.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/trace.h"
#include "tests/support/command_test.h"

namespace sarvello::test {

class KelvraCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
    kelvra::SetTraceSink(&kelvra::TraceToHost);
  }
};

}  // namespace sarvello::test
