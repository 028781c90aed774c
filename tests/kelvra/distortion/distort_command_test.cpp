// The distortion command on the document through the handle editors: the worked rectangle
// through each handle family, the refusals, cancelling, undo, and what becomes of compounds,
// texts, groups and a failure part way through an object.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/path_mapping.h"
#include "kelvra/kernel/module.h"
#include "standin/session.h"
#include "tests/kelvra/distortion/worked_nodes.h"
#include "tests/support/kelvra_command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace kelvra {
namespace {

using host::Handle;
using host::Point2D;
using host::StatusWord;
using sarvello::test::DrawCompound;
using sarvello::test::DrawPath;
using sarvello::test::DrawPolygon;

using namespace kelvra::worked;  // NOLINT(google-build-using-namespace)

// The kind decides which fields matter: the end and cancel inputs leave the point at its default,
// and a key input has its `key` filled in by the caller afterwards.
host::UserInput Input(host::UserInput::Kind kind, Point2D at = {}, bool ctrl = false) {
  host::UserInput input;
  input.kind = kind;
  input.point = at;
  input.ctrl = ctrl;
  return input;
}

// A drag is two queued inputs, the start at the handle and a click where it is dropped. Ctrl is
// set on both, so the modifier reads the same whichever of them is looked at. The drag does not
// finish the editing; an end or a cancel has to be queued after it.
void QueueDrag(Point2D from, Point2D to, bool ctrl = false) {
  host::QueueInput(Input(host::UserInput::Kind::kDragStart, from, ctrl));
  host::QueueInput(Input(host::UserInput::Kind::kClick, to, ctrl));
}
/// A side-curve envelope whose sides are the unit square's edges, none of them curved.
SideCurveEnvelope StraightSideCurves() {
  // A straight side needs just its two end points. Bottom and top run left to right, left and
  // right run bottom to top, and the coordinates are fractions of the box the envelope is applied
  // over, not document units.
  SideCurveEnvelope record;
  record.bottom = {{0, 0}, {1, 0}};
  record.top = {{0, 1}, {1, 1}};
  record.left = {{0, 0}, {0, 1}};
  record.right = {{1, 0}, {1, 1}};
  return record;
}

// Accepts the handles as they stand, so queued alone it applies the start shape of the family
// untouched.
void QueueEnd() { host::QueueInput(Input(host::UserInput::Kind::kEnd)); }

// An options callback returning 1 stands for OK and leaves the parameters as the test set them;
// the cancelling test returns 0 instead.
DistortDialogs AcceptingDialogs() {
  DistortDialogs dialogs;
  dialogs.options = [](host::DistortParams&) { return 1; };
  return dialogs;
}

// Drives the command without a user. Drawing, selecting and queueing inputs have to come before
// the run, because the run takes its inputs from the queue in order. The outcome is then read from
// the returned number, `status_` and the objects left in the layer.
class DistortCommandTest : public sarvello::test::KelvraCommandTest {
 protected:
  /// Runs the command on the selection as one step, its options accepted as they are.
  int RunDistort(int type, const DistortDialogs& dialogs = AcceptingDialogs()) {
    // Only the type is set here, so a test that needs another parameter, such as the direction,
    // sets it in `params_` before calling.
    params_.type = static_cast<std::int16_t>(type);
    return RunStep([&] { return Distort(status_, params_, dialogs); });
  }

  /// The worked rectangle alone and selected.
  Handle WorkedRectangle() {
    const Handle path = DrawPath(kWorkedRectangle);
    Select({path});
    return path;
  }

  /// The one object the layer holds after a run.
  static Handle OnlyObject() {
    // The count check does not stop the test, so an empty layer gives kNoHandle rather than
    // reading the front of an empty vector.
    const std::vector<Handle> objects = ObjectsIn();
    EXPECT_EQ(objects.size(), 1U);
    return objects.empty() ? host::kNoHandle : objects.front();
  }

  // Both points are in document coordinates. `from` has to lie on a handle of the family for the
  // drag to move anything.
  struct Drag {
    Point2D from;
    Point2D to;
  };
  /// The worked rectangle through the command with this handle family, after the drag if any
  /// and an end: the nodes of the one object it becomes.
  std::vector<Node> Distorted(int type, std::optional<Drag> drag = std::nullopt) {
    WorkedRectangle();
    if (drag) QueueDrag(drag->from, drag->to);
    QueueEnd();
    // 10 is the result of a run that went through. The other endings tested below give 0 for
    // cancelled options, -1 for cancelled handles, -3 for a selection without height and -4 for no
    // selection.
    EXPECT_EQ(RunDistort(type), 10);
    return NodesOf(OnlyObject());
  }

  /// Applies the envelope to the selection over `box` as one command, in one change.
  Code ApplyInOneChange(const Envelope& envelope, const host::Box2D& box) {
    // Skips the options and the handle editors, so a test can supply an envelope or a box that
    // dragging would not give. The code is carried out of the lambda by reference, and the change
    // is closed before the command ends, also when the mapping has failed.
    Code code = Code::kDone;
    RunCommand([&] {
      host::DocumentChangeScope change(host::FailurePolicy::kCloseChange);
      code = ApplyDistortion(params_, envelope, ApplyTarget::kSelection, box);
      change.Close();
    });
    return code;
  }

  // The command builds its results in scratch lists, so an entity still chained to one of them
  // after a run, whether it succeeded or failed, is a leftover.
  static void ExpectScratchListsEmpty() {
    for (const Handle list : {Handle{23}, Handle{24}, Handle{25}}) {
      EXPECT_EQ(host::CountChain(list), 0U) << list;
    }
  }

  // Kept between runs within a test; RunDistort overwrites the type and nothing else.
  host::DistortParams params_;
};

TEST_F(DistortCommandTest, QuadEnvelopeEndedAtOnceGivesThePathBackAsOneUndoStep) {
  const Handle source = WorkedRectangle();
  QueueEnd();
  EXPECT_EQ(RunDistort(1), 10);
  EXPECT_EQ(status_.status, StatusWord::kDone);
  const Handle result = OnlyObject();
  // Even when the geometry comes back the same, the result is a new object in place of the source,
  // which is why the undo check below looks for the source's own handle.
  EXPECT_NE(result, source);
  const std::vector<Node> nodes = NodesOf(result);
  const std::vector<Point2D> expected = {{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}};
  ASSERT_EQ(nodes.size(), expected.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].kind, i == 0 ? host::EntityKind::kStartNode : host::EntityKind::kLineNode);
    ExpectNear(nodes[i].end, expected[i], 1e-12);
  }
  EXPECT_EQ(Bound().state->selection_count, 0U);
  ExpectScratchListsEmpty();
  // A single undo has to bring the source back and remove the result, so replacing the object may
  // not be split over several undo steps.
  host::Undo();
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source});
}

// The box is the rectangle widened by 0.03 on each side, so its corner handles sit at (-0.03,
// -0.03) to (10.03, 2.03). The drag starts at the box's centre, far from them.
TEST_F(DistortCommandTest, ADragThatMissesEveryHandleMovesNothing) {
  const std::vector<Node> nodes = Distorted(1, Drag{{5, 1}, {5, 3}});
  ASSERT_EQ(nodes.size(), 5U);
  ExpectNear(nodes[2].end, {10, 2}, 1e-12);
}

// The top right corner rises by 2.06, the box's full height, and each point rises by 2.06 times
// its fractions u and v across the box. For (10, 2), u is 10.03 / 10.06 = 0.997018 and v is 2.03 /
// 2.06, so it rises by 0.997018 * 2.03 = 2.023946 and lands at y 4.023946.
TEST_F(DistortCommandTest, DraggedQuadCornerMovesThePointsBilinearly) {
  const std::vector<Node> nodes = Distorted(1, Drag{{10.03, 2.03}, {10.03, 4.09}});
  ASSERT_EQ(nodes.size(), 5U);
  const std::vector<Point2D> expected = {
      {0, 0.000089}, {10, 0.029911}, {10, 4.023946}, {0, 2.006054}, {0, 0.000089}};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ExpectNear(nodes[i].end, expected[i]);
    if (i > 0) {
      EXPECT_EQ(nodes[i].kind, host::EntityKind::kLineNode);
    }
  }
}

// Points keep their height and slide between the two sides. At y = 0 the dragged side has gone
// 0.03 / 1.53 of the way to its handle, to x -0.049608; the point lies 0.002982 of the width
// further in, at -0.019549. Nodes 2 and 3 are the doubled knee on the right side, 6 and 7 the one
// on the left.
TEST_F(DistortCommandTest, DraggedLeftSideHandleBendsTheLeftSideWithAKneeAtTheHandle) {
  const std::vector<Node> nodes = Distorted(4, Drag{{-0.03, 1}, {-1.03, 1.5}});
  // Both side lines get the knee at the handles' height, once for each flagged side.
  ASSERT_EQ(nodes.size(), 9U);
  ExpectNear(nodes[0].end, {-0.019549, 0});
  ExpectNear(nodes[2].end, nodes[3].end, 0.0);
  EXPECT_NEAR(nodes[2].end.y, 1.5, kWorkedTolerance);
  ExpectNear(nodes[5].end, {-0.056435, 2});
  ExpectNear(nodes[6].end, {-0.997018, 1.5});
  ExpectNear(nodes[7].end, {-0.997018, 1.5});
}

// The left handle goes to x -1.03. Without Ctrl the right side stays at 10.03, and the knee falls
// at -1.03 + 0.997018 * 11.06 = 9.997018. With Ctrl the right side goes to 11.03, the width is
// 12.06 and the knee falls at 10.994036.
TEST_F(DistortCommandTest, CtrlDragOfASideHandleMovesTheOtherSideOutwardsToo) {
  for (const bool ctrl : {false, true}) {
    const Handle source = WorkedRectangle();
    QueueDrag({-0.03, 1}, {-1.03, 1}, ctrl);
    QueueEnd();
    EXPECT_EQ(RunDistort(4), 10);
    const std::vector<Node> nodes = NodesOf(OnlyObject());
    ASSERT_EQ(nodes.size(), 9U);
    // The right side's knee: at the box's edge, or mirrored out as far as the left one.
    ExpectNear(nodes[2].end, {ctrl ? 10.994036 : 9.997018, 1});
    // Undo revives the source, which then has to be deleted, or the second pass would find two
    // objects in the layer.
    host::Undo();
    host::DeleteEntity(source);
  }
}

// A perspective mapping takes straight lines to straight lines, so the edges need no extra nodes:
// a start and four line nodes are enough, unlike the side handles above.
TEST_F(DistortCommandTest, DraggedPerspectiveCornerKeepsTheLinesStraight) {
  const std::vector<Node> nodes = Distorted(6, Drag{{10.03, 2.03}, {10.03, 3.06}});
  ASSERT_EQ(nodes.size(), 5U);
  ExpectNear(nodes[0].end, {-0.011988, 0.000027});
  ExpectNear(nodes[2].end, {9.980083, 3.009964});
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].kind, host::EntityKind::kLineNode);
  }
}

/// Points along every segment of a path, the cubics sampled at steps of 1/16.
std::vector<Point2D> SampledPoints(Handle path) {
  // `at` carries the end of the previous node, because a curve node stores its two controls and
  // its end but not its start. A straight segment adds just its end point.
  std::vector<Point2D> points;
  Point2D at;
  for (Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const auto* control = record.As<host::CurveControl>();
    if (control == nullptr) {
      at = record.first();
      points.push_back(at);
      continue;
    }
    const host::Cubic cubic{at, control->control1, control->control2, control->end};
    // Starts at 1 because the point at 0 is the previous node's end, already in the list.
    for (int k = 1; k <= 16; ++k) points.push_back(cubic.At(k / 16.0));
    at = control->end;
  }
  return points;
}

// Distance to the endless line through a and b, not to the segment between them: the cross product
// is the area of the parallelogram, divided here by its base. The points a and b must differ.
double LineDistance(Point2D p, Point2D a, Point2D b) {
  return std::abs(host::Cross2D(b - a, p - a)) / host::PointDistance(a, b);
}

TEST_F(DistortCommandTest, UntouchedArcBendsTheEdgesOntoTheRingWithinTheTolerance) {
  WorkedRectangle();
  QueueEnd();
  EXPECT_EQ(RunDistort(9), 10);
  const Handle result = OnlyObject();
  ExpectNear(NodesOf(result).front().end, {1.803417, -1.503425});
  // The bottom and top edges lie on circles about the centre, the sides on its rays.
  const Point2D centre{5, -4.15};
  // The image of the rectangle's corner (0, 0), at distance 4.15 from the centre. The right ray is
  // its mirror image about x = 5.
  const Point2D left_ray{1.803417, -1.503425};
  const Point2D right_ray{2 * centre.x - left_ray.x, left_ray.y};
  const double tolerance = MappingTolerance(worked::kBox, false);
  for (const Point2D p : SampledPoints(result)) {
    // The radii 4.15 and 6.15 are the heights 0 and 2 measured from the centre at y -4.15. A
    // sample may belong to any of the four edges, so the nearest of the four curves counts.
    const double off =
        std::min({std::abs(host::PointDistance(p, centre) - 4.15),
                  std::abs(host::PointDistance(p, centre) - 6.15),
                  LineDistance(p, centre, left_ray), LineDistance(p, centre, right_ray)});
    EXPECT_LE(off, tolerance) << p.x << ", " << p.y;
  }
  // Needed beside the distances: straight segments are sampled at their ends alone, so edges left
  // uncurved between well-placed nodes would pass the loop above.
  bool curved = false;
  for (const Node& node : NodesOf(result))
    curved = curved || node.kind == host::EntityKind::kCurveNode;
  EXPECT_TRUE(curved);
}

TEST_F(DistortCommandTest, UntouchedSphereMapsTheWorkedPoints) {
  const std::vector<Node> nodes = Distorted(26);
  ExpectNear(nodes.front().end, {0.141669, 0.019806});
}

TEST_F(DistortCommandTest, SphereHandleDraggedOutWidensTheSphere) {
  const std::vector<Node> nodes = Distorted(26, Drag{{0.0706, 1}, {-1, 1}});
  bool found = false;
  for (const Node& node : nodes)
    found = found || host::PointDistance(node.end, {10.919277, 1.980194}) < 1e-5;
  EXPECT_TRUE(found);
}

// The fold lies at 0.7 of the box's width, -0.03 + 0.7 * 10.06 = 7.012. Bottom and top each gain
// one node there, making seven of five. Heights at the fold are stretched 1.6 times about the
// middle y = 1, which takes 0 to -0.6 and 2 to 2.6.
TEST_F(DistortCommandTest, UntouchedCornerFoldsTheBottomAndTopAtTheFold) {
  const std::vector<Node> nodes = Distorted(24);
  ASSERT_EQ(nodes.size(), 7U);
  ExpectNear(nodes[0].end, {-0.003691, -0.002242});
  ExpectNear(nodes[1].end, {7.012, -0.6}, 1e-3);
  ExpectNear(nodes[3].end, {10.018725, 2.002242});
  ExpectNear(nodes[4].end, {7.012, 2.6}, 1e-3);
}

TEST_F(DistortCommandTest, UntouchedTopCurveLiftsTheTopMiddle) {
  WorkedRectangle();
  params_.direction = 0;
  QueueEnd();
  EXPECT_EQ(RunDistort(13), 10);
  // The top edge's image peaks over its middle, where (5, 2) goes.
  Point2D peak{0, -1e9};
  for (const Point2D p : SampledPoints(OnlyObject())) {
    if (p.y > peak.y) peak = p;
  }
  // The curve is nearly level around its peak, so the highest sample fixes the height well but its
  // place along x poorly; hence the wider tolerance here.
  EXPECT_NEAR(peak.x, 5.0, 0.05);
  EXPECT_NEAR(peak.y, 3.218, MappingTolerance(worked::kBox, false));
}

// Only the first path is marked filled and only the second is open, so a flag or closure taken
// from the wrong source would show. The results are expected in the order of the selection.
TEST_F(DistortCommandTest, TheMappedPathKeepsItsSourcesFillFlagAndClosure) {
  const Handle source = WorkedRectangle();
  host::EditEntityRecord(source)->flags |= host::entity_flag::kFilled;
  const Handle open = DrawPath("M 1 1 L 9 1 L 9 1.5");
  Select({source, open});
  QueueEnd();
  EXPECT_EQ(RunDistort(26), 10);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 2U);
  EXPECT_TRUE(host::GetEntityRecord(objects[0]).Has(host::entity_flag::kFilled));
  EXPECT_FALSE(host::GetEntityRecord(objects[1]).Has(host::entity_flag::kFilled));
  EXPECT_TRUE(sarvello::test::IsClosed(objects[0]));
  EXPECT_FALSE(sarvello::test::IsClosed(objects[1]));
}

TEST_F(DistortCommandTest, NothingSelectedShowsItsErrorAndChangesNothing) {
  DrawPath(kWorkedRectangle);
  Select({});
  // Empties the log first, so that the messages read after the run are the run's own.
  standin::TakeMessages();
  EXPECT_EQ(RunDistort(1), -4);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].table, host::MessageTable::kError);
  EXPECT_EQ(messages[0].number, 24);
}

// The line has a width but no height, so there is no box to set an envelope on. It gets a
// different result from an empty selection, and no message.
TEST_F(DistortCommandTest, ALineWithoutHeightIsRefusedSilently) {
  const Handle line = DrawPath("M 0 1 L 5 1");
  Select({line});
  standin::TakeMessages();
  QueueEnd();
  EXPECT_EQ(RunDistort(1), -3);
  EXPECT_EQ(status_.status, StatusWord::kNothingDone);
  EXPECT_TRUE(standin::TakeMessages().empty());
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{line});
}

// The drag comes before the cancel, so a handle has already moved when the input ends and that
// shape must be dropped. Escape, key 27, and the cancel input have to end alike.
TEST_F(DistortCommandTest, CancelledDragInputReplacesNothing) {
  for (const bool by_key : {false, true}) {
    const Handle source = WorkedRectangle();
    QueueDrag({10.03, 2.03}, {10.03, 4.09});
    if (by_key) {
      host::UserInput escape = Input(host::UserInput::Kind::kKey);
      escape.key = 27;
      host::QueueInput(escape);
    } else {
      host::QueueInput(Input(host::UserInput::Kind::kCancel));
    }
    EXPECT_EQ(RunDistort(1), -1);
    EXPECT_EQ(status_.status, StatusWord::kNothingDone);
    EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source});
    ExpectScratchListsEmpty();
    host::DeleteEntity(source);
  }
}

TEST_F(DistortCommandTest, CancelledOptionsChangeNothingAndLeaveTheStatus) {
  const Handle source = WorkedRectangle();
  DistortDialogs dialogs;
  // Unlike a cancel among the handles, which sets kNothingDone, cancelling here must leave the
  // status as the caller had it. The preset kEnded makes any write to it visible.
  dialogs.options = [](host::DistortParams&) { return 0; };
  host::FuncStatus preset;
  preset.status = StatusWord::kEnded;
  params_.type = 1;
  const int result = RunStep([&] { return Distort(status_, params_, dialogs); }, preset);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(status_.status, StatusWord::kEnded);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source});
}

// The compound keeps its own handle while its paths are mapped inside it. The polygon is reached
// through its group alone, and a group in the selection is passed over without making the run
// fail.
TEST_F(DistortCommandTest, CompoundsStayCompoundsAndGroupsAreLeftAlone) {
  const Handle compound =
      DrawCompound({{{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {{1, 0.5}, {1, 1.5}, {3, 1.5}, {3, 0.5}}});
  const Handle grouped = DrawPolygon({{6, 0}, {8, 0}, {8, 2}});
  host::SetEntityGroup(grouped, 7);
  const Handle group = host::DefineEntityGroup(7);
  Select({compound, group});
  QueueEnd();
  EXPECT_EQ(RunDistort(26), 10);
  const std::vector<Handle> objects = ObjectsIn();
  ASSERT_EQ(objects.size(), 2U);
  EXPECT_EQ(objects[0], compound);
  EXPECT_EQ(objects[1], grouped);
  const host::EntityRecord& record = host::GetEntityRecord(compound);
  EXPECT_TRUE(record.IsContainer(host::SubKind::kCompound));
  EXPECT_EQ(host::CountChain(compound), 2U);
  for (Handle child : host::Members(compound)) {
    EXPECT_TRUE(host::GetEntityRecord(child).IsContainer(host::SubKind::kPath));
  }
  ExpectScratchListsEmpty();
}

TEST_F(DistortCommandTest, ATextBecomesOneCompoundForEachGlyphWithItsHoles) {
  const Handle text = sarvello::test::DrawWord("AB", {.height = 2.0});
  ASSERT_NE(text, host::kNoHandle);
  std::vector<std::vector<double>> glyph_areas;
  // The areas have to be measured before the run, since the text is dead afterwards. The sign of
  // an area tells the direction of its contour, so a reversed hole would fail the comparison
  // below.
  for (Handle glyph : sarvello::test::CopyGlyphPaths(text)) {
    std::vector<double>& areas = glyph_areas.emplace_back();
    for (Handle contour : host::Members(glyph))
      areas.push_back(sarvello::test::SignedArea(contour));
  }
  // Removes the measured glyph copies from the scratch list, so the run starts with it empty and
  // the check at the end sees just what the run left.
  host::ClearEntityList(host::lists::kFirstScratch);
  Select({text});
  QueueEnd();
  EXPECT_EQ(RunDistort(1), 10);
  EXPECT_TRUE(host::GetEntityRecord(text).dead);
  const std::vector<Written> written = WrittenIn();
  ASSERT_EQ(written.size(), glyph_areas.size());
  for (std::size_t g = 0; g < written.size(); ++g) {
    EXPECT_TRUE(host::GetEntityRecord(written[g].object).IsContainer(host::SubKind::kCompound));
    // An untouched quad envelope keeps each contour and its direction, and its area but for
    // the joints between cubics that come out nearly smooth and are smoothed.
    ASSERT_EQ(written[g].areas.size(), glyph_areas[g].size());
    EXPECT_GE(written[g].areas.size(), 2U);
    for (std::size_t i = 0; i < glyph_areas[g].size(); ++i) {
      EXPECT_NEAR(written[g].areas[i], glyph_areas[g][i], 1e-3);
    }
  }
  ExpectScratchListsEmpty();
  host::Undo();
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{text});
}

TEST_F(DistortCommandTest, AConvertedObjectThatFailsLeavesNoneOfItsPaths) {
  // The glyphs of the text lie partly beyond the side-curve envelope's x range: the first glyph
  // maps, the second does not, and the text stays whole with nothing made beside it.
  const Handle text = sarvello::test::DrawWord("II", {.height = 1.0});
  ASSERT_NE(text, host::kNoHandle);
  Select({text});
  const host::Box2D extent = host::GetSelectionExtent();
  const Envelope envelope = worked::Of(EnvelopeKind::kSideCurve, StraightSideCurves());
  // Covers the left half of the text, which takes in the first glyph and leaves the second beyond
  // the box's right edge.
  const host::Box2D box{extent.min, {(extent.min.x + extent.max.x) / 2.0, extent.max.y}};
  EXPECT_EQ(ApplyInOneChange(envelope, box), Code::kBadArgument);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{text});
  EXPECT_FALSE(host::GetEntityRecord(text).dead);
  ExpectScratchListsEmpty();
}

TEST_F(DistortCommandTest, AnObjectThatFailsPartWayIsKeptWholeAndEarlierOnesStayReplaced) {
  // The second child of the compound lies outside the envelope's x range, so the side-curve
  // mapping refuses it after the first child has been mapped.
  const Handle first = DrawPolygon({{0, 0}, {2, 0}, {2, 2}});
  const Handle compound = DrawCompound({{{0, 0}, {2, 0}, {2, 1}}, {{5, 0}, {6, 0}, {6, 1}}});
  Select({first, compound});
  const Envelope envelope = worked::Of(EnvelopeKind::kSideCurve, StraightSideCurves());
  const host::Box2D box{{-0.03, -0.03}, {3, 2.03}};
  EXPECT_EQ(ApplyInOneChange(envelope, box), Code::kBadArgument);
  const std::vector<Handle> objects = ObjectsIn();
  // The compound comes first because the path replacing `first` is newly made and joins the layer
  // behind it. The failure does not take back that earlier replacement.
  ASSERT_EQ(objects.size(), 2U);
  EXPECT_EQ(objects[0], compound);
  EXPECT_NE(objects[1], first);
  EXPECT_TRUE(host::GetEntityRecord(first).dead);
  std::vector<Handle> children;
  for (Handle child : host::Members(compound)) children.push_back(child);
  EXPECT_EQ(children.size(), 2U);
  for (Handle child : children) EXPECT_FALSE(host::GetEntityRecord(child).dead);
}

TEST_F(DistortCommandTest, APointTheEnvelopeCannotPlaceShowsItsMessageAndKeepsTheObject) {
  // A curved bottom that runs backwards: no point along it can be solved.
  const Handle source = WorkedRectangle();
  SideCurveEnvelope record = StraightSideCurves();
  record.curved_sides = kBottomSide;
  // Seven points make a two-piece curve. Its x runs from 0 down to -2, while the rectangle's
  // points have fractions between 0 and 1. They are inside the box, so this is kDistortion with a
  // message and not the kBadArgument of a point out of range.
  record.bottom = {{0, 0}, {-0.3, 0}, {-0.7, 0}, {-1, 0}, {-1.3, 0}, {-1.7, 0}, {-2, 0}};
  const Envelope envelope = worked::Of(EnvelopeKind::kSideCurve, record);
  standin::TakeMessages();
  EXPECT_EQ(ApplyInOneChange(envelope, worked::kBox), Code::kDistortion);
  const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 1U);
  EXPECT_EQ(messages[0].table, host::MessageTable::kMessage);
  EXPECT_EQ(messages[0].number, 48);
  EXPECT_EQ(ObjectsIn(), std::vector<Handle>{source});
  ExpectScratchListsEmpty();
}

}  // namespace
}  // namespace kelvra
