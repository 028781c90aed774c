// The smooth path command on the document: what replaces the selection, in which layers and
// selection order, one undo step, and failures that leave the drawing as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/tracing/smoothing/smoothing_tolerance.h"
#include "tests/support/kelvra_command_test.h"

namespace sarvello::test {
namespace {

using host::Handle;

// Smooth runs the command on the given handles and returns 1 when paths were replaced, 0 when
// nothing was done. Selection then reads from the host what is selected afterwards, in order.
class SmoothPathTest : public KelvraCommandTest {
 protected:
  int Smooth(const std::vector<Handle>& selected, std::int16_t smoothness = 50) {
    // The parameters outlive the call, so smoothness is set on each run; the default of 50 means a
    // tolerance of 0.006.
    params_.smoothness = smoothness;
    return RunOn(selected, HF_SmoothPath, params_);
  }
  static std::vector<Handle> Selection() {
    std::vector<Handle> selected;
    for (std::uint32_t i = 0; i < host::GetHostState().selection_count; ++i) {
      selected.push_back(host::GetSelectionSlot(i));
    }
    return selected;
  }
  host::SmoothPathParams params_;
};

// Area 0.5 and width 1, so triangles two units apart do not touch and each adds 0.5 to a compound.
std::vector<host::Point2D> Triangle(double x) { return {{x, 0}, {x + 1, 0}, {x, 1}}; }

TEST(SmoothingTolerance, FollowsTheSmoothnessTable) {
  struct Case {
    std::int16_t smoothness;
    double tolerance;
  };
  // The cases follow separate straight pieces. Up to 40 a step adds 0.00005, so 39 gives 0.002 +
  // 0.00195; from there to 65 a step adds 0.0002, so 51 gives 0.004 + 0.0022. From 66 to 100 the
  // rise equals 34 steps of 0.000342. The first piece also holds below zero, where -40 gives 0.
  const Case cases[] = {{0, 0.002},  {39, 0.00395},  {40, 0.004},  {50, 0.006}, {51, 0.0062},
                        {65, 0.009}, {66, 0.009372}, {100, 0.021}, {-40, 0.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(kelvra::SmoothingTolerance(c.smoothness), c.tolerance, 1e-15) << c.smoothness;
  }
}

// The curve is replaced, not edited: the line has a new handle and becomes the selection. A single
// undo brings the curve back under its old handle, so deleting and creating form one step.
TEST_F(SmoothPathTest, AFlatCurveBecomesOneLine) {
  const Handle curve = DrawPath("M 0 0 C 1 0.001 2 0.001 3 0");
  EXPECT_EQ(Smooth({curve}), 1);
  EXPECT_EQ(status_.status, host::StatusWord::kDone);
  const Handle line = OnlyObject(CurrentLayer());
  EXPECT_NE(line, curve);
  EXPECT_EQ(NodeCount(line), 2U);
  ExpectBox(BoxOf(line), {{0, 0}, {3, 0}}, 1e-12);
  EXPECT_EQ(Selection(), std::vector<Handle>{line});
  EXPECT_TRUE(MessagesShown().empty());

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(CurrentLayer()), std::vector<Handle>{curve});
}

TEST_F(SmoothPathTest, AStraightPolylineBecomesOneLine) {
  const Handle polyline = DrawPath("M 0 0 L 1 0 L 2 0 L 3 0 L 4 0 L 5 0");
  EXPECT_EQ(Smooth({polyline}), 1);
  const Handle line = OnlyObject(CurrentLayer());
  EXPECT_EQ(NodeCount(line), 2U);
  EXPECT_FALSE(IsClosed(line));
  ExpectBox(BoxOf(line), {{0, 0}, {5, 0}}, 1e-12);
}

TEST_F(SmoothPathTest, AFlattenedCircleStaysRoundWithFewNodes) {
  // A circle of radius 1 as a polygon of 720 sides: every smoothness keeps it within its
  // tolerance, with a handful of nodes.
  for (std::int16_t smoothness : {std::int16_t{0}, std::int16_t{50}, std::int16_t{100}}) {
    // A side spans half a degree and stays within 0.00001 of the circle, far below the smallest
    // tolerance of 0.002, so the limits below measure the smoothing and not the polygon.
    std::vector<host::Point2D> polygon;
    for (int i = 0; i < 720; ++i) {
      const double a = 2 * std::numbers::pi * i / 720;
      polygon.push_back({std::cos(a), std::sin(a)});
    }
    const Handle circle = DrawPolygon(polygon);
    EXPECT_EQ(Smooth({circle}, smoothness), 1) << smoothness;
    const Handle smoothed = OnlyObject(CurrentLayer());
    EXPECT_TRUE(IsClosed(smoothed)) << smoothness;
    EXPECT_LE(NodeCount(smoothed), 13U) << smoothness;
    const double tolerance = kelvra::SmoothingTolerance(smoothness);
    // A ring as wide as the tolerance around the unit circle has an area of about 2 pi times the
    // tolerance, for example 0.0126 at smoothness 0.
    EXPECT_NEAR(SignedArea(smoothed), std::numbers::pi, 2 * std::numbers::pi * tolerance)
        << smoothness;
    ExpectBox(BoxOf(smoothed), {{-1, -1}, {1, 1}}, 2 * tolerance);
    // Cleared so that OnlyObject finds a single object in the next pass.
    host::DeleteEntity(smoothed);
  }
}

TEST_F(SmoothPathTest, ACompoundComesBackAsItsPaths) {
  const Handle compound = DrawCompound({Triangle(0), Triangle(2), Triangle(4)});
  EXPECT_EQ(Smooth({compound}), 1);
  const std::vector<Written> written = WrittenIn(CurrentLayer());
  ASSERT_EQ(written.size(), 3U);
  // The compound is not rebuilt: each member returns as a path of its own with one outline.
  for (const Written& w : written) {
    EXPECT_TRUE(host::GetEntityRecord(w.object).IsContainer(host::SubKind::kPath));
    ASSERT_EQ(w.areas.size(), 1U);
    EXPECT_NEAR(w.areas[0], 0.5, 1e-12);
  }
  EXPECT_EQ(Selection().size(), 3U);
  EXPECT_TRUE(host::GetEntityRecord(compound).dead);

  ASSERT_TRUE(host::Undo());
  EXPECT_EQ(ObjectsIn(CurrentLayer()), std::vector<Handle>{compound});
  EXPECT_NEAR(SignedArea(compound), 1.5, 1e-12);
}

TEST_F(SmoothPathTest, NewPathsStayInTheirLayersInTheOrderTheLayersAreMet) {
  const Handle red = host::GetLayerForColor(host::lists::kDrawingLayers,
                                            host::CreateColorLayer("Red", {200, 0, 0}));
  const Handle black = DrawPolygon(Triangle(0));
  const Handle in_red = DrawPolygon(Triangle(2), red);
  // The red triangle is drawn last but selected first, so its layer is met first and its new path
  // leads the new selection.
  EXPECT_EQ(Smooth({in_red, black}), 1);
  const Handle new_red = OnlyObject(red);
  const Handle new_black = OnlyObject(CurrentLayer());
  EXPECT_EQ(Selection(), (std::vector<Handle>{new_red, new_black}));
}

TEST_F(SmoothPathTest, AGroupIsDeletedAsAGroup) {
  const Handle a = DrawPolygon(Triangle(0));
  const Handle b = DrawPolygon(Triangle(2));
  const Handle group = host::DefineEntityGroup(5);
  host::SetEntityGroup(a, 5);
  host::SetEntityGroup(b, 5);
  // Just the group's handle is passed. The members are reached through it and deleted with it, and
  // the two new paths belong to no group.
  EXPECT_EQ(Smooth({group}), 1);
  EXPECT_TRUE(host::GetEntityRecord(group).dead);
  EXPECT_TRUE(host::GetEntityRecord(a).dead);
  EXPECT_EQ(Selection().size(), 2U);
  for (Handle made : Selection()) EXPECT_EQ(host::GetGroupOfMember(made), host::kNoHandle);
}

TEST_F(SmoothPathTest, NothingSelectedDoesNothing) {
  // The triangle is drawn but not selected; it must stay, so an empty selection does not mean the
  // whole layer.
  DrawPolygon(Triangle(0));
  EXPECT_EQ(Smooth({}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_EQ(ObjectsIn(CurrentLayer()).size(), 1U);
}

TEST_F(SmoothPathTest, ASelectionWithoutPathsDoesNothing) {
  const auto empty = host::BeginPathEntity(CurrentList(), host::SubKind::kCompound, 0);
  ASSERT_TRUE(empty);
  ASSERT_TRUE(host::FinishEntity(empty->object));  // a compound without members
  // A selected object without paths counts as nothing to do, not as an error: it is kept and no
  // message appears.
  EXPECT_EQ(Smooth({empty->object}), 0);
  EXPECT_EQ(status_.status, host::StatusWord::kNothingDone);
  EXPECT_FALSE(host::GetEntityRecord(empty->object).dead);
  EXPECT_TRUE(MessagesShown().empty());
}

// The first path repeats a node, the second is a lone cubic ending where it starts. The valid
// triangle is selected ahead of them, so it must also be left alone when the later path is
// refused.
TEST_F(SmoothPathTest, APathTheSmootherRefusesLeavesTheDrawingAsItWas) {
  const Handle triangle = DrawPolygon(Triangle(0));
  for (const char* refused : {"M 0 0 L 1 0 L 1 0 L 2 0", "M 0 0 C 2 2 -2 2 0 0"}) {
    const Handle path = DrawPath(refused);
    EXPECT_EQ(Smooth({triangle, path}), 0) << refused;
    EXPECT_EQ(status_.status, host::StatusWord::kNothingDone) << refused;
    EXPECT_TRUE(MessagesShown().empty()) << refused;
    EXPECT_EQ(ObjectsIn(CurrentLayer()), (std::vector<Handle>{triangle, path})) << refused;
    // Depth 0 shows that no document change is left open after the failure.
    EXPECT_EQ(host::DocumentChangeDepth(), 0);
    EXPECT_FALSE(host::GetEntityRecord(triangle).dead);
    host::DeleteEntity(path);
  }
}

}  // namespace
}  // namespace sarvello::test
