// The arrangement commands run as jobs run them: the cases worked by hand, undo, and the
// rollback when a document call fails half way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/params/arrange.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "standin/session.h"
#include "tests/support/command_test.h"
#include "tests/support/document_dump.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Box2D;
using host::Handle;
using host::Point2D;
using host::UserInput;

constexpr double kTolerance = 1e-6;

constexpr int kTab = 9;

class ArrangeCommandsTest : public CommandTest {
 public:
  using CommandTest::RunOn;
  static void Queue(const std::vector<UserInput>& inputs) {
    for (const UserInput& input : inputs) host::QueueInput(input);
  }
  /// The rectangle path (0,0)-(2,1), counter-clockwise.
  static Handle R() { return DrawRectangle({0, 0}, {2, 1}); }
  static std::vector<Handle> Selected() {
    std::vector<Handle> selected;
    for (Handle object : host::SelectedObjects()) selected.push_back(object);
    return selected;
  }
  /// The boxes of the layer's objects, oldest first.
  static std::vector<Box2D> Boxes() {
    std::vector<Box2D> boxes;
    for (Handle object : ObjectsIn()) boxes.push_back(BoxOf(object));
    return boxes;
  }
  void ExpectDone() { EXPECT_EQ(status_.status, host::StatusWord::kDone); }
};

TEST_F(ArrangeCommandsTest, DuplicateInGapModeGoesLeftAndSelectsOnlyTheLastCopy) {
  const Handle r = R();
  host::DuplicateParams params;
  params.mode = 1;
  params.x = -1;
  params.y = 0;
  params.copies = 3;
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  EXPECT_EQ(RunOn({r}, HF_Duplicate, params), 1);
  ExpectDone();
  const std::vector<Box2D> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4U);
  const double starts[] = {0, -3, -6, -9};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    ExpectBox(boxes[i], {{starts[i], 0}, {starts[i] + 2, 1}}, kTolerance);
  }
  EXPECT_EQ(Selected(), std::vector<Handle>{ObjectsIn().back()});
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(ArrangeCommandsTest, DuplicateWithNothingSelectedShowsMessage36) {
  R();
  host::DuplicateParams params;
  EXPECT_EQ(RunOn({}, HF_Duplicate, params), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(MessagesShown(), std::vector<int>{36});
  EXPECT_EQ(ObjectsIn().size(), 1U);
}

TEST_F(ArrangeCommandsTest, RotatesByTwoPointsAndByAligningALine) {
  struct Case {
    std::string name;
    int mode;
    Point2D first;
    Point2D second;
    Box2D expected;
  };
  const double s = std::sqrt(2.0);
  const std::vector<Case> cases = {
      {"two points", 0, {0, 0}, {0, 5}, {{-1, 0}, {0, 2}}},
      // The corner (2,0) goes to (1.414214,-1.414214), (2,1) to (2.12,-0.71), (0,1) to (0.71,0.71).
      {"align", 2, {0, 0}, {1, 1}, {{0, -s}, {1.5 * s, s / 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle r = R();
    host::RotateParams params;
    params.mode = c.mode;
    Queue({ClickAt(c.first), ClickAt(c.second)});
    EXPECT_EQ(RunOn({r}, HF_Rotate, params), 1);
    ExpectDone();
    ExpectBox(BoxOf(r), c.expected, kTolerance);
  }
}

TEST_F(ArrangeCommandsTest, RotateAboutTheCentreWithACopyKeepsTheOriginal) {
  const Handle r = R();
  host::RotateParams params;
  params.copy = true;
  // centre+ on the first click: the turn is about the box centre (1, 0.5), towards (1, 5).
  Queue({ClickAt({7, 7}, host::status_flag::kFromCentre), ClickAt({1, 5})});
  EXPECT_EQ(RunOn({r}, HF_Rotate, params), 1);
  ExpectBox(BoxOf(r), {{0, 0}, {2, 1}}, kTolerance);
  const std::vector<Handle> copies = Selected();
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_NE(copies[0], r);
  ExpectBox(BoxOf(copies[0]), {{0.5, -0.5}, {1.5, 1.5}}, kTolerance);
}

TEST_F(ArrangeCommandsTest, StepsIntoAGridAndRoundACircle) {
  const Handle r = R();
  host::StepRepeatParams grid;
  grid.type = 3;
  grid.rows = 2;
  grid.columns = 3;
  grid.steps = false;
  grid.x = 0.5;
  grid.y = 0.25;
  Queue({ClickAt({10, 10})});
  EXPECT_EQ(RunOn({r}, HF_StepRepeat, grid), 1);
  ExpectDone();
  Box2D all;
  for (Handle object : ObjectsIn()) {
    const Box2D box = BoxOf(object);
    all = {{std::min(all.min.x, box.min.x), std::min(all.min.y, box.min.y)},
           {std::max(all.max.x, box.max.x), std::max(all.max.y, box.max.y)}};
  }
  EXPECT_EQ(ObjectsIn().size(), 6U);
  ExpectBox(all, {{10, 10}, {17, 12.25}}, kTolerance);

  host::ResetHost();
  const Handle s = R();
  host::StepRepeatParams circle;
  circle.type = 4;
  circle.radius = 5;
  circle.angle = 360;
  circle.angle_step = false;
  circle.count = 5;
  Queue({ClickAt({0, 0})});
  EXPECT_EQ(RunOn({s}, HF_StepRepeat, circle), 1);
  const std::vector<Point2D> centres = {{5, 0}, {0, 5}, {-5, 0}, {0, -5}, {5, 0}};
  const std::vector<Box2D> boxes = Boxes();
  ASSERT_EQ(boxes.size(), centres.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_NEAR(boxes[i].Centre().x, centres[i].x, kTolerance) << i;
    EXPECT_NEAR(boxes[i].Centre().y, centres[i].y, kTolerance) << i;
  }
}

TEST_F(ArrangeCommandsTest, MirrorsBesideTheBoxAndAcrossALine) {
  const Handle a = DrawRectangle({1, 0}, {3, 1});
  host::MirrorParams beside;
  beside.beside = true;
  beside.distance = 0.5;
  Queue({ClickAt({10, 0})});
  EXPECT_EQ(RunOn({a}, HF_MirrorHoriz, beside), 1);
  ExpectBox(BoxOf(a), {{4, 0}, {6, 1}}, kTolerance);

  const Handle r = R();
  host::MirrorParams line;
  line.axis = 2;
  Queue({ClickAt({0, 0}), ClickAt({1, 1})});
  EXPECT_EQ(RunOn({r}, HF_MirrorHoriz, line), 1);
  ExpectBox(BoxOf(r), {{0, 0}, {1, 2}}, kTolerance);
  EXPECT_NEAR(AbsoluteArea(r), 2.0, kTolerance);
}

TEST_F(ArrangeCommandsTest, AnArcMirrorsAcrossALineAsAcrossAnAxis) {
  host::EntityRecord arc;
  arc.kind = host::EntityKind::kArc;
  arc.detail = host::ArcDetail{{2, 0}, 1.0, 0.0, std::numbers::pi / 2};
  host::EntityBuffer() = arc;
  host::CloseBufferEdit();
  const Handle a = host::AddEntityFromBuffer(CurrentList());
  // Across the line x = y the quarter from (3,0) to (2,1) about (2,0) becomes the quarter from
  // (1,2) to (0,3) about (0,2).
  host::MirrorParams line;
  line.axis = 2;
  Queue({ClickAt({0, 0}), ClickAt({2, 2})});
  EXPECT_EQ(RunOn({a}, HF_MirrorHoriz, line), 1);
  const auto* mirrored = host::GetEntityRecord(a).As<host::ArcDetail>();
  ASSERT_NE(mirrored, nullptr);
  EXPECT_NEAR(mirrored->centre.x, 0, kTolerance);
  EXPECT_NEAR(mirrored->centre.y, 2, kTolerance);
  EXPECT_NEAR(mirrored->sweep, std::numbers::pi / 2, kTolerance);
  ExpectBox(BoxOf(a), {{0, 2}, {1, 3}}, kTolerance);
}

TEST_F(ArrangeCommandsTest, AMirrorAxisOfOneSpotChangesNothing) {
  const Handle r = R();
  host::MirrorParams line;
  line.axis = 2;
  Queue({ClickAt({1, 1}), ClickAt({1, 1})});
  EXPECT_EQ(RunOn({r}, HF_MirrorHoriz, line), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  ExpectBox(BoxOf(r), {{0, 0}, {2, 1}}, 0.0);
}

TEST_F(ArrangeCommandsTest, ATextMirroredTwiceGetsItsStateBack) {
  const Handle text = DrawWord("Glass", {.height = 1.0, .anchor = {1, 1}});
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kLeftOut);
  const Box2D before = BoxOf(text);
  host::MirrorParams params;
  Queue({ClickAt({0, 0})});
  EXPECT_EQ(RunOn({text}, HF_MirrorHoriz, params), 1);
  ExpectBox(BoxOf(text), {{-before.max.x, before.min.y}, {-before.min.x, before.max.y}}, 1e-6);
  Queue({ClickAt({0, 0})});
  EXPECT_EQ(RunOn({text}, HF_MirrorHoriz, params), 1);
  ExpectBox(BoxOf(text), before, 1e-9);
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kLeftOut)), "");
}

TEST_F(ArrangeCommandsTest, FitsByTheReferencePointThatTabChooses) {
  struct Case {
    std::string name;
    std::vector<UserInput> input;
    Box2D expected;
  };
  const std::vector<Case> cases = {
      {"bottom left", {ClickAt({20, 20})}, {{20, 20}, {29, 24}}},
      {"centre after one tab", {Key(kTab), ClickAt({20, 20})}, {{15.5, 18}, {24.5, 22}}},
      {"end keeps the centre", {End()}, {{-3.5, -1.5}, {5.5, 2.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const Handle r = R();
    host::FitParams params;
    params.width = 10;
    params.height = 5;
    params.margin = 0.5;
    Queue(c.input);
    EXPECT_EQ(RunOn({r}, HF_Fit, params), 1);
    ExpectDone();
    ExpectBox(BoxOf(r), c.expected, kTolerance);
  }
}

TEST_F(ArrangeCommandsTest, AFitMarginThatLeavesNoSizeIsRefused) {
  for (double margin : {5.0, 2.5, 2.4999999999}) {
    SCOPED_TRACE(margin);
    host::ResetHost();
    const Handle r = R();
    host::FitParams params;
    params.width = 10;
    params.height = 5;
    params.margin = margin;
    Queue({ClickAt({20, 20})});
    EXPECT_EQ(RunOn({r}, HF_Fit, params), 0);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
    EXPECT_EQ(MessagesShown(), std::vector<int>{41});
    ExpectBox(BoxOf(r), {{0, 0}, {2, 1}}, 0.0);
  }
}

TEST_F(ArrangeCommandsTest, SpacesAndAlignsFromTheFirstSelected) {
  struct Case {
    std::string name;
    bool spacing;
    int align_code;
    std::vector<std::pair<double, double>> expected;
  };
  const std::vector<Case> cases = {
      {"spacing", true, 0, {{4, 6}, {3, 4}, {6, 9}}},
      {"right edges", false, 2, {{4, 6}, {5, 6}, {3, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const std::vector<Handle> boxes = {DrawRectangle({4, 0}, {6, 1}), DrawRectangle({0, 2}, {1, 3}),
                                       DrawRectangle({9, 4}, {12, 5})};
    if (c.spacing) {
      host::SpacingParams params;
      EXPECT_EQ(RunOn(boxes, HF_Spacing, params), 1);
    } else {
      host::AlignParams params;
      params.code = c.align_code;
      EXPECT_EQ(RunOn(boxes, HF_Align, params), 1);
    }
    ExpectDone();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_NEAR(BoxOf(boxes[i]).min.x, c.expected[i].first, kTolerance) << i;
      EXPECT_NEAR(BoxOf(boxes[i]).max.x, c.expected[i].second, kTolerance) << i;
    }
  }
}

TEST_F(ArrangeCommandsTest, AFailedWriteRollsEveryCommandBack) {
  struct Case {
    std::string name;
    int (*run)(ArrangeCommandsTest&, const std::vector<Handle>&);
    int writes;
  };
  const std::vector<Case> cases = {
      {"duplicate's second pass",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::DuplicateParams params;
         params.x = 3;
         params.copies = 2;
         return t.RunOn(s, HF_Duplicate, params);
       },
       24},
      {"rotate's walk",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::RotateParams params;
         t.Queue({ClickAt({0, 0}), ClickAt({0, 5})});
         return t.RunOn(s, HF_Rotate, params);
       },
       7},
      {"the mirror's copy",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::MirrorParams params;
         params.copy = true;
         t.Queue({ClickAt({0, 0})});
         return t.RunOn(s, HF_MirrorHoriz, params);
       },
       7},
      {"step and repeat's series",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::StepRepeatParams params;
         params.type = 2;
         params.count = 4;
         params.x = 3;
         t.Queue({ClickAt({0, 0})});
         return t.RunOn(s, HF_StepRepeat, params);
       },
       40},
      {"fit",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::FitParams params;
         params.width = 10;
         params.height = 10;
         t.Queue({ClickAt({0, 0})});
         return t.RunOn(s, HF_Fit, params);
       },
       6},
      {"spacing",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::SpacingParams params;
         params.gap = 1;
         return t.RunOn(s, HF_Spacing, params);
       },
       7},
      {"align",
       [](ArrangeCommandsTest& t, const std::vector<Handle>& s) {
         host::AlignParams params;
         params.code = 3;
         return t.RunOn(s, HF_Align, params);
       },
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ResetHost();
    const std::vector<Handle> selected = {DrawRectangle({0, 0}, {2, 1}),
                                          DrawRectangle({5, 3}, {6, 4}),
                                          DrawRectangle({8, 1}, {9, 2})};
    const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
    standin::FailBufferWritesAfter(c.writes);
    EXPECT_EQ(c.run(*this, selected), 0);
    standin::FailBufferWritesAfter(-1);
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
    EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
    EXPECT_EQ(Selected(), selected);
  }
}

}  // namespace
}  // namespace sarvello::test

namespace sarvello::test {
namespace {

TEST(ArrangeOptions, EachDialogKeepsItsValuesAndACancelDeclines) {
  host::ResetHost();
  host::MoveParams move;
  move.x = 3;
  host::RotateParams rotate;
  rotate.angle = 30;
  host::StepRepeatParams step;
  step.count = 4;
  host::MirrorParams mirror;
  mirror.axis = 2;
  const std::vector<std::function<int()>> dialogs = {
      [&] { return HDH_Move(&move); }, [&] { return HDH_Rotate(&rotate); },
      [&] { return HDH_StepRepeat(&step); }, [&] { return HDH_MirrorHoriz(&mirror); }};
  for (const auto& dialog : dialogs) {
    EXPECT_EQ(dialog(), 1);
    UserInput cancel;
    cancel.kind = UserInput::Kind::kCancel;
    host::QueueInput(cancel);
    EXPECT_EQ(dialog(), 0);
    EXPECT_EQ(host::PendingInputCount(), 0U);
  }
  EXPECT_EQ(move.x, 3);
  EXPECT_EQ(rotate.angle, 30);
  EXPECT_EQ(step.count, 4);
  EXPECT_EQ(mirror.axis, 2);
}

}  // namespace
}  // namespace sarvello::test
