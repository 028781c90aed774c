// Labels and dimensions: the lines of a dimension as the case worked by hand lays them out, and
// the commands as jobs run them: one container of paths and a text, the sizes they refuse, and a
// dimension that the arrangement walk turns and mirrors whole.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/params/arrange.h"
#include "host/params/dimension.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/text.h"
#include "standin/dialogs/dialog_answers.h"
#include "tests/support/command_test.h"
#include "tests/support/document_dump.h"
#include "tests/support/inputs.h"
#include "tests/support/measure.h"
#include "tormid/arrange/dimension_shape.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::Box2D;
using host::Handle;
using host::Point2D;
using host::UserInput;
using tormid::arrange::ArrowSize;
using tormid::arrange::DimensionInput;
using tormid::arrange::DimensionKind;
using tormid::arrange::DimensionShape;
using tormid::arrange::LayOutDimension;

// Checks dimensions first as plain numbers from LayOutDimension, then as objects that the exported
// commands build from queued clicks. The layout tests vary one worked case and rely on a fixed
// path order: two extension lines, the pieces of the dimension line, then two arrowheads. The
// command tests first hand the label text to the module through a dialog, then queue points, run a
// command and read the new container back with ContentOf. Refused input must leave no object
// behind.
constexpr double kTolerance = 1e-9;
using Points = std::vector<Point2D>;

void ExpectPoints(const Points& points, const Points& expected, double tolerance = kTolerance) {
  // Asserting the count first ends the helper before the loop could index past the shorter list.
  ASSERT_EQ(points.size(), expected.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, expected[i].x, tolerance) << "point " << i;
    EXPECT_NEAR(points[i].y, expected[i].y, tolerance) << "point " << i;
  }
}

/// The horizontal dimension worked by hand: points (0,0) and (10,0), the line at (5,3), arrow
/// length 1 and ratio 0.25, a text of 2 by 0.5.
DimensionInput WorkedCase() {
  DimensionInput input;
  input.points = {Point2D{0, 0}, Point2D{10, 0}, Point2D{5, 3}};
  input.text_width = 2.0;
  input.text_height = 0.5;
  input.arrow = ArrowSize{1.0, 0.25, 0};
  return input;
}

TEST(DimensionShape, TheWorkedCaseGivesSixPathsAndTheTextInTheGap) {
  // The extension lines end half a text height past the line, at 3 + 0.5 / 2 = 3.25. The text of
  // width 2 sits about x = 5, so the line breaks from 4 to 6. The text origin lies a quarter of
  // the height below the line, at 3 - 0.5 / 4 = 2.875. The arrowheads reach 1 inwards and 1 x 0.25
  // to either side.
  const std::optional<DimensionShape> shape = LayOutDimension(WorkedCase());
  ASSERT_TRUE(shape);
  const std::vector<Points> expected = {
      {{0, 0}, {0, 3.25}}, {{10, 0}, {10, 3.25}},          {{0, 3}, {4, 3}},
      {{6, 3}, {10, 3}},   {{1, 3.25}, {0, 3}, {1, 2.75}}, {{9, 2.75}, {10, 3}, {9, 3.25}},
  };
  ASSERT_EQ(shape->paths.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectPoints(shape->paths[i].points, expected[i]);
    EXPECT_FALSE(shape->paths[i].filled);
  }
  ExpectPoints({shape->text_origin}, {{4, 2.875}});
}

TEST(DimensionShape, ArrowheadsOutsideHaveTailsAndTheGapStaysOpen) {
  DimensionInput input = WorkedCase();
  input.outside = true;
  const std::optional<DimensionShape> shape = LayOutDimension(input);
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->paths.size(), 6U);
  // Each tail is three arrowhead lengths long and ends at its extension line: 0 - 3 = -3 and 10 +
  // 3 = 13. The heads lie outside and point inwards, and no piece is laid between 0 and 10.
  ExpectPoints(shape->paths[2].points, {{-3, 3}, {0, 3}});
  ExpectPoints(shape->paths[3].points, {{10, 3}, {13, 3}});
  ExpectPoints(shape->paths[4].points, {{-1, 2.75}, {0, 3}, {-1, 3.25}});
  ExpectPoints(shape->paths[5].points, {{11, 3.25}, {10, 3}, {11, 2.75}});
}

TEST(DimensionShape, TheDimensionLineFollowsWhereTheTextGoes) {
  struct Case {
    std::string name;
    Point2D third;
    host::ArrowStyle style;
    std::vector<Points> lines;  // the pieces of the dimension line
    double text_x;
  };
  const auto open = host::ArrowStyle::kOpen;
  const auto closed = host::ArrowStyle::kClosed;
  // A text beside the span keeps at least 1.3 arrowhead lengths away: a third point at 10.5 moves
  // out to 10 + 1.3 = 11.3, while 12 stays. On the left the text ends at that place, so its origin
  // is one text width further out: -4 - 2 = -6 and -1.3 - 2 = -3.3. Closed heads cut the line back
  // to their base, at 1 and 9.
  const std::vector<Case> cases = {
      {"inside, closed heads", {5, 3}, closed, {{{1, 3}, {4, 3}}, {{6, 3}, {9, 3}}}, 4},
      {"right", {12, 3}, open, {{{0, 3}, {12, 3}}}, 12},
      {"right, past the clearance",
       {10.5, 3},
       closed,
       {{{1, 3}, {9, 3}}, {{10, 3}, {11.3, 3}}},
       11.3},
      // An open arrowhead's line runs to its tip, as every other open case does.
      {"left", {-4, 3}, open, {{{-4, 3}, {10, 3}}}, -6},
      {"left, closed heads", {-0.5, 3}, closed, {{{-1.3, 3}, {0, 3}}, {{1, 3}, {9, 3}}}, -3.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DimensionInput input = WorkedCase();
    input.points[2] = c.third;
    input.arrow.style = static_cast<int>(c.style);
    const std::optional<DimensionShape> shape = LayOutDimension(input);
    ASSERT_TRUE(shape);
    // The 4 are the two extension lines and the two arrowheads, so the pieces start at index 2 and
    // the heads come last however many pieces there are.
    ASSERT_EQ(shape->paths.size(), 4 + c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      ExpectPoints(shape->paths[2 + i].points, c.lines[i]);
    EXPECT_NEAR(shape->text_origin.x, c.text_x, kTolerance);
    const bool closes = c.style != open;
    EXPECT_EQ(shape->paths.back().points.size(), closes ? 4U : 3U);
  }
}

TEST(DimensionShape, ShortSpansPutTheArrowheadsOutside) {
  DimensionInput input = WorkedCase();
  input.points[1] = {2, 0};  // less than 2.3 arrowhead lengths apart
  input.points[2] = {5, 3};
  // The outside flag is left unset, so the layout itself moves the heads out. The tails keep their
  // length of 3 and run from -3 to 0 and from 2 to 5.
  const std::optional<DimensionShape> shape = LayOutDimension(input);
  ASSERT_TRUE(shape);
  ExpectPoints(shape->paths[2].points, {{-3, 3}, {0, 3}});
  ExpectPoints(shape->paths[3].points, {{2, 3}, {5, 3}});
  EXPECT_NEAR(shape->paths[4].points[0].x, -1, kTolerance);
  EXPECT_NEAR(shape->paths[5].points[0].x, 3, kTolerance);
}

TEST(DimensionShape, VerticalAndObliqueDimensionsAreTheHorizontalOneTurned) {
  const DimensionShape flat = *LayOutDimension(WorkedCase());
  // The expected points are the flat case carried over by map, so the worked numbers are not
  // repeated for each direction.
  const auto expect_mapped = [&](const DimensionShape& shape, auto map) {
    ASSERT_EQ(shape.paths.size(), flat.paths.size());
    for (std::size_t i = 0; i < flat.paths.size(); ++i) {
      Points expected;
      for (Point2D point : flat.paths[i].points) expected.push_back(map(point));
      Points sorted = shape.paths[i].points;
      // A swap of axes is a reflection: the arrowheads' corners come in the other order.
      if (i >= 4 && std::abs(sorted.front().x - expected.front().x) > 1e-6) {
        std::swap(sorted.front(), sorted.back());
      }
      ExpectPoints(sorted, expected, 1e-9);
    }
  };

  DimensionInput vertical = WorkedCase();
  vertical.kind = DimensionKind::kVertical;
  vertical.points = {Point2D{0, 0}, Point2D{0, 10}, Point2D{3, 5}};
  const DimensionShape upright = *LayOutDimension(vertical);
  expect_mapped(upright, [](Point2D p) { return Point2D{p.y, p.x}; });
  // Turned down the line, the text starts at the upper end of the gap.
  ExpectPoints({upright.text_origin}, {{2.875, 6}});

  // The direction (3, 4) has cosine 0.6 and sine 0.8. The mapping rotates by it and then shifts by
  // (1, 1), so (10, 0) becomes (7, 9). It is no reflection, so the corners keep their order and
  // the text origin maps along with the paths.
  const double turn = std::atan2(4.0, 3.0);
  const Point2D unit{std::cos(turn), std::sin(turn)};
  const auto turned = [&](Point2D p) {
    return Point2D{1 + p.x * unit.x - p.y * unit.y, 1 + p.x * unit.y + p.y * unit.x};
  };
  DimensionInput oblique = WorkedCase();
  oblique.kind = DimensionKind::kOblique;
  oblique.points = {turned({0, 0}), turned({10, 0}), turned({5, 3})};
  const DimensionShape slanted = *LayOutDimension(oblique);
  expect_mapped(slanted, turned);
  ExpectPoints({slanted.text_origin}, {turned({4, 2.875})}, 1e-9);

  oblique.points[1] = oblique.points[0];
  EXPECT_FALSE(LayOutDimension(oblique)) << "two points on one spot give no direction";
}

UserInput Click(Point2D point, bool ctrl = false) {
  UserInput input = ClickAt(point);
  input.ctrl = ctrl;
  return input;
}

// Gives the command tests a bound module, a label text and a way to read results back. The text
// outlasts the call that sets it, so each test sets its own before it runs a command.
class LabelCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The text takes the host's font and style through the module's binding.
    if (tormid::Bound().state == nullptr) {
      ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
    }
  }
  void TearDown() override { standin::SetTextInputAnswer(std::nullopt); }

  static void Queue(const std::vector<UserInput>& inputs) {
    for (const UserInput& input : inputs) host::QueueInput(input);
  }
  /// The label text, given as the options dialog takes it.
  static void SetText(const std::string& text) {
    standin::SetTextInputAnswer(text);
    // These params serve the dialog call alone. The text is kept by the module and shared by the
    // label and dimension commands, so any of them can run afterwards with params of its own.
    host::DimensionParams params;
    ASSERT_EQ(HDH_HorizontalDimension(&params), 1);
  }
  /// The members of a container, and the points of each path member.
  struct Content {
    // The paths and filled lists run in parallel, in the order the container holds its members;
    // texts are kept apart and take no index there.
    std::vector<Points> paths;
    std::vector<bool> filled;
    std::vector<Handle> texts;
  };
  static Content ContentOf(Handle container) {
    Content content;
    for (Handle member : host::Members(host::GetEntityRecord(container).child)) {
      const host::EntityRecord& record = host::GetEntityRecord(member);
      if (record.sub_kind() == host::SubKind::kText) {
        content.texts.push_back(member);
        continue;
      }
      Points points;
      for (Handle node : host::Members(record.child)) points.push_back(host::GetNodePoint(node));
      content.paths.push_back(points);
      content.filled.push_back((record.flags & host::entity_flag::kFilled) != 0);
    }
    return content;
  }
  /// The measured size of the label text at a height.
  static Point2D TextSize(const std::string& text, double height) {
    // The word goes to a scratch list and is deleted again, so measuring adds nothing to the layer
    // the tests read.
    const Handle word = DrawWord(text, {.height = height}, host::lists::kFirstScratch);
    const Box2D box = BoxOf(word);
    host::DeleteEntity(word);
    return {box.Width(), box.Height()};
  }
};

TEST_F(LabelCommandsTest, AHorizontalDimensionIsOneContainerOfSixPathsAndItsText) {
  SetText("10 in");
  host::DimensionParams params;
  params.arrow_length = 1.0;
  params.text_height = 0.5;
  // The expected places follow from the box the text really measures, not from the nominal height
  // of 0.5.
  const Point2D text = TextSize("10 in", 0.5);
  const std::vector<std::string> drawing = DumpDocument(DumpHandles::kNamed);
  // The second run adds its dimension behind the first, so the newest object is read from the back
  // and two undo steps are needed at the end.
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "with Control" : "without");
    Queue({Click({0, 0}), Click({10, 0}), Click({5, 3}, ctrl)});
    ASSERT_EQ(Run(HF_HorizontalDimension, params), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    const Handle dimension = ObjectsIn().back();
    EXPECT_EQ(host::GetEntityRecord(dimension).sub_kind(), host::SubKind::kDimension);
    const Content content = ContentOf(dimension);
    ASSERT_EQ(content.paths.size(), 6U);
    ASSERT_EQ(content.texts.size(), 1U);
    // With the third click at the middle of the span, each piece is half of what the text leaves
    // of 10: a text 2 wide would give 4.
    const double w = ctrl ? 0.0 : (10 - text.x) / 2;
    ExpectPoints(content.paths[0], {{0, 0}, {0, 3 + text.y / 2}}, 1e-9);
    if (ctrl) {
      ExpectPoints(content.paths[2], {{-3, 3}, {0, 3}});
      ExpectPoints(content.paths[5], {{11, 3.25}, {10, 3}, {11, 2.75}});
    } else {
      ExpectPoints(content.paths[2], {{0, 3}, {w, 3}}, 1e-9);
      ExpectPoints(content.paths[3], {{w + text.x, 3}, {10, 3}}, 1e-9);
    }
    // The text is the typed one, laid in the gap a quarter of its height below the line.
    host::TextBuild build;
    ASSERT_TRUE(host::LoadTextEntity(content.texts[0], build));
    EXPECT_EQ(host::GetTextLength(build), 5U);
    EXPECT_EQ(build.characters[0].code, '1');
    if (!ctrl) ExpectPoints({build.layout.anchor}, {{w, 3 - text.y / 4}}, 1e-9);
  }
  ASSERT_TRUE(host::Undo());
  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(DumpDifference(drawing, DumpDocument(DumpHandles::kNamed)), "");
}

TEST_F(LabelCommandsTest, RefusedSizesAndCancelledPointsLeaveTheDrawingAsItWas) {
  SetText("A");
  struct Case {
    std::string name;
    host::DimensionParams params;
    std::vector<UserInput> inputs;
    std::vector<int> messages;  // prompts 77 and 78 for the points, 41 for refused sizes
  };
  host::DimensionParams no_ratio;
  no_ratio.arrow_ratio = 0.0;
  host::DimensionParams no_height;
  no_height.text_height = 0.0;
  const std::vector<UserInput> three = {Click({0, 0}), Click({4, 0}), Click({2, 1})};
  // Prompt 77 comes before the first point and 78 after it. The third point has no prompt of its
  // own, so both two and three clicks show the same pair. A height of 0 is refused before any
  // prompt.
  const std::vector<Case> cases = {
      // A ratio of 0 is refused only once all three points are given.
      {"ratio 0", no_ratio, three, {77, 78, 41}},
      {"height 0", no_height, three, {41}},
      {"cancelled", {}, {Click({0, 0}), Cancel()}, {77, 78}},
      {"ended early", {}, {Click({0, 0}), Click({4, 0}), End()}, {77, 78}},
  };
  // Discards messages shown before the loop, so that each case is compared with its own alone.
  MessagesShown();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::DimensionParams params = c.params;
    Queue(c.inputs);
    EXPECT_EQ(Run(HF_HorizontalDimension, params), 0);
    EXPECT_NE(status_.status, host::StatusWord::kDone);
    EXPECT_EQ(MessagesShown(), c.messages);
    EXPECT_TRUE(ObjectsIn().empty());
    EXPECT_FALSE(host::Undo()) << "no step was kept";
  }
}

TEST_F(LabelCommandsTest, AnObliqueDimensionOfOnePointMakesNothing) {
  SetText("A");
  host::DimensionParams params;
  // The first two clicks coincide, so the axis has no direction and the layout yields nothing to
  // build.
  Queue({Click({1, 1}), Click({1, 1}), Click({2, 3})});
  EXPECT_EQ(Run(HF_ObliqueDimension, params), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(ObjectsIn().empty()) << "no empty dimension is left behind";
  EXPECT_FALSE(host::Undo());
}

TEST_F(LabelCommandsTest, ControlAtTheThirdClickAloneDecidesTheTails) {
  SetText("A");
  host::DimensionParams params;
  params.arrow_length = 1.0;
  UserInput option;
  option.kind = UserInput::Kind::kOption;
  option.option = 1;
  // The option arrives just before the third click, which itself comes without Control. With tails
  // the first piece would start at (-3, 3) instead of (0, 3).
  Queue({Click({0, 0}), Click({10, 0}), option, Click({5, 3})});
  ASSERT_EQ(Run(HF_HorizontalDimension, params), 1);
  const Content content = ContentOf(ObjectsIn().back());
  EXPECT_EQ(content.paths[2].front(), (Point2D{0, 3})) << "the option only steers the preview";
}

TEST_F(LabelCommandsTest, AStyleOutOfRangeIsBuiltOpenAndStoredBackAsOpen) {
  SetText("A");
  host::DimensionParams params;
  params.arrow_style = 7;
  Queue({Click({0, 0}), Click({10, 0}), Click({5, 3})});
  ASSERT_EQ(Run(HF_HorizontalDimension, params), 1);
  // The command writes the style it really used back into the caller's params, replacing the 7.
  EXPECT_EQ(params.arrow_style, 0);
  EXPECT_EQ(ContentOf(ObjectsIn().back()).paths.back().size(), 3U);
}

TEST_F(LabelCommandsTest, ALabelsTextStartsOrEndsAtItsLeader) {
  SetText("Front");
  const Point2D text = TextSize("Front", 0.2);
  struct Case {
    std::string name;
    std::vector<UserInput> inputs;
    host::ArrowStyle style;
    bool polyline;
    Points leader;
    double text_x;
  };
  const auto open = host::ArrowStyle::kOpen;
  const auto filled = host::ArrowStyle::kFilled;
  // The text continues away from the leader: leftwards it ends at the leader's last point, so its
  // anchor is one text width further left. With an open head the leader starts at the tip. With a
  // filled one it starts at the base, 0.125 from the tip along (-0.6, -0.8), which gives (-0.075,
  // -0.1).
  const std::vector<Case> cases = {
      {"rightwards", {Click({0, 0}), Click({3, 4})}, open, false, {{0, 0}, {3, 4}}, 3},
      {"leftwards, filled",
       {Click({0, 0}), Click({-3, -4})},
       filled,
       false,
       {{-0.075, -0.1}, {-3, -4}},
       -3 - text.x},
      {"polyline",
       {Click({0, 0}), Click({2, 2}), Click({1, 3}), Click({4, 3}), End()},
       open,
       true,
       {{0, 0}, {2, 2}, {1, 3}, {4, 3}},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::DimensionParams params;
    params.arrow_style = static_cast<int>(c.style);
    Queue(c.inputs);
    ASSERT_EQ(Run(c.polyline ? HF_PolylineLabel : HF_LineLabel, params), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    const Handle label = ObjectsIn().back();
    EXPECT_EQ(host::GetEntityRecord(label).sub_kind(), host::SubKind::kLabel);
    const Content content = ContentOf(label);
    // Here the arrowhead is path 0 and the leader path 1, unlike a dimension, whose heads come
    // last.
    ASSERT_EQ(content.paths.size(), 2U);
    EXPECT_EQ(content.filled[0], c.style == filled);
    ExpectPoints({content.paths[0][1]}, {{0, 0}});  // the arrowhead's tip
    ExpectPoints(content.paths[1], c.leader, 1e-9);
    ASSERT_EQ(content.texts.size(), 1U);
    host::TextBuild build;
    ASSERT_TRUE(host::LoadTextEntity(content.texts[0], build));
    EXPECT_NEAR(build.layout.anchor.x, c.text_x, 1e-9);
  }
}

TEST_F(LabelCommandsTest, ALeaderNoLongerThanItsArrowheadIsRefused) {
  SetText("A");
  host::DimensionParams params;
  params.arrow_length = 1.0;
  // The leader is exactly 1 long, the same as the arrowhead, so this pins the limit itself as
  // refused.
  Queue({Click({0, 0}), Click({0.6, 0.8})});
  EXPECT_EQ(Run(HF_LineLabel, params), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_TRUE(ObjectsIn().empty());
}

TEST_F(LabelCommandsTest, TheTextDialogTakesTheTextOfAnyLengthOrIsCancelled) {
  const std::string long_text(1000, 'W');
  standin::SetTextInputAnswer(long_text);
  host::DimensionParams params;
  EXPECT_EQ(HDH_LineLabel(&params), 1);
  standin::SetTextInputAnswer("B");
  // The cancel reaches the dialog before B can be taken. The dimension built below still has the
  // 1000 letters, although they were set through another command's dialog.
  host::QueueInput(Cancel());
  EXPECT_EQ(HDH_PolylineLabel(&params), 0) << "cancelled: the text stays";
  Queue({Click({0, 0}), Click({30, 0}), Click({15, 1})});
  params.text_height = 0.05;
  ASSERT_EQ(Run(HF_HorizontalDimension, params), 1);
  host::TextBuild build;
  ASSERT_TRUE(host::LoadTextEntity(ContentOf(ObjectsIn().back()).texts.at(0), build));
  EXPECT_EQ(host::GetTextLength(build), long_text.size());
}

TEST_F(LabelCommandsTest, ADimensionTurnsAndMirrorsWholeThroughTheWalk) {
  SetText("4 in");
  host::DimensionParams params;
  Queue({Click({0, 0}), Click({4, 0}), Click({2, 1})});
  ASSERT_EQ(Run(HF_HorizontalDimension, params), 1);
  const Handle dimension = ObjectsIn().back();
  const Box2D before = BoxOf(dimension);
  const Content content = ContentOf(dimension);

  host::MirrorParams mirror;
  mirror.axis = 0;
  // One click places the axis, here the upright line x = 10, so x becomes 20 - x. The box's left
  // and right edges change places: the new min.x comes from the old max.x.
  Queue({Click({10, 0})});
  ASSERT_EQ(RunOn({dimension}, HF_MirrorHoriz, mirror), 1);
  ExpectBox(BoxOf(dimension),
            {{20 - before.max.x, before.min.y}, {20 - before.min.x, before.max.y}}, 1e-6);
  const Content mirrored = ContentOf(dimension);
  for (std::size_t i = 0; i < content.paths.size(); ++i) {
    Points expected;
    for (Point2D point : content.paths[i]) expected.push_back({20 - point.x, point.y});
    ExpectPoints(mirrored.paths[i], expected);
  }
  host::TextBuild text;
  ASSERT_TRUE(host::LoadTextEntity(mirrored.texts.at(0), text));
  // Mirroring the text does more than move it: the layout records it as a flag.
  EXPECT_TRUE(text.layout.mirrored);

  host::RotateParams rotate;
  rotate.mode = 0;
  // The first click is the centre and the second gives the direction, straight up, for a quarter
  // turn that takes (x, y) to (-y, x). After the mirroring, a point that began at (4, 0) goes from
  // (16, 0) to (0, 16).
  Queue({Click({0, 0}), Click({0, 5})});
  ASSERT_EQ(RunOn({dimension}, HF_Rotate, rotate), 1);
  const Content turned = ContentOf(dimension);
  for (std::size_t i = 0; i < content.paths.size(); ++i) {
    Points expected;
    for (Point2D point : content.paths[i]) expected.push_back({-point.y, 20 - point.x});
    ExpectPoints(turned.paths[i], expected, 1e-9);
  }
}

}  // namespace
}  // namespace sarvello::test
