#pragma once
// The document fixture for tests that run Kelvra's commands: the module reads the host's records
// through its binding, as it does once the program has loaded it.

#include "host/messages.h"
#include "host/module_binding.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/trace.h"
#include "tests/support/document_test.h"

namespace sarvello::test {

class KelvraCommandTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    host::BindHostRecords(kelvra::Bound(), host::FontTableBinding::kNone);
    kelvra::SetTraceSink(&kelvra::TraceToHost);
    kelvra::SetProgressSink(&kelvra::StepHostBusyState);
    kelvra::SetStopQuery(&host::IsUserAbort);
  }
};

}  // namespace sarvello::test
