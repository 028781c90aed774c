// Region and contour lists: areas, copies, reversal, joins and clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "kelvra/exports.h"
#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_reverse.h"
#include "tests/kelvra/regions/region_fixtures.h"

namespace kelvra {
namespace {

using testing::CodesOf;
using testing::SquareRegion;
using testing::TestPath;

// Each record is moved into its own node, so the order of the vector becomes the order of the
// chain. The vector is taken by value: callers that pass an initializer list or a named path hand
// over copies and keep their originals for later comparison.
ContourList ChainOf(std::vector<PathRecord> paths) {
  ContourList contours;
  for (PathRecord& path : paths) contours.push_back(NewContourNode(std::move(path)));
  return contours;
}

// The measure is dereferenced unchecked, so the path must be one that ContourArea accepts. An open
// path would come back as 0.0 here, not as an error, which is why the paths handed in are closed.
double AreaOf(PathRecord path) { return ContourArea(ChainOf({std::move(path)}))->area; }

/// The area of a closed path by dense sampling of its elements (shoelace on the samples).
double SampledArea(const PathRecord& path) {
  // The chords cut off a sliver of each curved step, an error that falls with the square of the
  // sample count. At 4000 samples an element it is small enough for the 1e-5 comparison of the
  // random cubics.
  constexpr int kSamples = 4000;
  double twice = 0.0;
  Point2D previous = path.point(0);
  // A slot here is the start of an element, so the last slot of the path, which can only end one,
  // is left out. Setting slot to the element's last slot makes the loop step by one for a line and
  // by three for a cubic, whose two control points are skipped as starts.
  for (std::int32_t slot = 0; slot < path.slot_count() - 1;) {
    const Result<ElementRef> element = ElementAt(path, slot);
    for (int i = 1; i <= kSamples; ++i) {
      const Point2D p = *EvalPathAt(path, slot, double(i) / kSamples, EvalOrder::kPoint);
      // Twice the signed trapezium under the chord. For the counter-clockwise unit square the
      // edges give 0, 0, -2 and 0, so the result is -1: the same sign rule that ContourArea
      // follows, with counter-clockwise negative. Swapping the two x terms would turn every
      // comparison against ContourArea around.
      twice += (p.x - previous.x) * (p.y + previous.y);
      previous = p;
    }
    slot = element->last_slot();
  }
  return 0.5 * twice;
}

// Counter-clockwise loops measure negative and clockwise ones positive. The flat case shows that
// area and orientation are judged apart: a square of side 0.0005 still reports its -2.5e-7, yet
// the amount is too small for a direction. The arc cases sweep a full turn in parts, with the sign
// of the sweep deciding the sign of the area.
TEST(ContourArea, SignAndOrientationFollowTheDirection) {
  struct Case {
    const char* name;
    PathRecord path;
    double area;
    Orientation orientation;
  };
  const double r = 1.5;
  const Case cases[] = {
      {"unit square", TestPath({0, 0}).Lines({{1, 0}, {1, 1}, {0, 1}, {0, 0}}), -1.0,
       Orientation::kCounterClockwise},
      {"reversed", TestPath({0, 0}).Lines({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), 1.0,
       Orientation::kClockwise},
      {"too small to tell",
       TestPath({0, 0}).Lines({{0.0005, 0}, {0.0005, 0.0005}, {0, 0.0005}, {0, 0}}), -2.5e-7,
       Orientation::kFlat},
      {"circle of two half arcs", TestPath({r, 0}).Arc({0, 0}, kPi).Arc({0, 0}, kPi), -kPi * r * r,
       Orientation::kCounterClockwise},
      {"clockwise quarter arcs",
       TestPath({r, 0}).Arc({0, 0}, -kPi / 2).Arc({0, 0}, -kPi / 2).Arc({0, 0}, -kPi), kPi * r * r,
       Orientation::kClockwise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<ContourMeasure> measure = ContourArea(ChainOf({c.path}));
    ASSERT_EQ(measure.code(), Code::kDone);
    EXPECT_NEAR(measure->area, c.area, 1e-12);
    EXPECT_EQ(measure->orientation, c.orientation);
  }
}

// The loops are random and may cross themselves. That does no harm, since both ways of measuring
// add signed area and lobes running in opposite directions cancel alike in each.
TEST(ContourArea, CubicsAreIntegratedExactly) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  // The braces make x the first number drawn and y the second. With the fixed seed this keeps each
  // point's two coordinates in a settled order.
  auto point = [&] { return Point2D{coordinate(random), coordinate(random)}; };
  for (int i = 0; i < 50; ++i) {
    const Point2D start = point();
    // The second cubic ends on the very start point, so the path is closed without a gap. Without
    // that the measure would call it open and report no area.
    const PathRecord path =
        TestPath(start).Cubic(point(), point(), point()).Cubic(point(), point(), start);
    EXPECT_NEAR(AreaOf(path), SampledArea(path), 1e-5) << i;
  }
  // A chain of pieces measures as one path, and the long form as the short form.
  PathRecord whole = TestPath({0, 0}).Cubic({1, 2}, {2, -1}, {3, 0}).Lines({{3, 3}, {0, 0}});
  // The path has a known area to check by hand: the cubic's x is 3t, and its y integrates to 0.25
  // over t, giving 0.75. The vertical line adds nothing and the diagonal back adds -4.5, so the
  // total is -3.75. The long form and the chain of three pieces must arrive at the same value.
  PathRecord long_form = whole;
  ASSERT_EQ(short2long(long_form), Code::kDone);
  EXPECT_NEAR(AreaOf(long_form), AreaOf(whole), 1e-12);
  const Result<ContourMeasure> chain =
      ContourArea(ChainOf({TestPath({0, 0}).Cubic({1, 2}, {2, -1}, {3, 0}),
                           TestPath({3, 0}).Line({3, 3}), TestPath({3, 3}).Line({0, 0})}));
  EXPECT_NEAR(chain->area, AreaOf(whole), 1e-12);
}

TEST(AreaSums, ElementsAddedInTurnMeasureAsTheContourArea) {
  // Bit for bit: a reader that sums a chain as it builds it must give the area that measuring
  // the built chain gives.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  auto point = [&] { return Point2D{coordinate(random), coordinate(random)}; };
  for (int i = 0; i < 20; ++i) {
    // Separate declarators are evaluated from left to right, so the draws reach the points in a
    // fixed order, which arguments of a single call would not guarantee.
    const Point2D p0 = point(), c1 = point(), c2 = point(), p1 = point(), p2 = point();
    // Each shape is run twice: ending exactly on its start, and ending about 1e-4 beside it, near
    // the size at which a chain counts as open. The running sums and the finished chain must come
    // to the same verdict in both runs.
    for (const Point2D end : {p0, Point2D{p0.x + 1e-4, p0.y}}) {
      AreaSums sums;
      sums.AddCubic(p0, c1, c2, p1);
      sums.AddLine(p1, p2);
      sums.AddLine(p2, end);
      // The elements alone do not say whether the loop is closed, so the start and the end are
      // handed over with the request for the measure. They must be the first and last points of
      // what was added.
      const ContourMeasure summed = sums.Measure(p0, end);
      const Result<ContourMeasure> measured =
          ContourArea(ChainOf({TestPath(p0).Cubic(c1, c2, p1).Lines({p2, end})}));
      ASSERT_TRUE(measured.ok());
      // Plain equality on doubles holds only if both sides do the same operations in the same
      // order. Regrouping terms in either routine can break it even where the areas agree to many
      // digits.
      EXPECT_EQ(summed.area, measured->area) << i;
      EXPECT_EQ(summed.orientation, measured->orientation) << i;
      EXPECT_EQ(summed.closed, measured->closed) << i;
    }
  }
}

TEST(ContourArea, ChainsCloseWithinTheirToleranceAndRegionsWithinTheirs) {
  // The unit square whose last point stops at (gap, 0) instead of the origin. The gap lies along
  // the x axis, so closing it adds no area and the size of the gap is the one thing that varies.
  auto gapped = [](double gap) {
    return TestPath({0, 0}).Lines({{1, 0}, {1, 1}, {0, 1}, {gap, 0}}).Build();
  };
  EXPECT_EQ(ContourArea(ChainOf({gapped(1e-5)})).code(), Code::kDone);
  // An open chain is not a failure: the result holds a measure with closed false and area exactly
  // 0. An empty list, in contrast, has nothing to measure and answers with its own code.
  const Result<ContourMeasure> open = ContourArea(ChainOf({gapped(1e-4)}));
  EXPECT_FALSE(open->closed);
  EXPECT_EQ(open->area, 0.0);
  EXPECT_EQ(ContourArea(ContourList()).code(), Code::kEmpty);

  // A region closes only within 1e-13 squared: a gap of 1e-6 leaves it open, without area.
  const auto region = PathToRegion(gapped(1e-6)).value();
  EXPECT_TRUE(region->open);
  EXPECT_EQ(region->area, 0.0);
  // The gap is 5e-8, whose square of 2.5e-15 lies under 1e-13, while the gap of 1e-6 above squares
  // to 1e-12 and lies over it. The slanted last edge changes the area by about 2.5e-8, well within
  // the 1e-6 allowed below.
  const auto closed = PathToRegion(gapped(1e-7 / 2)).value();
  EXPECT_FALSE(closed->open);
  EXPECT_NEAR(closed->area, -1.0, 1e-6);

  PathRecord damaged = gapped(0);
  // The third slot now claims to be an arc centre, but the slot behind it is still the end of a
  // line, so the codes no longer form complete elements.
  damaged.codes[2] = ElementCode::kArcCentre;
  EXPECT_EQ(ContourArea(ChainOf({damaged})).code(), Code::kBadElement);
}

TEST(RegionNodes, RectangleIsACounterClockwiseOutlineOfItsBox) {
  auto region = MakeRectangleRegion({1, 2}, {4, 3}).value();
  // The box is 3 wide and 1 high and the outline runs counter-clockwise, hence -3. Small whole
  // numbers are exact in a double, so the stored and the measured area can be compared without a
  // tolerance.
  EXPECT_EQ(region->area, -3.0);
  EXPECT_EQ(region->box, (Box2D{{1, 2}, {4, 3}}));
  const PathRecord& path = *region->contours.front()->path;
  EXPECT_EQ(CodesOf(path), (std::vector<int>{0, 1, 1, 1, 1}));
  EXPECT_EQ(ContourArea(region->contours)->area, -3.0);
  // In this path of lines, element e runs from point e to point e + 1, so its box is spanned by
  // these two points. The boxes are kept per element, not per slot: four boxes for five slots.
  for (std::int32_t e = 0; e < 4; ++e) {
    EXPECT_EQ(path.element_boxes[static_cast<std::size_t>(e)],
              MinMaxOfPoints(path.point(e), path.point(e + 1)));
  }
  // A raw list handed across the module boundary is freed whole.
  RegionRecord* raw = static_cast<RegionRecord*>(RegionList(std::move(region)).Release());
  // Release has given up ownership, so this call is what frees the region. It also sets the
  // caller's pointer to null, and the second call shows that a null list is accepted with the same
  // return value.
  EXPECT_EQ(BO_FreeREGLISTall(&raw), 10);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(BO_FreeREGLISTall(&raw), 10);
}

TEST(ReversePath, TwiceGivesThePathBackAndOnceRunsItBackwards) {
  // The path runs by a cubic to (4, 0), by a quarter turn clockwise about (3, -1) to (4, -2), and
  // by a line back to (1, 0). It holds one element of each kind, and it is closed so that its area
  // can show the change of direction.
  const PathRecord mixed =
      TestPath({1, 0}).Cubic({2, 1}, {3, 1}, {4, 0}).Arc({3, -1}, -kPi / 2).Line({1, 0});
  PathRecord long_form = mixed;
  ASSERT_EQ(short2long(long_form), Code::kDone);
  for (const PathRecord& original : {mixed, long_form}) {
    PathRecord path = original;
    ASSERT_EQ(ReversePath(path), Code::kDone);
    EXPECT_EQ(path.box, original.box);
    EXPECT_NEAR(AreaOf(path), -AreaOf(original), 1e-12);
    // Every element runs backwards: a position t on the reversed path is 1 - t on the
    // original element it came from.
    const auto forward = *ListElements(original);
    const auto backward = *ListElements(path);
    ASSERT_EQ(forward.size(), backward.size());
    for (std::size_t e = 0; e < forward.size(); ++e) {
      // Reversal turns the order of the elements round as well, so element e of the original is
      // found e places from the end. With t = 0.3 on the original, the matching point lies at 0.7
      // on the reversed element.
      const ElementRef& b = backward[forward.size() - 1 - e];
      for (double t : {0.0, 0.3, 0.5, 1.0}) {
        const Point2D p = *EvalPathAt(original, forward[e].slot, t, EvalOrder::kPoint);
        const Point2D q = *EvalPathAt(path, b.slot, 1.0 - t, EvalOrder::kPoint);
        EXPECT_NEAR(p.x, q.x, 1e-12);
        EXPECT_NEAR(p.y, q.y, 1e-12);
      }
    }
    ASSERT_EQ(ReversePath(path), Code::kDone);
    EXPECT_EQ(path.codes, original.codes);
    EXPECT_EQ(path.element_boxes, original.element_boxes);
    for (std::int32_t slot = 0; slot < path.slot_count(); ++slot) {
      const bool angles = path.code(slot) == ElementCode::kArcAngles;
      // An arc's angle may come back a full turn away from where it began and still name the same
      // direction. The remainder by a whole turn maps such a difference to about zero. Points of
      // other slots are real coordinates and must return exactly.
      const double turn =
          angles ? std::remainder(path.point(slot).x - original.point(slot).x, kTwoPi) : 0.0;
      EXPECT_NEAR(turn, 0.0, 1e-12);
      if (!angles) {
        EXPECT_EQ(path.point(slot), original.point(slot));
      }
    }
  }
  PathRecord damaged = mixed;
  damaged.codes[1] = static_cast<ElementCode>(12);
  EXPECT_EQ(ReversePath(damaged), Code::kBadElement);
  // A refused path keeps its points as they were, so a failure does not leave it half reversed.
  EXPECT_EQ(damaged.points, mixed.points);
}

TEST(ReverseContourList, KeepsTheFirstContourFirst) {
  // Three sides of a triangle, P, Q and R, each in its own node. Reversing the paths alone would
  // break the chain, so the nodes after the first change order too: P' runs (1,0) to (0,0), R' on
  // to (1,1), and Q' back to (1,0).
  ContourList contours = ChainOf({TestPath({0, 0}).Line({1, 0}), TestPath({1, 0}).Line({1, 1}),
                                  TestPath({1, 1}).Line({0, 0})});
  // The triangle runs counter-clockwise and measures -0.5, so after the reversal +0.5 is expected.
  // The value is taken beforehand because the list is reversed in place.
  const double area = ContourArea(contours)->area;
  ASSERT_EQ(ReverseContourList(contours), Code::kDone);
  std::vector<Point2D> starts;
  for (const ContourRecord* contour : contours) starts.push_back(contour->path->point(0));
  EXPECT_EQ(starts, (std::vector<Point2D>{{1, 0}, {0, 0}, {1, 1}}));  // P', R', Q'
  EXPECT_TRUE(ContourChainIsClosed(contours));
  EXPECT_NEAR(ContourArea(contours)->area, -area, 1e-15);
}

TEST(CopyRegionList, CopiesToTheDepthAsked) {
  // The tree is three levels deep, one more than the middle copy depth reaches, so that each depth
  // gives a different count. The key and the fill flag are set to values that show whether such
  // fields travel with the copy.
  auto outline = SquareRegion(0, 0, 8);
  auto hole = SquareRegion(1, 1, 6, true);
  hole->children.push_back(SquareRegion(2, 2, 4));
  outline->children.push_back(std::move(hole));
  outline->key = 77;
  outline->contours.front()->fill_stroke = true;
  const RegionList tree(std::move(outline));

  // Indexed by the numeric value of the depth, so the order of these numbers must follow that of
  // the enumerators.
  const int levels[] = {1, 2, 3};
  for (CopyDepth depth :
       {CopyDepth::kRegionsOnly, CopyDepth::kWithChildren, CopyDepth::kWholeTree}) {
    const RegionList copy = CopyRegionList(depth, tree);
    int depth_seen = 0;
    // Follows the first child downwards until an empty list yields a null front. It suffices
    // because each region of this tree has one child at most.
    for (const RegionRecord* r = copy.front(); r; r = r->children.front()) ++depth_seen;
    EXPECT_EQ(depth_seen, levels[static_cast<int>(depth)]);
    const RegionRecord& top = *copy.front();
    EXPECT_EQ(top.area, tree.front()->area);
    EXPECT_EQ(top.box, tree.front()->box);
    EXPECT_EQ(top.key, 77);
    EXPECT_TRUE(top.contours.front()->fill_stroke);
    // The copy must own its paths: different objects with equal points. If the pointer were
    // shared, editing the copy's outline would change the source as well.
    EXPECT_NE(top.contours.front()->path.get(), tree.front()->contours.front()->path.get());
    EXPECT_EQ(top.contours.front()->path->points, tree.front()->contours.front()->path->points);
  }
}

TEST(JoinContourList, OneShortFormPathThroughEveryPiece) {
  ContourList contours =
      ChainOf({TestPath({0, 0}).Lines({{1, 0}, {2, 0}}),
               TestPath({2, 0}).Cubic({2, 1}, {1, 2}, {0, 2}), TestPath({0, 2}).Line({0, 0})});
  const double area = ContourArea(contours)->area;
  ASSERT_EQ(JoinContourList(contours), Code::kDone);
  ASSERT_EQ(contours.size(), 1u);
  const PathRecord& joined = *contours.front()->path;
  // One start slot, two lines, the three slots of the cubic and the closing line make seven. The
  // start slots of the second and third piece are gone, since each repeats the end before it.
  // Elements are counted apart from slots: the cubic is one element, so the count is four.
  EXPECT_EQ(joined.slot_count(), 1 + 2 + 3 + 1);
  EXPECT_EQ(CodesOf(joined), (std::vector<int>{0, 1, 1, 3, 3, 2, 1}));
  EXPECT_EQ(joined.element_count, 4);
  EXPECT_EQ(joined.element_boxes.size(), 4u);
  EXPECT_EQ(joined.box, (Box2D{{0, 0}, {2, 2}}));
  EXPECT_FALSE(PathIsInvalid(joined));
  EXPECT_NEAR(ContourArea(contours)->area, area, 1e-15);

  // The long form keeps every piece's own start slot.
  std::vector<PathRecord> pieces = {TestPath({0, 0}).Line({1, 0}), TestPath({1, 0}).Line({0, 1}),
                                    TestPath({0, 1}).Line({0, 0})};
  // Each piece becomes the pair 8, 1, and joining sets the pairs one behind the other: six slots
  // for three lines, where the short form would need four.
  for (PathRecord& piece : pieces) ASSERT_EQ(short2long(piece), Code::kDone);
  ContourList long_chain = ChainOf(std::move(pieces));
  ASSERT_EQ(JoinContourList(long_chain), Code::kDone);
  EXPECT_EQ(CodesOf(*long_chain.front()->path), (std::vector<int>{8, 1, 8, 1, 8, 1}));
}

TEST(JoinContourList, KeepsTheAreaOfItsPiecesToTheLastBit) {
  // Loops are measured after the join: the area must be the very sum over the pieces, also
  // where a piece starts a little off the end before it (its start slot is dropped by the short
  // form's join) and for arcs, whose share depends on the running point.
  constexpr double kOff = 3e-9;
  struct Case {
    const char* name;
    std::vector<PathRecord> pieces;
  };
  std::vector<Case> cases;
  cases.push_back({"lines and an arc",
                   {TestPath({0, 0}).Line({2, 0}).Arc({2, 1}, M_PI / 2),
                    TestPath({3, 1}).Line({1.5, 3}).Line({0, 0})}});
  // The first arc ends near (1.74, 0.78), but the next piece starts near (2, 0.3). The pieces thus
  // lie clearly apart, and the sum has to treat the jump the same way before and after the join.
  cases.push_back({"arc pieces meeting off their ends",
                   {TestPath({0, 0}).Arc({1, 0.1}, -2.5), TestPath({2 + kOff, 0.3}).Line({1, 2}),
                    TestPath({1 - kOff, 2 + kOff}).Arc({0.3, 1.2}, 1.3).Line({0, 0})}});
  cases.push_back({"cubics and arcs",
                   {TestPath({0, 0}).Cubic({1, -1}, {2, 1}, {3, 0}),
                    TestPath({3, kOff}).Arc({3, 1}, M_PI).Cubic({2, 3}, {1, 1}, {0, 2}),
                    TestPath({0, 2}).Arc({0, 1}, 3.0).Line({0, 0})}});
  for (const bool long_form : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (long_form ? ", long form" : ", short form"));
      // The cases serve both forms, and ChainOf consumes what it is given, so each run works on
      // its own copy.
      std::vector<PathRecord> pieces = c.pieces;
      if (long_form) {
        for (PathRecord& piece : pieces) ASSERT_EQ(short2long(piece), Code::kDone);
      }
      ContourList contours = ChainOf(std::move(pieces));
      const Result<ContourMeasure> before = ContourArea(contours);
      ASSERT_TRUE(before.ok());
      // An open chain measures as 0.0 and would compare equal before and after without proving
      // anything. Asking for more than 0.5 shuts that out.
      ASSERT_GT(std::fabs(before->area), 0.5);
      ASSERT_EQ(JoinContourList(contours), Code::kDone);
      ASSERT_EQ(contours.size(), 1u);
      const Result<ContourMeasure> after = ContourArea(contours);
      ASSERT_TRUE(after.ok());
      EXPECT_EQ(after->area, before->area);
      EXPECT_EQ(after->orientation, before->orientation);
    }
  }
}

// The comparison is exact in points, codes and boxes alike, so two paths pass only if they were
// built from the same numbers. The checks do not stop at the first difference, which lets one run
// report each field that differs.
void ExpectSamePath(const PathRecord& got, const PathRecord& want) {
  EXPECT_EQ(got.points, want.points);
  EXPECT_EQ(got.codes, want.codes);
  EXPECT_EQ(got.element_boxes, want.element_boxes);
  EXPECT_EQ(got.box, want.box);
  EXPECT_EQ(got.element_count, want.element_count);
}

/// Pieces written one behind the other are the very path that joining the cut pieces gives,
/// also where a piece starts a hair off the end before it, lies within one element, starts or
/// ends on a node or is taken out again; and each piece reads back as the cut piece does. Chains
/// told the numbers of the ends' elements, right or wrong, write just the same.
TEST(SubPathChain, WritesWhatJoiningTheCutPiecesGives) {
  constexpr double kOff = 2e-9;
  for (const bool long_form : {false, true}) {
    SCOPED_TRACE(long_form ? "long form" : "short form");
    PathRecord path = TestPath({0, 0})
                          .Line({4, 0})
                          .Cubic({5, 1}, {5, 3}, {4, 4})
                          .Arc({2, 4}, M_PI / 2)
                          .Line({2, 2})
                          .Line({0, 0});
    if (long_form) {
      ASSERT_EQ(short2long(path), Code::kDone);
    }
    // The listing is made after the change to long form, since that moves the slots. The chains
    // below receive a span onto this vector, so it has to outlive them and must not be resized.
    const std::vector<ElementRef> elements = *ListElements(path);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, elements.size() - 1);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> parameter(0.05, 0.95);
    for (int round = 0; round < 60; ++round) {
      // Cuts round the path in order, some on nodes and some close together on one element.
      std::vector<PathPosition> cuts;
      for (int k = 0; k < 5; ++k) {
        const std::int32_t slot = elements[pick(random)].slot;
        const int how = kind(random);
        // One kind of draw cuts at the start of the element, one at its end, and the other two
        // inside it. The last kind adds a second cut just behind the first, for example at 0.40
        // and 0.42, which gives a short piece within a single element.
        cuts.push_back({slot, how == 0 ? 0.0 : how == 1 ? 1.0 : parameter(random)});
        if (how == 3) cuts.push_back({slot, std::min(1.0, cuts.back().t + 0.02)});
      }
      std::sort(cuts.begin(), cuts.end(),
                [](PathPosition a, PathPosition b) { return PositionAfter(b, a); });
      // Sorting has brought equal cuts side by side, which std::unique needs in order to find
      // them. A cut drawn twice would otherwise yield an additional piece from a position to
      // itself.
      cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
      SubPathChain chain(path, std::span<const ElementRef>(elements));
      SubPathChain numbered(path, std::span<const ElementRef>(elements));
      SubPathChain misnumbered(path, std::span<const ElementRef>(elements));
      auto number_of = [&](PathPosition at) {
        const auto found = std::find_if(elements.begin(), elements.end(),
                                        [&](const ElementRef& e) { return e.slot == at.slot; });
        return static_cast<std::int32_t>(found - elements.begin());
      };
      // Wrong numbers: a neighbour's, one past the listing and none.
      auto wrong_number = [&](PathPosition at, std::size_t k) {
        const std::int32_t count = static_cast<std::int32_t>(elements.size());
        // With five elements and a cut on the last one, the three wrong numbers are 0, 5 and -1.
        // The caller passes k for one end and k + 1 for the other, so the two ends of a piece are
        // wrong in different ways.
        const std::array<std::int32_t, 3> wrong{(number_of(at) + 1) % count, count, -1};
        return wrong[k % wrong.size()];
      };
      ContourList pieces;
      for (std::size_t k = 0; k < cuts.size(); ++k) {
        // The last piece runs from the last cut to the first, past the start of the path, so the
        // pieces together go once round the loop.
        const PathPosition from = cuts[k], to = cuts[(k + 1) % cuts.size()];
        const Point2D from_point =
            *EvalPathAt(path, from, EvalOrder::kPoint) + Point2D{k % 2 ? kOff : 0.0, 0.0};
        const Point2D to_point = *EvalPathAt(path, to, EvalOrder::kPoint);
        Result<std::optional<PathRecord>> piece =
            ExtractSubPath(path, elements, false, from, from_point, to, to_point);
        // Copied before the append, as the state that dropping this piece must bring back.
        const PathRecord before = chain.path();
        const Result<bool> made = chain.Append(false, from, from_point, to, to_point);
        const Result<bool> made_numbered = numbered.Append(false, from, from_point, to, to_point,
                                                           {number_of(from), number_of(to)});
        const Result<bool> made_misnumbered =
            misnumbered.Append(false, from, from_point, to, to_point,
                               {wrong_number(from, k), wrong_number(to, k + 1)});
        // The element numbers are hints: they may not change the outcome, the points written or
        // the reported errors. The checks on the values come after the codes because a failed
        // result has none to read.
        ASSERT_EQ(made_numbered.code(), made.code());
        ASSERT_EQ(made_misnumbered.code(), made.code());
        if (made.ok()) {
          ASSERT_EQ(*made_numbered, *made);
          ASSERT_EQ(*made_misnumbered, *made);
        }
        ExpectSamePath(numbered.path(), chain.path());
        ExpectSamePath(misnumbered.path(), chain.path());
        ASSERT_EQ(made.code(), piece.code());
        if (!piece.ok()) continue;
        ASSERT_EQ(*made, piece->has_value());
        // A success without a path means that the cut left no piece. Chain and extraction must
        // agree on this, and there is then no last piece to read back.
        if (!*made) continue;
        const std::vector<Segment> read = *ReadSegments(**piece);
        const std::vector<Segment> written = *chain.LastPieceSegments();
        ASSERT_EQ(written.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
          EXPECT_EQ(written[i].start(), read[i].start());
          EXPECT_EQ(written[i].end(), read[i].end());
          EXPECT_EQ(SegmentLength(written[i]), SegmentLength(read[i]));
        }
        // Every third cut is taken out again and is not added to the reference list either. The
        // next piece then follows one it does not touch, so the join is also compared across a
        // real gap.
        if (k % 3 == 2) {
          chain.DropLastPiece();
          numbered.DropLastPiece();
          misnumbered.DropLastPiece();
          ExpectSamePath(chain.path(), before);
          continue;
        }
        pieces.push_back(NewContourNode(std::move(**piece)));
      }
      ASSERT_EQ(static_cast<std::size_t>(chain.piece_count()), pieces.size());
      if (pieces.empty()) continue;
      const Point2D start = pieces.front()->path->points.front();
      // The start was copied out first because the list may consist of a single path, whose end is
      // then moved onto its own start. Both sides close the loop before the final comparison, the
      // reference on its last piece and the chain on its whole path.
      ASSERT_EQ(MovePathEnd(*pieces.back()->path, start), Code::kDone);
      ASSERT_EQ(chain.MoveEnd(chain.path().points.front()), Code::kDone);
      ASSERT_EQ(JoinContourList(pieces), Code::kDone);
      ExpectSamePath(chain.path(), *pieces.front()->path);
    }
  }
}

TEST(RemoveZeroLengthElements, DropsShortElementsAndSaysWhatIsLeft) {
  constexpr double kTolerance = 1e-4;
  // With a tolerance of 1e-4, the line of length 1e-5 and the tiny cubic behind it are too short.
  // Eight slots shrink to four, and the codes, the element count and the boxes have to shrink
  // together.
  PathRecord path = TestPath({0, 0})
                        .Line({1, 0})
                        .Line({1, 0.00001})
                        .Cubic({1.00002, 0.00001}, {1, 0.00002}, {1, 0.00003})
                        .Line({0, 1})
                        .Line({0, 0});
  ASSERT_EQ(*RemoveZeroLengthElements(kTolerance, path), ZeroLengthOutcome::kRemoved);
  EXPECT_EQ(CodesOf(path), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(path.element_count, 3);
  EXPECT_EQ(path.element_boxes.size(), 3u);
  // The removed elements' start point stays: the next line starts at (1, 0).
  EXPECT_EQ(path.point(1), (Point2D{1, 0}));
  // A second pass finds nothing, so the first one has not left or made another short element.
  EXPECT_EQ(*RemoveZeroLengthElements(kTolerance, path), ZeroLengthOutcome::kNothingRemoved);

  PathRecord tiny = TestPath({0, 0}).Lines({{0.00001, 0}, {0, 0.00001}});
  ASSERT_EQ(*RemoveZeroLengthElements(kTolerance, tiny), ZeroLengthOutcome::kNothingLeft);
  // The record is not emptied when nothing worthwhile is left: it still shows three slots and one
  // element. Callers therefore have to go by the outcome and discard the path themselves.
  EXPECT_EQ(tiny.element_count, 1);
  EXPECT_EQ(tiny.slot_count(), 3);

  PathRecord long_form = TestPath({0, 0}).Lines({{0.00001, 0}, {1, 0}, {0, 0}});
  ASSERT_EQ(short2long(long_form), Code::kDone);
  ASSERT_EQ(*RemoveZeroLengthElements(kTolerance, long_form), ZeroLengthOutcome::kRemoved);
  // In the long form a line owns both its start and its end slot, so the pair 8, 1 goes as a whole
  // and two pairs remain.
  EXPECT_EQ(CodesOf(long_form), (std::vector<int>{8, 1, 8, 1}));

  PathRecord damaged = TestPath({0, 0}).Lines({{1, 0}, {0, 0}});
  damaged.codes[2] = ElementCode::kArcCentre;
  EXPECT_EQ(RemoveZeroLengthElements(kTolerance, damaged).code(), Code::kBadElement);

  // In lists, emptied contours and regions go, with their subtrees.
  RegionList regions;
  // The first region's edges are all below the tolerance, so it goes and takes its child along.
  // The second keeps its outline but loses a hole of side 1e-5. The width of 1 checked below tells
  // which region survived.
  regions.push_back(SquareRegion(0, 0, 0.00001));
  regions.front()->children.push_back(SquareRegion(0, 0, 0.000001));
  regions.push_back(SquareRegion(0, 0, 1));
  regions.back()->children.push_back(SquareRegion(0.1, 0.1, 0.00001, true));
  ASSERT_EQ(RemoveZeroLengthInRegions(kTolerance, regions), Code::kDone);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions.front()->box.Width(), 1.0);
  EXPECT_TRUE(regions.front()->children.empty());
}

TEST(RemoveZeroLengthElements, PassesOverThePathsThatTheMeasureFoundWhole) {
  constexpr double kTolerance = 1e-4;
  // Built afresh on each call, so that one chain can be cleaned with the notes and the other
  // without them. The short line sits in the middle piece, between two pieces that need no
  // cleaning.
  const auto chain = [] {
    return ChainOf({TestPath({0, 0}).Line({1, 0}), TestPath({1, 0}).Line({1, 0.00001}).Line({1, 1}),
                    TestPath({1, 1}).Lines({{0, 1}, {0, 0}})});
  };
  ContourList contours = chain();
  // The notes are plain pointers to paths owned by the chain. They identify paths only as long as
  // the chain keeps those records, so they belong to the cleaning of this same chain and to no
  // copy of it.
  std::vector<const PathRecord*> kept_whole;
  const Result<ContourMeasure> measure = ContourArea(contours, kTolerance, kept_whole);
  ASSERT_TRUE(measure.ok());
  // The same measure as without the notes; only the pieces without a short element are noted.
  EXPECT_EQ(measure->area, ContourArea(contours)->area);
  // Fetched before the cleaning and read after it. The node stays because its piece still has the
  // long line to (1, 1) once the short one is gone.
  const ContourRecord* second = contours.next_of(contours.front());
  EXPECT_EQ(kept_whole, (std::vector<const PathRecord*>{contours.front()->path.get(),
                                                        contours.back()->path.get()}));
  // Passing over the noted paths cleans the chain as cleaning all of it does.
  ContourList plain = chain();
  ASSERT_EQ(RemoveZeroLengthInContours(kTolerance, plain), Code::kDone);
  ASSERT_EQ(RemoveZeroLengthInContours(kTolerance, contours, kept_whole), Code::kDone);
  EXPECT_EQ(CodesOf(*second->path), CodesOf(*plain.next_of(plain.front())->path));
  EXPECT_EQ(second->path->points, plain.next_of(plain.front())->path->points);

  // An open chain is measured without reading its elements, and nothing is noted.
  ContourList open = ChainOf({TestPath({0, 0}).Line({1, 0})});
  // The old notes are taken out first, so an empty list afterwards shows that this measure added
  // none.
  kept_whole.clear();
  ASSERT_TRUE(ContourArea(open, kTolerance, kept_whole).ok());
  EXPECT_TRUE(kept_whole.empty());

  // A damaged path fails the measure as it fails the plain one.
  PathRecord damaged = TestPath({0, 0}).Lines({{1, 0}, {0, 0}});
  damaged.codes[2] = ElementCode::kArcCentre;
  const ContourList broken = ChainOf({std::move(damaged)});
  EXPECT_EQ(ContourArea(broken, kTolerance, kept_whole).code(), ContourArea(broken).code());
  EXPECT_EQ(ContourArea(broken).code(), Code::kBadElement);
}

}  // namespace
}  // namespace kelvra
