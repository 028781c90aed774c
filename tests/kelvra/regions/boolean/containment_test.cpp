// Points against a region's contours by ray casting, against nested lists, and the relations of
// two regions: boxes, crossing contours, nesting and coincidence.
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/exports.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/lines.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/boolean/crossing_classification.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_rotation.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

const char* const kSquareP = "M 0 0 L 2 0 L 2 2 L 0 2 Z";

std::int16_t Exported(const RegionRecord& region, Point2D p) {
  std::int16_t out = 7;
  const std::int16_t code =
      InterTestelelist(region.contours.front(), region.box.max.x, region.box.max.y,
                       region.box.min.x, region.box.min.y, p.x, p.y, &out);
  EXPECT_EQ(code, 10);
  return out;
}

TEST(InterTestelelist, AnswersInsideOnTheContourAndOutside) {
  const RegionList p = ShapeOf(kSquareP);
  struct Case {
    Point2D point;
    std::int16_t answer;
  };
  // On the diagonal the first ray misses the corner; on the box's edge the rays decide.
  const Case cases[] = {{{1, 1}, 1},     {{2, 1}, -1},   {{3, 1}, 0},   {{0.5, 0.5}, 1},
                        {{1.5, 1.5}, 1}, {{0, 0}, -1},   {{2, 2.5}, 0}, {{1, 2 - 5e-7}, -1},
                        {{1, 1.999}, 1}, {{-1e-3, 1}, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Exported(*p.front(), c.point), c.answer) << c.point.x << "," << c.point.y;
  }
}

TEST(InterTestelelist, KeepsMinusOneForAFailure) {
  RegionList p = ShapeOf(kSquareP);
  p.front()->contours.front()->path->codes[2] = static_cast<ElementCode>(12);
  std::int16_t out = 7;
  const RegionRecord& r = *p.front();
  EXPECT_EQ(InterTestelelist(r.contours.front(), 2, 2, 0, 0, 1, 1, &out), -14);
  EXPECT_EQ(out, -1);
}

// Seeded points over letters, circles and a diamond, held against the even-odd rule on their
// flattened outlines: no crossing of a ray with a line or a curve may be lost or doubled.
TEST(PointInRegionList, AgreesWithTheOutlinesEverywhere) {
  std::vector<RegionList> shapes;
  for (RegionList& letter : LetterShapes("B&Qg8", 3.0, 0)) shapes.push_back(std::move(letter));
  for (RegionList& letter : LetterShapes("Sw@e", 3.0, 0, "DejaVu Serif")) {
    shapes.push_back(std::move(letter));
  }
  shapes.push_back(ShapeOf("M 0 -1 L 1 0 L 0 1 L -1 0 Z M 0 -0.5 L 0.5 0 L 0 0.5 L -0.5 0 Z"));
  std::mt19937 random(20261229);
  int tested = 0;
  for (const RegionList& shape : shapes) {
    Box2D box;
    for (const RegionRecord* region : shape) ExtendBBox(region->box, box);
    std::uniform_real_distribution<double> x(box.min.x - 0.1, box.max.x + 0.1);
    std::uniform_real_distribution<double> y(box.min.y - 0.1, box.max.y + 0.1);
    for (int i = 0; i < 400; ++i) {
      const Point2D p{x(random), y(random)};
      double distance = 0;
      const bool inside = InsideFlattened(shape, p, &distance);
      if (distance < 1e-3) continue;
      const Result<Containment> found = PointInRegionList(p, shape);
      ASSERT_TRUE(found.ok());
      EXPECT_EQ(*found, inside ? Containment::kInside : Containment::kOutside) << p.x << "," << p.y;
      ++tested;
    }
  }
  EXPECT_GT(tested, 3000);
}

// A ring listed once and searched through its index answers every point as a fresh cast does:
// points anywhere, on nodes, on edges and a hair beside them, where the rays are retried.
TEST(PointInContours, ListedOnceAnswersAsAFreshCast) {
  std::vector<RegionList> shapes;
  for (RegionList& letter : LetterShapes("Sw@", 3.0, 0)) shapes.push_back(std::move(letter));
  shapes.push_back(ShapeOf("M 0 0 L 4 0 L 4 4 L 2 1 L 0 4 Z"));
  std::mt19937 random(7);
  int indexed = 0;
  int rings = 0;
  for (const RegionList& shape : shapes) {
    for (const RegionRecord* region : shape) {
      ++rings;
      ContourElements ring(region->contours.front());
      std::vector<Point2D> points;
      std::uniform_real_distribution<double> x(region->box.min.x, region->box.max.x);
      std::uniform_real_distribution<double> y(region->box.min.y, region->box.max.y);
      for (int i = 0; i < 300; ++i) points.push_back({x(random), y(random)});
      for (const Point2D node : region->contours.front()->path->points) {
        for (const Point2D step : {Point2D{0, 0}, Point2D{1e-7, 0}, Point2D{0, -3e-6}}) {
          points.push_back(node + step);
        }
      }
      for (const Point2D p : points) {
        const Result<Containment> fresh = PointInContours(region->contours, region->box, p);
        const Result<Containment> kept = PointInContours(ring, region->box, p);
        ASSERT_EQ(fresh.ok(), kept.ok());
        if (fresh.ok()) {
          EXPECT_EQ(*fresh, *kept) << p.x << "," << p.y;
        }
      }
      const Result<const ContourElements::Listed*> listed =
          ring.Contour(0, *region->contours.front()->path);
      ASSERT_TRUE(listed.ok());
      if ((*listed)->index) ++indexed;
    }
  }
  EXPECT_EQ(indexed, rings);
}

/// The contour drawn as straight steps, each curve cut into `pieces`.
std::vector<Point2D> Flattened(const PathRecord& path, int pieces) {
  std::vector<Point2D> steps;
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  EXPECT_TRUE(elements.ok());
  if (!elements.ok()) return steps;
  for (const ElementRef& element : *elements) {
    const Segment segment = SegmentOf(element);
    const int count = element.type == ElementType::kLine ? 1 : pieces;
    for (int i = 0; i < count; ++i) {
      const Result<Point2D> at =
          EvalSegment(segment, static_cast<double>(i) / count, EvalOrder::kPoint);
      EXPECT_TRUE(at.ok());
      if (at.ok()) steps.push_back(*at);
    }
  }
  return steps;
}

/// Where the point lies against the steps by the even-odd rule, or nothing within `reach` of them.
std::optional<Containment> InsideSteps(const std::vector<Point2D>& steps, Point2D p, double reach) {
  bool inside = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Point2D a = steps[i];
    const Point2D b = steps[(i + 1) % steps.size()];
    if (ProjectPointOnSegment(p, a, b).distance < reach) return std::nullopt;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside ? Containment::kInside : Containment::kOutside;
}

// Rays through curved letters, from points all over their boxes, meet curves at every angle,
// near their ends and across the bends whose control points reach over the ray: the count must
// be that of the outline drawn out finely.
TEST(PointInContours, CountsCurvesAsTheirOutlinesDrawnOutFinely) {
  constexpr int kPieces = 256;
  constexpr double kReach = 1e-3;
  std::mt19937 random(11);
  int tested = 0;
  for (const RegionList& letter : LetterShapes("Sg@Q&", 3.0, 0)) {
    for (const RegionRecord* region : letter) {
      const std::vector<Point2D> steps = Flattened(*region->contours.front()->path, kPieces);
      std::uniform_real_distribution<double> x(region->box.min.x, region->box.max.x);
      std::uniform_real_distribution<double> y(region->box.min.y, region->box.max.y);
      for (int i = 0; i < 400; ++i) {
        const Point2D p{x(random), y(random)};
        const std::optional<Containment> expected = InsideSteps(steps, p, kReach);
        if (!expected) continue;
        const Result<Containment> in = PointInContours(region->contours, region->box, p);
        ASSERT_TRUE(in.ok());
        EXPECT_EQ(*in, *expected) << p.x << "," << p.y;
        ++tested;
      }
    }
  }
  EXPECT_GT(tested, 500);
}

// A point on the contour where it bounds the box may come out of its evaluation a rounding
// beyond the box's edge: it is on the contour there as it is a rounding inside, and outside only
// farther out.
TEST(PointInContours, ReadsAPointARoundingBeyondTheBoxOnTheContour) {
  const RegionList p = ShapeOf(kSquareP);
  const RegionRecord& square = *p.front();
  struct Case {
    Point2D point;
    Containment answer = Containment::kOutside;
  };
  const Case cases[] = {{{std::nextafter(2.0, 3.0), 1}, Containment::kOnContour},
                        {{1, std::nextafter(2.0, 3.0)}, Containment::kOnContour},
                        {{std::nextafter(0.0, -1.0), 0.5}, Containment::kOnContour},
                        {{1.5, -1e-9}, Containment::kOnContour},
                        {{2 + 1e-5, 1}, Containment::kOutside},
                        {{1, -1e-5}, Containment::kOutside}};
  for (const Case& c : cases) {
    const Result<Containment> in = PointInContours(square.contours, square.box, c.point);
    ASSERT_TRUE(in.ok());
    EXPECT_EQ(*in, c.answer) << c.point.x << "," << c.point.y;
  }
}

TEST(PointInRegionList, CountsHolesAndIslands) {
  const RegionList tree =
      ShapeOf("M 0 0 L 10 0 L 10 10 L 0 10 Z M 2 2 L 8 2 L 8 8 L 2 8 Z M 4 4 L 6 4 L 6 6 L 4 6 Z");
  ASSERT_EQ(CountRegions(tree), 3);
  EXPECT_EQ(*PointInRegionList({1, 1}, tree), Containment::kInside);
  EXPECT_EQ(*PointInRegionList({3, 3}, tree), Containment::kOutside);
  EXPECT_EQ(*PointInRegionList({5, 5}, tree), Containment::kInside);
  EXPECT_EQ(*PointInRegionList({2, 5}, tree), Containment::kOnContour);
  EXPECT_EQ(*PointInRegionList({11, 5}, tree), Containment::kOutside);
  EXPECT_EQ(*PointInRegionList({1, 1}, RegionList{}), Containment::kOutside);
}

TEST(BoxRelation, CountsBoxesWithin1e8AsMeeting) {
  const Box2D a{{0, 0}, {1, 1}};
  EXPECT_EQ(BoxRelation(a, {{1 + 5e-9, 0}, {2, 1}}), BoxRelationKind::kOverlap);
  EXPECT_EQ(BoxRelation(a, {{1 + 2e-8, 0}, {2, 1}}), BoxRelationKind::kApart);
  EXPECT_EQ(BoxRelation(a, {{0.2, 0.2}, {0.8, 0.8}}), BoxRelationKind::kHolds);
  EXPECT_EQ(BoxRelation({{0.2, 0.2}, {0.8, 0.8}}, a), BoxRelationKind::kHolds);
  EXPECT_EQ(BoxRelation(a, {{-5e-9, 0}, {1 + 5e-9, 1}}), BoxRelationKind::kHolds);
}

struct RelationCase {
  const char* name;
  std::string a;
  std::string b;
  Relation quick;  // RegionRelation
  Relation full;   // RegionInRegion
};

void PrintTo(const RelationCase& c, std::ostream* os) { *os << c.name; }

class RegionRelations : public ::testing::TestWithParam<RelationCase> {};

TEST_P(RegionRelations, TellHowTwoRegionsLie) {
  const RelationCase& c = GetParam();
  const RegionList a = ShapeOf(c.a), b = ShapeOf(c.b);
  EXPECT_EQ(*RegionRelation(*a.front(), *b.front()), c.quick);
  EXPECT_EQ(*RegionInRegion(*a.front(), *b.front()), c.full);
}

INSTANTIATE_TEST_SUITE_P(
    Squares, RegionRelations,
    ::testing::Values(
        RelationCase{"inside", "M 1 1 L 2 1 L 2 2 L 1 2 Z", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                     Relation::kInside, Relation::kInside},
        RelationCase{"holds", "M 0 0 L 4 0 L 4 4 L 0 4 Z", "M 1 1 L 2 1 L 2 2 L 1 2 Z",
                     Relation::kHolds, Relation::kHolds},
        RelationCase{"coincident", kSquareP, "M 2 2 L 0 2 L 0 0 L 2 0 Z", Relation::kCoincident,
                     Relation::kCoincident},
        RelationCase{"crossing inside the box", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                     "M 1 1 L 3 1 L 3 4.5 L 2 4.5 L 2 2 L 1 2 Z", Relation::kBoxesOverlap,
                     Relation::kApart},
        RelationCase{"box held, outline crossing", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                     "M 1 1 L 5 2 L 1 3 Z", Relation::kBoxesOverlap, Relation::kApart},
        RelationCase{"box held, crossing", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                     "M 1 1 L 3 -1 L 3 5 L 1 3 Z", Relation::kBoxesOverlap, Relation::kApart},
        RelationCase{"apart", kSquareP, "M 5 5 L 6 5 L 6 6 L 5 6 Z", Relation::kApart,
                     Relation::kApart},
        // The boxes nest but the outlines cross: the quick test sees it, the full one lets the
        // smaller region's midpoints decide.
        RelationCase{"held box crossing", "M 2 0 L 4 2 L 2 4 L 0 2 Z",
                     "M 0.5 0.5 L 3.5 0.5 L 3.5 3.5 L 0.5 3.5 Z", Relation::kCross,
                     Relation::kInside},
        RelationCase{"ring through a hole's box", "M 0 0 L 4 0 L 4 4 L 0 4 Z",
                     "M 1 -1 L 2 -1 L 2 5 L 1 5 Z", Relation::kBoxesOverlap, Relation::kApart}),
    [](const ::testing::TestParamInfo<RelationCase>& param_info) {
      std::string name = param_info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// A loop inside another, one of its nodes a hair inside the other's outline and its edges running
// along the other's, closer than the tolerance tells apart: its corner 1.5e-7 or 1e-8 inside a
// corner of the other, with an edge turned in by about the tolerance; and a node 5e-8 above a
// square's bottom edge, from which the loop runs on along the edge turned down by 1e-7 rad. Each
// lies inside, however the pair is turned.
TEST(RegionRelation, ALoopRunningAHairInsideAnotherLiesInside) {
  struct Case {
    const char* name;
    const char* outer;
    const char* inner;
  };
  const Case cases[] = {
      {"star corner",
       "M 1.9999999999999998 0.6143707562327376 L 2.646484375 1.353515625 L 3.385629243767262 2.0 "
       "L 2.5498046875 2.5498046875 L 2.0 3.3857421875 L 1.5126953125 2.4873046875 "
       "L 0.6142578125 2.0 L 1.5175131903555688 1.5175131903555688 Z",
       "M 1.5681466148290937 1.4227579699073618 L 2.065416450246145 2.034266602621879 "
       "L 1.1276421193983361 1.725768546841346 L 1.517513166043914 1.5175133383722688 Z"},
      {"notched corner",
       "M 2.3665670709674846 1.7336734335757629 L 2.2833944860624933 1.1278014557192217 "
       "L 1.891006716070485 1.6645531643874638 L 1.2578125 1.4609375 L 1.4861035293346885 2.0 "
       "L 1.2578125 2.5390625 L 1.8974609375 2.31640625 L 2.2833944860624937 2.872198544280778 "
       "L 2.34765625 2.251953125 L 2.9169921875 2.0 Z",
       "M 1.4433311442525116 2.1009982446073057 L 2.020464000548531 2.0079373244149865 "
       "L 1.320372905779335 1.6085520759861602 L 1.4861035336579258 2.0000000090171848 Z"},
      {"square's bottom edge", "M 0 0 L 2 0 L 2 2 L 0 2 Z",
       "M 1.2 5e-08 L 1.5 2.0000000000000003e-08 L 1.4 1 L 1 0.8 Z"},
  };
  for (const Case& c : cases) {
    for (const double angle : {0.0, 0.3, 1.0, kPi / 2, 2.5}) {
      SCOPED_TRACE(std::string(c.name) + " turned by " + std::to_string(angle));
      const RegionList outer = ShapeOf(Placed(c.outer, 0, 0, angle));
      const RegionList inner = ShapeOf(Placed(c.inner, 0, 0, angle));
      EXPECT_EQ(*RegionRelation(*inner.front(), *outer.front()), Relation::kInside);
      EXPECT_EQ(*RegionRelation(*outer.front(), *inner.front()), Relation::kHolds);
    }
  }
}

// A loop that crosses out of another and back within the tolerance only touches it, however far
// apart the two crossings lie along the outline: a triangle's corner standing out of an L's edge,
// its upper side coming back at a hundredth of a radian; a corner standing out past the L's outer
// corner, its sides crossing the two edges that meet there; a side passing outside the L's inner
// corner; a corner standing out of a curved edge, a side coming back at a tenth of a radian to
// the tangent. Long slivers too: a kite's corner standing out of the L's edge with both sides
// coming back at a thousandth or at three ten-thousandths of a radian, a tenth to a third of an
// inch apart at half the tolerance, and a long side passing outside the inner corner at those
// slopes. A thousandth is a true crossing, and so is twice the tolerance along a long sliver.
// Each holds however the pair is turned.
TEST(ContoursCross, ALoopLeavingAndComingBackWithinTheToleranceOnlyTouches) {
  const char* const ell = "M 0 0 L 3 0 L 3 1 L 1 1 L 1 3 L 0 3 Z";
  const char* const rounded = "M 0 0 L 3 0 C 3 2 2 3 0 3 Z";
  // The curve passes (2.25, 2.25) along (-1, 1); (1, 1) points out of it there. A side turned
  // in from that tangent by a tenth of a radian meets the curve again beyond 0.4.
  auto off_curve = [](double out) { return 2.25 + out / std::sqrt(2.0); };
  const double side_angle = 0.75 * kPi + 0.1;
  const double side_x = 2.25 + 0.3 * std::cos(side_angle),
               side_y = 2.25 + 0.3 * std::sin(side_angle);
  struct Case {
    const char* name = nullptr;
    const char* outline = nullptr;
    double out = 0.0;  // how far the loop stands out of the outline
    bool cross = false;
    double slope = 0.0;  // of a long loop's sides to the outline they come back to
  };
  const Case cases[] = {
      {"corner out of an edge", ell, 1e-6, false},
      {"corner out of an edge", ell, 5e-5, false},
      {"corner out of an edge", ell, 1e-3, true},
      {"corner out past the outer corner", ell, 1e-6, false},
      {"corner out past the outer corner", ell, 1e-3, true},
      {"side passing the inner corner", ell, 5e-5, false},
      {"side passing the inner corner", ell, 1e-3, true},
      {"corner out of a curved edge", rounded, 1e-6, false},
      {"corner out of a curved edge", rounded, 1e-3, true},
      {"long corner out of an edge", ell, 1e-6, false, 1e-3},
      {"long corner out of an edge", ell, 5e-5, false, 1e-3},
      {"long corner out of an edge", ell, 1e-6, false, 3e-4},
      {"long corner out of an edge", ell, 5e-5, false, 3e-4},
      {"long corner out of an edge", ell, 2e-4, true, 1e-3},
      {"long corner out of an edge", ell, 1e-3, true, 3e-3},
      {"long side passing the inner corner", ell, 5e-5, false, 1e-3},
      {"long side passing the inner corner", ell, 5e-5, false, 3e-4},
      {"long side passing the inner corner", ell, 1e-3, true, 3e-3},
  };
  for (const Case& c : cases) {
    const double d = c.out, s = c.slope;
    char loop[256];
    const std::string name = c.name;
    if (name == "long corner out of an edge") {
      std::snprintf(loop, sizeof loop, "M 2 %.17g L 1.2 %.17g L 2 0.5 L 2.8 %.17g Z", 1 + d,
                    1 + d - 0.8 * s, 1 + d - 0.8 * s);
    } else if (name == "long side passing the inner corner") {
      std::snprintf(loop, sizeof loop, "M 2.5 %.17g L 0.7 %.17g L 0.6 0.6 Z", 1 + d - 1.5 * s,
                    1 + d + 0.3 * s);
    } else if (name == "corner out of an edge") {
      std::snprintf(loop, sizeof loop, "M 2 %.17g L 1.2 %.17g L 2.1 0.77 Z", 1 + d, 1 + d - 0.008);
    } else if (name == "corner out past the outer corner") {
      std::snprintf(loop, sizeof loop, "M %.17g %.17g L 2.9 0.99 L 2.6 0.5 Z", 3 + d, 1 + d);
    } else if (name == "side passing the inner corner") {
      std::snprintf(loop, sizeof loop, "M 0.7 %.17g L 0.9 0.77 L 1.5 %.17g Z", 1 + d + 0.003,
                    1 + d - 0.005);
    } else {
      std::snprintf(loop, sizeof loop, "M %.17g %.17g L %.17g %.17g L 1.8 1.8 Z", off_curve(d),
                    off_curve(d), side_x, side_y);
    }
    for (const double angle : {0.0, 0.3, 2.5}) {
      SCOPED_TRACE(name + " by " + std::to_string(d) + " at " + std::to_string(s) + " turned by " +
                   std::to_string(angle));
      const RegionList outer = ShapeOf(Placed(c.outline, 0, 0, angle));
      const RegionList inner = ShapeOf(Placed(loop, 0, 0, angle));
      EXPECT_EQ(*ContoursCross(outer.front()->contours, inner.front()->contours), c.cross);
      EXPECT_EQ(*ContoursCross(inner.front()->contours, outer.front()->contours), c.cross);
    }
  }
}

// A list of loops whose crossings with an outline fall between the two crossings of another
// loop's sliver: a kite's corner half the tolerance out of an L's edge, its sides coming back at
// three ten-thousandths of a radian, and a small triangle inside it whose corner stands out of
// the edge between the kite's crossings, by a millionth or by 4e-5; and the same with a sharper
// triangle, whose two crossings with the L are thinned to one. Neither loop crosses the L, as the
// list or as the outline whose places on its two contours sort into one another; a triangle
// corner a thousandth out still crosses. Each holds however the loops are turned.
TEST(ContoursCross, ALoopsCrossingsBetweenAnotherLoopsSliverLeaveItATouch) {
  const char* const ell = "M 0 0 L 3 0 L 3 1 L 1 1 L 1 3 L 0 3 Z";
  const char* const kite = "M 2 1.00005 L 1.2 0.99981 L 2 0.5 L 2.8 0.99981 Z";
  const char* const triangles[] = {"M 2.1 %.17g L 2.08 0.9 L 2.12 0.9 Z",
                                   "M 1.994 %.17g L 1.991 0.95 L 1.997 0.95 Z"};
  for (const char* const shape : triangles) {
    for (const double out : {1e-6, 4e-5, 1e-3}) {
      char triangle[128];
      std::snprintf(triangle, sizeof triangle, shape, 1 + out);
      for (const double angle : {0.0, 0.3, 2.5}) {
        SCOPED_TRACE(std::string(triangle) + " turned by " + std::to_string(angle));
        const RegionList outline = ShapeOf(Placed(ell, 0, 0, angle));
        RegionList kite_shape = ShapeOf(Placed(kite, 0, 0, angle));
        RegionList triangle_shape = ShapeOf(Placed(triangle, 0, 0, angle));
        ContourList loops;
        loops.push_back(kite_shape.front()->contours.pop_front());
        loops.push_back(triangle_shape.front()->contours.pop_front());
        const bool cross = out > kClassifyTolerance;
        EXPECT_EQ(*ContoursCross(outline.front()->contours, loops), cross);
        EXPECT_EQ(*ContoursCross(loops, outline.front()->contours), cross);
      }
    }
  }
}

// Loops whose elements keep well apart cross nowhere, however near their boxes come; a loop a
// hair inside the other, nearer than the search's tolerance, is searched and touches without
// crossing; a loop across the other crosses. A loop whose codes form no element fails as the
// search fails, however far its elements keep from the other's.
TEST(ContoursCross, LoopsWhoseElementsKeepApartCrossNowhereAndStillShowAFault) {
  const char* const outline = "M 0 0 L 4 0 L 4 4 L 0 4 Z";
  struct Case {
    const char* loop;
    bool cross;
  };
  const Case cases[] = {
      {"M 1 1 L 3 1 L 3 3 L 1 3 Z", false},
      {"M 1 1 C 2 0.5 3 0.5 3.5 1 L 3 3 L 1 3 Z", false},
      {"M 1 0.0000005 L 3 0.0000005 L 3 3 L 1 3 Z", false},
      {"M 1 1 L 5 1 L 5 3 L 1 3 Z", true},
  };
  for (const Case& c : cases) {
    for (const double angle : {0.0, 0.3}) {
      SCOPED_TRACE(std::string(c.loop) + " turned by " + std::to_string(angle));
      const RegionList outer = ShapeOf(Placed(outline, 0, 0, angle));
      const RegionList inner = ShapeOf(Placed(c.loop, 0, 0, angle));
      for (const bool swapped : {false, true}) {
        const ContourList& a = (swapped ? inner : outer).front()->contours;
        const ContourList& b = (swapped ? outer : inner).front()->contours;
        const Result<bool> cross = ContoursCross(a, b);
        ASSERT_TRUE(cross.ok());
        EXPECT_EQ(*cross, c.cross);
      }
    }
  }
  const RegionList outer = ShapeOf(outline);
  RegionList damaged = ShapeOf(cases[0].loop);
  damaged.front()->contours.front()->path->codes[2] = static_cast<ElementCode>(12);
  EXPECT_FALSE(ContoursCross(outer.front()->contours, damaged.front()->contours).ok());
  EXPECT_FALSE(ContoursCross(damaged.front()->contours, outer.front()->contours).ok());
}

// Where loops run together, a midpoint of the smaller that lies nearer than the box tolerance to
// the larger's curved edge, on either side, says nothing, and the next one decides; one a little
// farther out still says apart. Turned a quarter at a time, so that the boxes still nest.
TEST(TolerantRegionInRegion, PassesOverMidpointsAHairFromTheOtherLoop) {
  const char* outer = "M 0 0 L 2 0 L 2 1 C 1.5 2 0.5 2 0 1 Z";
  // The curve passes through (1.6, 1.5214518666738772); the first edge's midpoint lies above it.
  struct Case {
    double above;
    Relation tolerant;
  };
  const Case cases[] = {
      {4e-5, Relation::kInside}, {-4e-5, Relation::kInside}, {3e-4, Relation::kApart}};
  for (const Case& c : cases) {
    char inner[96];
    const double y = 1.5214518666738772 + c.above;
    std::snprintf(inner, sizeof inner, "M 1.7 %.17g L 1.5 %.17g L 1 0.5 Z", y, y);
    for (const double angle : {0.0, kPi / 2, kPi, 3 * kPi / 2}) {
      SCOPED_TRACE(std::to_string(c.above) + " turned by " + std::to_string(angle));
      const RegionList a = ShapeOf(Placed(outer, 0, 0, angle));
      const RegionList b = ShapeOf(Placed(inner, 0, 0, angle));
      EXPECT_EQ(*TolerantRegionInRegion(*b.front(), *a.front()), c.tolerant);
      EXPECT_EQ(*TolerantRegionInRegion(*a.front(), *b.front()),
                c.tolerant == Relation::kInside ? Relation::kHolds : c.tolerant);
    }
  }
}

// A corner moved out a hair along both axes lies beyond every element's box of the other
// loop, yet within the reach of its corner: the two still run together. Farther out they do not.
TEST(RunTogether, ReachesACornerFromBeyondEveryElementsBox) {
  const RegionList square = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z");
  struct Case {
    double beyond;
    bool together;
  };
  const Case cases[] = {{3e-5, true}, {9e-5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beyond);
    char moved[96];
    std::snprintf(moved, sizeof moved, "M 0 0 L 2 0 L %.17g %.17g L 0 2 Z", 2 + c.beyond,
                  2 + c.beyond);
    const RegionList other = ShapeOf(moved);
    EXPECT_EQ(*RunTogether(*other.front(), *square.front(), kRunTogetherBoxTolerance), c.together);
    EXPECT_EQ(*RunTogether(*square.front(), *other.front(), kRunTogetherBoxTolerance), c.together);
  }
}

// A loop running a hair inside another all along has every midpoint near the other: the
// tolerant test then reads them as they lie, as the plain one does, and one shape twice stays
// coincident.
TEST(TolerantRegionInRegion, ReadsMidpointsAsTheyLieWhenAllAreNear) {
  const RegionList outer = ShapeOf("M 0 0 L 1 0 L 1 1 L 0 1 Z");
  const RegionList inset =
      ShapeOf("M 5e-05 5e-05 L 0.99995 5e-05 L 0.99995 0.99995 L 5e-05 0.99995 Z");
  EXPECT_EQ(*TolerantRegionInRegion(*inset.front(), *outer.front()), Relation::kInside);
  EXPECT_EQ(*TolerantRegionInRegion(*outer.front(), *inset.front()), Relation::kHolds);
  EXPECT_EQ(*RegionInRegion(*inset.front(), *outer.front()), Relation::kInside);
  const RegionList again = ShapeOf("M 0 0 L 1 0 L 1 1 L 0 1 Z");
  EXPECT_EQ(*TolerantRegionInRegion(*again.front(), *outer.front()), Relation::kCoincident);
}

// A square's copy a hair outside it all along, and the square with a spike welded onto its side:
// every midpoint of the copy lies near the spiked square, but the spike stands clear out of the
// copy, so the copy runs along the spiked square and lies inside it. The plain test still reads
// the copy's first midpoint as it lies, outside.
TEST(TolerantRegionInRegion, FindsALoopInsideOneThatRunsAlongItAndStandsOutOfIt) {
  const RegionList spiked = ShapeOf("M 0 0 L 1 0 L 1 0.1 L 1.3 0.2 L 1 0.3 L 1 1 L 0 1 Z");
  const RegionList copy =
      ShapeOf("M -5e-05 -5e-05 L 1.00005 -5e-05 L 1.00005 1.00005 L -5e-05 1.00005 Z");
  EXPECT_EQ(*TolerantRegionInRegion(*copy.front(), *spiked.front()), Relation::kInside);
  EXPECT_EQ(*TolerantRegionInRegion(*spiked.front(), *copy.front()), Relation::kHolds);
  EXPECT_EQ(*RegionInRegion(*copy.front(), *spiked.front()), Relation::kApart);
  // A sliver along the top side, a hair outside it all along, is no more than a hair wide: it
  // is read as it lies.
  const RegionList sliver = ShapeOf("M 0 1.00005 L 0.5 1.00009 L 1 1.00005 L 0.5 1.00001 Z");
  EXPECT_EQ(*TolerantRegionInRegion(*sliver.front(), *spiked.front()), Relation::kApart);
  EXPECT_EQ(*TolerantRegionInRegion(*spiked.front(), *sliver.front()), Relation::kApart);
}

/// The relation read the long way: every pair whose boxes nest searched for a crossing first,
/// then read by its midpoints; `quick`, the relation under test, answers the others.
Result<Relation> CrossingsFirst(const RegionRecord& a, const RegionRecord& b,
                                const Progress& progress, RelationFunction quick,
                                double box_tolerance) {
  if (a.open || b.open || BoxRelation(a.box, b.box, box_tolerance) != BoxRelationKind::kHolds) {
    return quick(a, b, progress);
  }
  const Result<bool> cross = ContoursCross(a.contours, b.contours, progress);
  if (!cross.ok()) return cross.code();
  if (*cross) return Relation::kCross;
  return RegionInRegion(a, b, nullptr, box_tolerance);
}

/// The tree as text: each region's key, then its children in brackets.
std::string KeyTree(const RegionList& list) {
  std::string text;
  for (const RegionRecord* region : list) {
    text += std::to_string(region->key);
    if (!region->children.empty()) text += '(' + KeyTree(region->children) + ')';
    text += ' ';
  }
  return text;
}

/// Every loop of the letters as it is, pasted again in place, moved by a hair within the plain
/// box tolerance, by one between the plain and the tolerant (as stepped copies come out), by a
/// little more, and reversed; each loop a region of its own, keyed by its place.
RegionList PileOfCopies(const std::vector<RegionList>& letters) {
  const Point2D moves[] = {{0, 0}, {0, 0}, {5e-9, -3e-9}, {2.34e-5, 3.6e-5}, {2e-3, 1e-3}};
  RegionList pile;
  for (const RegionList& letter : letters) {
    RegionList loops = CopyRegionList(CopyDepth::kWholeTree, letter);
    FlattenRegionList(loops);
    for (const Point2D move : moves) {
      RegionList copy = CopyRegionList(CopyDepth::kRegionsOnly, loops);
      EXPECT_EQ(RotateRegionTree(RotateDirection::kForward, false, -move, Matrix2{}, 1.0, copy),
                Code::kDone);
      pile.splice(std::move(copy));
    }
    pile.splice(Reversed(loops));
  }
  int key = 0;
  for (RegionRecord* region : pile) region->key = key++;
  return pile;
}

// Copies lying on each other meet at every node, so the relations search their crossings only
// where the midpoints may nest a pair. The pile must nest as it does when every pair whose boxes
// nest is searched first: copies in one direction side by side, a reversed copy below the
// outline it lies on, and crossing copies apart.
TEST(RegionRelation, CopiesLyingOnEachOtherNestAsWhenEveryPairIsSearched) {
  struct Case {
    const char* name;
    RelationFunction test;
    RelationFunction reference;
  };
  const Case cases[] = {
      {"plain", RegionRelation,
       [](const RegionRecord& a, const RegionRecord& b, const Progress& progress) {
         return CrossingsFirst(a, b, progress, RegionRelation, kBoxRelationTolerance);
       }},
      {"tolerant", TolerantRegionRelation,
       [](const RegionRecord& a, const RegionRecord& b, const Progress& progress) {
         return CrossingsFirst(a, b, progress, TolerantRegionRelation, kRunTogetherBoxTolerance);
       }},
  };
  const RegionList pile = PileOfCopies(LetterShapes("Ca8", 1.0, 0));
  for (const Case& c : cases) {
    for (const auto nest : {NestRegions, NestRegionsBySize}) {
      SCOPED_TRACE(std::string(c.name) + (nest == NestRegions ? " tree" : " by size"));
      RegionList quick = CopyRegionList(CopyDepth::kRegionsOnly, pile);
      RegionList searched = CopyRegionList(CopyDepth::kRegionsOnly, pile);
      ASSERT_EQ(nest({c.test}, quick), Code::kDone);
      ASSERT_EQ(nest({c.reference}, searched), Code::kDone);
      EXPECT_EQ(KeyTree(quick), KeyTree(searched));
    }
  }
  // One outline six times over: the reversed copy goes below the first, the others beside it.
  for (const RelationFunction test : {RegionRelation, TolerantRegionRelation}) {
    RegionList copies = PileOfCopies(LetterShapes("C", 1.0, 0));
    ASSERT_EQ(NestRegions({test}, copies), Code::kDone);
    EXPECT_EQ(KeyTree(copies), "0(5 ) 1 2 3 4 ");
  }
}

// The smaller region's element midpoints are tested against the larger: boxes that do not
// nest are apart, one shape twice is coincident, and a slab inside is inside either way round.
TEST(RegionInRegion, SamplesTheSmallerAgainstTheLarger) {
  const RegionList a = ShapeOf("M 0 0 L 4 0 L 4 1 L 0 1 Z");
  const RegionList b = ShapeOf("M 0 0 L 2 0 L 2 2 L 0 2 Z");
  // Equal areas, boxes that do not nest: apart whatever is sampled.
  EXPECT_EQ(*RegionInRegion(*a.front(), *b.front()), Relation::kApart);
  const RegionList c = ShapeOf("M 0 0 L 4 0 L 4 1 L 0 1 Z");
  EXPECT_EQ(*RegionInRegion(*a.front(), *c.front()), Relation::kCoincident);
  const RegionList inner = ShapeOf("M 1 0.25 L 3 0.25 L 3 0.75 L 1 0.75 Z");
  EXPECT_EQ(*RegionInRegion(*inner.front(), *a.front()), Relation::kInside);
  EXPECT_EQ(*RegionInRegion(*a.front(), *inner.front()), Relation::kHolds);
}

/// The loops as regions, then the flattened letters of "Ba8o" beside them.
RegionList PoolOfLoopsAndLetters(const std::vector<std::string>& loops) {
  RegionList pool;
  for (const std::string& loop : loops) pool.splice(ShapeOf(loop));
  for (const RegionList& letter : LetterShapes("Ba8o", 4.0, -20.0)) {
    RegionList copy = CopyRegionList(CopyDepth::kWholeTree, letter);
    FlattenRegionList(copy);
    pool.splice(std::move(copy));
  }
  return pool;
}

// The quick relation searches for crossings only where the elements come near each other: every
// pair must answer as the rule reads with the search always run, for loops well apart, a hair
// apart, touching, crossing, and the loops of letters against each other.
TEST(RegionRelation, AnswersAsWhenTheCrossingsAreAlwaysSearched) {
  const std::vector<std::string> loops = {
      "M 0 0 L 10 0 L 10 10 L 0 10 Z",       "M 3 3 L 3 7 L 7 7 L 7 3 Z",
      "M 1.5e-6 3 L 1.5e-6 7 L 4 7 L 4 3 Z", "M 3e-6 3 L 3e-6 7 L 4 7 L 4 3 Z",
      "M 0 3 L 0 7 L 4 7 L 4 3 Z",           "M -1e-3 3 L 3 3.5 L 3 6.5 L -1e-3 7 L 1 5 Z",
      "M 9 9 L 11 9 L 11 11 L 9 11 Z",       "M 5 0.5 L 9.5 5 L 5 9.5 L 0.5 5 Z",
      "M 1 1 L 9 1 L 9 9 L 1 9 Z",
  };
  const RegionList pool = PoolOfLoopsAndLetters(loops);
  struct Quick {
    const char* name;
    RelationFunction test;
    double box_tolerance;
  };
  const Quick tests[] = {{"plain", RegionRelation, kBoxRelationTolerance},
                         {"tolerant", TolerantRegionRelation, kRunTogetherBoxTolerance}};
  for (const Quick& t : tests) {
    int i = 0;
    for (const RegionRecord* a : pool) {
      ++i;
      int j = 0;
      for (const RegionRecord* b : pool) {
        ++j;
        if (a == b) continue;
        Result<Relation> expected = RegionInRegion(*a, *b, nullptr, t.box_tolerance);
        if (BoxRelation(a->box, b->box, t.box_tolerance) != BoxRelationKind::kHolds) {
          expected = t.test(*a, *b, {});
        } else if (expected && MayNest(*expected, *a, *b) &&
                   *ContoursCross(a->contours, b->contours)) {
          expected = Relation::kCross;
        }
        const Result<Relation> quick = t.test(*a, *b, {});
        ASSERT_TRUE(quick && expected);
        EXPECT_EQ(*quick, *expected) << t.name << ' ' << i << ' ' << j;
      }
    }
  }
}

// Kept listings answer as fresh ones: every pair of a pool of loops and letters, each region
// listed once in one cache and read by dozens of tests, past the point where its ring builds an
// index, some of them with midpoints a hair beside the other's edges.
TEST(TolerantRegionInRegion, AnswersAlikeWithTheRingsKept) {
  const std::vector<std::string> loops = {
      "M 0 0 L 10 0 L 10 10 L 0 10 Z",
      "M 3 3 L 3 7 L 7 7 L 7 3 Z",
      "M 0 3 L 0 7 L 4 7 L 4 3 Z",
      "M -1e-3 3 L 3 3.5 L 3 6.5 L -1e-3 7 L 1 5 Z",
      "M 5 0.5 L 9.5 5 L 5 9.5 L 0.5 5 Z",
      "M 0 0 L 10 0 L 10 10 L 0 10 Z",
      // Running a hair outside the square's sides, off every box of its edges.
      "M 2 -5e-05 L 8 -5e-05 L 8 2 L 2 2 Z",
      "M 10.00004 2 L 10.00004 8 L 8 8 L 8 2 Z",
  };
  const RegionList pool = PoolOfLoopsAndLetters(loops);
  RingCache rings;
  for (int round = 0; round < 10; ++round) {
    int i = 0;
    for (const RegionRecord* a : pool) {
      ++i;
      int j = 0;
      for (const RegionRecord* b : pool) {
        ++j;
        const Result<Relation> fresh = TolerantRegionInRegion(*a, *b);
        const Result<Relation> kept = TolerantRegionInRegion(*a, *b, rings);
        ASSERT_TRUE(fresh && kept);
        EXPECT_EQ(*kept, *fresh) << i << ' ' << j;
      }
    }
  }
}

}  // namespace
}  // namespace kelvra::testing
