// The two-region operation on squares, circles and letters that share edges, corners and
// tangents: the area each result covers, held against the operands sampled independently, the
// shape of the result trees, and what comes back untouched.
#include "kelvra/regions/boolean/two_region_boolean.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/set_operations.h"
#include "tests/kelvra/kernel/test_paths.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"
#include "tests/kelvra/regions/boolean/stacked_slabs.h"

namespace kelvra::testing {
namespace {

constexpr double kAreaTolerance = 1e-9;
/// Letters are sampled: a result may differ from the truth by no more than this area.
constexpr double kSampledTolerance = 1e-9;

const char* const kSquareP = "M 0 0 L 2 0 L 2 2 L 0 2 Z";
const char* const kSquareQ = "M 1 1 L 3 1 L 3 3 L 1 3 Z";
const char* const kFrame = "M 0 0 L 4 0 L 4 4 L 0 4 Z";
const char* const kInner = "M 1 1 L 2 1 L 2 2 L 1 2 Z";
const char* const kRing = "M 0 0 L 4 0 L 4 4 L 0 4 Z M 1 1 L 2 1 L 2 2 L 1 2 Z";
/// A cubic that comes to rest on the wedge's foot, leaving it by less than a thousandth over
/// a fifth of an inch, then runs along the foot and turns up into the wedge: the way a serif
/// of one letter meets the flat foot of the next.
const char* const kWedge = "M 0.75 0.15 L 1 0 L 0 0 Z";
const char* const kSlowTangent = "M 1.8 2.6 L 0.8 -0.001 C 0.72 -0.0003 0.65 0 0.6 0 L 0.27 0 Z";
/// Counter-clockwise circles of four quarter cubics from the rightmost point.
std::string Circle(double cx, double cy, double r) {
  const double k = 0.5522847498307936 * r;
  auto p = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
  return "M " + p(cx + r, cy) + " C " + p(cx + r, cy + k) + " " + p(cx + k, cy + r) + " " +
         p(cx, cy + r) + " C " + p(cx - k, cy + r) + " " + p(cx - r, cy + k) + " " + p(cx - r, cy) +
         " C " + p(cx - r, cy - k) + " " + p(cx - k, cy - r) + " " + p(cx, cy - r) + " C " +
         p(cx + k, cy - r) + " " + p(cx + r, cy - k) + " " + p(cx + r, cy) + " Z";
}
/// The area of such a circle, exact for its cubics (a little more than pi r^2).
double CircleArea(double r) { return r * r * CoveredArea(ShapeOf(Circle(0, 0, 1))); }

struct AreaCase {
  const char* name;
  std::string a;
  std::string b;
  BooleanKind kind;
  Contact contact;
  double area;  // with `circles` unit circles' areas added; not tested when NaN
  int regions;
  double circles = 0;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class TwoRegionAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(TwoRegionAreas, CoverTheTrueArea) {
  const AreaCase& c = GetParam();
  const RegionList a = ShapeOf(c.a), b = ShapeOf(c.b);
  const Outcome out = Apply(c.kind, a, b);
  ASSERT_EQ(out.code, Code::kDone);
  ASSERT_EQ(out.contact, c.contact);
  if (!std::isnan(c.area)) {
    EXPECT_NEAR(CoveredArea(out.regions), c.area + c.circles * CircleArea(1), kAreaTolerance);
  }
  EXPECT_EQ(CountRegions(out.regions), c.regions);
  EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(c.kind)), kSampledTolerance);
  EXPECT_TRUE(ChildrenInsideParents(out.regions));
}

std::string CaseName(const ::testing::TestParamInfo<AreaCase>& param_info) {
  std::string name = param_info.param.name;
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Squares, TwoRegionAreas,
    ::testing::Values(
        AreaCase{"union", kSquareP, kSquareQ, BooleanKind::kUnion, Contact::kCombined, 7, 1},
        AreaCase{"difference", kSquareP, kSquareQ, BooleanKind::kDifference, Contact::kCombined, 3,
                 1},
        AreaCase{"intersection", kSquareP, kSquareQ, BooleanKind::kIntersection, Contact::kCombined,
                 1, 1},
        AreaCase{"corner touch", kSquareP, "M 2 2 L 4 2 L 4 4 L 2 4 Z", BooleanKind::kUnion,
                 Contact::kTouchAtOnePoint, 8, 2},
        AreaCase{"apart", kSquareP, "M 5 0 L 6 0 L 6 1 L 5 1 Z", BooleanKind::kUnion,
                 Contact::kApart, 5, 2},
        AreaCase{"hole cut", kFrame, kInner, BooleanKind::kDifference, Contact::kCombined, 15, 2},
        AreaCase{"covered", kInner, kFrame, BooleanKind::kDifference, Contact::kCombined, 0, 0},
        AreaCase{"weld inside", kFrame, kInner, BooleanKind::kUnion, Contact::kCombined, 16, 1},
        AreaCase{"hole filled", kRing, kInner, BooleanKind::kUnion, Contact::kCombined, 16, 1},
        AreaCase{"hole common", kRing, kInner, BooleanKind::kIntersection, Contact::kCombined, 0,
                 0},
        AreaCase{"shared edge", kSquareP, "M 2 0 L 4 0 L 4 2 L 2 2 Z", BooleanKind::kUnion,
                 Contact::kCombined, 8, 1},
        AreaCase{"shared half edge", kSquareP, "M 2 1 L 4 1 L 4 3 L 2 3 Z", BooleanKind::kUnion,
                 Contact::kCombined, 8, 1},
        AreaCase{"shared edge common", kSquareP, "M 2 0 L 4 0 L 4 2 L 2 2 Z",
                 BooleanKind::kIntersection, Contact::kCombined, 0, 0},
        // A band cut between two holes: each piece keeps the hole that lies in it.
        AreaCase{"holes go with their pieces",
                 "M 0 0 L 4 0 L 4 6 L 0 6 Z M 1 1 L 3 1 L 3 2 L 1 2 Z M 1 4 L 3 4 L 3 5 L 1 5 Z",
                 "M -1 2.5 L 5 2.5 L 5 3.5 L -1 3.5 Z", BooleanKind::kDifference,
                 Contact::kCombined, 16, 4}),
    CaseName);

// One shape twice over: the outlines coincide at every point. Welding keeps one copy, the
// common part is the shape, cutting it out of itself leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Twins, TwoRegionAreas,
    ::testing::Values(
        AreaCase{"union", kSquareP, kSquareP, BooleanKind::kUnion, Contact::kCombined, 4, 1},
        AreaCase{"intersection", kSquareP, kSquareP, BooleanKind::kIntersection, Contact::kCombined,
                 4, 1},
        AreaCase{"difference", kSquareP, kSquareP, BooleanKind::kDifference, Contact::kCombined, 0,
                 0},
        AreaCase{"circle union", Circle(1, 1, 1), Circle(1, 1, 1), BooleanKind::kUnion,
                 Contact::kCombined, 0, 1, 1},
        AreaCase{"circle intersection", Circle(1, 1, 1), Circle(1, 1, 1),
                 BooleanKind::kIntersection, Contact::kCombined, 0, 1, 1},
        AreaCase{"ring union", kRing, kRing, BooleanKind::kUnion, Contact::kCombined, 15, 2},
        AreaCase{"ring intersection", kRing, kRing, BooleanKind::kIntersection, Contact::kCombined,
                 15, 2}),
    CaseName);

// Edges that run together over both ends of the overlap, corners on edges, and a circle
// tangent to an edge at the corner where it leaves: the junctions the walk must read right.
INSTANTIATE_TEST_SUITE_P(
    Touching, TwoRegionAreas,
    ::testing::Values(
        AreaCase{"feet common", "M 0 0 L 3 0 L 3 1 L 0 1 Z", "M 2 0 L 5 0 L 5 1 L 2 1 Z",
                 BooleanKind::kIntersection, Contact::kCombined, 1, 1},
        AreaCase{"feet union", "M 0 0 L 3 0 L 3 1 L 0 1 Z", "M 2 0 L 5 0 L 5 1 L 2 1 Z",
                 BooleanKind::kUnion, Contact::kCombined, 5, 1},
        AreaCase{"corner cutout", "M 2 2 L 5 2 L 5 4 L 2 4 Z", "M 3 2 L 5 2 L 5 5 L 3 5 Z",
                 BooleanKind::kDifference, Contact::kCombined, 2, 1},
        AreaCase{"circle through corners", Circle(1, 3, 1), "M 0 0 L 3 0 L 3 3 L 0 3 Z",
                 BooleanKind::kUnion, Contact::kCombined, 9, 1, 0.5},
        AreaCase{"circle on an edge", Circle(2, 4, 1), "M 0 0 L 3 0 L 3 3 L 0 3 Z",
                 BooleanKind::kUnion, Contact::kTouchAtOnePoint, 9, 2, 1},
        AreaCase{"circles", Circle(2, 4, 1), Circle(3, 4, 1), BooleanKind::kIntersection,
                 Contact::kCombined, std::nan(""), 1},
        AreaCase{"slow tangent onto an edge union", kWedge, kSlowTangent, BooleanKind::kUnion,
                 Contact::kCombined, std::nan(""), 1},
        AreaCase{"slow tangent onto an edge common", kSlowTangent, kWedge,
                 BooleanKind::kIntersection, Contact::kCombined, std::nan(""), 1}),
    CaseName);

// A band cuts a shape in two between its holes: each part keeps the hole that lies in it.
INSTANTIATE_TEST_SUITE_P(Parted, TwoRegionAreas,
                         ::testing::Values(AreaCase{
                             "difference",
                             "M 0 0 L 4 0 L 4 1 L 0 1 Z M 0.5 0.25 L 1 0.25 L 1 0.75 L 0.5 0.75 Z "
                             "M 3 0.25 L 3.5 0.25 L 3.5 0.75 L 3 0.75 Z",
                             "M 1.8 -1 L 2.2 -1 L 2.2 2 L 1.8 2 Z", BooleanKind::kDifference,
                             Contact::kCombined, 4 - 2 * 0.25 - 0.4, 4}),
                         CaseName);

// A comes down out of B, runs along B's lower edge a hair below it and leaves it downwards, as
// an offset shape does along the edge of a wall: the hair is far inside every tolerance, so
// the run is a shared stretch whose ends the walk must see.
const char* const kDipsOut = "M 0.2 2 L 1 0 L 0.5 0 L 0.6 -1 L 2 -1 L 1.2 2 Z";
const char* const kHairAbove = "M -1 1e-9 L 3 1e-9 L 3 3 L -1 3 Z";
INSTANTIATE_TEST_SUITE_P(
    HairApart, TwoRegionAreas,
    ::testing::Values(AreaCase{"difference", kDipsOut, kHairAbove, BooleanKind::kDifference,
                               Contact::kCombined, 79.0 / 60.0, 1},
                      AreaCase{"union", kDipsOut, kHairAbove, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"intersection", kDipsOut, kHairAbove, BooleanKind::kIntersection,
                               Contact::kCombined, std::nan(""), 1}),
    CaseName);

// A letter's foot on the floor of a square a sixteenth of an inch wide, standing out through
// its top: the foot leaves the floor on a cubic tangent to it and crosses the square's side
// less than a thousandth of an inch past the corner, so the square's piece between the two
// meetings is shorter than the chords that directions are measured with.
const char* const kSmallFoot =
    "M 0.52 0.08 L 0.52 0 L 0.5465 0 C 0.5475 0 0.556 0.005 0.556 0.015 "
    "L 0.556 0.08 Z";
const char* const kSmallSquare = "M 0.484375 0 L 0.546875 0 L 0.546875 0.0625 L 0.484375 0.0625 Z";
INSTANTIATE_TEST_SUITE_P(
    SmallFoot, TwoRegionAreas,
    ::testing::Values(AreaCase{"common", kSmallFoot, kSmallSquare, BooleanKind::kIntersection,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"common the other way", kSmallSquare, kSmallFoot,
                               BooleanKind::kIntersection, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"union", kSmallFoot, kSmallSquare, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"difference", kSmallFoot, kSmallSquare, BooleanKind::kDifference,
                               Contact::kCombined, std::nan(""), 1}),
    CaseName);

// The bowls of two letters of one face, laid over each other, share their top node and its
// level tangent, and the second bowl stays above the first on both sides: a touch, though the
// first chords long enough to give directions (of different lengths on the two curves) put the
// second above on one side only. Each result must still follow the upper bowl across the top.
const char* const kLowerArch =
    "M 2.6884942230409026 3.5 L 2.6884942230409026 4.117161336235954 "
    "C 2.8546027294039464 4.324796969189759 3.0696060783657897 4.428614785666662 "
    "3.3335042699264323 4.428614785666662 C 3.498273191560742 4.428614785666662 "
    "3.6362504186203672 4.396464752177041 3.747435951105308 4.332164685197798 "
    "L 3.747435951105308 3.5 Z";
const char* const kUpperArch =
    "M 2.9778445244474954 3.6 L 2.9778445244474954 4.386417866711534 "
    "C 3.09974673476231 4.414549146014952 3.2182999832552888 4.428614785666662 "
    "3.3335042699264323 4.428614785666662 C 3.6295524949766964 4.428614785666662 "
    "3.8546027294040464 4.354937625586279 4.008654973208483 4.207583305425515 "
    "L 4.008654973208483 3.6 Z";

// The inner edges of the rings of two "@"s of one design in two faces: they cross midway along
// the first curve, come to a shared node, and leave it a few hundred-thousandths of a radian
// apart, closer than the turn order tells. The side they leave on is not the side they lie on:
// within two thousandths of an inch they cross back, at the far end of a lens some three
// hundred-millionths thick, and stay on the side they came from. The node and that crossing both
// cross, and the difference keeps the pieces on either side of the lens apart.
const char* const kRingEdge =
    "M 1.465505693235092 1.9202947086403115 "
    "C 1.3900424201830723 1.8903773163652504 1.3235097119892798 1.8470640768028486 "
    "1.2659075686537145 1.790354989953106 C 1.2096450100468832 1.734538959589186 "
    "1.1663317704844813 1.669792364367039 1.135967849966509 1.5961152042866646 "
    "L 1.135967849966509 1.45 L 1.7 1.45 L 1.7 1.98 Z";
const char* const kOtherRingEdge =
    "M 1.466175485599459 1.9202947086403115 "
    "C 1.3893726278187053 1.889930788122339 1.322616655503457 1.8466175485599372 "
    "1.2659075686537145 1.790354989953106 C 1.2087519535610605 1.7336459031033633 "
    "1.165215449877203 1.6688993078812162 1.1352980576021419 1.5961152042866646 "
    "L 1.1352980576021419 1.5 L 1.65 1.5 L 1.65 2.0 Z";
// Two strokes of a script face that share a node: they run into it along nearly one tangent,
// the small one crossing the large one's edge a hundredth of an inch before it and again a
// quarter of an inch up. The small stroke pokes out past the large one between the two
// crossings only, and lies inside it at the node.
const char* const kLargeStroke =
    "M 2.1315 1.7604 C 2.6859 2.522 1.9188 2.4997 1.9188 2.4997 "
    "C 1.4998 2.4344 1.3289 2.0823 1.423 1.7007 Z";
const char* const kSmallStroke =
    "M 1.9032 2.4291 C 1.4607 2.3726 1.3372 2.0493 1.423 1.7007 "
    "C 1.545 2.0722 1.563 2.3617 1.9032 2.4291 Z";
// Pieces of two copies of one letter that share a node: they run into it along one curve's
// handle and out of it within a few millionths of an inch of each other, closer than the
// tolerance, the second a hair to one side of the first, until it crosses the first twice
// through a thin lens about halfway along. Only the node and the lens are meetings.
const char* const kLetterPiece =
    "M 2.5784543 2.8558924 C 3.0034687 2.4889541 3.001652 2.3683516 2.9663295 2.2555795 "
    "C 2.9310842 2.1524508 2.8482917 2.0726328 2.7439429 2.0411828 "
    "C 2.1559759 2.3850427 2.1577775 2.5056585 2.193087 2.6184485 Z";
const char* const kCopyPiece =
    "M 2.9827162 3.5133556 C 3.0034687 2.4889541 3.001652 2.3683516 2.9663295 2.2555795 "
    "C 2.9451779 2.1936895 2.906531 2.1392622 2.8550716 2.0988928 "
    "C 2.9972193 4.1359485 3.1142335 4.0437915 3.1422403 3.8947671 "
    "C 3.1706121 3.7438003 3.1227023 3.5911422 2.9827162 3.5133556 Z";
// A drop shadow's piece that ends at a node of a letter's stroke and runs back along the
// stroke's last two curves within a few ten-thousandths of an inch, crossing them three times:
// once four millionths past the node between them, where the stroke turns by two degrees and
// the piece meets the curve before the node at half a degree. Read by a chord back along that
// curve, the stroke would lie on one side of the piece on both sides of the crossing.
const char* const kShadowPiece =
    "M 3.117502339 2.080766492 C 3.5671914 2.2790331 3.592261 2.297139 3.4307011 2.486554 "
    "C 3.36093918 2.486554 3.314151016 2.469898055 3.287017222 2.434373141 Z";
const char* const kStrokeWithTurn =
    "M 3.2451998 1.8278709 C 3.5754724 2.5846451 3.5014195 2.5937931 3.4348794 2.5937964 "
    "C 3.1543725 2.4682606 3.1431813 2.4107341 3.1424003 2.3570276 "
    "C 3.2608133 2.3954649 3.2787431 2.4314217 3.3085876 2.4556859 "
    "C 3.3424292 2.4815169 3.3900217 2.4860407 3.4307011 2.486554 Z";
// A letter's corner whose top comes to the line of another shape's stem and runs up along it
// for less than a millionth of an inch before it turns away on the other side: one crossing,
// met twice closer than the tolerance, and the stem's line must meet the two in their order.
const char* const kLetterCorner =
    "M 3.7893405 1.9621547 C 4.082308 2.7280136 4.0393398 2.7316603 3.9963064 2.7314 "
    "L 3.7893405 2.7314 L 3.7893405 2.7314009 "
    "C 3.6513247 1.9351917 3.6706089 1.9388996 3.6893396 1.9425259 Z";
const char* const kStemWedge =
    "M 3.7893405 2.4141194 L 3.7893405 2.7503551 "
    "C 4.0553462 2.7308922 4.1037205 2.6782876 4.1034731 2.5842466 Z";
// A letter's top edge, and a shape whose top line runs along it less than a millionth of an
// inch above it, crossing it a hair before either end of the line. At the line's left end the
// shape turns onto a curve that sets off along the edge and bends away under it: the two part
// there, before the next meeting, where the shape's curve crosses the letter's far side.
const char* const kTopEdge =
    "M 3.40354012056 1.8314 C 4.09443335182 2.82772258243 4.04540163582 2.83192068331 "
    "3.99630636303 2.8314 L 3.40354012056 2.8314 Z";
const char* const kLineAlongTheEdge =
    "M 3.68933970404 1.83139952639 C 3.53147046216 2.78662787479 3.57624105048 2.8313991512 "
    "3.63146892527 2.83139999999 L 3.68933898555 2.83140088939 "
    "C 3.77880462743 2.78335842887 3.78934052244 2.75792280467 3.78934052244 2.7314008894 Z";
// Tips of two near copies of a stroke that share a node: one's curve leaves the node beside
// the other's two curves, crossing them at shallow angles, and passes the node between them
// within a ten-millionth of an inch, where the other turns by three degrees. The search meets
// the two there twice, 35 millionths of an inch apart, through a lens thinner than its
// tolerance, whose two junctions must read the same side of it.
const char* const kStrokeTip =
    "M 3.796996379 1.911345125 L 3.59365376 2.347278273 "
    "C 3.592261003 2.297138997 3.567191365 2.279033148 3.472483844 2.266498329 Z";
const char* const kCopyTip =
    "M 3.245199827 1.827870895 C 3.864179984 1.058611277 4.030284795 1.196708032 "
    "4.028586738 1.440053583 L 3.59365376 2.347278273 "
    "C 3.59378517 2.335618201 3.591373316 2.324069621 3.586586157 2.313436763 "
    "C 3.580744017 2.302230446 3.571355195 2.293274318 3.559885901 2.287967017 Z";
// A stroke of a script face and its copy a few hundred-thousandths of an inch away, with a
// lobe of a joining stroke that runs along the stroke's edge and stands out from it by a
// hundredth of an inch: the lobe lies beside the copy, and welding the stroke in joins the lobe
// to it. The copy runs along that outline all the way round, and the weld is one outline.
const char* const kLobeAndCopy =
    "M 3.61018578793 2.54145496076 C 3.611886184018503 2.540696361251308 "
    "3.6135496693235867 2.5399249923464398 3.6151768383500995 2.5391410883040133 "
    "L 3.6061779959979114 2.5743041433652474 C 3.6084384568652523 2.563843034989528 "
    "3.60979748980523 2.5528690704231014 3.61018578793 2.54145496076 Z "
    "M 3.45457463805 2.69379664293 C 3.55492065881 2.24569975711 3.61028398061 2.41524993012 "
    "3.61028398061 2.53462709275 C 3.61028398061 2.62805269829 3.54627013978 2.69379664293 "
    "3.45457463805 2.69379664293 Z";
const char* const kScriptStroke =
    "M 3.45459238754 2.69377266436 C 3.5549384083 2.24567577855 3.6103017301 2.41522595156 "
    "3.6103017301 2.53460311419 C 3.6103017301 2.62802871972 3.54628788927 2.69377266436 "
    "3.45459238754 2.69377266436 Z";
INSTANTIATE_TEST_SUITE_P(
    LettersOfTwoFaces, TwoRegionAreas,
    ::testing::Values(AreaCase{"bowls union", kLowerArch, kUpperArch, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"bowls union the other way", kUpperArch, kLowerArch,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"bowls common", kLowerArch, kUpperArch, BooleanKind::kIntersection,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"bowls difference", kUpperArch, kLowerArch, BooleanKind::kDifference,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"rings union", kRingEdge, kOtherRingEdge, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"rings common", kRingEdge, kOtherRingEdge,
                               BooleanKind::kIntersection, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"rings difference", kOtherRingEdge, kRingEdge,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 3},
                      AreaCase{"strokes union", kLargeStroke, kSmallStroke, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"strokes union the other way", kSmallStroke, kLargeStroke,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"strokes common", kLargeStroke, kSmallStroke,
                               BooleanKind::kIntersection, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"strokes difference", kSmallStroke, kLargeStroke,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"copies union", kLetterPiece, kCopyPiece, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"copies union the other way", kCopyPiece, kLetterPiece,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"copies common", kLetterPiece, kCopyPiece,
                               BooleanKind::kIntersection, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"copies difference", kCopyPiece, kLetterPiece,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"shadow less stroke", kShadowPiece, kStrokeWithTurn,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 2},
                      AreaCase{"shadow and stroke union", kShadowPiece, kStrokeWithTurn,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 2},
                      AreaCase{"corner and stem union", kLetterCorner, kStemWedge,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"corner less stem", kLetterCorner, kStemWedge,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 2},
                      AreaCase{"line along an edge union", kTopEdge, kLineAlongTheEdge,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1},
                      AreaCase{"line along an edge difference", kTopEdge, kLineAlongTheEdge,
                               BooleanKind::kDifference, Contact::kCombined, std::nan(""), 2},
                      AreaCase{"tips union", kStrokeTip, kCopyTip, BooleanKind::kUnion,
                               Contact::kCombined, std::nan(""), 1},
                      AreaCase{"lobe and copy union", kLobeAndCopy, kScriptStroke,
                               BooleanKind::kUnion, Contact::kCombined, std::nan(""), 1}),
    CaseName);

// The same sign in two faces of one design, laid over each other: their outlines run within
// a hair of each other nearly all the way round, cross at shallow angles and at shared nodes,
// and in the inner bowl of the "@" cross into a band a ten-millionth of an inch wide that runs
// into a shared node, where they cross back and part; at an inch and a half the band begins
// at a crossing so shallow that the tolerance tells neither side there nor where they part.
// The weld and the common part must add up to the two letters, and the weld covers what they
// say.
TEST(TwoRegionBoolean, WeldsOneSignOfTwoFacesLaidOverEachOther) {
  for (const double height : {1.5, 1.0, 0.125}) {
    const std::vector<RegionList> sans = LetterShapes("@", height, 0, "DejaVu Sans");
    const std::vector<RegionList> serif = LetterShapes("@", height, 0, "DejaVu Serif");
    ASSERT_EQ(sans.size(), 1u);
    ASSERT_EQ(serif.size(), 1u);
    for (const bool swapped : {false, true}) {
      const RegionList& a = swapped ? serif.front() : sans.front();
      const RegionList& b = swapped ? sans.front() : serif.front();
      const Outcome weld = Apply(BooleanKind::kUnion, a, b);
      const Outcome common = Apply(BooleanKind::kIntersection, a, b);
      ASSERT_EQ(weld.code, Code::kDone);
      ASSERT_EQ(common.code, Code::kDone);
      // The walk drops regions of less than a millionth of a square inch, such as the lenses.
      EXPECT_NEAR(CoveredArea(weld.regions) + CoveredArea(common.regions),
                  CoveredArea(a) + CoveredArea(b), 4 * kWalkedMinimumArea)
          << height << " " << swapped;
      EXPECT_LT(MismatchArea(a, b, weld.regions, RuleOf(BooleanKind::kUnion), 2e-4 * height),
                kSampledTolerance)
          << height << " " << swapped;
    }
  }
}

// The percent sign of a serif face over the same sign of its sans face, whose rings share their
// outlines and whose counters, of one width, touch each other's sides near their leftmost and
// rightmost points, where they cross twice in lenses a few millionths wide. The serif sign lies
// inside the sans one, but for the lenses: the weld is the sans sign, the common part the serif.
TEST(TwoRegionBoolean, WeldsCountersThatCrossInShallowLensesAtTheirSides) {
  for (const double height : {0.5, 1.0}) {
    const std::vector<RegionList> serif = LetterShapes("%", height, 0, "DejaVu Serif");
    const std::vector<RegionList> sans = LetterShapes("%", height, 0, "DejaVu Sans");
    ASSERT_EQ(serif.size(), 1u);
    ASSERT_EQ(sans.size(), 1u);
    for (const bool swapped : {false, true}) {
      const RegionList& a = swapped ? sans.front() : serif.front();
      const RegionList& b = swapped ? serif.front() : sans.front();
      const Outcome weld = Apply(BooleanKind::kUnion, a, b);
      const Outcome common = Apply(BooleanKind::kIntersection, a, b);
      ASSERT_EQ(weld.code, Code::kDone);
      ASSERT_EQ(common.code, Code::kDone);
      EXPECT_NEAR(CoveredArea(weld.regions), CoveredArea(sans.front()), 4 * kWalkedMinimumArea)
          << height << " " << swapped;
      EXPECT_NEAR(CoveredArea(common.regions), CoveredArea(serif.front()), 4 * kWalkedMinimumArea)
          << height << " " << swapped;
      EXPECT_EQ(CountRegions(weld.regions), 5) << height << " " << swapped;
      EXPECT_EQ(CountRegions(common.regions), 5) << height << " " << swapped;
      EXPECT_LT(MismatchArea(a, b, weld.regions, RuleOf(BooleanKind::kUnion), 2e-4 * height),
                kSampledTolerance)
          << height << " " << swapped;
      EXPECT_LT(
          MismatchArea(a, b, common.regions, RuleOf(BooleanKind::kIntersection), 2e-4 * height),
          kSampledTolerance)
          << height << " " << swapped;
    }
  }
}

// Three outlines through one point: A holds a circle and a square that touch where B's edge
// passes. The walk must leave the square for the circle there.
TEST(TwoRegionBoolean, WeldsThroughAPointWhereThreeOutlinesMeet) {
  for (const std::string& first : {Circle(2, 2, 1) + " M 3 2 L 6 2 L 6 5 L 3 5 Z",
                                   std::string("M 3 2 L 6 2 L 6 5 L 3 5 Z ") + Circle(2, 2, 1)}) {
    const RegionList a = ShapeOf(first), b = ShapeOf("M 2 1 L 5 1 L 5 2 L 2 2 Z");
    ASSERT_EQ(CountRegions(a), 2);
    const Outcome out = Apply(BooleanKind::kUnion, a, b);
    ASSERT_EQ(out.code, Code::kDone);
    EXPECT_EQ(CountRegions(out.regions), 1);
    EXPECT_NEAR(CoveredArea(out.regions), 12 + CircleArea(1) * 3 / 4, kAreaTolerance);
    EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(BooleanKind::kUnion)), kSampledTolerance);
  }
}

// The same where the point also begins an edge that two of the outlines share: the circle
// touches one square's corner and the other square's edge at one point.
TEST(TwoRegionBoolean, WeldsThroughAPointWhereASharedEdgeBegins) {
  // The circle as the job gives it: rounding parts the parameters of the meetings at (3, 3).
  const RegionList a = ShapeOf(
      "M 3 3 C 3 3.5522847498307936 2.5522847498307936 4 2 4 C 1.4477152501692064 4 1 "
      "3.5522847498307936 1 3 C 1 2.4477152501692064 1.4477152501692064 2 2 2 C "
      "2.5522847498307936 2 3 2.4477152501692064 3 3 Z M 3 1 L 6 1 L 6 3 L 3 3 Z");
  const RegionList b = ShapeOf("M 3 2 L 6 2 L 6 4 L 3 4 Z");
  const Outcome out = Apply(BooleanKind::kUnion, a, b);
  ASSERT_EQ(out.code, Code::kDone);
  EXPECT_NEAR(CoveredArea(out.regions), CoveredArea(a) + 3, kAreaTolerance);  // R2 grows by 3
  EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(BooleanKind::kUnion)), kSampledTolerance);
}

// A hole that B does not reach stays with the region that holds it, also when the union gives
// several regions: here B crosses one square and touches a framed one at its corner.
TEST(TwoRegionBoolean, KeepsUncutHolesInTheRegionThatHoldsThem) {
  const RegionList a = ShapeOf(
      "M 1 0.5 L 3 0.5 L 3 1.5 L 1 1.5 Z M -4 -4 L 0 -4 L 0 0 L -4 0 Z "
      "M -3 -3 L -1 -3 L -1 -1 L -3 -1 Z");
  const RegionList b = ShapeOf(kSquareP);
  const Outcome out = Apply(BooleanKind::kUnion, a, b);
  ASSERT_EQ(out.code, Code::kDone);
  EXPECT_EQ(out.regions.size(), 2u);
  EXPECT_EQ(CountRegions(out.regions), 3);
  EXPECT_TRUE(ChildrenInsideParents(out.regions));
  EXPECT_NEAR(CoveredArea(out.regions), 5 + 12, kAreaTolerance);
}

// Three pieces of italic lettering as an inline and a knife cut leave them: a thin sliver, a
// wedge whose corner touches the sliver a little over a millionth of an inch past the sliver's
// start node, and a piece that shares the wedge's cut edge. The touch is the sliver's only
// crossing, so its contour is restarted there, and the stretch from its node to the touch is
// far too short to see but must stay: without it the welded sliver does not close.
const char* const kSliver =
    "M 3.109488411743794 1.3408061345271638 C 3.102749329924797 1.3293168858953301 "
    "3.0976159167754673 1.3170709124427973 3.0945309039452717 1.3042057192938152 C "
    "3.088649863157244 1.2743281458488318 3.084950632779505 1.2440622434527282 "
    "3.0834625143656043 1.213647747907067 C 3.0818931803624383 1.1861189044847682 "
    "3.0898491702810853 1.1591171922734131 3.1056398704208186 1.1370165019523506 C "
    "3.105492745126551 1.1376002472723294 3.1053486853562773 1.1381864337050334 "
    "3.1052076746556745 1.1387750331768154 C 3.091221648809631 1.2034308699219924 "
    "3.0921719702956416 1.2704255051990339 3.1079862909326605 1.3346586228796724 C "
    "3.108470495231111 1.3367260638724574 3.1089711407366685 1.3387753306183625 "
    "3.109488411743794 1.3408061345271638 Z";
const char* const kTouchingWedge =
    "M 3.2220241069494806 1.4283887392555188 L 3.2231147907660582 1.4602740225978514 C "
    "3.1956365315776125 1.452073151743059 3.1682819527033605 1.4386517808815784 "
    "3.1440895980114596 1.4210325923760025 C 3.129008560263164 1.3984264546085685 "
    "3.1173557916442385 1.3717173000936254 3.1094878037608886 1.340805100100015 C "
    "3.1333922825785514 1.381563688103787 3.177498660709093 1.4128015915836512 "
    "3.2220241069494806 1.4283887392555188 Z";
const char* const kBesideTheCut =
    "M 3.2231147907660582 1.4602740225978514 L 3.2220241069494806 1.4283887392555188 C "
    "3.2275555222100833 1.4303251372881396 3.233093405032361 1.4320199940865939 "
    "3.238599826328876 1.433461556630935 C 3.2773275531504975 1.4436003450394548 "
    "3.3060278151971954 1.4757511555556302 3.312088858379515 1.5148436344224994 C "
    "3.301132003409337 1.5137232742438105 3.2905207083451873 1.5120806510043145 "
    "3.280272725012168 1.5099107965956846 C 3.2733232988106247 1.4869506420150216 "
    "3.2548870470032747 1.4687365220486923 3.2310019813385 1.4624834923262364 C "
    "3.2283735595559233 1.4617953803586885 3.2257436091650398 1.4610585919565908 "
    "3.2231147907660582 1.4602740225978514 Z";

TEST(TwoRegionBoolean, WeldsATouchJustPastANodeIntoClosedOutlines) {
  const RegionList a = ShapeOf(std::string(kBesideTheCut) + " " + kSliver);
  const RegionList b = ShapeOf(kTouchingWedge);
  ASSERT_EQ(a.size(), 2u);
  const Outcome out = Apply(BooleanKind::kUnion, a, b);
  ASSERT_EQ(out.code, Code::kDone);
  EXPECT_EQ(CountRegions(out.regions), 2);
  EXPECT_TRUE(EveryContourCloses(out.regions));
  // The pieces overlap nowhere: the weld covers what they cover one by one.
  EXPECT_NEAR(CoveredArea(out.regions), CoveredArea(a) + CoveredArea(b), kAreaTolerance);
  EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(BooleanKind::kUnion)), kSampledTolerance);
}

TEST(TwoRegionBoolean, GivesTheListBackWhenThereIsNothingToDo) {
  const RegionList a = ShapeOf(std::string(kSquareP) + " M 10 10 L 11 10 L 11 11 L 10 11 Z");
  RegionList list = CopyRegionList(CopyDepth::kWholeTree, a);
  const RegionRecord* first = list.front();
  RegionList b = ShapeOf("M 2 2 L 4 2 L 4 4 L 2 4 Z");
  const Box2D b_box = b.front()->box;
  const double b_area = b.front()->area;
  EXPECT_EQ(TwoRegionBoolean(BooleanKind::kUnion, b.front(), list).value(),
            Contact::kTouchAtOnePoint);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front(), first);
  EXPECT_NEAR(CoveredArea(list), 5, kAreaTolerance);
  // B is read, never changed: no piece list stays hung on it.
  EXPECT_EQ(b.front()->piece_list, 0);
  EXPECT_EQ(b.front()->box, b_box);
  EXPECT_EQ(b.front()->area, b_area);
  EXPECT_EQ(list.front()->piece_list, 0);

  EXPECT_EQ(TwoRegionBoolean(BooleanKind::kUnion, nullptr, list).value(), Contact::kApart);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(TwoRegionBoolean(static_cast<BooleanKind>(7), ShapeOf(kSquareQ).front(), list).code(),
            Code::kBadArgument);
  EXPECT_TRUE(list.empty());
}

TEST(TwoRegionBoolean, SeparatesLoopsSideBySide) {
  const RegionList a = ShapeOf(kSquareP), b = ShapeOf(kSquareQ);
  const Outcome out = Apply(BooleanKind::kLoopSeparation, a, b);
  ASSERT_EQ(out.code, Code::kDone);
  ASSERT_EQ(out.regions.size(), 2u);
  EXPECT_EQ(CountRegions(out.regions), 2);
  EXPECT_NEAR(-out.regions.front()->area - out.regions.back()->area, 8, kAreaTolerance);
}

struct LetterCase {
  const char* word;
  double tracking;  // percent of the height; negative letters overlap
  const char* font;
};

void PrintTo(const LetterCase& c, std::ostream* os) { *os << c.word; }

class LetterWelds : public ::testing::TestWithParam<LetterCase> {};

// Letters of one word on one baseline, welded one after the other, and each pair cut out,
// in common and in exclusive or: every result covers exactly what the letters say.
TEST_P(LetterWelds, CoverTheLettersExactly) {
  const LetterCase& c = GetParam();
  const std::vector<RegionList> letters = LetterShapes(c.word, 2.0, c.tracking, c.font);
  ASSERT_GE(letters.size(), 2u);
  Outcome weld{Code::kDone, Contact::kCombined,
               CopyRegionList(CopyDepth::kWholeTree, letters.front())};
  for (std::size_t i = 1; i < letters.size(); ++i) {
    weld = Apply(BooleanKind::kUnion, weld.regions, letters[i]);
    ASSERT_FALSE(Failed(weld.code)) << i;
  }
  EXPECT_LT(UnionMismatchArea(letters, weld.regions), kSampledTolerance);
  EXPECT_TRUE(ChildrenInsideParents(weld.regions));

  for (std::size_t i = 0; i + 1 < letters.size(); ++i) {
    const RegionList& a = letters[i];
    const RegionList& b = letters[i + 1];
    for (const BooleanKind kind : {BooleanKind::kDifference, BooleanKind::kIntersection}) {
      const Outcome out = Apply(kind, a, b);
      ASSERT_FALSE(Failed(out.code));
      EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(kind)), kSampledTolerance)
          << c.word << " " << i << " kind " << static_cast<int>(kind);
    }
    const Outcome xor_out = ExclusiveOr(a, b);
    ASSERT_FALSE(Failed(xor_out.code));
    EXPECT_LT(MismatchArea(a, b, xor_out.regions, ExclusiveOrRule()), kSampledTolerance);
  }
}

// A small letter and a square as high as it, whose side cuts the letter's bowl just above the
// floor: at every size the common part is there, and it grows with the square of the size.
TEST(TwoRegionBoolean, KeepsTheCommonPartOfASmallLetterAndASquare) {
  auto common_area = [](double height) {
    const std::vector<RegionList> letters = LetterShapes("B", height, 0, "DejaVu Sans");
    EXPECT_EQ(letters.size(), 1u);
    const double half = 0.5 * height;
    std::ostringstream square;
    square.precision(17);
    square << "M " << -half << " 0 L " << half << " 0 L " << half << ' ' << height << " L " << -half
           << ' ' << height << " Z";
    const RegionList b = ShapeOf(square.str());
    const Outcome out = Apply(BooleanKind::kIntersection, letters.front(), b);
    EXPECT_EQ(out.code, Code::kDone);
    EXPECT_EQ(CountRegions(out.regions), 1) << height;
    EXPECT_LT(MismatchArea(letters.front(), b, out.regions, RuleOf(BooleanKind::kIntersection),
                           0.02 * height),
              kSampledTolerance)
        << height;
    return CoveredArea(out.regions) / (height * height);
  };
  const double at_an_inch = common_area(1.0);
  EXPECT_GT(at_an_inch, 0.1);
  for (const double height : {0.0625, 0.09, 0.125, 0.15, 0.25}) {
    EXPECT_NEAR(common_area(height), at_an_inch, 1e-3 * at_an_inch) << height;
  }
}

// The counters of a small "o" in two faces, the first inside the second: they touch at their
// left and right extremes, where both have nodes, and their sides cross twice there, at the
// nodes and again a little higher up, at an angle of a few thousandths, staying within a
// millionth of an inch of each other in between. The higher crossings are crossings too: each
// result covers what the counters say.
const char* const kInnerCounter =
    "M 1.053886888814429 0.8510025954454493 C 1.0586870674257214 0.8510025954454493 "
    "1.0624825574904642 0.8489094943068016 1.0652733590086574 0.8447232920295062 C "
    "1.0680641605268506 0.8405370897522109 1.0694595612859472 0.8348438546550891 "
    "1.0694595612859472 0.8276435867381411 C 1.0694595612859472 0.8202758707301012 "
    "1.0680641605268506 0.8145268196026155 1.0652733590086574 0.8103964333556841 C "
    "1.062538373520828 0.8062660471087527 1.0587428834560852 0.804200853985287 "
    "1.053886888814429 0.804200853985287 C 1.0490308941727728 0.804200853985287 "
    "1.04523540410803 0.8062660471087527 1.0425004186202007 0.8103964333556841 C "
    "1.0397654331323714 0.8145268196026155 1.0383979403884567 0.8202758707301012 "
    "1.0383979403884567 0.8276435867381411 C 1.0383979403884567 0.8348996706854531 "
    "1.0397654331323714 0.8405929057825748 1.0425004186202007 0.8447232920295062 C "
    "1.045291220138394 0.8489094943068016 1.0490867102031367 0.8510025954454493 "
    "1.053886888814429 0.8510025954454493 Z";
const char* const kOuterCounter =
    "M 1.0540543369055206 0.8538492129940102 C 1.0587986994864491 0.8538492129940102 "
    "1.062538373520828 0.8515049397187248 1.0652733590086574 0.8468163931681539 C "
    "1.0680641605268506 0.8421836626479471 1.0694595612859472 0.8357369111409122 "
    "1.0694595612859472 0.8274761386470493 C 1.0694595612859472 0.8192153661531864 "
    "1.0680641605268506 0.8127407066309695 1.0652733590086574 0.8080521600803987 C "
    "1.062538373520828 0.8034194295601919 1.0587986994864491 0.8011030643000884 "
    "1.0540543369055206 0.8011030643000884 C 1.0492541582942283 0.8011030643000884 "
    "1.0454307602143036 0.8034473375753738 1.0425841426657465 0.8081358841259446 C "
    "1.0397933411475533 0.8128244306765154 1.0383979403884567 0.8192711821835503 "
    "1.0383979403884567 0.8274761386470493 C 1.0383979403884567 0.8357927271712761 "
    "1.0397654331323714 0.842267386693493 1.0425004186202007 0.8469001172136998 C "
    "1.045291220138394 0.8515328477339067 1.0491425262335006 0.8538492129940102 "
    "1.0540543369055206 0.8538492129940102 Z";

TEST(TwoRegionBoolean, CrossesWhereCountersPartAfterRunningClose) {
  const RegionList inner = ShapeOf(kInnerCounter), outer = ShapeOf(kOuterCounter);
  const double inner_area = CoveredArea(inner), outer_area = CoveredArea(outer);
  ASSERT_GT(outer_area, inner_area);
  struct CounterCase {
    BooleanKind kind;
    bool inner_first;
    double area;
  };
  for (const CounterCase& c :
       {CounterCase{BooleanKind::kUnion, true, outer_area},
        CounterCase{BooleanKind::kUnion, false, outer_area},
        CounterCase{BooleanKind::kIntersection, true, inner_area},
        CounterCase{BooleanKind::kIntersection, false, inner_area},
        CounterCase{BooleanKind::kDifference, true, 0.0},
        CounterCase{BooleanKind::kDifference, false, outer_area - inner_area}}) {
    const RegionList& a = c.inner_first ? inner : outer;
    const RegionList& b = c.inner_first ? outer : inner;
    const Outcome out = Apply(c.kind, a, b);
    const int kind = static_cast<int>(c.kind);
    ASSERT_EQ(out.code, Code::kDone) << kind << " " << c.inner_first;
    // The slivers where the inner counter pokes out cover a few billionths of a square inch.
    EXPECT_NEAR(CoveredArea(out.regions), c.area, 1e-8) << kind << " " << c.inner_first;
    EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(c.kind), 2e-4), kSampledTolerance)
        << kind << " " << c.inner_first;
    EXPECT_TRUE(ChildrenInsideParents(out.regions));
  }
}

// The outer loops of a sans "o" laid over a sans "q" of one size from one point. Their left
// sides meet at a shared leftmost node with one vertical tangent, the "o" outside the "q" on
// both sides of it; a few thousandths above the node the path search finds a crossing where
// the sides lie a few hundred-millionths apart, so the stretch between that crossing and the
// node is shorter than every chord that tells the side on which the "q" leaves the node.
const char* const kOverQOuter =
    "M 2.7230094608171855 3.849349045545952 C 2.4136212045099645 3.849349045545952 "
    "2.1709889205179937 3.7492150870730754 1.9951126088412747 3.548947170127322 C "
    "1.8205200658629257 3.348679253181569 1.7332237943737512 3.0713852143336027 "
    "1.7332237943737512 2.7170650535834238 C 1.7332237943737512 2.3640286615316155 "
    "1.8205200658629257 2.0867346226836494 1.9951126088412747 1.8851829370395257 C "
    "2.1709889205179937 1.6849150200937724 2.4136212045099645 1.5847810616208957 "
    "2.7230094608171855 1.5847810616208957 C 3.0311139484260368 1.5847810616208957 "
    "3.2731043480688222 1.6849150200937724 3.4489806597455415 1.8851829370395257 C "
    "3.6248569714222607 2.0867346226836494 3.7127951272606206 2.3640286615316155 "
    "3.7127951272606206 2.7170650535834238 C 3.7127951272606206 3.0713852143336027 "
    "3.6248569714222607 3.348679253181569 3.4489806597455415 3.548947170127322 C "
    "3.2731043480688222 3.7492150870730754 3.0311139484260368 3.849349045545952 "
    "2.7230094608171855 3.849349045545952 Z";
const char* const kUnderOOuter =
    "M 3.3064823342264478 1.9641347119892938 L 3.3064823342264478 0.8202968017414336 L "
    "3.6608024949766267 0.8202968017414336 L 3.6608024949766267 3.7973564132619586 L "
    "3.3064823342264478 3.7973564132619586 L 3.3064823342264478 3.469995395177554 C "
    "3.2320237497209754 3.5983722650145755 3.137666750390765 3.6933711486939713 "
    "3.0234113362358155 3.7549920462157416 C 2.9104396907792367 3.817896712435882 "
    "2.774360208751994 3.849349045545952 2.6151728901540876 3.849349045545952 C "
    "2.3545678443849347 3.849349045545952 2.142104124804664 3.745363780977965 "
    "1.9777817314132768 3.5373932518419906 C 1.8147431067202597 3.329422722706016 "
    "1.7332237943737512 3.05597998995316 1.7332237943737512 2.7170650535834238 C "
    "1.7332237943737512 2.3781501172136874 1.8147431067202597 2.1047073844608324 "
    "1.9777817314132768 1.8967368553248576 C 2.142104124804664 1.688766326188883 "
    "2.3545678443849347 1.5847810616208957 2.6151728901540876 1.5847810616208957 C "
    "2.774360208751994 1.5847810616208957 2.9104396907792367 1.6155915103817808 "
    "3.0234113362358155 1.677212407903551 C 3.137666750390765 1.7401170741236915 "
    "3.2320237497209754 1.8357578421522724 3.3064823342264478 1.9641347119892938 Z";

/// Two loops welded and in common, in either order: each result is one region that covers
/// `both_cover` and `shared` to `tolerance`, and the weld covers what the operands sampled
/// apart from this engine cover together.
void ExpectOneWeldAndOneCommon(const char* first, const char* second, double both_cover,
                               double shared, double tolerance) {
  const RegionList one = ShapeOf(first), other = ShapeOf(second);
  for (const bool first_as_a : {true, false}) {
    SCOPED_TRACE(first_as_a ? "first as A" : "second as A");
    const RegionList& a = first_as_a ? one : other;
    const RegionList& b = first_as_a ? other : one;
    const Outcome weld = Apply(BooleanKind::kUnion, a, b);
    const Outcome common = Apply(BooleanKind::kIntersection, a, b);
    ASSERT_EQ(weld.code, Code::kDone);
    ASSERT_EQ(common.code, Code::kDone);
    EXPECT_NEAR(CoveredArea(weld.regions), both_cover, tolerance);
    EXPECT_NEAR(CoveredArea(common.regions), shared, tolerance);
    EXPECT_EQ(CountRegions(weld.regions), 1);
    EXPECT_EQ(CountRegions(common.regions), 1);
    EXPECT_LT(MismatchArea(a, b, weld.regions, RuleOf(BooleanKind::kUnion), 2e-4),
              kSampledTolerance);
  }
}

// Welded and in common, in either order, the two cover what they cover together and what they
// share: the figures are those of the loops flattened to 4000 lines a curve, measured apart
// from this engine.
TEST(TwoRegionBoolean, ReadsASideAtATangentNodeJustPastACrossing) {
  ExpectOneWeldAndOneCommon(kOverQOuter, kUnderOOuter, 4.2001858, 3.5518946, 1e-6);
}

// The outer loops of a small gothic "d" and "q" laid over each other from one point. Their
// upper left curves run together down to a shared leftmost node, where both turn down along
// one tangent; below it they run within a hundred-millionth of each other and cross, and only
// then part. The stretch begins at the node and ends at that crossing, where the tangents alone
// would read a plain crossing and leave the stretch open for every junction after it.
const char* const kGothicDOuter =
    "M 1.1052097428957777 1.1249999999999674 L 1.0926928281461192 1.1249999999999674 L "
    "1.0926928281461192 1.0778078484438227 C 1.083558863328801 1.088802435723928 "
    "1.0708728010825255 1.0947225981055233 1.056326116373463 1.0947225981055233 C "
    "1.02824763193504 1.0947225981055233 1.0071041948579142 1.0737483085250146 "
    "1.0071041948579142 1.0460081190798256 C 1.0071041948579142 1.0186062246278706 "
    "1.028924221921508 0.9978010825439789 1.057510148849782 0.9978010825439789 C "
    "1.0730717185385465 0.9978010825439789 1.083220568335567 1.0033829499323401 "
    "1.0926928281461192 1.0167456021650836 L 1.0926928281461192 1 L 1.1052097428957777 1 L "
    "1.1052097428957777 1.1249999999999674 Z";
const char* const kGothicQOuter =
    "M 1.1047023004059267 1.0925236806495022 L 1.0921853856562682 1.0925236806495022 L "
    "1.0921853856562682 1.0766238159675037 C 1.084235453315269 1.088464140730694 "
    "1.0717185385656105 1.0947225981055233 1.055818673883612 1.0947225981055233 C "
    "1.02824763193504 1.0947225981055233 1.0071041948579142 1.0737483085250146 "
    "1.0071041948579142 1.0460081190798256 C 1.0071041948579142 1.0189445196211047 "
    "1.028416779431657 0.9978010825439789 1.056156968876846 0.9978010825439789 C "
    "1.0715493910689935 0.9978010825439789 1.084066305818652 1.0040595399188081 "
    "1.0921853856562682 1.0158998646819986 L 1.0921853856562682 0.9675236806495349 L "
    "1.1047023004059267 0.9675236806495349 L 1.1047023004059267 1.0925236806495022 Z";

// Welded and in common, in either order, the two cover what they cover together and what they
// share: the figures are those of the loops flattened to 20000 lines a curve, measured apart
// from this engine.
TEST(TwoRegionBoolean, EndsAStretchFromASharedNodeWhereTheContoursCrossBeforeParting) {
  ExpectOneWeldAndOneCommon(kGothicDOuter, kGothicQOuter, 0.0089216913, 0.0080163790, 1e-7);
}

// Copies of one outline lying on each other, as pasting or a shadow leaves them: welded, they
// cover what one copy covers, plus no more than the strip that a move of the copies opens.
TEST(TwoRegionBoolean, WeldsNearCopiesToWhatOneCopyCovers) {
  struct CopyCase {
    const char* name;
    std::vector<std::string> copies;
    double moved;  // the largest move of a copy along each axis
  };
  const std::string slab = kStackedSlabs[2];
  const std::string holed = kStackedSlabs[0];
  const std::vector<CopyCase> cases = {
      {"one copy on another", {slab, slab}, 0},
      {"moved a ten-millionth", {slab, Placed(slab, 1e-7, 1e-7)}, 1e-7},
      {"moved a millionth", {slab, Placed(slab, 1e-6, -1e-6)}, 1e-6},
      {"moved a hundred-thousandth", {slab, Placed(slab, -1e-5, 1e-5)}, 1e-5},
      {"drawn the other way", {slab, Redrawn(slab, 3)}, 0},
      {"moved a millionth across", {slab, Placed(slab, 1e-6, 0)}, 1e-6},
      {"moved a millionth up", {slab, Placed(slab, 0, 1e-6)}, 1e-6},
      {"three copies", {slab, Placed(slab, 1e-6, 0), Placed(slab, 0, 1e-6)}, 1e-6},
      {"holed copy moved a millionth", {holed, Placed(holed, 1e-6, 1e-6)}, 1e-6},
      {"holed copy drawn the other way", {holed, Redrawn(holed, 5)}, 0},
  };
  for (const CopyCase& c : cases) {
    const RegionList first = ShapeOf(c.copies.front());
    Outcome weld{Code::kDone, Contact::kCombined, CopyRegionList(CopyDepth::kWholeTree, first)};
    for (std::size_t i = 1; i < c.copies.size(); ++i) {
      weld = Apply(BooleanKind::kUnion, weld.regions, ShapeOf(c.copies[i]));
      ASSERT_EQ(weld.code, Code::kDone) << c.name << " " << i;
    }
    const Box2D box = first.front()->box;
    const double strip = c.moved * (box.Width() + box.Height());
    EXPECT_NEAR(CoveredArea(weld.regions), CoveredArea(first), strip + 4 * kWalkedMinimumArea)
        << c.name;
    EXPECT_EQ(CountRegions(weld.regions), CountRegions(first)) << c.name;
    EXPECT_TRUE(ChildrenInsideParents(weld.regions)) << c.name;
  }
}

// Two copies of a slab from stacked lettering, the first with a hole, that part by up to a
// thousandth of an inch in places and run together within a millionth elsewhere, crossing a few
// hundred-thousandths before shared nodes and a stub past others: welded in either order, they
// cover what the two cover together, in one outline. The area is that of the union of the two
// outlines flattened to 4000 lines a curve, measured apart from this engine.
TEST(TwoRegionBoolean, WeldsStackedSlabsToWhatBothCover) {
  constexpr double kBothCover = 0.1745945;
  constexpr double kFlatteningTolerance = 1e-6;
  const RegionList holed = ShapeOf(kStackedSlabs[1]);
  const RegionList plain = ShapeOf(kStackedSlabs[2]);
  for (const bool holed_first : {true, false}) {
    const Outcome weld =
        Apply(BooleanKind::kUnion, holed_first ? holed : plain, holed_first ? plain : holed);
    ASSERT_EQ(weld.code, Code::kDone) << holed_first;
    EXPECT_NEAR(CoveredArea(weld.regions), kBothCover, kFlatteningTolerance) << holed_first;
    EXPECT_EQ(CountRegions(weld.regions), 1) << holed_first;
  }
}

// Outlines that run on each other, as a letter and a shadow's copy of it do, along curves a
// ten-millionth of an inch apart that cross and cross back in a lens just short of where they
// part. First B joins A's outline from outside, runs on it and leaves it inwards past such a
// lens, so the stretch is a crossing. Then a serif "e" of a shadow over the same letter welded to
// its neighbour (cut short to a box there): the two run together round most of the letter, part
// through such lenses, and past one they cross again at an angle while lying within the
// tolerance. The side of a lens says nothing of where B goes: each weld is one outline that
// covers what the two cover.
const char* const kLensJoinA =
    "M 2.6 1.7006804683166781 L 2.3813721958928515 1.7006804683166781 L 2.3813367797716678 "
    "1.7006790102893725 L 2.3813013662901876 1.7006774894962009 C 2.316630126834383 "
    "1.6979002539563268 2.2537434251270287 1.6786310680215588 2.1986177051991391 "
    "1.644701180718094 C 2.1654809478579637 1.6269639439468926 2.1356204734392561 "
    "1.6040130503967387 2.1101048612275792 1.57687131640071 L 2.1101048612275792 1.2 L 2.6 "
    "1.2 Z";
const char* const kLensJoinB =
    "M 2.3 1.4 L 2.7 1.4 L 2.7 1.8 L 2.6 1.8 L 2.3813721958928515 1.7006804683166781 L "
    "2.3813367797716678 1.7006790102893725 L 2.3813013662901876 1.7006774894962009 C "
    "2.3163020723013767 1.6978861660137461 2.2531111297925817 1.6784354824085621 "
    "2.1977930230404841 1.6441921360301619 C 2.1714535779349537 1.6282007715376181 "
    "2.1506621649573083 1.6142700495161875 2.1272359721785925 1.5937254099549962 Z";
const char* const kWeldedLetters =
    "M 2.0245877073296321 1.2467901075313323 C 2.0325119892377996 1.1887963672152553 "
    "2.0528746857020539 1.1329069068662363 2.084599724884769 1.0830715161542592 L "
    "2.0859226288896067 1.0809934276899449 L 2.0874905306641947 1.0790933722442317 C "
    "2.1560797870588218 0.99597375834860902 2.2589117812484636 0.948780735818753 "
    "2.3666547099323765 0.95097564482337105 C 2.4271225987692273 0.95155201790023336 "
    "2.4867674299019042 0.96505828938990534 2.5415848315002094 0.9905876894674559 L "
    "2.5418545583994443 0.99071330589073525 C 2.5495276548878856 0.99435649596496611 "
    "2.5678859854215879 1.0035484985592205 2.5754377429637541 1.0074848174591609 L "
    "2.5895234186175182 1.0149133794966325 L 2.5992368930430212 1.0203090008627884 L "
    "2.6058730766027636 1.024246106416862 C 2.6101531720389017 1.0268944106038398 "
    "2.609804813799744 1.0267375548298954 2.6131472811592751 1.0291154083395968 C "
    "2.6173390754497823 1.0320974786767108 2.6221253555895814 1.0365912900550915 "
    "2.6249889485444351 1.0406780074917032 L 2.7196253678859343 1.2015599203722487 L "
    "2.5830937736159609 1.117969071601244 C 2.5598580488647769 1.1037431046069652 "
    "2.5354283359908338 1.0915663015075101 2.5100811359562121 1.0815764820877223 C "
    "2.4624723607474315 1.063654878714519 2.4098470752901804 1.0632249561231395 "
    "2.3611111804142437 1.0769274188381837 C 2.3355009600658856 1.0841279245504674 "
    "2.3120711227892379 1.0951130072600199 2.2901838694329557 1.1102398100458921 C "
    "2.2678673192780505 1.1256633100876363 2.2477285192974481 1.1468995298417317 "
    "2.2343395080446542 1.1705854971522496 C 2.2101457249480969 1.2145235817773261 "
    "2.1969578594626893 1.263669382775249 2.1959045260504038 1.3138170139233523 L "
    "2.3879839284098705 1.3138159253357127 C 2.4716055459724928 1.3129111970948419 "
    "2.5551586938660344 1.3189257606374067 2.6377885720379979 1.3317980832819751 L "
    "2.6697225701894283 1.3367728543530493 L 2.6735651771493405 1.4040184761515098 L "
    "2.6735806381545988 1.4044603808313163 C 2.6761985394277215 1.4792849348963382 "
    "2.6509462051644155 1.5524171898164096 2.6027173923205362 1.6096845357456153 L "
    "2.6019673344262624 1.6105751615430479 L 2.6011667387853028 1.611420648252277 C "
    "2.5442423206931002 1.6715369372566353 2.4640931737556877 1.7040859639058059 "
    "2.3813721958928515 1.7006804683166781 L 2.3813367797716678 1.7006790102893725 L "
    "2.3813013662901876 1.7006774894962009 C 2.316630126834383 1.6979002539563268 "
    "2.2537434251270287 1.6786310680215588 2.1986177051991391 1.644701180718094 C "
    "2.1654809478579637 1.6269639439468926 2.1356204734392561 1.6040130503967387 "
    "2.1101048612275792 1.57687131640071 C 2.107343581308625 1.7690217380092899 "
    "1.9799479328075233 1.938246244245009 1.7942897203878745 1.9931281058917303 L 1.9 1.75 L 1.9 "
    "1.15 Z";
const char* const kShadowLetter =
    "M 2.5104329111438495 1.0817090775335572 C 2.4844077337121417 1.0719915570299809 "
    "2.4580511534289413 1.067611929481006 2.4302996826518766 1.0678911607601733 C "
    "2.3920270466313482 1.068276254480033 2.3547718005443992 1.0750379727527795 "
    "2.3200611061966159 1.0917261782083019 C 2.283917811168652 1.1091031493291561 "
    "2.2543104061257768 1.1367620695722676 2.2339589327690965 1.1712405758912088 C "
    "2.22060399632048 1.1938658793600381 2.2112653529044675 1.2172231376111387 2.2055171511643619 "
    "1.2428678849817234 C 2.2023740537609995 1.2568903467036197 2.2001182285324892 "
    "1.2707318293362253 2.1987239089463033 1.285035719568745 C 2.1977941331286255 "
    "1.2946106054263584 2.1971060238264704 1.3042074208429317 2.1966602375546289 "
    "1.3138170096404453 L 2.3879839284098758 1.3138159253357127 C 2.4716055459724973 "
    "1.3129111970948424 2.5551586938660367 1.3189257606374072 2.6377885720379979 "
    "1.3317980832819751 L 2.6697225701894283 1.3367728543530493 L 2.6735651771493405 "
    "1.4040184761515098 L 2.6735806381545988 1.4044603808313163 C 2.6761985394277215 "
    "1.4792849348963379 2.6509462051644155 1.5524171898164099 2.6027173923205362 "
    "1.6096845357456153 L 2.6019673344262624 1.6105751615430479 L 2.6011667387853028 "
    "1.611420648252277 C 2.5442423206931002 1.6715369372566353 2.4640931737556877 "
    "1.7040859639058059 2.3813721958928515 1.7006804683166781 L 2.3813367797716678 "
    "1.7006790102893725 L 2.3813013662901876 1.7006774894962009 C 2.3163020723013767 "
    "1.6978861660137461 2.2531111297925817 1.6784354824085621 2.1977930230404841 "
    "1.6441921360301619 C 2.1714535779349537 1.6282007715376181 2.1506621649573083 "
    "1.6142700495161875 2.1272359721785925 1.5937254099549962 C 2.1017859689237657 "
    "1.5715133466055151 2.0804187213619478 1.5450195460749558 2.0641007880455651 "
    "1.5154424692046131 L 2.0637249528030841 1.5147612488783675 L 2.0633758919151246 "
    "1.514065928981587 C 2.0326409135376395 1.4528426790268172 2.0180825265931421 "
    "1.3847734041921052 2.0210858429795389 1.3163343413582826 L 2.0210860296783086 "
    "1.3162917356792236 C 2.0181915638691224 1.233918244358444 2.0403365951239105 "
    "1.1526024110749236 2.0845997248847694 1.0830715161542588 L 2.0859226288896076 "
    "1.0809934276899438 L 2.0874905306641947 1.0790933722442317 C 2.1560797870588218 "
    "0.99597375834860902 2.2589117812484636 0.948780735818753 2.3666547099323765 "
    "0.95097564482337105 C 2.4271225987692273 0.95155201790023336 2.4867674299019042 "
    "0.96505828938990534 2.5415848315002094 0.9905876894674559 L 2.5420114098296791 "
    "0.99078635428045181 L 2.5687033832285677 1.0039900737184486 L 2.5851963419693664 "
    "1.0125451773095446 C 2.5938192626189882 1.0171333300567407 2.6040817627357788 "
    "1.0228137987788162 2.6122247892037929 1.0284399581975119 C 2.6160590489541735 "
    "1.0310725150371856 2.6195305985099635 1.0341976975771732 2.6225502151980971 "
    "1.0377351851607901 L 2.6248265242963713 1.0404018862699946 L 2.7167491916606754 "
    "1.1966704207893093 L 2.583685033969414 1.1183240968669543 C 2.5721737315661946 "
    "1.1115464022382973 2.560494788220153 1.1050575449782898 2.5486591491907045 "
    "1.0988636063071164 L 2.5486287030377679 1.0988476729381118 C 2.5361623566689353 "
    "1.0923100176673017 2.523609777206147 1.0866627848401025 2.5104329111438495 "
    "1.0817090775335572 Z";

/// Welds A and B, and B and A, each to what they cover together in `regions` regions.
void ExpectWeldsBothWays(const RegionList& a, const RegionList& b, int regions) {
  for (const bool swapped : {false, true}) {
    const RegionList& x = swapped ? b : a;
    const RegionList& y = swapped ? a : b;
    const Outcome weld = Apply(BooleanKind::kUnion, x, y);
    ASSERT_EQ(weld.code, Code::kDone) << swapped;
    EXPECT_EQ(CountRegions(weld.regions), regions) << swapped;
    EXPECT_LT(MismatchArea(x, y, weld.regions, RuleOf(BooleanKind::kUnion)), kSampledTolerance)
        << swapped;
  }
}

TEST(TwoRegionBoolean, WeldsOutlinesThatPartThroughAHairThinLens) {
  for (const auto& [first, second] :
       {std::pair{kLensJoinA, kLensJoinB}, std::pair{kWeldedLetters, kShadowLetter}}) {
    ExpectWeldsBothWays(ShapeOf(first), ShapeOf(second), 1);
  }
}

/// An ampersand of a serif face, an inch high: welded with its copy moved by two hundred
/// thousandths, nearly along the curve of its lower right stroke, it is one letter again.
/// There the copy runs within a millionth of the letter and crosses it once at a tenth of a
/// milliradian, near a node of both.
const char* const kAmpersand =
    "M 1.740790354989945 1.154722036168786 C 1.7090868497432385 1.1243581156508136 "
    "1.6729180620674184 1.1011386470194229 1.6322839919624847 1.085063630274614 C "
    "1.5920964501004624 1.0694351417727164 1.549229738780972 1.0616208975217676 "
    "1.5036838580040133 1.0616208975217676 C 1.4268810002232595 1.0616208975217676 "
    "1.3628041973654794 1.0866264791248037 1.311453449430673 1.136637642330876 C "
    "1.2601027014958668 1.1870953337798595 1.2344273275284636 1.2493860236659942 "
    "1.2344273275284636 1.3235097119892798 C 1.2344273275284636 1.3690555927662384 "
    "1.2440276847510578 1.411922304085729 1.2632283991962463 1.4521098459477513 C "
    "1.282875641884346 1.492743916052685 1.3121232417950401 1.5304755525786948 1.3509711989283284 "
    "1.5653047555257809 L 1.740790354989945 1.154722036168786 Z M 2.156061620897509 1 L "
    "2.156061620897509 1.0709979906229061 L 1.998660415271255 1.0709979906229061 L "
    "1.8834561286001243 1.1935699933020743 C 1.9205179727617672 1.2364367046215647 "
    "1.9499888367939169 1.2830989060058018 1.9718687206965735 1.3335565974547854 C "
    "1.9941951328421414 1.384014288903769 2.009153828979672 1.4382674704174991 2.016744809109165 "
    "1.4963161419959758 L 2.131949095780296 1.4963161419959758 L 2.131949095780296 "
    "1.567983924983249 L 1.8151373074346864 1.567983924983249 L 1.8151373074346864 "
    "1.4963161419959758 L 1.9356999330207534 1.4963161419959758 C 1.9312346505916398 "
    "1.4494306764902831 1.9200714445188558 1.4052243804420586 1.9022103148024014 "
    "1.3636972538513021 C 1.8847957133288584 1.322616655503457 1.860683188211645 "
    "1.2842152266130802 1.8298727394507612 1.2484929671801714 L 1.4842598794373691 "
    "1.6128600133958406 C 1.4360348292029423 1.6633177048448242 1.4043313239562358 "
    "1.7019423978566568 1.3891493636972496 1.7287340924313384 C 1.3739674034382634 "
    "1.7559723152489313 1.3663764233087703 1.7832105380665242 1.3663764233087703 "
    "1.810448760884117 C 1.3663764233087703 1.8506363027461394 1.3806653270819338 "
    "1.8832328644786687 1.4092431346282608 1.9082384460817048 C 1.4378209421745878 "
    "1.9336905559276523 1.4751060504576863 1.946416610850626 1.5210984594775563 1.946416610850626 "
    "C 1.5702165661978058 1.946416610850626 1.609064523331094 1.933913820049108 1.637642330877421 "
    "1.9089082384460718 C 1.666220138423748 1.8839026568430357 1.683634739897291 1.84751060504576 "
    "1.68988613529805 1.7997320830542445 L 1.7655726724715255 1.7997320830542445 L "
    "1.7655726724715255 1.9725385130609405 C 1.7142219245367192 1.9877204733199267 "
    "1.6684527796383049 1.9991069435141664 1.6282652377762825 2.0066979236436593 C "
    "1.5885242241571715 2.014288903773153 1.5536950212100855 2.018084393837899 1.5237776289350244 "
    "2.018084393837899 C 1.4358115650814867 2.018084393837899 1.3661531591873146 "
    "1.9970975664210653 1.3148024112525083 1.9551239115873975 C 1.2638981915606133 "
    "1.913596784996641 1.2384460817146659 1.8573342263898098 1.2384460817146659 "
    "1.7863362357669037 C 1.2384460817146659 1.756865371734754 1.2438044206296022 "
    "1.7285108283098827 1.2545210984594748 1.7012726054922898 C 1.2652377762893474 "
    "1.6744809109176082 1.2819825853985234 1.647465952221471 1.3047555257870027 1.620227729403878 "
    "C 1.235543648135742 1.5751283768698308 1.1837463719580243 1.5266800625139483 "
    "1.1493636972538497 1.4748827863362306 C 1.1154275507925864 1.4235320384014243 "
    "1.0984594775619547 1.3681625362804157 1.0984594775619547 1.308774279973205 C "
    "1.0984594775619547 1.2078588970752377 1.1321723599017623 1.1279303415941044 "
    "1.1995981245813776 1.068988613529805 C 1.2670238892609929 1.0100468854655056 "
    "1.3583389149363658 0.9805760214333559 1.4735432016074965 0.9805760214333559 C "
    "1.535164099129264 0.9805760214333559 1.5925429783433738 0.9901763786559501 "
    "1.6456798392498255 1.0093770931011385 C 1.6988167001562773 1.028577807546327 "
    "1.7488278633623495 1.057825407457021 1.7957133288680422 1.0971198928332206 L "
    "1.8874748827863266 1 L 2.156061620897509 1 Z";

TEST(TwoRegionBoolean, WeldsALetterWithACopyMovedByAHairAlongItsCurve) {
  const RegionList copy = ShapeOf(Placed(kAmpersand, -1.8822e-5, -4.4475e-5));
  ExpectWeldsBothWays(ShapeOf(kAmpersand), copy, 2);  // the outline and its counter
}

/// Two thin shapes, each an upright edge and a curve out to the right and back, whose edges
/// share the stretch from y = 0.55 to 1.22 two thousand-millionths apart: the lower shape's
/// curve comes out of the upper one's side there and crosses its curve.
const char* const kUpperBlade =
    "M 2.500563431 2.14482878 C 2.500563431 1.613833739 2.500563431 1.082838697 2.500563431 "
    "0.5518436557 C 2.692570574 2.157002338 2.596567002 2.151765365 2.500563431 2.14482878 Z";
const char* const kLowerBlade =
    "M 2.500563429 1.219993822 C 2.500563429 0.700229472 2.500563429 0.1804651221 2.500563429 "
    "-0.3392992279 C 2.692570574 1.202713887 2.596567002 1.211740138 2.500563429 1.219993822 Z";

TEST(TwoRegionBoolean, WeldsShapesWhoseEdgesShareAStretchAHairApart) {
  ExpectWeldsBothWays(ShapeOf(kUpperBlade), ShapeOf(kLowerBlade), 1);
}

/// Two shapes whose ends touch at two nodes, upright there, the larger one outside: its curves
/// are drawn from those nodes twice as fast and turn a twentieth less above them and a
/// thousandth less below, where chords of equal length never part by the tolerance.
const char* const kTouchedInside =
    "M 0.0825 0.5125 C 0.03 0.375 0 0.2 0 0 C 0 -0.2 0.03 -0.375 0.0825 -0.5125 L 1.9175 "
    "-0.5125 C 1.97 -0.375 2 -0.2 2 0 C 2 0.2 1.97 0.375 1.9175 0.5125 Z";
const char* const kTouchingOutside =
    "M 0.285 0.8 C 0.114 0.7 0 0.4 0 0 C 0 -0.4 0.11988 -0.7 0.2997 -0.8 L 1.7003 -0.8 C "
    "1.88012 -0.7 2 -0.4 2 0 C 2 0.4 1.886 0.7 1.715 0.8 Z";

TEST(TwoRegionBoolean, KeepsAShapeTouchedFromInsideAtTwoNodesWhole) {
  const RegionList inner = ShapeOf(kTouchedInside), outer = ShapeOf(kTouchingOutside);
  for (const bool inner_first : {true, false}) {
    const RegionList& a = inner_first ? inner : outer;
    const RegionList& b = inner_first ? outer : inner;
    for (const auto& [kind, area] : {std::pair{BooleanKind::kUnion, CoveredArea(outer)},
                                     std::pair{BooleanKind::kIntersection, CoveredArea(inner)}}) {
      const Outcome out = Apply(kind, a, b);
      const int k = static_cast<int>(kind);
      ASSERT_EQ(out.code, Code::kDone) << k << " " << inner_first;
      EXPECT_NEAR(CoveredArea(out.regions), area, kAreaTolerance) << k << " " << inner_first;
      EXPECT_EQ(CountRegions(out.regions), 1) << k << " " << inner_first;
      EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(kind)), kSampledTolerance)
          << k << " " << inner_first;
    }
  }
}

/// The same outer shape with its lower curves ending a fiftieth further in: from each node they
/// turn into the inner shape, though their tangents there are the inner one's, and come out
/// again across its foot near its corners. Both contours cross at both nodes.
const char* const kCrossingAtNodesInside =
    "M 0.285 0.8 C 0.114 0.7 0 0.4 0 0 C 0 -0.4 0.12 -0.7 0.32 -0.8 L 1.68 -0.8 C 1.88 -0.7 2 "
    "-0.4 2 0 C 2 0.4 1.886 0.7 1.715 0.8 Z";

TEST(TwoRegionBoolean, CrossesWhereACurveTurnsInsideTheOtherFromASharedNode) {
  const RegionList inner = ShapeOf(kTouchedInside);
  // Drawn from another node, the walk meets a node where the curves leave it together too.
  for (const std::string& drawn :
       {std::string(kCrossingAtNodesInside), Redrawn(kCrossingAtNodesInside, 2)}) {
    const RegionList outer = ShapeOf(drawn);
    for (const bool inner_first : {true, false}) {
      const RegionList& a = inner_first ? inner : outer;
      const RegionList& b = inner_first ? outer : inner;
      for (const BooleanKind kind : {BooleanKind::kUnion, BooleanKind::kIntersection}) {
        const Outcome out = Apply(kind, a, b);
        const int k = static_cast<int>(kind);
        ASSERT_EQ(out.code, Code::kDone) << k << " " << inner_first;
        EXPECT_EQ(CountRegions(out.regions), 1) << k << " " << inner_first;
        EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(kind)), kSampledTolerance)
            << k << " " << inner_first;
      }
    }
  }
}

/// The outline at distance r of a counter-clockwise polygon whose edges bulge out by the given
/// sweeps (0 for a straight edge): each edge moved out along its normals, a line or an arc about
/// the edge's own centre, and round each corner an arc of radius r, every join along a tangent.
PathRecord RoundedOutline(const std::vector<Point2D>& corners, const std::vector<double>& bulges,
                          double r) {
  struct Edge {
    Point2D centre;  // of a bulging edge
    double sweep = 0.0;
    Point2D start_normal, end_normal;
  };
  const std::size_t n = corners.size();
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D from = corners[i], to = corners[(i + 1) % n];
    const Point2D along = (1.0 / std::hypot(to.x - from.x, to.y - from.y)) * (to - from);
    if (bulges[i] == 0.0) {
      const Point2D out{along.y, -along.x};
      edges.push_back({{}, 0.0, out, out});
      continue;
    }
    const double radius = std::hypot(to.x - from.x, to.y - from.y) / (2 * std::sin(bulges[i] / 2));
    const Point2D centre =
        0.5 * (from + to) + radius * std::cos(bulges[i] / 2) * Point2D{-along.y, along.x};
    edges.push_back(
        {centre, bulges[i], (1.0 / radius) * (from - centre), (1.0 / radius) * (to - centre)});
  }
  TestPath path(corners[0] + r * edges[0].start_normal);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t next = (i + 1) % n;
    const Edge& edge = edges[i];
    if (edge.sweep == 0.0) {
      path.Line(corners[next] + r * edge.end_normal);
    } else {
      path.Arc(edge.centre, edge.sweep);
    }
    const Point2D u = edge.end_normal, v = edges[next].start_normal;
    path.Arc(corners[next], std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y));
  }
  return path.Build();
}

// The outlines at one distance of two triangles that share an edge: each runs round both ends
// of the edge on one circle for a stretch, which it joins and leaves along a tangent (a line,
// or an arc of a wider circle where the other edges bulge). They meet nowhere else. A line or
// a wider arc parts from the circle at once, so only the stretch is shared: welded, the two
// are one outline round both triangles.
TEST(TwoRegionBoolean, WeldsOutlinesThatRunRoundOneCircleForAStretch) {
  for (const double bulge : {0.0, 0.3}) {
    for (const double distance : {0.5, 0.05}) {
      SCOPED_TRACE(::testing::Message() << "bulge " << bulge << ", distance " << distance);
      const RegionList left =
          ShapeOf({RoundedOutline({{0, 0}, {0, 2}, {-2, 1}}, {0, bulge, bulge}, distance)});
      const RegionList right =
          ShapeOf({RoundedOutline({{0, 2}, {0, 0}, {2, 1}}, {0, bulge, bulge}, distance)});
      ExpectWeldsBothWays(left, right, 1);
    }
  }
}

/// The capital O and G of a serif face, 2.4375 inches high, set at one place. The G's bowl
/// touches the O's outline at its leftmost node without crossing it, both upright there and the
/// G drawn twice as fast, and crosses it at grazing angles near the top and the bottom; its
/// inner curve meets the O's counter at that counter's leftmost node.
const char* const kSerifOOutline =
    "M 1.8870248660415472 -0.04734594775619558 C 2.0535519926323067 -0.04734594775619558 "
    "2.2053855492297636 -0.02067983924983255 2.3425255358339183 0.0326523777628935 C "
    "2.479665522438073 0.087073007367716 2.6015677327528772 0.16761553918285332 "
    "2.708232166778331 0.27427997320830544 C 2.830134377093135 0.3950937709310114 "
    "2.92101682853319 0.5333221701272606 2.9808795210984957 0.6889651707970529 C "
    "3.040742213663801 0.8456965840589418 3.070673559946454 1.0214752176825184 3.070673559946454 "
    "1.216301071667783 C 3.070673559946454 1.596157066309444 2.9618323007368073 "
    "1.9020010046885465 2.744149782317514 2.1338328868050906 C 2.5264672638982213 "
    "2.365664768921634 2.240758958472899 2.481580709979906 1.8870248660415472 2.481580709979906 "
    "C 1.7194093268586914 2.481580709979906 1.5670315639651862 2.4543703951774947 "
    "1.4298915773610315 2.3999497655726727 C 1.2927515907568767 2.3466175485599465 "
    "1.1708493804420725 2.2666192230408573 1.0641849464166189 2.1599547890154054 C "
    "0.9422827361018147 2.0380525787006025 0.8514002846617598 1.8992799732083052 "
    "0.7915375920964541 1.743636972538513 C 0.732763312123245 1.5890823844608173 "
    "0.7033761721366404 1.4133037508372404 0.7033761721366404 1.216301071667783 C "
    "0.7033761721366404 1.0192983924983257 0.732763312123245 0.8435197588747487 "
    "0.7915375920964541 0.6889651707970529 C 0.8514002846617598 0.534410582719357 "
    "0.9422827361018147 0.3961821835231078 1.0641849464166189 0.27427997320830544 C "
    "1.1697609678499759 0.1687039517749498 1.2916631781647805 0.08870562625586068 "
    "1.4298915773610315 0.03428499665103818 C 1.569208389149379 -0.02013563295378432 "
    "1.7215861520428843 -0.04734594775619558 1.8870248660415472 -0.04734594775619558 Z";
const char* const kSerifOCounter =
    "M 1.8870248660415472 0.12734427327528466 C 1.6192753683858165 0.12734427327528466 "
    "1.4173748325519222 0.21877093101138648 1.2813232585398637 0.4016242464835901 C "
    "1.1452716845278057 0.5855659745478901 1.0772458975217765 0.8571249162759544 "
    "1.0772458975217765 1.216301071667783 C 1.0772458975217765 1.5765656396517078 "
    "1.1452716845278057 1.8481245813797722 1.2813232585398637 2.030977896851976 C "
    "1.4173748325519222 2.214919624916276 1.6192753683858165 2.306890488948426 "
    "1.8870248660415472 2.306890488948426 C 2.153685951105181 2.306890488948426 "
    "2.355042280643028 2.214919624916276 2.4910938546550856 2.030977896851976 C "
    "2.627145428667144 1.8481245813797722 2.6951712156731733 1.5765656396517078 "
    "2.6951712156731733 1.216301071667783 C 2.6951712156731733 0.8571249162759544 "
    "2.627145428667144 0.5855659745478901 2.4910938546550856 0.4016242464835901 C "
    "2.355042280643028 0.21877093101138648 2.153685951105181 0.12734427327528466 "
    "1.8870248660415472 0.12734427327528466 Z";
const char* const kSerifG =
    "M 2.6559883623577005 1.709351975887475 L 2.838841677829907 1.709351975887475 L "
    "2.838841677829907 2.28729906229069 C 2.6712261386470506 2.352603817816477 2.512862106497015 "
    "2.401038178164769 2.3637495813797993 2.432602143335566 C 2.2157254688546795 "
    "2.4652545210984593 2.0720550066979464 2.481580709979906 1.9327381949095988 "
    "2.481580709979906 C 1.557235850636318 2.481580709979906 1.2584665941058382 "
    "2.366753181513731 1.036430425318159 2.13709812458138 C 0.8143942565304799 "
    "1.9085314802411253 0.7033761721366404 1.6015991292699263 0.7033761721366404 "
    "1.216301071667783 C 0.7033761721366404 0.834268251841929 0.8138500502344317 "
    "0.5278801071667782 1.0347978064300143 0.2971366376423309 C 1.2568339752176934 "
    "0.06748158070997992 1.5517937876758359 -0.04734594775619558 1.9196772438044412 "
    "-0.04734594775619558 C 2.110149447421323 -0.04734594775619558 2.2886491125251434 "
    "-0.026666108506363025 2.4551762391159024 0.014693569993302076 C 2.622791778298758 "
    "0.05714166108506363 2.778978985264601 0.12026959142665775 2.923737860013431 "
    "0.2040773610180844 L 2.923737860013431 1.1134460817146685 L 2.133550318151397 "
    "1.1134460817146685 L 2.133550318151397 0.9387558606831882 L 2.592316225720057 "
    "0.9387558606831882 L 2.592316225720057 0.31019758874748826 C 2.4910938546550856 "
    "0.2492464835900871 2.3844294206296324 0.20353315472203615 2.272322923643696 "
    "0.17305760214333557 C 2.16021642665776 0.142582049564635 2.0426678667113416 "
    "0.12734427327528466 1.9196772438044412 0.12734427327528466 C 1.643220445411939 "
    "0.12734427327528466 1.4337010214333692 0.2193151373074347 1.2911189718687321 "
    "0.4032568653717348 C 1.1485369223040949 0.5871985934360348 1.0772458975217765 "
    "0.858213328868051 1.0772458975217765 1.216301071667783 C 1.0772458975217765 "
    "1.5820077026121901 1.1463600971199022 1.8551992632283991 1.2845884963161533 "
    "2.03587575351641 C 1.4228168955124043 2.2165522438044207 1.6323363194909741 "
    "2.306890488948426 1.9131467682518624 2.306890488948426 C 2.1286524614869626 "
    "2.306890488948426 2.2968122069658667 2.2579119223040856 2.4176260046885742 "
    "2.1599547890154054 C 2.538439802411282 2.0630860683188215 2.6178939216343244 "
    "1.9128851306095112 2.6559883623577005 1.709351975887475 Z";

/// A weld or common part of a letter's outline (alone, or with its other loop: a counter, a dot)
/// with another letter.
struct LetterPairCase {
  const char* name;
  bool with_counter;
  BooleanKind kind;
  double area;  // of the outlines flattened to 4000 lines a curve, measured apart from this engine
  int regions;
};

/// Each case both ways round: its area, its regions, and holes inside their outlines.
void ExpectCombinesLetters(const char* outline, const char* counter, const char* other,
                           std::initializer_list<LetterPairCase> cases) {
  const std::string o = std::string(outline) + " " + counter;
  const RegionList g = ShapeOf(other);
  for (const LetterPairCase& c : cases) {
    const RegionList first = ShapeOf(c.with_counter ? o : std::string(outline));
    for (const bool swapped : {false, true}) {
      const RegionList& a = swapped ? g : first;
      const RegionList& b = swapped ? first : g;
      const Outcome out = Apply(c.kind, a, b);
      ASSERT_EQ(out.code, Code::kDone) << c.name << " " << swapped;
      EXPECT_NEAR(CoveredArea(out.regions), c.area, 1e-6) << c.name << " " << swapped;
      EXPECT_EQ(CountRegions(out.regions), c.regions) << c.name << " " << swapped;
      EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(c.kind)), kSampledTolerance)
          << c.name << " " << swapped;
      EXPECT_TRUE(ChildrenInsideParents(out.regions)) << c.name << " " << swapped;
    }
  }
}

TEST(TwoRegionBoolean, CombinesLettersWhoseBowlsTouchAtANodeWithoutCrossing) {
  ExpectCombinesLetters(kSerifOOutline, kSerifOCounter, kSerifG,
                        {{"disc weld", false, BooleanKind::kUnion, 4.9816428, 1},
                         {"disc common", false, BooleanKind::kIntersection, 1.6394366, 1},
                         {"O weld", true, BooleanKind::kUnion, 2.1754489, 2},
                         {"O common", true, BooleanKind::kIntersection, 1.5153329, 1}});
}

/// Outlines that meet twice a few hundred-thousandths apart, once where their curves cross at a
/// shallow angle and once at a node of one that lies within a millionth of the other: between
/// the two meetings lies a lens thinner than the tolerance, on whose sides the tangents at its
/// two ends disagree.
const char* const kLensTriangle =
    "M -0.47732947 2.8988 L -0.90532679 2.8988 C -1.0325873 2.8988 -1.1301538 2.8704455 "
    "-1.1980261 2.8137364 Z";
const char* const kLensBowl =
    "M -0.47732947 2.8988 C -0.95405901 2.8993173 -1.0026905 2.8942584 -1.0502728 2.8837221 C "
    "-1.3003352 2.4793617 -1.2731335 2.3911969 -1.1980261 2.3301463 Z";
const char* const kLensArm =
    "M 2.0358241 2.3762305 L 2.8248395 1.8314 L 2.7397759 2.2647557 C 2.7395722 2.2873037 "
    "2.7415731 2.3098176 2.7457501 2.3319763 L 3.3077598 1.8314 L 3.3077598 1.9124449 C "
    "2.6824259 2.5258415 2.5963463 2.5637155 2.4953017 2.5628133 Z";
const char* const kLensSpur =
    "M 2.7208424 2.4255652 C 2.745668 2.3607644 2.7474775 2.342702 2.7445271 2.3251085 C "
    "2.7412621 2.3050165 2.7396729 2.2846879 2.7397759 2.2643326 C 2.5419154 2.5490207 2.5863417 "
    "2.5549194 2.6231359 2.5363373 Z";
const char* const kLensStem =
    "M 12.819211 6.291852 C 12.990008 6.2555567 13.160805 6.214929 13.331602 6.1694851 C "
    "13.331602 6.2146089 13.331602 6.2597327 13.331602 6.3048565 C 13.278019 6.3213493 13.224436 "
    "6.3372709 13.170852 6.3526426 C 13.170852 6.566984 13.170852 6.7813254 13.170852 6.9956668 "
    "C 13.170852 7.1535561 13.192951 7.2631353 13.238166 7.3219937 C 13.66248 6.0652694 "
    "13.832607 6.0015799 14.002734 5.9292295 C 13.170852 7.4521346 13.170852 7.5354896 13.170852 "
    "7.6188445 Z";
const char* const kLensStemCopy =
    "M 12.819211 6.291852 L 13.170852 6.3526426 C 13.17054 7.0771808 13.175688 7.1549755 "
    "13.196618 7.2331924 C 13.364108 7.3670863 13.401891 7.3545568 13.434081 7.3324682 C "
    "13.665027 6.0645529 13.835296 6.0003217 14.002734 5.9292295 C 13.697254 7.2753367 13.607332 "
    "7.3817968 13.494362 7.459101 L 12.985989 7.5665043 Z";
const char* const kLensLoop =
    "M 12.219008 3.5395195 C 9.874413 2.5638167 9.718165 2.4585254 9.6214501 2.372524 C "
    "9.7584181 2.1880632 9.9053921 2.2129795 10.061363 2.262812 C 10.437831 2.4581235 10.2954 "
    "2.4002534 10.139376 2.3496171 C 9.7866508 2.3074202 9.7905459 2.3516265 9.9041632 2.4400391 "
    "C 9.9677028 2.4898716 10.064903 2.5525642 10.195764 2.6281168 Z";
const char* const kLensSwash =
    "M 10.566669 2.5232273 C 10.339967 2.4198195 10.242649 2.3831337 10.139376 2.3496171 C "
    "9.9114736 2.4457724 9.9192295 2.451676 9.9274311 2.4577498 C 9.9274446 2.4577572 9.9274581 "
    "2.4577647 9.9274717 2.4577721 C 11.149392 3.2301262 10.793085 3.0665629 10.408055 2.8632139 "
    "C 9.2336049 2.0854748 9.2333358 2.0362852 9.3437176 2.0362852 C 10.575318 2.4615063 "
    "10.639291 2.4916354 10.702302 2.5232273 Z";

/// A loop whose curve comes to a node at a shallow angle a hair inside another loop's curve and
/// turns back there, having crossed into that loop and crossing out of it further on.
const char* const kThinCrescent =
    "M 2.6512149 0.89252973 C 2.5057551 0.90537022 2.4162789 0.91260391 2.3226521 0.91202638 C "
    "2.1811769 0.91168179 2.0337397 0.89620107 1.949537 0.85600473 Z";
const char* const kHairpinLoop =
    "M 2.7467682 0.908438 C 2.259978 0.91202638 2.1988728 0.90868376 2.1422741 0.90241635 C "
    "2.8416802 0.79210994 2.7819831 0.83472833 2.7059974 0.85938014 Z";

TEST(TwoRegionBoolean, WeldsOutlinesThatMeetAtAShallowAngleNearANode) {
  struct NearNodeCase {
    const char* a;
    const char* b;
    int regions;
  };
  for (const NearNodeCase& c :
       {NearNodeCase{kLensTriangle, kLensBowl, 1}, NearNodeCase{kLensArm, kLensSpur, 1},
        NearNodeCase{kLensStem, kLensStemCopy, 2},  // and a hole
        NearNodeCase{kLensLoop, kLensSwash, 1}, NearNodeCase{kThinCrescent, kHairpinLoop, 1}}) {
    ExpectWeldsBothWays(ShapeOf(c.a), ShapeOf(c.b), c.regions);
  }
}

/// The same letters an inch high at the origin. Below the node where the G's bowl touches the
/// O's outline the two curves run within half a millionth of an inch of each other for a
/// fiftieth of an inch, where they are found to meet again, and only then part: they meet
/// there without crossing, the G still outside the O.
const char* const kSerifOOutlineAtOne =
    "M 0.5626255860683188 -0.01942397856664434 C 0.6309444072337576 -0.01942397856664434 "
    "0.6932350971198928 -0.008484036615315917 0.7494976557267247 0.013395847287340924 C "
    "0.8057602143335566 0.035722259432909124 0.8557713775396294 0.06876534940835008 "
    "0.899531145344943 0.11252511721366376 C 0.9495423085510158 0.16208975217682517 "
    "0.9868274168341147 0.21879883902656844 1.0113864701942397 0.2826523777628935 C "
    "1.0359455235543649 0.34695244474212994 1.0482250502344272 0.4190667559723152 "
    "1.0482250502344272 0.4989953114534494 C 1.0482250502344272 0.6548336682295155 "
    "1.0035722259432909 0.7803081044876088 0.914266577361018 0.8754186202277294 C "
    "0.8249609287787453 0.97052913596785 0.7077472650145122 1.0180843938379103 0.5626255860683188 "
    "1.0180843938379103 C 0.49386023665996875 1.0180843938379103 0.43134628265237773 "
    "1.006921187765126 0.37508372404554585 0.9845947756195579 C 0.31882116543871397 "
    "0.9627148917169011 0.2688100022326412 0.9298950658629157 0.22505023442732752 "
    "0.8861352980576022 C 0.17503907122125476 0.8361241348515293 0.13775396293815584 "
    "0.7791917838803304 0.1131949095780308 0.7153382451440053 C 0.08908238446081715 "
    "0.6519312346505917 0.07702612190221031 0.5798169234204062 0.07702612190221031 "
    "0.4989953114534494 C 0.07702612190221031 0.4181736994864925 0.08908238446081715 "
    "0.34605938825630717 0.1131949095780308 0.2826523777628935 C 0.13775396293815584 "
    "0.21924536726947982 0.17503907122125476 0.16253628041973653 0.22505023442732752 "
    "0.11252511721366376 C 0.2683634739897298 0.06921187765126145 0.31837463719580267 "
    "0.03639205179727617 0.37508372404554585 0.01406563965170797 C 0.4322393391382005 "
    "-0.008260772493860234 0.4947532931457914 -0.01942397856664434 0.5626255860683188 "
    "-0.01942397856664434 Z";
const char* const kSerifOCounterAtOne =
    "M 0.5626255860683188 0.052243804420629605 C 0.4527796383121232 0.052243804420629605 "
    "0.3699486492520652 0.08975217682518419 0.31413261888814464 0.16476892163429335 C "
    "0.2583165885242242 0.24023219468631388 0.2304085733422639 0.35164099129269927 "
    "0.2304085733422639 0.4989953114534494 C 0.2304085733422639 0.6467961598571109 "
    "0.2583165885242242 0.7582049564634963 0.31413261888814464 0.8332217012726054 C "
    "0.3699486492520652 0.908684974324626 0.4527796383121232 0.9464166108506362 "
    "0.5626255860683188 0.9464166108506362 C 0.6720250055816029 0.9464166108506362 "
    "0.7546327305202054 0.908684974324626 0.8104487608841259 0.8332217012726054 C "
    "0.8662647912480463 0.7582049564634963 0.8941728064300066 0.6467961598571109 "
    "0.8941728064300066 0.4989953114534494 C 0.8941728064300066 0.35164099129269927 "
    "0.8662647912480463 0.24023219468631388 0.8104487608841259 0.16476892163429335 C "
    "0.7546327305202054 0.08975217682518419 0.6720250055816029 0.052243804420629605 "
    "0.5626255860683188 0.052243804420629605 Z";
const char* const kSerifGAtOne =
    "M 0.8780977896851976 0.7012726054922974 L 0.9531145344943067 0.7012726054922974 L "
    "0.9531145344943067 0.9383791024782318 C 0.8843491850859566 0.9651707970529135 "
    "0.8193793257423532 0.9850413038624694 0.7582049564634963 0.9979906229068988 C "
    "0.6974771154275508 1.0113864701942397 0.6385353873632508 1.0180843938379103 "
    "0.5813797722705961 1.0180843938379103 C 0.42732752846617544 1.0180843938379103 "
    "0.30475552578700604 0.9709756642107613 0.21366376423308772 0.8767582049564635 C "
    "0.12257200267916946 0.782987273945077 0.07702612190221031 0.6570663094440723 "
    "0.07702612190221031 0.4989953114534494 C 0.07702612190221031 0.3422638981915606 "
    "0.12234873855771379 0.21656619781201158 0.21299397186872068 0.1219022103148024 C "
    "0.30408573342263895 0.02768475106050458 0.4250948872516187 -0.01942397856664434 "
    "0.5760214333556597 -0.01942397856664434 C 0.6541638758651485 -0.01942397856664434 "
    "0.7273945077026122 -0.01093994195132842 0.7957133288680509 0.006028131279303415 C "
    "0.864478678276401 0.023442732752846616 0.9285554811341816 0.04934137084170574 "
    "0.9879437374413932 0.08372404554588077 L 0.9879437374413932 0.4567983924983255 L "
    "0.6637642330877428 0.4567983924983255 L 0.6637642330877428 0.38513060951105155 L "
    "0.8519758874748827 0.38513060951105155 L 0.8519758874748827 0.12726054922973878 C "
    "0.8104487608841259 0.1022549676267024 0.7666889930788122 0.08350078142442509 "
    "0.7206965840589417 0.07099799062290689 C 0.6747041750390712 0.058495199821388705 "
    "0.6264791248046438 0.052243804420629605 0.5760214333556597 0.052243804420629605 C "
    "0.46260325965617327 0.052243804420629605 0.37664657289573567 0.08997544094663988 "
    "0.31815137307434693 0.16543871399866042 C 0.25965617325295826 0.24090198705068092 "
    "0.2304085733422639 0.3520875195356107 0.2304085733422639 0.4989953114534494 C "
    "0.2304085733422639 0.6490288010716677 0.25876311676713554 0.7611073900424201 "
    "0.3154722036168788 0.8352310783657066 C 0.37218129046662196 0.9093547666889931 "
    "0.4581379772270596 0.9464166108506362 0.5733422638981915 0.9464166108506362 C "
    "0.6617548559946417 0.9464166108506362 0.7307434695244474 0.9263228399196248 "
    "0.7803081044876088 0.8861352980576022 C 0.8298727394507702 0.8463942844384907 "
    "0.8624693011832999 0.7847733869167225 0.8780977896851976 0.7012726054922974 Z";

TEST(TwoRegionBoolean, CombinesLettersWhoseCurvesRunTogetherPastTheNodeWhereTheyTouch) {
  ExpectCombinesLetters(kSerifOOutlineAtOne, kSerifOCounterAtOne, kSerifGAtOne,
                        {{"disc weld", false, BooleanKind::kUnion, 0.8384619, 1},
                         {"disc common", false, BooleanKind::kIntersection, 0.2759341, 1},
                         {"O weld", true, BooleanKind::kUnion, 0.3661505, 2},
                         {"O common", true, BooleanKind::kIntersection, 0.2550462, 1}});
}

/// Two serif capitals T an inch high at one place. The first one's top is one straight line;
/// the second one's top comes down onto that line along a curve, which meets it a hair before
/// the curve's own node, runs along it and rises off it again, the second T above the first
/// all the way.
const char* const kSerifTFlatTop =
    "M 1.6827794561933729 1.0287009063444117 C 1.5589123867069645 1.0347432024169194 "
    "1.5392749244713144 1.0528700906344426 1.5377643504531875 1.1646525679758355 L "
    "1.5377643504531875 1.9365558912386973 L 1.6193353474320418 1.9365558912386973 C "
    "1.7945619335347658 1.9335347432024435 1.8262839879154313 1.9078549848942856 "
    "1.8595166163142238 1.7432024169184501 L 1.8957703927492702 1.7432024169184501 L "
    "1.8867069486405086 2.0000000000000284 L 1.0347432024169194 2.0000000000000284 L "
    "1.0256797583081578 1.7432024169184501 L 1.0619335347432042 1.7432024169184501 C "
    "1.0966767371601236 1.9078549848942856 1.1283987915407891 1.9335347432024435 "
    "1.3021148036253862 1.9365558912386973 L 1.3836858006042405 1.9365558912386973 L "
    "1.3836858006042405 1.1812688821752317 C 1.3821752265861136 1.0513595166163157 "
    "1.3685800604229712 1.0362537764350463 1.241691842900309 1.0287009063444117 L "
    "1.241691842900309 1 L 1.6827794561933729 1 L 1.6827794561933729 1.0287009063444117 Z";
const char* const kSerifTCurvedTop =
    "M 1.2322206095790946 1.0391872278664722 L 1.2322206095790946 0.995645863570392 C "
    "1.3178519593613858 0.9985486211901307 1.3686502177068127 1 1.4441219158200185 1 C "
    "1.5195936139332242 1 1.5718432510885205 0.9985486211901307 1.6574746008708117 "
    "0.995645863570392 L 1.6574746008708117 1.0391872278664722 L 1.5878084179970833 "
    "1.0435413642960802 C 1.5210449927430936 1.046444121915819 1.5152394775036162 "
    "1.0580551523947737 1.5137880986937469 1.174165457184321 L 1.5137880986937469 "
    "1.7880986937590524 C 1.5137880986937469 1.8621190130623888 1.5152394775036162 "
    "1.8911465892597756 1.5195936139332242 1.9332365747459865 L 1.7445573294629722 "
    "1.9332365747459865 C 1.786647314949183 1.9317851959361172 1.7997097242380071 "
    "1.9216255442670318 1.8026124818577458 1.8853410740202983 L 1.8084179970972232 "
    "1.7706821480406203 L 1.8534107402031728 1.7706821480406203 C 1.8534107402031728 "
    "1.8650217706821275 1.8563134978229114 1.9216255442670318 1.8635703918722581 "
    "2.0043541364295843 L 1.6705370101596357 2.0014513788098456 C 1.5878084179970833 "
    "1.9999999999999762 1.5732946298983899 1.9999999999999762 1.5500725689404804 "
    "1.9999999999999762 L 1.3207547169811245 1.9999999999999762 C 1.3033381712626924 "
    "1.9999999999999762 1.2264150943396173 2.0014513788098456 1.1248185776487634 "
    "2.002902757619715 L 1.0261248185776481 2.0043541364295843 C 1.0333817126269949 "
    "1.9216255442670318 1.0362844702467335 1.8650217706821275 1.0362844702467335 "
    "1.7706821480406203 L 1.0812772133526831 1.7706821480406203 L 1.0870827285921605 "
    "1.8853410740202983 C 1.0899854862118992 1.9216255442670318 1.101596516690854 "
    "1.9317851959361172 1.1451378809869341 1.9332365747459865 L 1.370101596516682 "
    "1.9332365747459865 C 1.37445573294629 1.888243831640037 1.3759071117561594 1.854862119013042 "
    "1.3759071117561594 1.7880986937590524 L 1.3759071117561594 1.174165457184321 C "
    "1.37445573294629 1.0566037735849043 1.3686502177068127 1.046444121915819 1.301886792452823 "
    "1.0435413642960802 L 1.2322206095790946 1.0391872278664722 Z";

TEST(TwoRegionBoolean, CombinesLettersWhoseEdgesMeetAHairBeforeANodeAndRunTogether) {
  const RegionList flat = ShapeOf(kSerifTFlatTop), curved = ShapeOf(kSerifTCurvedTop);
  // Of the outlines flattened to 4000 lines a curve, measured apart from this engine.
  for (const auto& [kind, area] : {std::pair{BooleanKind::kUnion, 0.2550373},
                                   std::pair{BooleanKind::kIntersection, 0.2023041}}) {
    for (const bool swapped : {false, true}) {
      const RegionList& a = swapped ? curved : flat;
      const RegionList& b = swapped ? flat : curved;
      const Outcome out = Apply(kind, a, b);
      const int k = static_cast<int>(kind);
      ASSERT_EQ(out.code, Code::kDone) << k << " " << swapped;
      EXPECT_NEAR(CoveredArea(out.regions), area, 1e-6) << k << " " << swapped;
      EXPECT_EQ(CountRegions(out.regions), 1) << k << " " << swapped;
      EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(kind)), kSampledTolerance)
          << k << " " << swapped;
    }
  }
}

// The outline of a serif "b" and a rectangle whose corner lies a hair inside the b's bowl: the
// curve cuts the corner off within 3e-6 of it, crossing both sides that meet there.
constexpr const char* kSerifBOutline =
    "M 3.8143209979906736 4.00849799062293 L 3.6957677494976684 4.00849799062293 "
    "L 3.6957677494976684 3.9375 L 3.9375627930342496 3.9375 "
    "L 3.9375627930342496 4.048685532484965 "
    "C 3.961675318151471 4.004032708193814 3.992262502790909 3.970989618218363 "
    "4.029324346952564 3.9495562625586107 "
    "C 4.066832719357131 3.9285694351417697 4.113048392498472 3.9180760214333494 "
    "4.167971366376587 3.9180760214333494 "
    "C 4.255490901987243 3.9180760214333494 4.326935420853084 3.952681960258991 "
    "4.382304922974111 4.021893837910275 "
    "C 4.437674425095138 4.09155224380447 4.465359176155651 4.182197477115506 "
    "4.465359176155651 4.293829537843383 "
    "C 4.465359176155651 4.40546159857126 4.437674425095138 4.49588356776084 "
    "4.382304922974111 4.5650954454121235 "
    "C 4.326935420853084 4.634307323063407 4.255490901987243 4.668913261889049 "
    "4.167971366376587 4.668913261889049 "
    "C 4.113048392498472 4.668913261889049 4.066832719357131 4.658196584059173 "
    "4.029324346952564 4.6367632283994205 "
    "C 3.992262502790909 4.61577640098258 3.961675318151471 4.582956575128584 "
    "3.9375627930342496 4.538303750837433 "
    "L 3.9375627930342496 4.979696918955458 L 3.6957677494976684 4.979696918955458 "
    "L 3.6957677494976684 4.908698928332528 L 3.8143209979906736 4.908698928332528 "
    "L 3.8143209979906736 4.00849799062293 Z";
constexpr const char* kRectangleCornerInTheBowl =
    "M 3.984375 3.984375 L 4.984375 3.984375 L 4.984375 5.609375 L 3.984375 5.609375 Z";

TEST(TwoRegionBoolean, CombinesWithACornerThatACurvePassesWithinAHair) {
  const RegionList letter = ShapeOf(kSerifBOutline), box = ShapeOf(kRectangleCornerInTheBowl);
  for (const BooleanKind kind :
       {BooleanKind::kUnion, BooleanKind::kIntersection, BooleanKind::kDifference}) {
    for (const bool swapped : {false, true}) {
      const RegionList& a = swapped ? box : letter;
      const RegionList& b = swapped ? letter : box;
      const Outcome out = Apply(kind, a, b);
      const int k = static_cast<int>(kind);
      ASSERT_EQ(out.code, Code::kDone) << k << " " << swapped;
      EXPECT_TRUE(EveryContourCloses(out.regions)) << k << " " << swapped;
      EXPECT_LT(MismatchArea(a, b, out.regions, RuleOf(kind)), kSampledTolerance)
          << k << " " << swapped;
      if (kind == BooleanKind::kUnion) {
        EXPECT_EQ(CountRegions(out.regions), 1) << swapped;
      }
    }
  }
}

/// The O and the Q of a sans face an inch high at one place: one ring but for the tail, with the
/// upper half drawn alike, the lower left quarter with other handles, and the bottom cut at
/// other nodes, so that the Q runs a few ten-thousandths inside the O there and meets it at
/// shared nodes along one tangent.
const char* const kSansOOutline =
    "M 0.540522438 1.018084394 C 0.3998660415 1.018084394 0.2873409243 0.9709756642 0.2029470864 "
    "0.876758205 C 0.1189997767 0.7829872739 0.0770261219 0.6570663094 0.0770261219 0.4989953115 C "
    "0.0770261219 0.3409243135 0.1189997767 0.215003349 0.2029470864 0.121232418 C 0.2873409243 "
    "0.02746148694 0.3998660415 -0.01942397857 0.540522438 -0.01942397857 C 0.6807323063 "
    "-0.01942397857 0.7928108953 0.02746148694 0.876758205 0.121232418 C 0.9607055146 0.2154498772 "
    "1.002679169 0.3413708417 1.002679169 0.4989953115 C 1.002679169 0.6570663094 0.9607055146 "
    "0.7829872739 0.876758205 0.876758205 C 0.7928108953 0.9709756642 0.6807323063 1.018084394 "
    "0.540522438 1.018084394 Z";
const char* const kSansOCounter =
    "M 0.540522438 0.9082384461 C 0.6387586515 0.9082384461 0.7164545658 0.8716231302 0.7736101808 "
    "0.7983924983 C 0.8312123242 0.7251618665 0.8600133958 0.6253628042 0.8600133958 0.4989953115 "
    "C 0.8600133958 0.373074347 0.8312123242 0.2734985488 0.7736101808 0.2002679169 C 0.7164545658 "
    "0.1270372851 0.6387586515 0.09042196919 0.540522438 0.09042196919 C 0.4422862246 "
    "0.09042196919 0.3641437821 0.1270372851 0.3060951105 0.2002679169 C 0.2484929672 0.2734985488 "
    "0.2196918955 0.373074347 0.2196918955 0.4989953115 C 0.2196918955 0.6253628042 0.2484929672 "
    "0.7251618665 0.3060951105 0.7983924983 C 0.3641437821 0.8716231302 0.4422862246 0.9082384461 "
    "0.540522438 0.9082384461 Z";
const char* const kSansQ =
    "M 0.540522438 0.9082384461 C 0.6387586515 0.9082384461 0.7164545658 0.8716231302 0.7736101808 "
    "0.7983924983 C 0.8312123242 0.7251618665 0.8600133958 0.6253628042 0.8600133958 0.4989953115 "
    "C 0.8600133958 0.373074347 0.8312123242 0.2734985488 0.7736101808 0.2002679169 C 0.7164545658 "
    "0.1270372851 0.6387586515 0.09042196919 0.540522438 0.09042196919 C 0.4422862246 "
    "0.09042196919 0.3641437821 0.1270372851 0.3060951105 0.2002679169 C 0.2484929672 0.2734985488 "
    "0.2196918955 0.373074347 0.2196918955 0.4989953115 C 0.2196918955 0.6253628042 0.2484929672 "
    "0.7251618665 0.3060951105 0.7983924983 C 0.3641437821 0.8716231302 0.4422862246 0.9082384461 "
    "0.540522438 0.9082384461 Z M 0.7300736772 0.01808439384 C 0.8184862693 0.05737887921 "
    "0.8859120339 0.1183299844 0.9323509712 0.2009377093 C 0.9792364367 0.2835454342 1.002679169 "
    "0.3828979683 1.002679169 0.4989953115 C 1.002679169 0.6570663094 0.9607055146 0.7829872739 "
    "0.876758205 0.876758205 C 0.7928108953 0.9709756642 0.6807323063 1.018084394 0.540522438 "
    "1.018084394 C 0.3998660415 1.018084394 0.2873409243 0.9709756642 0.2029470864 0.876758205 C "
    "0.1189997767 0.7829872739 0.0770261219 0.6570663094 0.0770261219 0.4989953115 C 0.0770261219 "
    "0.3413708417 0.1189997767 0.2154498772 0.2029470864 0.121232418 C 0.2873409243 0.02746148694 "
    "0.3998660415 -0.01942397857 0.540522438 -0.01942397857 C 0.5476668899 -0.01942397857 "
    "0.5550346059 -0.01920071445 0.5626255861 -0.0187541862 C 0.5706630944 -0.01830765796 "
    "0.5820495646 -0.01763786559 0.5967849967 -0.01674480911 L 0.7448091092 -0.1768251842 L "
    "0.9082384461 -0.1768251842 L 0.7300736772 0.01808439384 Z";

TEST(TwoRegionBoolean, CombinesLettersThatShareARingButForATail) {
  ExpectCombinesLetters(kSansOOutline, kSansOCounter, kSansQ,
                        {{"disc weld", false, BooleanKind::kUnion, 0.8071503, 1},
                         {"disc common", false, BooleanKind::kIntersection, 0.3518982, 2},
                         {"O weld", true, BooleanKind::kUnion, 0.3811033, 2},
                         {"O common", true, BooleanKind::kIntersection, 0.3518982, 2}});
}

/// The O and the Q of another sans face, and the i and the k of a serif face, an inch high at one
/// place. Their curves share nodes, tangents and handles but for one end a little way along the
/// tangent, so that at the other end they meet along one tangent with one curvature, and part or
/// cross there only by what follows.
const char* const kOtherSansOOutline =
    "M 1.54178273 2.032033426 C 1.250696379 2.032033426 1.052924791 1.817548747 1.052924791 1.5 C "
    "1.052924791 1.181058496 1.249303621 0.9679665738 1.543175487 0.9679665738 C 1.667130919 "
    "0.9679665738 1.775766017 1.005571031 1.857938719 1.075208914 C 1.967966574 1.168523677 "
    "2.033426184 1.325905292 2.033426184 1.491643454 C 2.033426184 1.818941504 1.839832869 "
    "2.032033426 1.54178273 2.032033426 Z";
const char* const kOtherSansOCounter =
    "M 1.54178273 1.917827298 C 1.76183844 1.917827298 1.903899721 1.752089136 1.903899721 "
    "1.494428969 C 1.903899721 1.249303621 1.757660167 1.082172702 1.543175487 1.082172702 C "
    "1.325905292 1.082172702 1.182451253 1.249303621 1.182451253 1.5 C 1.182451253 1.750696379 "
    "1.325905292 1.917827298 1.54178273 1.917827298 Z";
const char* const kOtherSansQ =
    "M 2.020891365 0.9986072423 L 1.889972145 1.105849582 C 1.986072423 1.211699164 2.033426184 "
    "1.341225627 2.033426184 1.502785515 C 2.033426184 1.818941504 1.835654596 2.032033426 "
    "1.543175487 2.032033426 C 1.249303621 2.032033426 1.052924791 1.818941504 1.052924791 1.5 C "
    "1.052924791 1.182451253 1.249303621 0.9679665738 1.543175487 0.9679665738 C 1.644846797 "
    "0.9679665738 1.727019499 0.9902506964 1.809192201 1.038997214 L 1.955431755 0.9178272981 L "
    "2.020891365 0.9986072423 Z M 1.669916435 1.28551532 L 1.605849582 1.207520891 L 1.708913649 "
    "1.121169916 C 1.64902507 1.091922006 1.603064067 1.082172702 1.54178273 1.082172702 C "
    "1.325905292 1.082172702 1.182451253 1.249303621 1.182451253 1.5 C 1.182451253 1.750696379 "
    "1.325905292 1.917827298 1.543175487 1.917827298 C 1.759052925 1.917827298 1.903899721 "
    "1.750696379 1.903899721 1.501392758 C 1.903899721 1.36908078 1.86908078 1.268802228 "
    "1.793871866 1.183844011 L 1.669916435 1.28551532 Z";
const char* const kSerifIStem =
    "M 1.272859216 1.674891147 L 1.259796807 1.680696662 C 1.188679245 1.650217707 1.108853411 "
    "1.629898403 1.033381713 1.621190131 L 1.033381713 1.580551524 L 1.087082729 1.580551524 C "
    "1.14658926 1.579100145 1.149492017 1.57329463 1.150943396 1.474600871 L 1.150943396 "
    "1.148040639 C 1.150943396 1.053701016 1.14658926 1.047895501 1.09724238 1.043541364 L "
    "1.030478955 1.039187228 L 1.030478955 0.9956458636 C 1.132075472 0.9985486212 1.174165457 1 "
    "1.211901306 1 C 1.249637155 1 1.291727141 0.9985486212 1.393323657 0.9956458636 L 1.393323657 "
    "1.039187228 L 1.326560232 1.043541364 C 1.275761974 1.04934688 1.274310595 1.052249637 "
    "1.272859216 1.148040639 L 1.272859216 1.674891147 Z";
const char* const kSerifIDot =
    "M 1.206095791 1.997097242 C 1.162554427 1.997097242 1.124818578 1.959361393 1.124818578 "
    "1.915820029 C 1.124818578 1.873730044 1.162554427 1.835994194 1.204644412 1.835994194 C "
    "1.246734398 1.835994194 1.285921626 1.873730044 1.285921626 1.915820029 C 1.285921626 "
    "1.956458636 1.246734398 1.997097242 1.206095791 1.997097242 Z";
const char* const kSerifK =
    "M 1.030478955 1.039187228 L 1.030478955 0.9956458636 C 1.132075472 0.9985486212 1.174165457 1 "
    "1.213352685 1 C 1.255442671 1 1.294629898 0.9985486212 1.3904209 0.9956458636 L 1.3904209 "
    "1.039187228 L 1.326560232 1.043541364 C 1.275761974 1.047895501 1.272859216 1.053701016 "
    "1.272859216 1.148040639 L 1.272859216 1.348330914 L 1.657474601 0.9825834543 L 1.796806967 "
    "1.02467344 L 1.796806967 1.058055152 C 1.761973875 1.058055152 1.71988389 1.082728592 "
    "1.673439768 1.127721335 L 1.490566038 1.309143687 C 1.438316401 1.359941945 1.422351234 "
    "1.378809869 1.397677794 1.407837446 L 1.58490566 1.554426705 C 1.654571843 1.606676343 "
    "1.690856313 1.622641509 1.741654572 1.622641509 L 1.741654572 1.666182874 L 1.596516691 "
    "1.666182874 C 1.503628447 1.57329463 1.435413643 1.509433962 1.378809869 1.464441219 L "
    "1.272859216 1.378809869 L 1.272859216 2.042089985 L 1.259796807 2.053701016 C 1.195936139 "
    "2.029027576 1.148040639 2.017416546 1.033381713 2 L 1.033381713 1.959361393 L 1.114658926 "
    "1.959361393 C 1.140783745 1.959361393 1.150943396 1.943396226 1.150943396 1.899854862 L "
    "1.150943396 1.148040639 C 1.149492017 1.053701016 1.148040639 1.047895501 1.09724238 "
    "1.043541364 L 1.030478955 1.039187228 Z";

TEST(TwoRegionBoolean, CombinesLettersWhoseCurvesMeetAlongOneTangentAndCurvature) {
  ExpectCombinesLetters(kOtherSansOOutline, kOtherSansOCounter, kOtherSansQ,
                        {{"disc weld", false, BooleanKind::kUnion, 0.8590545, 1},
                         {"disc common", false, BooleanKind::kIntersection, 0.3688149, 2},
                         {"O weld", true, BooleanKind::kUnion, 0.3882970, 2},
                         {"O common", true, BooleanKind::kIntersection, 0.3533702, 2}});
  ExpectCombinesLetters(kSerifIStem, kSerifIDot, kSerifK,
                        {{"stem weld", false, BooleanKind::kUnion, 0.2499326, 1},
                         {"stem common", false, BooleanKind::kIntersection, 0.0924836, 1},
                         {"i weld", true, BooleanKind::kUnion, 0.2523661, 1},
                         {"i common", true, BooleanKind::kIntersection, 0.1101013, 2}});
}

/// Pieces of serif and script letters where the outline of one passes through a smooth node
/// of the other at a fraction of a milliradian, the node within a thousandth of a millionth of
/// it: a stroke and a bowl that leave a shared node, and a flourish over a stroke's end.
constexpr const char* kStrokeThroughNode =
    "M 11.53355979 7.052881382 C 12.17171193 5.707625396 12.28769412 5.762593593 12.37112012 "
    "5.87702045 C 12.45464529 5.991583344 12.49771087 6.15905908 12.49771087 6.383528691 Z";
constexpr const char* kBowlFromSharedNode =
    "M 11.53355979 7.052881382 C 12.08490386 5.709797114 12.14923516 5.72043286 12.20892259 "
    "5.744658068 C 12.35638473 5.80660254 12.44030301 5.961959476 12.47094598 6.110962353 Z";
constexpr const char* kStrokeEnd =
    "M 3.14512373 0.6888470853 C 3.511046339 0.6752900535 3.496143941 0.6794058175 3.480271809 "
    "0.683626766 C 3.324576763 0.7264468352 3.218085688 0.740460676 3.062376345 0.740460676 Z";
constexpr const char* kFlourish =
    "M 3.148057525 0.6887111103 C 3.244904096 0.689411938 3.317383175 0.6877084488 3.366790357 "
    "0.6806575522 C 3.421969055 0.7006985927 3.355450649 0.7151309104 3.282452787 0.7265470216 C "
    "3.172326141 0.7430740199 3.055235513 0.7418420051 2.931768456 0.7381250359 Z";
/// A shape with a hole cut by a piece of a counter that shares the hole's nodes and passes
/// through a node of its own curve the same way.
constexpr const char* kHoledShape =
    "M 5.676206899 1.6178 L 6.612134561 1.6178 L 6.593045479 2.885783925 L 5.518966443 "
    "2.885783925 C 2.227578047 2.710594041 2.207043422 2.588675644 2.208830433 2.466059491 L "
    "2.390180844 1.811989283 C 1.661727061 2.131856477 1.479145717 2.13320673 1.338803051 "
    "2.077781216 C 0.9666182669 1.597155832 0.9628639142 1.432286438 1.008442168 1.277787191 C "
    "1.557192835 0.8296633863 1.603669905 0.7848996151 1.657619981 0.7506897686 L 2.004219692 "
    "0.6780521708 Z M 1.578700603 0.9805760214 L 1.904219692 0.7803081045 C 1.763379845 "
    "0.7834503104 1.642861292 0.8541957951 1.578700603 0.9805760214 Z";
constexpr const char* kCounterPiece =
    "M 1.578700603 0.9805760214 C 1.612636749 0.9171690109 1.656396517 0.8689439607 1.709979906 "
    "0.8359008707 C 1.764009824 0.8024112525 1.828756419 0.7838803304 1.904219692 0.7803081045 C "
    "1.077026122 1.341370842 1.122348739 1.215449877 1.212993972 1.121232418 Z";

TEST(TwoRegionBoolean, CombinesOutlinesOneOfWhichPassesThroughANodeOfTheOtherAtAShallowAngle) {
  ExpectWeldsBothWays(ShapeOf(kStrokeThroughNode), ShapeOf(kBowlFromSharedNode), 1);
  ExpectWeldsBothWays(ShapeOf(kStrokeEnd), ShapeOf(kFlourish), 1);

  const RegionList piece = ShapeOf(kCounterPiece), holed = ShapeOf(kHoledShape);
  const Outcome cut = Apply(BooleanKind::kDifference, piece, holed);
  ASSERT_EQ(cut.code, Code::kDone);
  EXPECT_TRUE(EveryContourCloses(cut.regions));
  EXPECT_GT(CoveredArea(cut.regions), 0.01);
  EXPECT_LT(MismatchArea(piece, holed, cut.regions, RuleOf(BooleanKind::kDifference)),
            kSampledTolerance);
}

/// A bowl from a sans lettering drawn with a handle on its lower node, the outline of a wedge
/// that holds the same bowl, node for node, as a hole, and a sliver within the wedge beside it:
/// welded, the bowl fills its hole. The bowl's right side bounds its box at the middle of a
/// curve, a point that the walked copies of bowl and hole may put a rounding beyond their box.
const char* const kBowl =
    "M 6.44738705443 2.15638009363 L 6.64118019036 2.1563873284 C 6.53926936592 2.26510019059 "
    "6.52695045705 2.49950147406 6.62995398526 2.61846329538 C 6.68142901115 2.67030192109 "
    "6.75151710296 2.69937177071 6.82457109512 2.69918300071 C 6.89762508728 2.6989942307 "
    "6.96756201237 2.66956255933 7.01876845278 2.61745860683 C 7.12454947007 2.49698578158 "
    "7.10921860798 2.26681980681 7.00787199081 2.15640101788 C 7.00787199081 2.15640101788 "
    "7.24146249723 2.15240973837 7.24984681849 2.15641005138 C 7.25384681849 2.15831852454 "
    "7.25384681849 2.82065996515 7.24984681849 2.82643382451 C 7.24740090704 2.8299644117 "
    "7.10660206282 2.8299644117 7.10617635633 2.82643382451 C 7.10441502944 2.78258010286 "
    "7.10441502944 2.73867334657 7.10617635633 2.69481962492 C 7.0360498946 2.78730525622 "
    "6.9283699151 2.84374599857 6.81241384583 2.84879601163 C 6.69645777656 2.8538460247 "
    "6.5842786916 2.80698038399 6.50637729404 2.72094152713 C 6.38516350554 2.55761934883 "
    "6.36255347907 2.34123187464 6.44738705443 2.15638009363 Z";
const char* const kWedgeOutline =
    "M 1.49682256313 2.08450502248 C 7.61693440408 2.10442375561 7.63327464509 2.11324474703 "
    "7.64288700638 2.12788990918 L 7.05898755846 3.30080661828 Z";
const char* const kSliverInWedge =
    "M 5.9590184236 2.15636186166 L 6.02872151543 2.81781798699 C 5.92662246262 2.6129113948 "
    "5.90187311003 2.3780493472 5.9590184236 2.15636186166 Z";

TEST(UnionRegionList, FillsAHoleWithTheOutlineThatLiesOnIt) {
  const std::string holed = std::string(kWedgeOutline) + " " + Redrawn(kBowl, 0);
  const std::vector<std::string> loops = {kSliverInWedge, kBowl, holed};
  std::vector<RegionList> shapes;
  RegionList weld;
  for (const std::string& loop : loops) {
    shapes.push_back(ShapeOf(loop));
    weld.splice(ShapeOf(loop));
  }
  ASSERT_EQ(CountRegions(shapes.back()), 2);
  ASSERT_EQ(UnionRegionList(weld), Code::kDone);
  EXPECT_EQ(CountRegions(weld), 1);
  EXPECT_NEAR(CoveredArea(weld), CoveredArea(ShapeOf(kWedgeOutline)), kAreaTolerance);
  EXPECT_LT(UnionMismatchArea(shapes, weld), kSampledTolerance);
}

/// Two strokes of a script letter's inline that share their ends. The second passes a node of
/// the first at a shallow angle, crossing it a ten-millionth before the node and again a few
/// millionths past it, runs within a millionth of it beyond, and crosses once more where they
/// part. Past the node the chords of the search meet all along that band.
constexpr const char* kInlineStroke =
    "M 1.394917749 1.91722505 C 1.845911275 1.849576021 1.943031168 1.874135075 2.014475687 "
    "1.923253182 C 2.095297299 2.354152936 2.037471891 2.388982139 1.952184997 2.416220362 C "
    "1.666183657 2.701551909 1.692752088 2.7433023 1.735172271 2.771880107 C 1.777592454 "
    "2.800904443 1.834078276 2.815416611 1.904629739 2.815416611 C 1.807063318 2.887084394 "
    "1.717757669 2.863641661 1.648099263 2.816756196 Z";
constexpr const char* kInlineBowl =
    "M 2.044563559 1.947069302 C 2.018763629 2.392120589 1.986033087 2.405842942 1.952184997 "
    "2.416220362 C 1.678624843 2.514880458 1.637146525 2.549472522 1.655466979 2.646628935 C "
    "1.678808325 2.770411973 1.788186005 2.817645173 1.904629739 2.815416611 C 1.854944257 "
    "2.912545448 1.569089889 2.87974875 1.519499129 2.619167448 C 1.723978767 2.01477426 "
    "1.616855615 2.00713804 1.542517047 1.983153329 C 1.275213295 1.805822242 1.226898584 "
    "1.629986571 1.28200692 1.467128028 Z";

TEST(TwoRegionBoolean, WeldsOutlinesThatCrossTwiceAroundANodeAndRunTogetherPastIt) {
  ExpectWeldsBothWays(ShapeOf(kInlineStroke), ShapeOf(kInlineBowl), 1);
}

INSTANTIATE_TEST_SUITE_P(Words, LetterWelds,
                         ::testing::Values(LetterCase{"Welding", -12, ""},
                                           LetterCase{"OPEN", -20, "DejaVu Serif"},
                                           LetterCase{"signs", -25, "DejaVu Sans"},
                                           LetterCase{"Bakery", -8, "DejaVu Serif"},
                                           LetterCase{"mmm", -30, "DejaVu Sans"}));

}  // namespace
}  // namespace kelvra::testing
