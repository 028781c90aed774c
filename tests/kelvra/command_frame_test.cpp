// The frame that Kelvra's commands share: how success and each kind of failure leave the
// document, the selection, the status word and the messages.
#include "kelvra/kernel/command_frame.h"

#include <gtest/gtest.h>

#include "host/entities.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/document_test.h"

namespace kelvra {
namespace {

using host::StatusWord;

class CommandFrameTest : public sarvello::test::DocumentTest {
 protected:
  /// Runs a frame that draws one square and finishes with `code`; gives the square.
  host::Handle RunFrame(OnFailure policy, Code code, int* result = nullptr) {
    // Declared outside the lambda so that the handle outlives the command and the tests can look
    // up its record afterwards.
    host::Handle square = 0;
    RunCommand([&] {
      CommandFrame frame(status_, policy);
      square = sarvello::test::DrawRectangle({0, 0}, {1, 1});
      const int returned = frame.Finish(code);
      if (result) *result = returned;
      return returned == 1;
    });
    return square;
  }

  // GoogleTest builds a new fixture for each test, so no status carries over from one test to the
  // next.
  host::FuncStatus status_;
};

// The first square is drawn before the command, so an undo step that reached too far back would
// show up as its death. Finishing with kDone selects nothing, which leaves the selection empty.
TEST_F(CommandFrameTest, SuccessKeepsTheChangeAsOneUndoStep) {
  const host::Handle kept = sarvello::test::DrawRectangle({5, 5}, {6, 6});
  host::AddToSelection(kept);
  int result = 0;
  const host::Handle square = RunFrame(OnFailure::kAbortChange, Code::kDone, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_FALSE(host::GetEntityRecord(square).dead);
  EXPECT_EQ(host::GetHostState().selection_count, 0u);
  EXPECT_TRUE(standin::TakeMessages().empty());
  ASSERT_TRUE(host::Undo());
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  EXPECT_FALSE(host::GetEntityRecord(kept).dead);
}

TEST_F(CommandFrameTest, AFailureRollsTheChangeBackAndShowsItsMessage) {
  // Discards messages from before the command, so the count of one below belongs to this failure
  // alone.
  standin::TakeMessages();
  // Starts at the success value, so the 0 checked below has to come from Finish.
  int result = 1;
  const host::Handle square = RunFrame(OnFailure::kAbortChange, Code::kBadArgument, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  const auto messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, static_cast<int>(host::StatusMessage::kUnusableValue));
}

// The policy decides what happens to the document, not to the status: kCloseChange keeps the
// square although the status word says that nothing was done.
TEST_F(CommandFrameTest, CommandsThatKeepTheirChangeKeepWhatTheyMade) {
  const host::Handle square = RunFrame(OnFailure::kCloseChange, Code::kEmpty);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(square).dead);
}

// Uses the same code and policy as the rollback test above, so Report::kNo alone accounts for the
// absent message; the rollback and the status stay the same.
TEST_F(CommandFrameTest, ASilentFailureShowsNoMessage) {
  standin::TakeMessages();
  host::Handle square = 0;
  RunCommand([&] {
    CommandFrame frame(status_, OnFailure::kAbortChange);
    square = sarvello::test::DrawRectangle({0, 0}, {1, 1});
    return frame.Finish(Code::kBadArgument, Report::kNo) == 1;
  });
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

TEST_F(CommandFrameTest, DoneCanLeaveWhatTheCommandMadeSelected) {
  const host::Handle kept = sarvello::test::DrawRectangle({5, 5}, {6, 6});
  host::AddToSelection(kept);
  host::Handle square = 0;
  RunCommand([&] {
    CommandFrame frame(status_, OnFailure::kAbortChange);
    square = sarvello::test::DrawRectangle({0, 0}, {1, 1});
    // Done with a list replaces the selection: the new square goes in and the one selected before
    // drops out.
    return frame.Done({square}) == 1;
  });
  EXPECT_EQ(status_.status, StatusWord::kDone);
  EXPECT_TRUE(host::IsInSelection(square));
  EXPECT_FALSE(host::IsInSelection(kept));
}

TEST_F(CommandFrameTest, AFailedDocumentCallLeavesTheChangeToTheEndOfTheCommand) {
  // The command is begun by hand because the depth has to be read after the frame is gone but
  // before the command ends.
  host::BeginCommand();
  host::Handle square = 0;
  {
    CommandFrame frame(status_, OnFailure::kAbortChange);
    square = sarvello::test::DrawRectangle({0, 0}, {1, 1});
    // With kHostCallFailed the abort policy is not applied. The inner block destroys the frame
    // before the depth is read, so the 1 shows that the destructor leaves the bracket open too;
    // EndCommand(false) then takes it to 0.
    EXPECT_EQ(frame.Finish(Code::kHostCallFailed), 0);
  }
  EXPECT_EQ(host::DocumentChangeDepth(), 1) << "neither closed nor aborted";
  host::EndCommand(false);
  EXPECT_EQ(host::DocumentChangeDepth(), 0);
  EXPECT_TRUE(host::GetEntityRecord(square).dead) << "the failed command's change is rolled back";
}

TEST_F(CommandFrameTest, RunningOutOfMemoryEndsTheCommandWithItsMessage) {
  standin::TakeMessages();
  host::Handle square = 0;
  RunCommand([&] {
    // The exception first destroys the frame, which has not been finished, and then reaches
    // kelvra::RunCommand, which turns it into the status and the out-of-memory message. The outer
    // RunCommand is the fixture's and sees only a failed command.
    return kelvra::RunCommand(&status_, [&]() -> int {
             CommandFrame frame(status_, OnFailure::kAbortChange);
             square = sarvello::test::DrawRectangle({0, 0}, {1, 1});
             throw std::bad_alloc();
           }) == 1;
  });
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(host::GetEntityRecord(square).dead);
  const auto messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].number, static_cast<int>(host::StatusMessage::kOutOfMemory));
}

}  // namespace
}  // namespace kelvra
