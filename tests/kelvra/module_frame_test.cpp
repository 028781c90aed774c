// Kelvra's start, its tool-context setters and the messages its result codes show.
#include <gtest/gtest.h>

#include <optional>

#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "standin/session.h"

namespace kelvra {
namespace {

using host::StatusMessage;

// An empty shown means that the code must leave the message log untouched.
struct CodeCase {
  int code;
  std::optional<StatusMessage> shown;
};

// Codes 1, 10 and 30 are silent, while 0 counts as a failure and gets the general message. Of the
// negative codes listed, only -18 is silent. Some codes share a message, so a failed check prints
// the code as well.
TEST(ReportStatus, ShowsOneMessageForEachFailureAndNoneForSuccessOrCancel) {
  const CodeCase cases[] = {
      {10, std::nullopt},
      {30, std::nullopt},
      {1, std::nullopt},
      {0, StatusMessage::kOperationFailed},
      {-1, StatusMessage::kOperationFailed},
      {-2, StatusMessage::kBadData},
      {-3, StatusMessage::kEmptyGeometry},
      {-4, StatusMessage::kUnusableValue},
      {-5, StatusMessage::kOutOfMemory},
      {-6, StatusMessage::kEmptyGeometry},
      {-7, StatusMessage::kOperationFailed},
      {-8, StatusMessage::kNoClosedShape},
      {-9, StatusMessage::kInternalGeometry},
      {-10, StatusMessage::kRegionsNotProcessed},
      {-11, StatusMessage::kShapesNotProcessed},
      {-12, StatusMessage::kOperationFailed},
      {-16, StatusMessage::kOperationFailed},
      {-17, StatusMessage::kOffsetLargerThanSource},
      {-18, std::nullopt},
      {-19, StatusMessage::kOperationFailed},
  };
  // Empties the log of messages left by earlier tests; each later take then holds only what the
  // one report added.
  standin::TakeMessages();
  for (const CodeCase& c : cases) {
    ReportStatus(static_cast<Code>(c.code));
    const auto logged = standin::TakeMessages();
    if (!c.shown) {
      EXPECT_TRUE(logged.empty()) << "code " << c.code;
      continue;
    }
    // Stops here on a wrong count, since the next lines read the first entry.
    ASSERT_EQ(logged.size(), 1u) << "code " << c.code;
    EXPECT_EQ(logged[0].table, host::MessageTable::kStatus);
    EXPECT_EQ(logged[0].number, static_cast<int>(*c.shown)) << "code " << c.code;
  }
}

// The context is filled before Init so that the cleared values can't pass as untouched defaults.
// The readout's data pointer is checked apart from its function, as a stale pointer could outlive
// the call.
TEST(ToolContext, InitClearsAllButTheHostsWord) {
  host::ToolContext tool;
  tool.host_word = 7;
  tool.SetFlag2();
  tool.SetReadoutInit([](void*, host::ReadoutValues*) {}, &tool);
  tool.Init();
  EXPECT_EQ(tool.host_word, 7);
  EXPECT_FALSE(tool.until_release);
  EXPECT_FALSE(tool.readout_init);
  EXPECT_EQ(tool.readout_init.data, nullptr);
}

TEST(ToolContext, FlagsFromStatusFollowTheConstrainBitOnly) {
  host::ToolContext tool;
  host::FuncStatus status;
  tool.SetFlag60FromStatus(status);
  EXPECT_FALSE(tool.flag60);
  status.flags = host::status_flag::kConstrain;
  tool.SetFlag62FromStatus(status);
  EXPECT_TRUE(tool.flag62);
}

// The first load leaves one live module object. The failed second load must release that one as
// well as its own, hence one fewer than before and a null module. The third load shows that a
// failure does not block later ones.
TEST(LibMain, BindsTheHostsRecordsAndFailsWhenTheModuleObjectFails) {
  ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
  const int live = standin::LiveModuleObjects();
  standin::FailNextModuleObject();
  EXPECT_EQ(LibMain(nullptr, 0, 0, ""), 0);
  EXPECT_EQ(Bound().module, nullptr);
  EXPECT_EQ(standin::LiveModuleObjects(), live - 1)
      << "a failed module object is released, and so is the one of the earlier load";

  EXPECT_EQ(LibMain(nullptr, 0, 4096, ""), 1);
  EXPECT_EQ(Bound().state, &host::GetHostState());
  EXPECT_EQ(Bound().view, &host::GetViewRecord());
  ASSERT_NE(Bound().module, nullptr);
  EXPECT_EQ(Bound().module->name(), "Sarvello PRO");
}

}  // namespace
}  // namespace kelvra
