// Exact offset copies of document objects: copies by side and count, compounds into their own
// compound or straight into the target, open paths as capped bands, groups and texts through
// copies of their paths, and failures that leave nothing half-built behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/text.h"
#include "kelvra/regions/exact_offset/offset_entity.h"
#include "tests/support/kelvra_command_test.h"

namespace kelvra::testing {
namespace {

using host::Handle;
using sarvello::test::AbsoluteArea;
using sarvello::test::CopyGlyphPaths;
using sarvello::test::CurrentList;
using sarvello::test::DrawCompound;
using sarvello::test::DrawPolygon;
using sarvello::test::DrawRectangle;
using sarvello::test::DrawWord;
using sarvello::test::IsClosed;

constexpr double kPi = std::numbers::pi;
// Joins and sides are plain integers with the same values: a mitre and the outside are both 2, a
// round join and the inside both 1. Arguments passed in the wrong order therefore compile without
// complaint.
constexpr std::int16_t kMiter = 2;
constexpr std::int16_t kRound = 1;
constexpr std::int16_t kInside = 1;
constexpr std::int16_t kOutside = 2;

// Runs each offset as a command and finds the copies by comparing handles, so a test notes the
// newest handle before the call and treats anything above it in the list as made by the call.
class OffsetEntityTest : public sarvello::test::KelvraCommandTest {
 protected:
  /// The digitizer's call: tolerance 0.0001, factor 0.1, round caps, not nested.
  std::int16_t Offset(Handle object, Handle target, double distance, std::int16_t side,
                      std::int16_t count = 1, std::int16_t join = kMiter, bool use_target = false) {
    // Starts at a value that is neither success (0) nor failure (1) in these tests, so a command
    // body that did not run cannot pass for either.
    std::int16_t result = -1;
    RunCommand([&] {
      result = OffsetEntity(object, target, distance, 0.0001, 0.1, side, count, join, kRound,
                            use_target ? 1 : 0, 0);
      host::SetBusyState(host::BusyState::kEnd);  // the caller's to end
    });
    return result;
  }

  /// The objects of a list made after `before`, in order.
  static std::vector<Handle> NewMembers(Handle list, Handle before) {
    // Relies on later objects having greater handles. With `before` at 0 the whole list is
    // returned, which is how the parts of a new compound are read.
    std::vector<Handle> made;
    for (Handle object : host::Members(list)) {
      if (object > before) made.push_back(object);
    }
    return made;
  }
};

/// Every node after the start is a curve node.
bool AllCurveNodes(Handle path) {
  // Stays true until a node is seen, so a path without nodes gives false rather than passing with
  // nothing checked.
  bool first = true;
  for (Handle node : host::Members(path)) {
    if (!first && host::GetEntityRecord(node).kind != host::EntityKind::kCurveNode) return false;
    first = false;
  }
  return !first;
}

// Keeps the order of the objects but drops the sense of each outline, as the areas are absolute.
std::vector<double> Areas(const std::vector<Handle>& objects) {
  std::vector<double> areas;
  for (Handle object : objects) areas.push_back(AbsoluteArea(object));
  return areas;
}

TEST_F(OffsetEntityTest, SquareCopiesBySideAndCount) {
  struct Case {
    std::int16_t side;
    double distance;
    std::int16_t count;
    std::vector<double> areas;
  };
  // Mitred corners keep the copies square, so the areas are exact: three steps outward give sides
  // of 2.2, 2.4 and 2.6, and 0.9 inward leaves a side of 0.2. At 1.5 inward, more than half the
  // side, nothing is left, and that is still a success with no copies.
  const Case cases[] = {
      {kOutside, 0.1, 3, {4.84, 5.76, 6.76}},
      {kInside, 0.9, 1, {0.04}},
      {kInside, 1.5, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // Drawn afresh in each round, so that its handle marks off this round's copies from anything
    // made earlier.
    const Handle square = DrawRectangle({0, 0}, {2, 2});
    ASSERT_EQ(Offset(square, CurrentList(), c.distance, c.side, c.count), 0);
    const std::vector<Handle> copies = NewMembers(CurrentList(), square);
    const std::vector<double> areas = Areas(copies);
    ASSERT_EQ(areas.size(), c.areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) EXPECT_NEAR(areas[i], c.areas[i], 1e-9);
    for (Handle copy : copies) {
      EXPECT_TRUE(IsClosed(copy));
      EXPECT_TRUE(AllCurveNodes(copy));
    }
    EXPECT_NEAR(AbsoluteArea(square), 4.0, 1e-12);  // the source is only read
    for (Handle copy : copies) host::DeleteEntity(copy);
    host::DeleteEntity(square);
  }
}

TEST_F(OffsetEntityTest, AClockwiseSquareTakesItsSideFromItsDirection) {
  const Handle square = DrawPolygon({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
  // Outward must still grow the square to a side of 2.2. Were the side taken without regard to the
  // direction of the outline, the copy would shrink to 1.8 and an area of 3.24.
  ASSERT_EQ(Offset(square, CurrentList(), 0.1, kOutside), 0);
  const std::vector<double> areas = Areas(NewMembers(CurrentList(), square));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_NEAR(areas[0], 4.84, 1e-9);
}

TEST_F(OffsetEntityTest, AnOpenLineBecomesOneClosedBandWithRoundCaps) {
  const Handle line = sarvello::test::DrawPath("M 0 0 L 4 0");
  ASSERT_FALSE(IsClosed(line));
  ASSERT_EQ(Offset(line, CurrentList(), 0.5, kOutside), 0);
  const std::vector<Handle> copies = NewMembers(CurrentList(), line);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(IsClosed(copies[0]));
  EXPECT_TRUE(AllCurveNodes(copies[0]));
  // The band reaches 0.5 to both sides of the line: a 4 by 1 rectangle and two half discs of
  // radius 0.5, about 4.785 together. The margin is wide because the caps are drawn with curve
  // nodes, which only approximate a circle.
  EXPECT_NEAR(AbsoluteArea(copies[0]), 4.0 + kPi * 0.25, 0.01);
  const host::Box2D box = sarvello::test::BoxOf(copies[0]);
  EXPECT_NEAR(box.min.x, -0.5, 1e-6);
  EXPECT_NEAR(box.max.x, 4.5, 1e-6);
}

TEST_F(OffsetEntityTest, ACompoundGetsItsOwnCompoundUnlessTheTargetTakesTheParts) {
  // An outline with a hole: parts take the sign from the side alone, so outward grows the
  // outline and shrinks the hole.
  const auto draw = [] {
    // The hole is listed clockwise and the outline counter-clockwise, so a side worked out from
    // each part's own direction would grow both.
    return DrawCompound({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 3}, {3, 3}, {3, 1}}});
  };
  const Handle compound = draw();
  ASSERT_EQ(Offset(compound, CurrentList(), 0.25, kOutside), 0);
  std::vector<Handle> made = NewMembers(CurrentList(), compound);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_TRUE(host::GetEntityRecord(made[0]).IsContainer(host::SubKind::kCompound));
  const std::vector<double> parts = Areas(NewMembers(made[0], 0));
  ASSERT_EQ(parts.size(), 2u);
  // Each edge moves by 0.25, so the outline's side goes from 4 to 4.5 and the hole's from 2 to
  // 1.5.
  EXPECT_NEAR(parts[0], 4.5 * 4.5, 1e-9);
  EXPECT_NEAR(parts[1], 1.5 * 1.5, 1e-9);

  // A second compound drawn after the first call has a greater handle than that call's results,
  // which keeps them out of the second count.
  const Handle again = draw();
  ASSERT_EQ(Offset(again, CurrentList(), 0.25, kOutside, 1, kMiter, true), 0);
  made = NewMembers(CurrentList(), again);
  ASSERT_EQ(made.size(), 2u);
  for (Handle path : made)
    EXPECT_TRUE(host::GetEntityRecord(path).IsContainer(host::SubKind::kPath));
  EXPECT_NEAR(AbsoluteArea(made[0]), 4.5 * 4.5, 1e-9);
}

TEST_F(OffsetEntityTest, AGroupIsOffsetPathByPath) {
  const Handle a = DrawRectangle({0, 0}, {1, 1});
  const Handle b = DrawRectangle({3, 0}, {4, 1});
  const Handle group = host::DefineEntityGroup(7);
  host::SetEntityGroup(a, 7);
  host::SetEntityGroup(b, 7);
  // The group and its members are sources, so the mark has to be the newest of them; otherwise a
  // source could be counted as a copy.
  const Handle before = std::max(group, b);
  // The fixture checks that the scratch list of copies is empty when the call is over.
  ASSERT_EQ(Offset(group, CurrentList(), 0.5, kOutside), 0);
  const std::vector<double> areas = Areas(NewMembers(CurrentList(), before));
  ASSERT_EQ(areas.size(), 2u);
  // Each unit square grows to a side of 2. The copies span x from -0.5 to 1.5 and from 2.5 to 4.5,
  // so they stay apart.
  EXPECT_NEAR(areas[0], 4.0, 1e-9);
  EXPECT_NEAR(areas[1], 4.0, 1e-9);
}

TEST_F(OffsetEntityTest, AFailureLeavesNoHalfBuiltCompoundAndNoScratchCopies) {
  // The square's copy is written first; the line's round caps then reach beyond the largest
  // coordinate, which the host refuses.
  const Handle square = DrawRectangle({0, 0}, {2, 2});
  const Handle line = sarvello::test::DrawPath("M 1.7e308 0 L 1.75e308 0");
  const auto built = host::BeginPathEntity(CurrentList(), host::SubKind::kCompound, 0);
  ASSERT_TRUE(built);
  ASSERT_TRUE(host::AddToCompound(std::vector<Handle>{square, line}, built->object));
  ASSERT_TRUE(host::FinishEntity(built->object));
  const Handle group = host::DefineEntityGroup(3);
  host::SetEntityGroup(built->object, 3);
  const Handle before = std::max(line, group);
  // The same compound is offset directly and then through its group, so the failure has to be
  // cleaned up on both ways in. The mark stays the same, so the second round also sees anything
  // the first left alive.
  for (Handle object : {built->object, group}) {
    SCOPED_TRACE(object);
    // The square's copy stays near 1e308, which a double can hold, but 1.75e308 + 1e308 lies
    // beyond the largest double, about 1.797e308.
    EXPECT_EQ(Offset(object, CurrentList(), 1e308, kOutside, 1, kRound), 1);
    for (Handle made : NewMembers(CurrentList(), before)) {
      // An object that was removed may still be met in the list, so the test asks for its dead
      // flag instead of an empty list.
      EXPECT_TRUE(host::GetEntityRecord(made).dead) << "left behind: " << made;
    }
  }
}

TEST_F(OffsetEntityTest, ARefusedTargetIsAFailure) {
  const Handle square = DrawRectangle({0, 0}, {2, 2});
  EXPECT_EQ(Offset(square, 999999, 0.1, kOutside), 1);
}

/// Points along a path's nodes: `per_node` to each line or curve.
void SamplePath(Handle path, int per_node, std::vector<Point2D>& points) {
  Point2D previous;
  bool first = true;
  for (Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    // The first node only gives the starting point; each later node describes the piece that ends
    // at it.
    if (first) {
      previous = record.first();
      first = false;
      continue;
    }
    if (const auto* curve = record.As<host::CurveControl>()) {
      const host::Cubic cubic{previous, curve->control1, curve->control2, curve->end};
      // Samples begin at the piece's start and stop short of its end: with 8 per node the
      // parameters run from 0 to 0.875. The next piece supplies the shared node, so it is not
      // sampled twice.
      for (int k = 0; k < per_node; ++k) points.push_back(cubic.At(double(k) / per_node));
      previous = curve->end;
    } else {
      for (int k = 0; k < per_node; ++k) {
        points.push_back(host::Lerp(previous, record.first(), double(k) / per_node));
      }
      previous = record.first();
    }
  }
}

// Walks down through containers until it reaches paths, so compounds and single paths can be
// sampled alike.
void SampleObject(Handle object, int per_node, std::vector<Point2D>& points) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) return SamplePath(object, per_node, points);
  for (Handle member : host::Members(object)) SampleObject(member, per_node, points);
}

TEST_F(OffsetEntityTest, LetterCopiesLieAtTheirDistance) {
  const Handle text = DrawWord("Sog", {.font = "DejaVu Serif"});
  ASSERT_NE(text, 0u);

  std::vector<Point2D> source;
  const std::vector<Handle> glyphs = CopyGlyphPaths(text);
  ASSERT_FALSE(glyphs.empty());
  // The source is sampled far more finely than the copies, 300 points to a node against 8, because
  // the distance is measured to the nearest sample and gaps between samples would add to the
  // error.
  for (const Handle glyph : glyphs) SampleObject(glyph, 300, source);
  // The glyph copies are needed only for their points. They are cleared before the offset runs,
  // and their handles are not used afterwards.
  host::ClearEntityList(host::lists::kFirstScratch);

  for (const auto& [side, distance] : {std::pair{kOutside, 0.04}, std::pair{kInside, 0.015}}) {
    SCOPED_TRACE(distance);
    // Read again in each round, so that the outward copies count as old when the inward ones are
    // collected.
    const Handle before = host::GetEntityRecord(host::ListHeadOf(CurrentList())).last;
    // Round joins keep the corners at the distance as well; a mitre tip at a right angle would lie
    // about 1.41 times as far away.
    ASSERT_EQ(Offset(text, CurrentList(), distance, side, 1, kRound), 0);
    const std::vector<Handle> made = NewMembers(CurrentList(), before);
    ASSERT_FALSE(made.empty());
    std::vector<Point2D> samples;
    for (Handle object : made) SampleObject(object, 8, samples);
    double worst = 0.0;
    for (const Point2D& p : samples) {
      double nearest = INFINITY;
      for (const Point2D& q : source) nearest = std::min(nearest, host::PointDistance(p, q));
      // The absolute difference catches points too near as well as too far. If the source had no
      // samples, the nearest distance would stay infinite and the check would fail.
      worst = std::max(worst, std::fabs(nearest - distance));
    }
    EXPECT_LT(worst, 0.15 * distance);
  }
}

}  // namespace
}  // namespace kelvra::testing
