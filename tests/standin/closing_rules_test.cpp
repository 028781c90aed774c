// The closing rule: the appending calls set and clear the closing flag, finishing only snaps.

#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Point2D;

// Draws small paths whose closure, box and winding are easy to work out by hand, then reads the
// entity records back to check flags, coordinates and links. The tests use the fixture's document
// as it stands, since the class adds nothing of its own. Some act directly and finish entities
// themselves; others wrap their edits in RunCommand and check only after it returns, because the
// end of a command also finishes what was changed. The last ones hold AddNodeRun to the result of
// the single appending calls.
class ClosingRules : public DocumentTest {};

struct ClosingCase {
  const char* name;
  const char* path;
  bool closed;
};

TEST_F(ClosingRules, AppendsDecideClosure) {
  // The two tolerance rows bracket the limit: an end off by 0.0000005 on both axes lies about
  // 0.7e-6 from the start and closes, while 0.000001 on both axes lies about 1.4e-6 away and stays
  // open. Landing on the start is not enough by itself, as the path must have left it first, be it
  // only by a curve's control points.
  const ClosingCase cases[] = {
      {"square back to its start", "M 0 0 L 1 0 L 1 1 L 0 1 L 0 0", true},
      {"open polyline", "M 0 0 L 1 0 L 1 1", false},
      {"passes through its start and goes on", "M 0 0 L 1 0 L 0 0 L 0 1", false},
      {"zero-length segment at the start never left it", "M 0 0 L 0 0", false},
      {"lone start node", "M 2 2", false},
      {"ends within 1e-6 of its start", "M 0 0 L 1 0 L 1 1 L 0.0000005 0.0000005", true},
      {"ends just beyond the tolerance", "M 0 0 L 1 0 L 1 1 L 0.000001 0.000001", false},
      {"a curve whose controls alone leave the start", "M 0 0 C 1 0 1 1 0 0", true},
  };
  for (const ClosingCase& c : cases) {
    const host::Handle path = DrawPath(c.path);
    ASSERT_NE(path, 0u) << c.name;
    EXPECT_EQ(IsClosed(path), c.closed) << c.name;
    // Only the last node may carry the flag.
    const host::Handle last = host::GetEntityRecord(host::ListHeadOf(path)).last;
    // In the row that passes through its start, the node at (0, 0) was last when it was appended,
    // so the append of (0, 1) has to take the flag off it again.
    for (host::Handle node : host::Members(path)) {
      if (node != last) {
        EXPECT_FALSE(host::GetEntityRecord(node).Has(host::entity_flag::kClosing)) << c.name;
      }
    }
  }
}

TEST_F(ClosingRules, FinishSnapsAFlaggedEndAndNeverChangesTheFlag) {
  const host::Handle path = DrawPath("M 0 0 L 1 0 L 1 1 L 0.0000005 -0.0000003");
  const host::Handle last = host::GetEntityRecord(host::ListHeadOf(path)).last;
  // The end was drawn at (0.0000005, -0.0000003), and the check is for equality, not nearness: a
  // flagged end has to land on the start itself.
  EXPECT_EQ(host::GetEntityRecord(last).first(), (Point2D{0.0, 0.0}));

  // Clearing the flag after the last append keeps coincident ends open, through any finish.
  const host::Handle open = DrawPath("M 0 0 L 1 0 L 1 1 L 0 0");
  const host::Handle open_last = host::GetEntityRecord(host::ListHeadOf(open)).last;
  // Only the closing bit is masked out. Integer promotion widens the complement, hence the cast
  // back to the 16 bits of the mask.
  host::EditEntityRecord(open_last)->flags &=
      static_cast<std::uint16_t>(~host::entity_flag::kClosing);
  // The ends coincide here, so a finish that judged closure from the geometry would set the flag
  // again, on the first call or on the second.
  host::FinishEntity(open);
  host::FinishEntity(open);
  EXPECT_FALSE(IsClosed(open));
}

TEST_F(ClosingRules, ExtendingAClosedPathReopensIt) {
  const host::Handle path = DrawPath("M 0 0 L 1 0 L 1 1 L 0 0");
  ASSERT_TRUE(IsClosed(path));
  // Closure is judged anew at each append against the first node: (0, -1) leaves the start and
  // clears the flag, and the next line back to (0, 0) sets it again, though the path has already
  // been there once.
  ASSERT_TRUE(host::AddLineNode(path, {0.0, -1.0}));
  EXPECT_FALSE(IsClosed(path));
  ASSERT_TRUE(host::AddLineNode(path, {0.0, 0.0}));
  EXPECT_TRUE(IsClosed(path));
}

TEST_F(ClosingRules, ArcNodesCloseAFullCircle) {
  const host::Handle circle = DrawCircle({1.0, 2.0}, 0.5);
  EXPECT_TRUE(IsClosed(circle));
  EXPECT_EQ(NodeCount(circle), 5u);
  // The area is about 0.785 and positive, so the circle runs counter-clockwise. Its tolerance is
  // far looser than that of the box, whose sides must lie at 1 - 0.5 and 2 + 0.5.
  EXPECT_NEAR(SignedArea(circle), std::numbers::pi * 0.25, 1e-3);
  const host::Box2D box = BoxOf(circle);
  EXPECT_NEAR(box.min.x, 0.5, 1e-12);
  EXPECT_NEAR(box.max.y, 2.5, 1e-12);
}

TEST_F(ClosingRules, NonFiniteCoordinatesAreRefused) {
  const auto path = host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
  ASSERT_TRUE(path);
  EXPECT_FALSE(host::AddFirstNode(path->head, {NAN, 0.0}));
  // The refused call must leave the list without a first node, or this one could not succeed.
  ASSERT_TRUE(host::AddFirstNode(path->head, {0.0, 0.0}));
  EXPECT_FALSE(host::AddLineNode(path->head, {INFINITY, 1.0}));
  // One bad control point is enough for refusal, even with a finite end. The count below shows
  // that refused calls append nothing.
  EXPECT_FALSE(host::AddCurveNode(path->head, {0.0, 1.0}, {NAN, 1.0}, {1.0, 1.0}));
  EXPECT_EQ(NodeCount(path->object), 1u);
}

TEST_F(ClosingRules, FinishGivesExactBoxesAndTheSolidFlag) {
  // The curve bulges past its end points: the box holds the bulge, not the control points.
  const host::Handle path = DrawPath("M 0 0 L 2 0 C 3 0 3 2 2 2 L 0 2 Z");
  const host::Box2D box = BoxOf(path);
  // The curve is widest at its middle, t = 0.5, where x = (2 + 3*3 + 3*3 + 2) / 8 = 2.75, short of
  // the controls at 3.
  EXPECT_DOUBLE_EQ(box.max.x, 2.75);
  EXPECT_EQ(host::GetEntityRecord(path).box(), box);
  EXPECT_TRUE(host::GetEntityRecord(path).Has(host::entity_flag::kSolid));

  // The unit square wound clockwise: its negative area makes it a hole, so it is not solid.
  const host::Handle hole = DrawPath("M 0 0 L 0 1 L 1 1 L 1 0 Z");
  EXPECT_FALSE(host::GetEntityRecord(hole).Has(host::entity_flag::kSolid));

  // A compound's box covers its members, and follows an edit once finished.
  const host::Handle compound = DrawPath("M 0 0 L 1 0 L 1 1 Z M 5 5 L 6 5 L 6 6 Z");
  EXPECT_EQ(host::GetEntityRecord(compound).box(), (host::Box2D{{0, 0}, {6, 6}}));
  const host::Handle second = host::GetEntityRecord(host::ListHeadOf(compound)).last;
  const host::Handle node = host::GetEntityRecord(host::ListHeadOf(second)).next;
  host::EditEntityRecord(node)->x0 = 9.0;
  // Only the node is finished, yet the new extent has to pass up through its path to the compound,
  // whose maximum x goes from 6 to 9.
  host::FinishEntity(node);
  EXPECT_EQ(host::GetEntityRecord(compound).box().max.x, 9.0);
}

TEST_F(ClosingRules, WhatChangesAfterItsFinishIsFinishedWhenTheCommandEnds) {
  // Declared outside the lambda because the checks need the handles after the command has ended.
  host::Handle edited = host::kNoHandle;
  host::Handle moved = host::kNoHandle;
  host::Handle compound = host::kNoHandle;
  RunCommand([&] {
    edited = DrawPolygon({{0, 0}, {1, 0}, {1, 1}});
    const host::Handle node = host::GetEntityRecord(host::ListHeadOf(edited)).last;
    host::EditEntityRecord(node)->x0 = 7.0;  // left for the end of the command
    moved = DrawPolygon({{3, 3}, {5, 3}, {5, 4}});
    compound = host::BeginPathEntity(CurrentLayer(), host::SubKind::kCompound, 0)->object;
    // Nothing here finishes the compound after the move; its box and solid flag are left to the
    // end of the command. A failed ASSERT returns from the lambda only, so the checks below would
    // still run.
    ASSERT_TRUE(host::AddToCompound(std::vector<host::Handle>{moved}, compound));
  });
  EXPECT_EQ(host::GetEntityRecord(edited).box(), (host::Box2D{{0, 0}, {7, 1}}));
  EXPECT_EQ(host::GetEntityRecord(compound).box(), (host::Box2D{{3, 3}, {5, 4}}))
      << "a finished path moved into a compound still gives it its box";
  EXPECT_TRUE(host::GetEntityRecord(compound).Has(host::entity_flag::kSolid));
}

TEST_F(ClosingRules, ACompoundIsSolidOnlyWhileItsMembersAreWhenTheCommandEnds) {
  const host::Handle compound = DrawPath("M 0 0 L 1 0 L 1 1 Z M 5 5 L 6 5 L 6 6 Z");
  ASSERT_TRUE(host::GetEntityRecord(compound).Has(host::entity_flag::kSolid));
  RunCommand([&] {
    for (host::Handle path : host::Members(compound)) {
      // Each call names a member path and not the compound, so the compound's own flag has to be
      // worked out again when the command ends.
      ASSERT_TRUE(host::SetPathDirection(path, host::PathDirection::kClockwise));
    }
  });
  EXPECT_FALSE(host::GetEntityRecord(compound).Has(host::entity_flag::kSolid))
      << "reversing its paths one by one turns the compound into holes";
}

/// A path from (0, 0), its nodes appended one call each or as one run.
host::Handle BuildPath(const std::vector<host::NodeStep>& steps, bool as_run) {
  const auto path = host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
  // EXPECT is used because ASSERT returns without a value, which a function returning a handle
  // cannot do. The path is handed back without a call to FinishEntity, so callers can compare it
  // before and after finishing.
  EXPECT_TRUE(host::AddFirstNode(path->head, {0.0, 0.0}));
  if (as_run) {
    EXPECT_TRUE(host::AddNodeRun(path->head, steps));
  } else {
    for (const host::NodeStep& step : steps) {
      EXPECT_TRUE(step.curve
                      ? host::AddCurveNode(path->head, step.control1, step.control2, step.end)
                      : host::AddLineNode(path->head, step.end));
    }
  }
  return path->object;
}

// Handles differ between the two paths, so links are checked against each path's own list, while
// kinds, flags, boxes and control points are compared directly.
void ExpectSameNodes(host::Handle run, host::Handle single, const char* name) {
  const std::vector<host::Handle> run_nodes = MembersOf(run);
  const std::vector<host::Handle> single_nodes = MembersOf(single);
  // The loop indexes both lists with one counter, so unequal lengths must stop the comparison
  // here.
  ASSERT_EQ(run_nodes.size(), single_nodes.size()) << name;
  for (std::size_t i = 0; i < run_nodes.size(); ++i) {
    const host::EntityRecord& a = host::GetEntityRecord(run_nodes[i]);
    const host::EntityRecord& b = host::GetEntityRecord(single_nodes[i]);
    EXPECT_EQ(a.kind, b.kind) << name << " node " << i;
    EXPECT_EQ(a.flags, b.flags) << name << " node " << i;
    EXPECT_EQ(a.box(), b.box()) << name << " node " << i;
    if (i > 0) {
      EXPECT_EQ(a.previous, run_nodes[i - 1]) << name << " node " << i;
      EXPECT_EQ(b.previous, single_nodes[i - 1]) << name << " node " << i;
    }
    const host::CurveControl* curve_a = a.As<host::CurveControl>();
    const host::CurveControl* curve_b = b.As<host::CurveControl>();
    // As gives null for a node without curve data. Both nodes must agree on this before either
    // pointer is read.
    ASSERT_EQ(curve_a == nullptr, curve_b == nullptr) << name << " node " << i;
    if (curve_a) {
      EXPECT_EQ(curve_a->control1, curve_b->control1) << name << " node " << i;
      EXPECT_EQ(curve_a->control2, curve_b->control2) << name << " node " << i;
      EXPECT_EQ(curve_a->end, curve_b->end) << name << " node " << i;
    }
  }
  EXPECT_EQ(host::GetEntityRecord(host::ListHeadOf(run)).last, run_nodes.back()) << name;
  EXPECT_EQ(host::GetEntityRecord(run).box(), host::GetEntityRecord(single).box()) << name;
  // Equality without a tolerance is fair, since both sums are taken over the same coordinates in
  // the same order.
  EXPECT_EQ(SignedArea(run), SignedArea(single)) << name;
  EXPECT_EQ(IsClosed(run), IsClosed(single)) << name;
}

TEST_F(ClosingRules, ARunOfNodesAppendsAsNodeByNode) {
  using Step = host::NodeStep;
  struct RunCase {
    const char* name;
    std::vector<Step> steps;
  };
  // A step lists its curve flag, two control points and end; lines leave the controls empty. No
  // row states whether it closes, because the path built node by node gives the expected answer.
  const RunCase cases[] = {
      {"closed lines and a curve",
       {{false, {}, {}, {2, 0}}, {true, {3, 0}, {3, 2}, {2, 2}}, {false, {}, {}, {0, 0}}}},
      {"passes through its start and goes on",
       {{false, {}, {}, {1, 0}}, {false, {}, {}, {0, 0}}, {true, {0, 1}, {1, 1}, {1, 2}}}},
      {"open", {{true, {1, 1}, {2, -1}, {3, 0}}, {false, {}, {}, {3, 3}}}},
      {"curve whose controls alone leave the start", {{true, {1, 0}, {1, 1}, {0, 0}}}},
      {"closes twice on the way and ends open",
       {{false, {}, {}, {1, 0}},
        {false, {}, {}, {0, 0}},
        {false, {}, {}, {0, 1}},
        {false, {}, {}, {0, 0}},
        {true, {1, 1}, {2, 1}, {2, 2}}}},
  };
  for (const RunCase& c : cases) {
    const host::Handle single = BuildPath(c.steps, false);
    const host::Handle run = BuildPath(c.steps, true);
    ExpectSameNodes(run, single, c.name);
    // The running sums hold for what is appended after the run, and for the finish.
    ASSERT_TRUE(host::AddLineNode(single, {-1.0, 5.0}));
    // For the rows that end closed, this append also has to clear the flag that the run set.
    ASSERT_TRUE(host::AddLineNode(run, {-1.0, 5.0}));
    host::FinishEntity(single);
    host::FinishEntity(run);
    ExpectSameNodes(run, single, c.name);
  }
}

TEST_F(ClosingRules, ARunStopsAtARefusedNodeAndUndoesAsOneStep) {
  host::Handle path = 0;
  // Drawn in a command of its own, so that the later undo takes back the run and not the path.
  RunCommand([&] { path = DrawPath("M 0 0 L 1 0"); });
  const host::Box2D before = BoxOf(path);
  const std::vector<host::NodeStep> steps = {
      {false, {}, {}, {1, 1}}, {true, {0, 1}, {NAN, 1}, {0, 0}}, {false, {}, {}, {5, 5}}};
  RunCommand([&] { EXPECT_FALSE(host::AddNodeRun(path, steps)); });
  EXPECT_EQ(NodeCount(path), 3u);
  EXPECT_EQ(host::GetEntityRecord(path).box().max.y, 1.0);
  RunCommand([] { EXPECT_TRUE(host::Undo()); });
  EXPECT_EQ(NodeCount(path), 2u);
  EXPECT_EQ(host::GetEntityRecord(path).box(), before);
}

}  // namespace
}  // namespace sarvello::test
