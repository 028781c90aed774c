// A path's running sums across edits of its last node: rewriting it in place or deleting it
// leaves the same box, signed area and closing behaviour as building the path anew. So do paths
// built side by side, more of them than the running sums are kept for.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/state.h"
#include "tests/support/document_test.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace sarvello::test {
namespace {

using host::Cubic;
using host::Handle;
using host::Point2D;

class LastNodeSumsTest : public DocumentTest {
 protected:
  /// A path from (0, 0) through the points by lines, then the curve when there is one.
  static Handle Build(const std::vector<Point2D>& points, const std::optional<Cubic>& curve) {
    const auto path = host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
    host::AddFirstNode(path->head, {0, 0});
    for (Point2D point : points) host::AddLineNode(path->head, point);
    if (curve) host::AddCurveNode(path->head, curve->p1, curve->p2, curve->p3);
    host::FinishEntity(path->object);
    return path->object;
  }
  static Handle LastNode(Handle path) {
    return host::GetEntityRecord(host::GetEntityRecord(path).child).last;
  }
  static void ExpectSameSums(Handle edited, Handle fresh) {
    ExpectBox(BoxOf(edited), BoxOf(fresh), 0.0);
    EXPECT_EQ(SignedArea(edited), SignedArea(fresh));
    EXPECT_EQ(host::IsClosedPath(edited), host::IsClosedPath(fresh));
  }
};

TEST_F(LastNodeSumsTest, RewritingTheLastCurveGivesTheSumsOfTheNewPath) {
  RunCommand([&]() -> bool {
    const std::vector<Point2D> lines = {{4, 0}, {4, 3}};
    // The first curve bulges far out; its rewrite shrinks the box again.
    const Handle edited = Build(lines, Cubic{{4, 3}, {9, 9}, {-5, 9}, {1, 3}});
    const Cubic rewritten{{4, 3}, {3, 4}, {1, 4}, {0.5, 2}};
    const Handle node = LastNode(edited);
    EXPECT_TRUE(host::LoadEntity(node));
    auto* control = host::EntityBuffer().As<host::CurveControl>();
    if (control == nullptr) {
      ADD_FAILURE() << "a curve node without its control record";
      return false;
    }
    *control = {rewritten.p1, rewritten.p2, rewritten.p3};
    EXPECT_TRUE(host::ReplaceEntity(node));
    host::FinishEntity(edited);
    ExpectSameSums(edited, Build(lines, rewritten));
    return true;
  });
}

TEST_F(LastNodeSumsTest, DeletingLastNodesOneByOneGivesTheSumsOfTheShorterPath) {
  RunCommand([&]() -> bool {
    const Handle edited =
        Build({{4, 0}, {4, 3}, {8, 8}}, Cubic{{8, 8}, {12, -6}, {-4, -6}, {0, 0}});
    const Handle fresh = Build({{4, 0}, {4, 3}, {8, 8}}, std::nullopt);
    EXPECT_TRUE(host::DeleteEntity(LastNode(edited)));
    host::FinishEntity(edited);
    ExpectSameSums(edited, fresh);
    EXPECT_TRUE(host::DeleteEntity(LastNode(edited)));
    EXPECT_TRUE(host::DeleteEntity(LastNode(fresh)));
    host::FinishEntity(edited);
    host::FinishEntity(fresh);
    EXPECT_EQ(SignedArea(edited), SignedArea(fresh));
    ExpectBox(BoxOf(edited), {{0, 0}, {4, 3}}, 0.0);
    // Appending after the deletions closes on the start as a fresh path does.
    EXPECT_TRUE(host::AddLineNode(host::GetEntityRecord(edited).child, {0, 0}));
    EXPECT_TRUE(host::IsClosedPath(edited));
    return true;
  });
}

TEST_F(LastNodeSumsTest, PathsBuiltSideBySideEndAsPathsBuiltAlone) {
  // More paths than sums are kept for, each grown by one node in turn: every append after the
  // first round finds its path's sums gone and works them out again.
  constexpr int kPaths = 6000;
  auto start = [](int i) {
    const int row = i / 100;
    return Point2D{static_cast<double>(i % 100), static_cast<double>(row)};
  };
  auto corners = [&](int i) {
    const auto [x, y] = start(i);
    // Every other triangle runs clockwise; each closes on its start.
    const double turn = i % 2 == 0 ? 1.0 : -1.0;
    return std::vector<Point2D>{{x + 0.5, y}, {x + 0.5, y + 0.25 * turn}, {x, y}};
  };
  RunCommand([&]() -> bool {
    std::vector<host::PathBuild> side_by_side;
    for (int i = 0; i < kPaths; ++i) {
      side_by_side.push_back(*host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0));
      host::AddFirstNode(side_by_side.back().head, start(i));
    }
    for (std::size_t corner = 0; corner < 3; ++corner) {
      for (int i = 0; i < kPaths; ++i) {
        const Point2D at = corners(i)[corner];
        const Point2D bulge = at + Point2D{0.1, 0.3};
        if (corner == 1) {
          host::AddCurveNode(side_by_side[i].head, bulge, bulge, at);
        } else {
          host::AddLineNode(side_by_side[i].head, at);
        }
      }
    }
    for (const host::PathBuild& path : side_by_side) host::FinishEntity(path.object);
    for (int i = 0; i < kPaths; i += 97) {
      const auto alone = host::BeginPathEntity(CurrentList(), host::SubKind::kPath, 0);
      host::AddFirstNode(alone->head, start(i));
      const std::vector<Point2D> at = corners(i);
      host::AddLineNode(alone->head, at[0]);
      const Point2D bulge = at[1] + Point2D{0.1, 0.3};
      host::AddCurveNode(alone->head, bulge, bulge, at[1]);
      host::AddLineNode(alone->head, at[2]);
      host::FinishEntity(alone->object);
      const Handle built = side_by_side[i].object;
      ExpectSameSums(built, alone->object);
      EXPECT_TRUE(host::IsClosedPath(built)) << "path " << i;
      EXPECT_EQ(host::GetEntityRecord(built).Has(host::entity_flag::kSolid), i % 2 == 0)
          << "path " << i;
    }
    // The first path's sums are long gone: dropping its last node still gives the shorter path.
    EXPECT_TRUE(host::DeleteEntity(LastNode(side_by_side[0].object)));
    host::FinishEntity(side_by_side[0].object);
    const std::vector<Point2D> at = corners(0);
    const Point2D bulge = at[1] + Point2D{0.1, 0.3};
    ExpectSameSums(side_by_side[0].object, Build({at[0]}, Cubic{at[0], bulge, bulge, at[1]}));
    return true;
  });
}

}  // namespace
}  // namespace sarvello::test
