// A path's running sums across edits of its last node: rewriting it in place or deleting it
// leaves the same box, signed area and closing behaviour as building the path anew.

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

}  // namespace
}  // namespace sarvello::test
