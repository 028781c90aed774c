// Point input played from the queue, with the rubber band called as a mouse would.

#include <vector>

#include "host/messages.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/view.h"
#include "host/windowing.h"
#include "standin/session.h"
#include "tests/support/document_test.h"
#include "tests/support/inputs.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using host::StatusWord;
using host::UserInput;

// The defaulted comparison is exact on the doubles, so a whole run of calls can be checked as one
// vector.
struct BandCall {
  double x;
  double y;
  int mode;
  int phase;
  friend bool operator==(const BandCall&, const BandCall&) = default;
};

// The band is a plain function and cannot capture the fixture, so it finds the running test's list
// through this pointer, which SetUp must set before any band is called.
std::vector<BandCall>* recorded = nullptr;

int RecordingBand(host::ClientPoint cursor, void*, int mode, int phase) {
  recorded->push_back({cursor.x, cursor.y, mode, phase});
  return 1;
}

// The passed points are the positions the cursor goes through before the click, and the band is
// called at each of them too.
UserInput Click(Point2D at, std::vector<Point2D> passed = {}) {
  UserInput input = ClickAt(at);
  input.passed = std::move(passed);
  return input;
}

class PointInputTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    recorded = &calls;
  }
  std::vector<BandCall> calls;
};

TEST_F(PointInputTest, TheBandRunsThroughItsPhasesBeforeThePointReturns) {
  host::GetToolContext().Init();
  host::GetToolContext().SetRubberBand(&RecordingBand, nullptr);
  host::QueueInput(Click({1.0, 2.0}, {{0.5, 0.25}}));
  host::FuncStatus status;
  const Point2D point = host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kPoint);
  EXPECT_EQ(status.event, 1);
  EXPECT_EQ(point, (Point2D{1.0, 2.0}));
  // The scale turns document units into client units. The client's y runs down, so (0.5, 0.25) is
  // expected as (0.5 × s, -0.25 × s).
  const double s = host::GetViewScale();
  // Phase 0 comes once, at the first position. Each position then gets phases 1 and 3, and the
  // click adds 4 and 5 at its own point, which makes three calls for the passed point and four for
  // the click.
  const std::vector<BandCall> expected = {
      {0.5 * s, -0.25 * s, 1, 0}, {0.5 * s, -0.25 * s, 1, 1}, {0.5 * s, -0.25 * s, 1, 3},
      {1.0 * s, -2.0 * s, 1, 1},  {1.0 * s, -2.0 * s, 1, 3},  {1.0 * s, -2.0 * s, 1, 4},
      {1.0 * s, -2.0 * s, 1, 5},
  };
  EXPECT_EQ(calls, expected);
  // Neither 0.1 nor -7.3 has an exact binary form, so a conversion that lost even the last bit
  // would show here.
  const Point2D odd{0.1, -7.3};
  EXPECT_EQ(host::ScreenToWorld(host::WorldToScreen(odd)), odd) << "exact both ways";
}

TEST_F(PointInputTest, EachInputKindGivesItsStatus) {
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  UserInput key = InputOf(UserInput::Kind::kKey);
  key.key = 9;
  UserInput drag = Click({3, 3});
  drag.kind = UserInput::Kind::kDragStart;
  UserInput answer = InputOf(UserInput::Kind::kAnswer);
  answer.reply = UserInput::Reply::kYes;
  // The order matters: the requests below use up this one queue from front to back, and a request
  // may skip several inputs before it returns.
  for (const UserInput& input : {key, answer, drag, Click({4, 4}), InputOf(UserInput::Kind::kEnd),
                                 InputOf(UserInput::Kind::kCancel)}) {
    host::QueueInput(input);
  }
  host::FuncStatus status;
  // The key is skipped without accept_tab, the answer by any point request.
  EXPECT_EQ(host::GetUserPoint(status), (Point2D{3, 3}));
  // The event tells how the point was given: 2 for the start of a drag, 1 for a click.
  EXPECT_EQ(status.event, 2);
  EXPECT_EQ(host::GetUserPoint(status), (Point2D{4, 4}));
  EXPECT_EQ(status.event, 1);
  EXPECT_EQ(host::GetUserPoint(status), (Point2D{4, 4})) << "end gives the last position";
  EXPECT_EQ(status.status, StatusWord::kEnded);
  // This request takes the cancel and the next one finds the queue empty. Both give the same
  // status, so a caller cannot tell them apart by it.
  host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kNothingDone);
  host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kNothingDone) << "nothing left";

  // Once accepted, the same key that was skipped above ends the request, and its code 9 comes back
  // as the event.
  tool.AcceptTab();
  host::QueueInput(key);
  host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kKey);
  EXPECT_EQ(status.event, 9);
}

TEST_F(PointInputTest, ReadoutAndOptionValuesRunTheirCallbacks) {
  // The callbacks are passed as captureless lambdas, which can still reach variables of static
  // storage.
  static int option_seen = 0;
  static int processed = 0;
  host::ReadoutValues values;
  host::ToolContext& tool = host::GetToolContext();
  tool.Init();
  tool.SetReadoutRecord(&values);
  tool.SetOption([](void*, int value) { return option_seen = value; }, nullptr);
  tool.SetReadoutProcess([](int, void*, host::ReadoutValues*) { ++processed; }, nullptr);
  UserInput option = InputOf(UserInput::Kind::kOption);
  option.option = 3;
  UserInput readout = InputOf(UserInput::Kind::kReadout);
  readout.values = {2.5, 4.0};
  host::QueueInput(option);
  host::QueueInput(readout);
  host::FuncStatus status;
  // One request uses both inputs: the option runs its callback without ending the request, and the
  // readout fills the record and ends it.
  host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kReadoutEdited);
  EXPECT_EQ(option_seen, 3);
  EXPECT_EQ(values.width, 2.5);
  EXPECT_EQ(values.height, 4.0);
  EXPECT_EQ(processed, 2);
}

TEST_F(PointInputTest, WaitingForReleaseUsesNoInput) {
  host::QueueInput(Click({1, 1}));
  host::FuncStatus status;
  host::GetToolContext().Init();
  host::GetUserPoint(status);
  // The flag makes the next request give the last point again. The queue is empty by then, so a
  // request that looked for input would report that nothing was done.
  host::GetToolContext().SetFlag2();
  EXPECT_EQ(host::GetUserPoint(status), (Point2D{1, 1}));
  EXPECT_EQ(status.status, StatusWord::kPoint);
  // The prompt ends the repeating, so the click at (2, 2) is taken rather than (1, 1) given a
  // third time.
  host::ShowPrompt(4);
  host::QueueInput(Click({2, 2}));
  EXPECT_EQ(host::GetUserPoint(status), (Point2D{2, 2})) << "a prompt asks for a new point";
}

TEST_F(PointInputTest, QuestionsTakeTheNextAnswerOrSayNo) {
  UserInput yes = InputOf(UserInput::Kind::kAnswer);
  yes.reply = UserInput::Reply::kYes;
  // The click stands before the answer on purpose: a question has to look past it and leave it in
  // place.
  host::QueueInput(Click({1, 1}));
  host::QueueInput(yes);
  EXPECT_EQ(host::AskYesNo(host::Question::kNotIllustrator), host::Answer::kYes);
  // The only answer went to the first question, so this one falls back to no.
  EXPECT_EQ(host::AskYesNo(host::Question::kNotFreeHand), host::Answer::kNo);
  EXPECT_EQ(host::PendingInputCount(), 1u) << "the click is left for a point request";
  // Both questions are recorded, and the answered mark tells a reply from the queue apart from the
  // fallback.
  const auto messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].answered);
  EXPECT_EQ(messages[1].table, host::MessageTable::kQuestion);
  EXPECT_EQ(messages[1].number, 6028);
  EXPECT_FALSE(messages[1].answered);
}

TEST_F(PointInputTest, DefaultPlacementClicksTheAnchor) {
  const int anchors[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  // For the box from (0, 0) to (2, 4), anchor 1 gives the top left corner (0, 4), 3 the centre (1,
  // 2) and 5 the lower right corner (2, 0). Anchor 0 gives the same corner as 1.
  const Point2D expected[] = {{0, 4}, {0, 0}, {1, 2}, {2, 4}, {2, 0},
                              {1, 4}, {1, 0}, {0, 2}, {2, 2}, {0, 4}};
  standin::SetDefaultPlacement(true);
  for (std::size_t i = 0; i < std::size(anchors); ++i) {
    // The record points at the anchor and is itself passed to the band by address, so both must
    // live until the point has been given.
    host::PlacementRecord record{&anchors[i], {{0, 0}, {2, 4}}};
    host::GetToolContext().Init();
    host::GetToolContext().SetRubberBand(&host::RubBox, &record);
    host::FuncStatus status;
    EXPECT_EQ(host::GetUserPoint(status), expected[i]) << "anchor " << anchors[i];
    EXPECT_EQ(status.status, StatusWord::kPoint);
  }
  // With the setting off and the queue still empty the request gives nothing, which shows that the
  // points above came from the placement and not from input.
  standin::SetDefaultPlacement(false);
  host::FuncStatus status;
  host::GetUserPoint(status);
  EXPECT_EQ(status.status, StatusWord::kNothingDone);
}

TEST_F(PointInputTest, TheKeysAreTheFirstInputsUntilAnInputIsDelivered) {
  UserInput first = Click({1, 1});
  first.ctrl = true;
  UserInput second = Click({2, 2});
  second.alt = true;
  host::QueueInput(first);
  host::QueueInput(second);
  // Nothing has been delivered yet, so the keys are those of the input at the front of the queue.
  EXPECT_TRUE(host::GetKeyState(host::VirtualKey::kControl));
  EXPECT_FALSE(host::GetKeyState(host::VirtualKey::kAlt));
  host::FuncStatus status;
  host::GetUserPoint(status);
  // The second click is now at the front, yet the keys stay those of the first, the input last
  // delivered.
  EXPECT_TRUE(host::GetKeyState(host::VirtualKey::kControl));
  host::GetUserPoint(status);
  EXPECT_FALSE(host::GetKeyState(host::VirtualKey::kControl));
  EXPECT_TRUE(host::GetKeyState(host::VirtualKey::kAlt));
}

}  // namespace
}  // namespace sarvello::test
