// Straightening runs of marked nodes: which segments merge, what the merged nodes are, and the
// closing vertex of a closed path.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/params/node_editing.h"
#include "host/path_queries.h"
#include "host/selection.h"
#include "host/state.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"
#include "tormid/exports.h"

namespace sarvello::test {
namespace {

using host::EntityKind;
using host::Handle;
using host::Point2D;

void MarkAllNodes(Handle path) {
  for (Handle node : host::Members(path)) {
    host::EditEntityRecord(node)->code |= host::node_code::kMark;
  }
}

std::vector<EntityKind> NodeKinds(Handle path) {
  std::vector<EntityKind> kinds;
  for (Handle node : host::Members(path)) kinds.push_back(host::GetEntityRecord(node).kind);
  return kinds;
}

class CurveToLineTest : public CommandTest {
 protected:
  int Straighten(const std::vector<Handle>& selected) {
    params_.angle = 0.0;
    return RunOn(selected, &HF_CurveToLine, params_);
  }
  host::CurveToLineParams params_;
};

TEST_F(CurveToLineTest, MarkedRunsInLineBecomeOneLine) {
  struct Case {
    std::string_view path;
    std::vector<Point2D> nodes;
    bool closed;
  };
  const std::vector<Case> cases = {
      // A run collapses step by step into one segment.
      {"M 0 0 L 1 0 L 2 0 L 3 0", {{0, 0}, {3, 0}}, false},
      // Within 15 degrees counts as in line; a corner stays.
      {"M 0 0 L 1 0 L 2 0.2 L 2 3", {{0, 0}, {2, 0.2}, {2, 3}}, false},
      // The middle of an edge goes; the corners stay.
      {"M 0 0 L 2 0 L 4 0 L 4 4 L 0 4 Z", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true},
      // A start in the middle of an edge: the closing vertex merges and the start moves on.
      {"M 2 0 L 4 0 L 4 4 L 0 4 L 0 0 Z", {{4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}}, true},
      // A bent curve stays, and so does the vertex before it.
      {"M 0 0 L 1 0 C 2 1 3 1 4 0", {{0, 0}, {1, 0}, {4, 0}}, false},
      // A curve bent less than 15 degrees from its chord counts as straight.
      {"M 0 0 L 1 0 C 1.5 0.1 2.5 0.1 3 0", {{0, 0}, {3, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Handle path = DrawPath(c.path);
    MarkAllNodes(path);
    EXPECT_EQ(Straighten({path}), 1);
    EXPECT_EQ(status_.status, host::StatusWord::kDone);
    EXPECT_EQ(params_.angle, 15.0);
    EXPECT_EQ(NodePoints(path), c.nodes);
    EXPECT_EQ(host::IsClosedPath(path), c.closed);
  }
}

TEST_F(CurveToLineTest, AStraightCurveBecomesAMarkedLine) {
  const Handle path = DrawPath("M 0 0 L 1 0 C 1.5 0 2.5 0 3 0 L 3 2");
  MarkAllNodes(path);
  EXPECT_EQ(Straighten({path}), 1);
  EXPECT_EQ(NodePoints(path), (std::vector<Point2D>{{0, 0}, {3, 0}, {3, 2}}));
  EXPECT_EQ(NodeKinds(path), (std::vector<EntityKind>{EntityKind::kStartNode, EntityKind::kLineNode,
                                                      EntityKind::kLineNode}));
  for (Handle node : host::Members(path)) {
    if (host::GetEntityRecord(node).kind == EntityKind::kStartNode) continue;
    EXPECT_TRUE(host::TestNodeCodeFlag(host::GetEntityRecord(node).code));
  }
  host::Undo();
  EXPECT_EQ(NodePoints(path), (std::vector<Point2D>{{0, 0}, {1, 0}, {3, 0}, {3, 2}}));
}

TEST_F(CurveToLineTest, OnlyMarkedNodesMergeAndAClosedLoopOfTwoSegmentsStays) {
  const Handle unmarked = DrawPath("M 0 0 L 1 0 L 2 0");
  const Handle partly = DrawPath("M 0 5 L 1 5 L 2 5 L 3 5");
  host::EditEntityRecord(host::GetEntityRecord(host::GetEntityRecord(partly).child).last)->code |=
      host::node_code::kMark;
  const Handle loop = DrawPath("M 0 10 L 2 10 C 2 11 0 11 0 10 Z");
  MarkAllNodes(loop);
  EXPECT_EQ(Straighten({unmarked, partly, loop}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  EXPECT_EQ(NodePoints(unmarked).size(), 3U);
  EXPECT_EQ(NodePoints(partly).size(), 4U);
  EXPECT_EQ(NodePoints(loop).size(), 3U);
  EXPECT_TRUE(host::IsClosedPath(loop));
}

TEST_F(CurveToLineTest, NothingSelectedIsRefused) {
  EXPECT_EQ(Straighten({}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(MessagesShown(), (std::vector<int>{36}));
}

}  // namespace
}  // namespace sarvello::test
