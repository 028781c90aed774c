// The command frame that both modules share, against the stand-in: what each way of ending it
// leaves of the document, the selection, the change bracket, the busy state and the status.
#include "host/command_frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "host/entities.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/document_test.h"

namespace host {
namespace {

using sarvello::test::DrawRectangle;

// The first three end the frame through one of its methods; kUnfinished throws, so the frame is
// destroyed with none of them called.
enum class Ending { kDone, kFailed, kDocumentCallFailed, kUnfinished };

struct Case {
  const char* name;
  FailurePolicy policy;
  Ending ending;
  StatusWord status;
  int result;
  bool square_kept;     // the square drawn in the frame is still there after the command
  bool selection_kept;  // the object selected before the command is still selected
  int depth_at_end;     // the change bracket's depth right after the frame
};

// GoogleTest finds this by argument type and prints the case's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandFrameCaseTest : public sarvello::test::DocumentTest,
                             public ::testing::WithParamInterface<Case> {};

// Selects one square, draws a second inside the frame, ends the frame as the case says and
// compares what is left with the case's row.
TEST_P(CommandFrameCaseTest, EndsTheChangeTheBusyStateAndTheStatusByItsPolicy) {
  const Case& c = GetParam();
  const Handle before = DrawRectangle({5, 5}, {6, 6});
  AddToSelection(before);
  std::vector<BusyState> busy;
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns.
  standin::SetBusySink([&](BusyState state) { busy.push_back(state); });

  // The command is begun and ended by hand so that the bracket's depth and the selection can be
  // read between the end of the frame and the end of the command.
  BeginCommand();
  FuncStatus status;
  Handle square = kNoHandle;
  // No case expects -1, so a value that was never set fails the comparison.
  int result = -1;
  int depth_at_end = -1;
  try {
    CommandFrame frame(status, c.policy);
    EXPECT_EQ(DocumentChangeDepth(), 1);
    square = DrawRectangle({0, 0}, {1, 1});
    switch (c.ending) {
      case Ending::kDone:
        result = frame.Done();
        break;
      case Ending::kFailed:
        result = frame.Failed();
        break;
      case Ending::kDocumentCallFailed:
        result = frame.DocumentCallFailed();
        break;
      case Ending::kUnfinished:
        throw std::runtime_error("on the way");
    }
    // The frame is still alive here, so a depth of 0 shows that the ending call itself closed the
    // bracket. In the handler below, the frame's destructor has already run.
    depth_at_end = DocumentChangeDepth();
  } catch (const std::runtime_error&) {
    // The throw came before any ending call could return, so the result is set to the 0 that the
    // unfinished cases list.
    result = 0;
    depth_at_end = DocumentChangeDepth();
  }
  // Read before EndCommand, so that it shows the frame's effect on the selection and not that of
  // the command's end.
  const bool selection_kept = IsInSelection(before);
  host::EndCommand(c.status == StatusWord::kDone);
  standin::SetBusySink(nullptr);

  EXPECT_EQ(status.status, c.status);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(depth_at_end, c.depth_at_end);
  EXPECT_EQ(selection_kept, c.selection_kept);
  EXPECT_EQ(!GetEntityRecord(square).dead, c.square_kept);
  EXPECT_EQ(busy, (std::vector<BusyState>{BusyState::kStart, BusyState::kEnd, BusyState::kEnd}))
      << "the frame's busy state, then the end of the command";
  EXPECT_FALSE(GetEntityRecord(before).dead);
  // This also covers the kCloseChange failures: their status is kNothingDone, yet the square they
  // kept can be undone.
  if (c.square_kept) {
    ASSERT_TRUE(Undo()) << "what the command kept is one undo step";
    EXPECT_TRUE(GetEntityRecord(square).dead);
    EXPECT_FALSE(GetEntityRecord(before).dead);
  }
}

// The policy matters only when the command does not succeed: kAbortChange then loses the square
// and the old selection, while kCloseChange keeps both. Done keeps the square but clears the
// selection, since it is given no handles.
INSTANTIATE_TEST_SUITE_P(
    Endings, CommandFrameCaseTest,
    ::testing::Values(Case{"Done", FailurePolicy::kAbortChange, Ending::kDone, StatusWord::kDone, 1,
                           true, false, 0},
                      Case{"FailedAborts", FailurePolicy::kAbortChange, Ending::kFailed,
                           StatusWord::kNothingDone, 0, false, false, 0},
                      Case{"FailedCloses", FailurePolicy::kCloseChange, Ending::kFailed,
                           StatusWord::kNothingDone, 0, true, true, 0},
                      // A failed document call leaves its bracket to the end of the command, which
                      // rolls it back.
                      Case{"DocumentCallFailed", FailurePolicy::kAbortChange,
                           Ending::kDocumentCallFailed, StatusWord::kNothingDone, 0, false, false,
                           1},
                      Case{"UnfinishedAborts", FailurePolicy::kAbortChange, Ending::kUnfinished,
                           StatusWord::kNothingDone, 0, false, false, 0},
                      Case{"UnfinishedCloses", FailurePolicy::kCloseChange, Ending::kUnfinished,
                           StatusWord::kNothingDone, 0, true, true, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

class CommandFrameTest : public sarvello::test::DocumentTest {};

// With kChangeOnly the frame still brackets the change, as the single Undo at the end shows, but
// the old selection survives and nothing is redrawn.
TEST_F(CommandFrameTest, AChangeOnlyFrameLeavesTheSelectionAndTheBusyStateAlone) {
  const Handle before = DrawRectangle({5, 5}, {6, 6});
  AddToSelection(before);
  std::vector<BusyState> busy;
  standin::SetBusySink([&](BusyState state) { busy.push_back(state); });
  Handle square = kNoHandle;
  FuncStatus status;
  std::vector<Box2D> redrawn = RedrawnBoxes([&] {
    RunCommand([&] {
      CommandFrame frame(status, FailurePolicy::kCloseChange, kChangeOnly);
      square = DrawRectangle({0, 0}, {1, 1});
      return frame.Done() == 1;
    });
  });
  standin::SetBusySink(nullptr);
  EXPECT_EQ(status.status, StatusWord::kDone);
  EXPECT_TRUE(IsInSelection(before));
  EXPECT_TRUE(redrawn.empty());
  EXPECT_EQ(busy, std::vector<BusyState>{BusyState::kEnd}) << "only the end of the command";
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(GetEntityRecord(square).dead);
}

// Done takes the handles to select, here the new square in place of the old one. The one box
// redrawn is (5, 5) to (6, 6), that of the square selected before the command, not that of the new
// square.
TEST_F(CommandFrameTest, DoneSelectsWhatTheCommandMadeAndRedrawsTheSelectionsBox) {
  const Handle before = DrawRectangle({5, 5}, {6, 6});
  AddToSelection(before);
  Handle square = kNoHandle;
  FuncStatus status;
  std::vector<Box2D> redrawn = RedrawnBoxes([&] {
    RunCommand([&] {
      CommandFrame frame(status, FailurePolicy::kAbortChange);
      square = DrawRectangle({0, 0}, {1, 1});
      return frame.Done({square}) == 1;
    });
  });
  EXPECT_FALSE(IsInSelection(before));
  EXPECT_TRUE(IsInSelection(square));
  ASSERT_EQ(redrawn.size(), 1u);
  EXPECT_EQ(redrawn[0].min, (Point2D{5, 5}));
  EXPECT_EQ(redrawn[0].max, (Point2D{6, 6}));
}

void ReportNothing(bool /*out_of_memory*/) {}

TEST_F(CommandFrameTest, AThrowingBodyDoesNothingAndEndsTheBusyState) {
  FuncStatus status;
  // Starts at a value other than the expected one, so kNothingDone must have been written during
  // the call.
  status.status = StatusWord::kPoint;
  int result = -1;
  RunCommand([&] {
    // The qualified call is the one under test and turns the exception into a result of 0; the
    // unqualified RunCommand around it only supplies a command to run in. The body needs its
    // explicit int return type because it has no return statement to deduce one from.
    result = host::RunCommand(status, {&ReportNothing}, []() -> int {
      SetBusyState(BusyState::kStart);
      throw std::bad_alloc();
    });
    return result == 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(status.status, StatusWord::kNothingDone);
}

}  // namespace
}  // namespace host
