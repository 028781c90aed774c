// The perspective and cylinder dialogs inside the distortion command: the worked rectangle
// turned and wrapped by their scroll bars, OK at once, Reset, cancel, a view that cannot be
// applied, and the wire picture that opening the perspective dialog draws.

#include "kelvra/distortion/view_dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/module.h"
#include "standin/session.h"
#include "tests/kelvra/distortion/worked_nodes.h"
#include "tests/support/inputs.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::DialogAction;
using host::Handle;
using host::Point2D;
using host::StatusWord;

using namespace kelvra::worked;  // NOLINT(google-build-using-namespace)

// The type numbers that make the command open the perspective and the cylinder dialog.
constexpr int kPerspectiveType = 8;
constexpr int kCylinderType = 25;

// Input is queued before the command starts, and the dialog takes it in that order once it runs.
void QueueDialog(DialogAction action) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kDialog;
  input.dialog = std::move(action);
  host::QueueInput(input);
}
// The bar goes in as the control's number and the new position as the action's number.
void QueueScroll(int bar, int position) {
  DialogAction action;
  action.kind = DialogAction::Kind::kScroll;
  action.control = bar;
  action.number = position;
  QueueDialog(action);
}
void QueuePress(int button) {
  DialogAction action;
  action.kind = DialogAction::Kind::kPress;
  action.control = button;
  QueueDialog(action);
}
void QueueAnswer(host::UserInput::Reply reply) {
  host::QueueInput(sarvello::test::AnswerWith(reply));
}

/// The command with its options accepted as they are and the view dialogs as the host runs them.
DistortDialogs ViewDialogs() {
  // The options step returns 1 and changes nothing, so the type set by the test decides which view
  // dialog opens. The frame window is read once here and copied into both callbacks.
  DistortDialogs dialogs;
  dialogs.options = [](host::DistortParams&) { return 1; };
  const int frame = host::GetHostState().frame_window;
  dialogs.perspective = [frame](const host::Box2D& box, const host::DistortParams& params,
                                Envelope& envelope) {
    return RunPerspectiveDialog(frame, box, params, envelope);
  };
  dialogs.cylinder = [frame](const host::Box2D& box, const host::DistortParams& params,
                             Envelope& envelope) {
    return RunCylinderDialog(frame, box, params, envelope);
  };
  return dialogs;
}

// Each test starts with the worked rectangle drawn and selected, and with no input waiting.
class ViewDialogsTest : public sarvello::test::KelvraCommandTest {
 protected:
  void SetUp() override {
    KelvraCommandTest::SetUp();
    // The module stays bound between tests in one process, so LibMain runs only for the first that
    // needs it.
    if (Bound().module == nullptr) {
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
    // Drops anything an earlier test queued but did not use, which would otherwise steer this
    // test's dialog.
    host::ClearInput();
    source_ = sarvello::test::DrawPath(kWorkedRectangle);
    Select({source_});
  }

  // Queue the dialog's input before calling this. It returns the command's own value: 1 when the
  // distortion was applied, 0 when it was cancelled.
  int RunDistort(int type) {
    params_.type = static_cast<std::int16_t>(type);
    return RunStep([&] { return Distort(status_, params_, ViewDialogs()); });
  }

  /// The nodes of the one object the layer holds.
  std::vector<Node> Result() {
    // The result must be a new object in place of the source, hence the check on its handle. With
    // any other count an empty list comes back, and the callers' size checks then stop the test.
    const std::vector<Handle> objects = ObjectsIn();
    EXPECT_EQ(objects.size(), 1U);
    if (objects.size() != 1) return {};
    EXPECT_NE(objects.front(), source_);
    return NodesOf(objects.front());
  }

  Handle source_ = host::kNoHandle;
  host::DistortParams params_;
};

TEST_F(ViewDialogsTest, TheYBarTurnsTheBoxAndTheLinesStayStraight) {
  // Bar 801 at 30 means 30 degrees about y. The images equal those of the worked view at zoom 100,
  // so the zoom bar must open at its far end.
  QueueScroll(801, 30);
  QueueAnswer(host::UserInput::Reply::kOk);
  EXPECT_EQ(RunDistort(kPerspectiveType), 1);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const std::vector<Node> nodes = Result();
  ASSERT_EQ(nodes.size(), 5U);
  ExpectNear(nodes[0].end, {0.443402, -0.052301});
  ExpectNear(nodes[2].end, {9.125102, 1.952652});
  // Node 0 is only the path's start. The four after it are its segments, and they stay lines
  // because a projected plane keeps lines straight.
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].kind, host::EntityKind::kLineNode);
  }
  // Undo must bring back the source under its old handle.
  host::Undo();
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source_});
}

TEST_F(ViewDialogsTest, OkAtOnceMapsEveryPointOntoItself) {
  // Nothing is queued, so the dialog closes with OK at its opening values, which must leave the
  // rectangle as it was.
  EXPECT_EQ(RunDistort(kPerspectiveType), 1);
  const std::vector<Node> nodes = Result();
  const std::vector<Point2D> expected = {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}};
  ASSERT_EQ(nodes.size(), expected.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) ExpectNear(nodes[i].end, expected[i], 1e-12);
}

TEST_F(ViewDialogsTest, TheCylinderStartsAtItsResetValuesAndResetGoesBackToThem) {
  // Moved away on every bar, then reset: the same as OK at once. Lines kept straight, so the
  // corners' images are the nodes.
  params_.keep_lines = 1;
  QueueScroll(800, 0);
  QueueScroll(801, 100);
  QueueScroll(802, 5);
  // Button 500 is Reset. It has to come after the scrolls, or they would still be in force at OK.
  QueuePress(500);
  QueueAnswer(host::UserInput::Reply::kOk);
  EXPECT_EQ(RunDistort(kCylinderType), 1);
  const std::vector<Node> nodes = Result();
  ASSERT_EQ(nodes.size(), 5U);
  // These are the worked cylinder's images for view 50, zoom 10 and angle 90, so those are the
  // reset values.
  ExpectNear(nodes[0].end, {-0.482130, -0.278424});
  ExpectNear(nodes[2].end, {10.482130, 2.278424});
}

TEST_F(ViewDialogsTest, CancelInEitherDialogLeavesTheDrawing) {
  // Both types run on the same object, so the second pass also relies on the first having left the
  // drawing alone.
  for (const int type : {kPerspectiveType, kCylinderType}) {
    SCOPED_TRACE(type);
    QueueScroll(801, 30);
    QueueAnswer(host::UserInput::Reply::kCancel);
    EXPECT_EQ(RunDistort(type), 0);
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source_});
    // These lists must be empty again after a cancel, with no half-made nodes left in them.
    for (const Handle list : {Handle{23}, Handle{24}, Handle{25}}) {
      EXPECT_EQ(host::CountChain(list), 0U);
    }
  }
}

TEST_F(ViewDialogsTest, AViewThatCannotBeAppliedClosesTheDialogWithZero) {
  // An envelope of no kind takes no view record: OK cannot apply it.
  Envelope envelope;
  // Starts at a value the dialog is not expected to return, so a 0 below really came from the
  // call.
  int result = -1;
  RunCommand([&] {
    result =
        RunPerspectiveDialog(host::GetHostState().frame_window, worked::kBox, params_, envelope);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source_});
}

TEST_F(ViewDialogsTest, OpeningThePerspectiveDialogDrawsTheUntouchedBoxAndItsAxes) {
  std::vector<std::string> lines;
  standin::SetTraceSink([&](const std::string& line) {
    // Keeps only trace lines that begin with this call's name, since rfind from position 0 tests
    // the prefix.
    if (line.rfind("DrawScreenLine(", 0) == 0) lines.push_back(line);
  });
  Envelope envelope{EnvelopeKind::kView, {}};
  RunCommand([&] {
    RunPerspectiveDialog(host::GetHostState().frame_window, worked::kBox, params_, envelope);
  });
  // The sink holds a reference to the local list, so it has to be removed before the test ends.
  standin::SetTraceSink({});
  const auto line = [](Point2D from, Point2D to) {
    const host::ClientPoint a = host::WorldToScreen(from);
    const host::ClientPoint b = host::WorldToScreen(to);
    char text[160];
    // Builds the text with %g, as the trace prints it, so the comparison is one of strings and
    // also fixes the drawing order: four edges, then the x, y and z axes.
    std::snprintf(text, sizeof text, "DrawScreenLine(%g, %g, %g, %g)", a.x, a.y, b.x, b.y);
    return std::string(text);
  };
  const Point2D c0 = worked::kBox.min;
  const Point2D c1{worked::kX1, worked::kY0};
  const Point2D c2 = worked::kBox.max;
  const Point2D c3{worked::kX0, worked::kY1};
  const Point2D m = worked::kBox.Centre();
  // The eye looks at the centre, so the z axis comes out as a point.
  const std::vector<std::string> expected = {line(c0, c1),
                                             line(c1, c2),
                                             line(c2, c3),
                                             line(c3, c0),
                                             line(m, m + Point2D{2, 0}),
                                             line(m, m + Point2D{0, 2}),
                                             line(m, m)};
  EXPECT_EQ(lines, expected);
}

// Drives the dialog by hand through Create, SetupWindow and Dispatch instead of running it, so
// that the lines drawn by each single message can be counted.
TEST_F(ViewDialogsTest, EveryScrollStepRemovesTheWirePictureAndDrawsItAgain) {
  int lines = 0;
  standin::SetTraceSink([&](const std::string& line) {
    if (line.rfind("DrawScreenLine(", 0) == 0) ++lines;
  });
  Envelope envelope{EnvelopeKind::kView, {}};
  TKVPerspectiveDialog dialog(nullptr, worked::kBox, params_, envelope);
  dialog.Create(300);
  dialog.SetupWindow();
  // The box's four edges and the three axes.
  EXPECT_EQ(lines, 7);
  struct Step {
    host::DialogMessage message;
    int lines;  // drawn by it
  };
  // A full step draws 14 lines: 7 to remove the old picture and 7 for the new one. A list box
  // response or a scroll from control 500 draws nothing, and a redraw message makes a single pass
  // of 7.
  const Step steps[] = {
      {{host::dialog_message::kChildResponse, 1, host::child_source::kScrollBar, 0}, 14},
      {{host::dialog_message::kChildResponse, 1, host::child_source::kListBox, 0}, 0},
      {{host::dialog_message::kHScroll, 801, 0, 0}, 14},
      {{host::dialog_message::kHScroll, 500, 0, 0}, 0},
      {{host::dialog_message::kSetRedraw, 0, 0, 0}, 7},
  };
  // Copied out of the const table, so that Dispatch gets a message it may write to.
  for (Step step : steps) {
    lines = 0;
    dialog.Dispatch(step.message);
    EXPECT_EQ(lines, step.lines) << step.message.key;
  }
  // Destroyed while the sink is still set. The sink refers to the local counter, so it is cleared
  // before the test returns.
  dialog.Destroy();
  standin::SetTraceSink({});
}

}  // namespace
}  // namespace kelvra
