// Cutting pieces out of paths, re-starting closed paths, and joining paths end to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::Arch;
using testing::CodesOf;
using testing::SquareA;
using testing::TestPath;

// Sums the segments one by one, so the pieces of a path can be checked against the whole:
// straight-sided paths to 1e-12, paths with cubics only loosely.
double PathLength(const PathRecord& path) {
  double length = 0.0;
  for (const Segment& segment : path.segments()) length += SegmentLength(segment);
  return length;
}

// Both parameters are given on the whole cubic, but the second cut is made on what the first one
// leaves, so it is rewritten in the caller's array: (0.75 - 0.25) / (1 - 0.25) = 2/3. Three joined
// cubics have 10 points; the 8 returned leave out the source's two ends, which puts the split
// points at indexes 2 and 5.
TEST(SplitCubicAt, RemapsTheSecondParameterAndSharesTheSplitPoints) {
  std::array<double, 2> parameters{0.25, 0.75};
  const std::vector<Point2D> points = *SplitCubicAt(Arch(), parameters);
  ASSERT_EQ(points.size(), 8u);
  EXPECT_NEAR(parameters[1], 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(points[2].x, Arch().At(0.25).x, 1e-12);
  EXPECT_NEAR(points[5].y, Arch().At(0.75).y, 1e-12);
  EXPECT_EQ(SplitCubicAt(Arch(), std::span<double>{}).code(), Code::kBadArgument);
  // A first split at the very end leaves a point to split: finite, no division by zero.
  std::array<double, 2> at_end{1.0, 1.0};
  const Result<std::vector<Point2D>> split = SplitCubicAt(Arch(), at_end);
  for (const Point2D& p : *split) EXPECT_TRUE(host::IsFinite(p));
}

// An arc adds four slots after its start: middle, centre, start angle with sweep, and end. Halving
// a sweep of pi/2 gives two of pi/4, so the middles lie at pi/8 and 3 pi/8, and the tail's start
// angle becomes pi/4. Copying the source's middle or angles would leave pieces that still describe
// the whole arc.
TEST(SplitElementAt, HalvesAQuarterCircle) {
  const PathRecord quarter = TestPath({1, 0}).Arc({0, 0}, kPi / 2);
  const Point2D at{std::sqrt(0.5), std::sqrt(0.5)};
  const ElementSplit halves = *SplitElementAt(quarter, 0, 0.5, at);
  const double sixteenth = kTwoPi / 16;
  EXPECT_EQ(halves.head.codes, quarter.codes);
  // The caller's point is stored unchanged in both pieces, so they meet exactly and not just
  // within rounding.
  EXPECT_EQ(halves.head.points[4], at);
  EXPECT_EQ(halves.tail.points[0], at);
  EXPECT_NEAR(std::atan2(halves.head.points[1].y, halves.head.points[1].x), sixteenth, 1e-12);
  EXPECT_NEAR(std::atan2(halves.tail.points[1].y, halves.tail.points[1].x), 3 * sixteenth, 1e-12);
  EXPECT_NEAR(halves.head.points[3].y, kPi / 4, 1e-15);
  EXPECT_NEAR(halves.tail.points[3].x, kPi / 4, 1e-15);
  EXPECT_NEAR(halves.tail.box.max.y, 1.0, 1e-12);
  // Slot 1 holds the arc's middle, which starts no element, so there is nothing to split there.
  EXPECT_EQ(SplitElementAt(quarter, 1, 0.5, at).code(), Code::kBadElement);
}

// Asking for one half alone must give exactly what the full split gives, so points, codes and
// boxes are compared without a tolerance. A slot names an element by its start point: the line
// after the cubic is slot 3, where the cubic ends.
TEST(SplitElementPiece, IsTheSplitsOwnPiece) {
  const PathRecord quarter = TestPath({1, 0}).Arc({0, 0}, kPi / 2);
  const PathRecord arch = TestPath(Arch().p0).Cubic(Arch().p1, Arch().p2, Arch().p3).Line({3, -1});
  struct Case {
    const PathRecord& path;
    std::int32_t slot;
    double t;
  };
  for (const Case& c : {Case{quarter, 0, 0.3}, Case{arch, 0, 0.6}, Case{arch, 3, 0.25}}) {
    const Point2D at = *EvalPathAt(c.path, c.slot, c.t, EvalOrder::kPoint);
    const ElementSplit both = *SplitElementAt(c.path, c.slot, c.t, at);
    const ElementPiece head = *SplitElementPiece(c.path, c.slot, c.t, at, SplitHalf::kHead);
    const ElementPiece tail = *SplitElementPiece(c.path, c.slot, c.t, at, SplitHalf::kTail);
    EXPECT_EQ(head.points, both.head.points) << c.slot;
    EXPECT_EQ(head.codes, both.head.codes) << c.slot;
    EXPECT_EQ(head.box, both.head.box) << c.slot;
    EXPECT_EQ(tail.points, both.tail.points) << c.slot;
    EXPECT_EQ(tail.codes, both.tail.codes) << c.slot;
    EXPECT_EQ(tail.box, both.tail.box) << c.slot;
  }
  EXPECT_EQ(SplitElementPiece(quarter, 1, 0.5, {}, SplitHalf::kTail).code(), Code::kBadElement);
}

TEST(MovePathEnd, ALastArcTurnsToItsNewEnd) {
  // A quarter circle whose end moves a little further round: the sweep, the middle and the box
  // follow the end.
  PathRecord quarter = TestPath({1, 0}).Arc({0, 0}, kPi / 2).Build();
  // The end passes the top of the circle by 1e-3, so the box has to reach left to cos(pi/2 +
  // 1e-3), about -0.001. The arc starts at angle 0, which makes the new sweep equal to the new end
  // angle and puts the middle at half of it.
  const double further = kPi / 2 + 1e-3;
  ASSERT_EQ(MovePathEnd(quarter, {std::cos(further), std::sin(further)}), Code::kDone);
  EXPECT_NEAR(quarter.points[3].y, further, 1e-12);
  EXPECT_NEAR(std::atan2(quarter.points[1].y, quarter.points[1].x), further / 2, 1e-12);
  EXPECT_NEAR(quarter.box.min.x, std::cos(further), 1e-12);
  // The path has a single element, so its element box and the path's box must both be renewed to
  // stay equal.
  EXPECT_EQ(quarter.element_boxes.back(), quarter.box);

  // A short arc closed onto its own start bounds nothing: its sweep goes to nothing, and so
  // does its box, however large its circle.
  const Point2D start{0.3, 0};
  // A sweep of 2e-4 on radius 0.3 is an arc 6e-5 long. Once the end lies on the start, the angle
  // between them could be taken as no turn or as a full one, and a full one would give a box 0.6
  // wide.
  PathRecord speck = TestPath(start).Arc({0, 0}, 2e-4).Build();
  ASSERT_EQ(MovePathEnd(speck, start), Code::kDone);
  EXPECT_NEAR(speck.points[3].y, 0.0, 1e-12);
  EXPECT_NEAR(BZ_Distptpt(speck.points[1], start), 0.0, 1e-12);
  EXPECT_LT(std::max(speck.box.Width(), speck.box.Height()), 1e-12);

  // Lines and cubics only move their end point.
  PathRecord arch =
      TestPath(Arch().p0).Cubic(Arch().p1, Arch().p2, Arch().p3).Line({3, -1}).Build();
  ASSERT_EQ(MovePathEnd(arch, {3, -2}), Code::kDone);
  EXPECT_EQ(arch.points.back(), (Point2D{3, -2}));
  // The line is the last element, so the cubic before it keeps its control at slot 2 while the
  // path's box follows the new end down to -2.
  EXPECT_EQ(arch.points[2], Arch().p2);
  EXPECT_EQ(arch.box.min.y, -2.0);
}

// The square's sides start at slots 0 to 3, so {1, 0.5} is (2, 1) and {2, 0.5} is (1, 2). With the
// flag true the end must follow the start along the path, and the reverse order is refused. With
// it false the piece may run on through the closing point: 1 + 2 + 2 + 1 = 6, which with the
// forward piece's 2 makes the whole 8. The closing point (0, 0) appears once, not as both an end
// and a start.
TEST(ExtractSubPath, WorkedCasesOnSquareA) {
  const PathRecord square = SquareA();
  const Point2D first_hit{2, 1};
  const Point2D second_hit{1, 2};
  const PathRecord forward =
      **ExtractSubPath(square, true, {1, 0.5}, first_hit, {2, 0.5}, second_hit);
  EXPECT_EQ(forward.points, (std::vector<Point2D>{{2, 1}, {2, 2}, {1, 2}}));
  EXPECT_EQ(forward.element_count, 2);

  const PathRecord round =
      **ExtractSubPath(square, false, {2, 0.5}, second_hit, {1, 0.5}, first_hit);
  EXPECT_EQ(round.points, (std::vector<Point2D>{{1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}}));
  EXPECT_NEAR(PathLength(round), 6.0, 1e-12);
  EXPECT_EQ(round.box, (Box2D{{0, 0}, {2, 2}}));
  EXPECT_EQ(ExtractSubPath(square, true, {2, 0.5}, second_hit, {1, 0.5}, first_hit).code(),
            Code::kBadArgument);
}

TEST(ExtractSubPath, EndsOnTheClosingPointAndOnNodes) {
  const PathRecord square = SquareA();
  // Positions {0, 0} and {3, 1} are the same point, so their order alone tells the whole square
  // from nothing. Going from the closing end to the start gives one tiny element, not an empty
  // record and not another round.
  const PathRecord whole = **ExtractSubPath(square, false, {0, 0}, {0, 0}, {3, 1}, {0, 0});
  EXPECT_EQ(whole.points, square.points);
  const PathRecord empty = **ExtractSubPath(square, false, {3, 1}, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(empty.element_count, 1);
  EXPECT_EQ(*PathIsTiny(empty), true);
  // The start at the end of one element moves across the node.
  const PathRecord half = **ExtractSubPath(square, true, {0, 1}, {2, 0}, {1, 0.5}, {2, 1});
  // {0, 1} and {1, 0} name the same node. Keeping the start on element 0 would put a line of no
  // length, from (2, 0) to (2, 0), in front of the piece.
  EXPECT_EQ(half.points, (std::vector<Point2D>{{2, 0}, {2, 1}}));
}

TEST(ExtractSubPath, PieceInsideOneCubicEndsExactlyAtTheGivenPoints) {
  const PathRecord arch = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  // The start point is moved 1e-10 off the curve on purpose: the piece must begin at the point it
  // was given and not at the one its parameter evaluates to.
  const Point2D from = Arch().At(0.2) + Point2D{1e-10, 0};
  const Point2D to = Arch().At(0.7);
  const PathRecord piece = **ExtractSubPath(arch, true, {0, 0.2}, from, {0, 0.7}, to);
  ASSERT_EQ(CodesOf(piece), (std::vector<int>{0, 3, 3, 2}));
  EXPECT_EQ(piece.points.front(), from);
  EXPECT_EQ(piece.points.back(), to);
  // The middle of the piece is the source at the middle parameter.
  const Point2D middle = *EvalPathAt(piece, 0, 0.5, EvalOrder::kPoint);
  // Cutting keeps the parameter linear, so 0.5 on the piece is 0.2 + 0.5 * (0.7 - 0.2) = 0.45 on
  // the source. The tolerance of 1e-9 leaves room for the shifted start point.
  EXPECT_NEAR(middle.x, Arch().At(0.45).x, 1e-9);
  EXPECT_NEAR(middle.y, Arch().At(0.45).y, 1e-9);
}

TEST(ExtractSubPath, MixedPathPiecesKeepTheirForm) {
  PathRecord path =
      TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}).Arc({2, 2}, kPi / 2);
  // The line takes slot 1, the cubic slots 2 to 4 and the arc slots 5 to 8, so the arc is
  // addressed by slot 4, the cubic's end.
  const Point2D on_arc = *EvalPathAt(path, 4, 0.5, EvalOrder::kPoint);
  const Point2D on_line = *EvalPathAt(path, 0, 0.5, EvalOrder::kPoint);
  const PathRecord piece = **ExtractSubPath(path, true, {0, 0.5}, on_line, {4, 0.5}, on_arc);
  EXPECT_EQ(CodesOf(piece), (std::vector<int>{0, 1, 3, 3, 2, 4, 5, 6, 7}));
  EXPECT_EQ(piece.points.front(), on_line);
  EXPECT_EQ(piece.points.back(), on_arc);

  // The conversion changes the path in place and gives each element a start slot of its own. The
  // line then starts at 0, the cubic at 2 and the arc at 6, so positions taken before it no longer
  // fit, apart from those on slot 0. The expected codes show these starts as 8, 9 and 10, and the
  // piece has to keep that form.
  ASSERT_EQ(short2long(path), Code::kDone);
  const Point2D on_arc_long = *EvalPathAt(path, 6, 0.5, EvalOrder::kPoint);
  const PathRecord long_piece =
      **ExtractSubPath(path, true, {0, 0.5}, on_line, {6, 0.5}, on_arc_long);
  EXPECT_EQ(CodesOf(long_piece), (std::vector<int>{8, 1, 9, 3, 3, 2, 10, 4, 5, 6, 7}));
  EXPECT_EQ(long_piece.element_count, 3);
}

/// Pieces between random positions on a closed path add up to the whole.
TEST(ExtractSubPath, RandomPiecesCoverTheClosedPathOnce) {
  const PathRecord path = TestPath({0, 0})
                              .Line({4, 0})
                              .Cubic({5, 1}, {5, 3}, {4, 4})
                              .Line({0, 4})
                              .Cubic({-1, 3}, {-1, 1}, {0, 0});
  // Random positions are drawn from listed element starts, because an arbitrary slot could be a
  // cubic's control point. Here the starts are 0, 1, 4 and 5.
  const std::vector<ElementRef> elements = *ListElements(path);
  // The fixed seed repeats the same positions on each run, so a failure can be reproduced.
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, elements.size() - 1);
  std::uniform_real_distribution<double> parameter(0.01, 0.99);
  const double total = PathLength(path);
  for (int i = 0; i < 200; ++i) {
    const PathPosition a{elements[pick(random)].slot, parameter(random)};
    const PathPosition b{elements[pick(random)].slot, parameter(random)};
    // Equal positions enclose nothing in either direction, so the two pieces would not add up to
    // the whole.
    if (a == b) continue;
    const Point2D pa = *EvalPathAt(path, a, EvalOrder::kPoint);
    const Point2D pb = *EvalPathAt(path, b, EvalOrder::kPoint);
    // The two calls swap the ends, so one of the pieces has to pass through the closing point.
    // Both positions may fall on one element; then one piece lies inside that element and the
    // other runs round the rest of the path.
    const PathRecord there = **ExtractSubPath(path, false, a, pa, b, pb);
    const PathRecord back = **ExtractSubPath(path, false, b, pb, a, pa);
    EXPECT_EQ(there.points.front(), pa);
    EXPECT_EQ(there.points.back(), pb);
    EXPECT_EQ(back.points.front(), pb);
    // Over the elements listed once by the caller, the pieces are the same.
    for (const auto& [from, from_point, to, to_point, piece] :
         {std::tuple{a, pa, b, pb, &there}, std::tuple{b, pb, a, pa, &back}}) {
      // This overload takes the element list from the caller, who can reuse it over many cuts as
      // long as the path does not change.
      const PathRecord listed =
          **ExtractSubPath(path, elements, false, from, from_point, to, to_point);
      EXPECT_EQ(listed.points, piece->points);
      EXPECT_EQ(listed.codes, piece->codes);
      EXPECT_EQ(listed.element_boxes, piece->element_boxes);
    }
    // Splitting a cubic changes the length estimate a little; lines add exactly.
    EXPECT_NEAR(PathLength(there) + PathLength(back), total, 0.05 * total);
    EXPECT_FALSE(PathIsInvalid(there));
    // The stored count must agree with the elements that can really be walked, also after pieces
    // were wrapped and split.
    EXPECT_EQ(ListElements(there)->size(), static_cast<std::size_t>(there.element_count));
  }
}

// Restarting inside the top side splits it in two, so four elements become five and the path both
// begins and ends at (1, 2). Restarting at a node splits nothing: the points are only rotated, and
// at the path's own start, named as {0, 0} or {3, 1}, they stay as they were. An open path has no
// closing point to run through and is refused.
TEST(CutPathBetween, RestartsTheSquareInsideAndAtNodes) {
  const PathRecord square = SquareA();
  const PathRecord restarted = *CutPathBetween(square, {2, 0.5}, {1, 2});
  EXPECT_EQ(restarted.points,
            (std::vector<Point2D>{{1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {1, 2}}));
  EXPECT_EQ(restarted.element_count, 5);
  EXPECT_NEAR(PathLength(restarted), 8.0, 1e-12);
  EXPECT_EQ(restarted.box, square.box);

  for (const auto& [at, point] :
       {std::pair<PathPosition, Point2D>{{0, 0.0}, {0, 0}}, {{3, 1.0}, {0, 0}}}) {
    const PathRecord copy = *CutPathBetween(square, at, point);
    EXPECT_EQ(copy.points, square.points);
    EXPECT_EQ(copy.element_boxes, square.element_boxes);
  }
  const PathRecord at_node = *CutPathBetween(square, {1, 1.0}, {2, 2});
  EXPECT_EQ(at_node.points, (std::vector<Point2D>{{2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}}));

  const PathRecord open = TestPath({0, 0}).Lines({{2, 0}, {2, 2}});
  EXPECT_EQ(CutPathBetween(open, {1, 0.5}, {2, 1}).code(), Code::kBadArgument);
}

// A cut a hair past the start leaves a part before it that is tiny by its squared steps yet
// longer than the distance at which ends meet: the restarted path keeps it and closes.
TEST(CutPathBetween, KeepsATinyPartBeforeTheCutThatBridgesAGap) {
  const PathRecord square = SquareA();
  const Point2D point{5e-7, 0};
  // The side is 2 long, so parameter 2.5e-7 lies at x = 5e-7. The fifth element is the bit from
  // (0, 0) to there; without it the path would stop at (0, 0), short of its new start.
  const PathRecord restarted = *CutPathBetween(square, {0, 2.5e-7}, point);
  EXPECT_EQ(restarted.points.front(), point);
  EXPECT_EQ(restarted.points.back(), point);
  EXPECT_EQ(restarted.element_count, 5);
  EXPECT_NEAR(PathLength(restarted), 8.0, 1e-12);
}

// Parameter 0.99995 evaluates to y = 1.9999, yet the point given with it decides. At (2, 2) the
// cut falls on the node and no sliver is left over; 1e-6 below it, the side is split and the part
// after the cut has three elements, the first only 1e-6 long. A parameter of 1.0002 is too far
// past the end and is refused.
TEST(ExtractSubPaths, NearTheEndCutsAtTheNodeOnlyWhenThePointIsThere) {
  const PathRecord square = SquareA();
  const PathHalves at_node = *ExtractSubPaths(square, {1, 0.99995}, {2, 2});
  EXPECT_EQ(at_node.before.points, (std::vector<Point2D>{{0, 0}, {2, 0}, {2, 2}}));
  const Point2D off{2, 2 - 1e-6};
  const PathHalves split = *ExtractSubPaths(square, {1, 0.99995}, off);
  EXPECT_EQ(split.before.points, (std::vector<Point2D>{{0, 0}, {2, 0}, off}));
  EXPECT_EQ(split.after.points.front(), off);
  EXPECT_EQ(split.after.element_count, 3);
  EXPECT_EQ(ExtractSubPaths(square, {1, 1.0002}, {2, 2}).code(), Code::kBadArgument);
  // The part before the cut has two whole sides and half of the third, and needs one box for each.
  EXPECT_EQ(ExtractSubPaths(square, {2, 0.5}, {1, 2})->before.element_boxes.size(), 3u);
}

TEST(ExtractSubPaths, SplitsCubicsAndArcsAtTheGivenPoint) {
  // The arc turns clockwise from (3, 0) over its top at (4, 1) to (5, 0). The path's highest point
  // is therefore on the arc, and the rebuilt box matches only if the split pieces keep the right
  // centre and angles.
  const PathRecord path = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0}).Arc({4, 0}, -kPi);
  for (const PathPosition at : {PathPosition{0, 0.3}, PathPosition{3, 0.6}}) {
    const Point2D point = *EvalPathAt(path, at, EvalOrder::kPoint);
    const PathHalves halves = *ExtractSubPaths(path, at, point);
    EXPECT_EQ(halves.before.points.back(), point);
    EXPECT_EQ(halves.after.points.front(), point);
    EXPECT_EQ(halves.before.element_count + halves.after.element_count, 3);
    // Two elements with one of them split make three. The halves share the cut point exactly, so
    // they can be joined again, and the boxes are then computed from the points instead of being
    // carried over.
    PathRecord rebuilt = *JoinPaths(&halves.before, &halves.after);
    EXPECT_EQ(ComputeElementBBoxes(rebuilt), Code::kDone);
    EXPECT_NEAR(rebuilt.box.max.y, path.box.max.y, 1e-12);
    EXPECT_NEAR(rebuilt.box.min.y, path.box.min.y, 1e-12);
  }
}

// A missing path on one side gives the other one, but two missing paths are refused. Ends 1e-6
// apart already count as a gap. A path of no length adds nothing and is dropped; when both are
// like that, one tiny line is returned whichever of them was the cubic, so the result still has an
// element.
TEST(JoinPaths, RefusesAGapAndDropsTinyPaths) {
  const PathRecord a = MakeLinePath({0, 0}, {1, 0});
  const PathRecord b = MakeLinePath({1, 0}, {1, 1});
  const PathRecord joined = *JoinPaths(&a, &b);
  EXPECT_EQ(joined.points, (std::vector<Point2D>{{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(joined.box, (Box2D{{0, 0}, {1, 1}}));
  const PathRecord c = MakeLinePath({1, 1e-6}, {1, 1});
  EXPECT_EQ(JoinPaths(&a, &c).code(), Code::kBadArgument);
  EXPECT_EQ(JoinPaths(nullptr, nullptr).code(), Code::kBadArgument);
  EXPECT_EQ(JoinPaths(nullptr, &b)->points, b.points);

  const PathRecord tiny_line = *MakeElementPath({1, 0}, ElementCode::kLineEnd, false);
  const PathRecord tiny_cubic = *MakeElementPath({1, 0}, ElementCode::kCubicEnd, false);
  EXPECT_EQ(JoinPaths(&a, &tiny_line)->points, a.points);
  EXPECT_EQ(JoinPaths(&tiny_line, &b)->points, b.points);
  EXPECT_EQ(CodesOf(*JoinPaths(&tiny_line, &tiny_cubic)), (std::vector<int>{0, 1}));
  EXPECT_EQ(CodesOf(*JoinPaths(&tiny_cubic, &tiny_line)), (std::vector<int>{0, 1}));

  // Tiny, but its ends lie farther apart than ends that meet: it is joined, not dropped.
  const PathRecord tiny_step = MakeLinePath({1, 0}, {1 + 6e-7, 0});
  // Being tiny and having ends that meet are separate tests, and 6e-7 falls between them. Dropping
  // this step would leave the joined path ending at (1, 0), too far from a path that starts at the
  // step's end.
  ASSERT_TRUE(*PathIsTiny(tiny_step));
  EXPECT_EQ(JoinPaths(&a, &tiny_step)->points.back(), tiny_step.points.back());
  const PathRecord onwards = MakeLinePath(tiny_step.points.back(), {2, 0});
  EXPECT_EQ(JoinPaths(&tiny_step, &onwards)->points.front(), tiny_step.points.front());
}

}  // namespace
}  // namespace kelvra
