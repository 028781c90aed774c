// The engine of Difference and Intersect without a document: containment, areas, block sizes
// and the crossing step on point arrays.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "host/geometry.h"
#include "tormid/arrange/cutting/containment.h"
#include "tormid/arrange/cutting/crossing.h"
#include "tormid/arrange/cutting/curve_slot.h"
#include "tormid/arrange/cutting/pieces.h"

namespace tormid::cutting {
namespace {

constexpr double kKappa = 0.5522847498307936;

/// A closed polygon piece in the Bézier layout: every side a straight segment.
std::vector<Point2D> PolygonPoints(const std::vector<Point2D>& corners) {
  std::vector<Point2D> points{corners.front()};
  for (std::size_t k = 1; k <= corners.size(); ++k) {
    const Point2D from = corners[k - 1];
    const Point2D to = corners[k % corners.size()];
    points.insert(points.end(), {from, to, to});
  }
  return points;
}

/// A counter-clockwise circle of four quarter cubics from its rightmost point.
std::vector<Point2D> CirclePoints(Point2D c, double r) {
  const double k = kKappa * r;
  return {{c.x + r, c.y},     {c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r},
          {c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y},     {c.x - r, c.y - k},
          {c.x - k, c.y - r}, {c.x, c.y - r},     {c.x + k, c.y - r}, {c.x + r, c.y - k},
          {c.x + r, c.y}};
}

CurveSlot Piece(std::vector<Point2D> points, PieceTag tag) {
  CurveSlot slot;
  slot.points = std::move(points);
  slot.notes.assign(slot.SegmentCount(),
                    SegmentNote::Of(tag == PieceTag::kCutter ? Origin::kCutter : Origin::kSubject));
  slot.tag = tag;
  slot.closed = true;
  RefreshSlot(slot);
  return slot;
}

std::vector<Point2D> Square(Point2D min, double side) {
  return PolygonPoints(
      {min, {min.x + side, min.y}, {min.x + side, min.y + side}, {min.x, min.y + side}});
}

TEST(PointInPolygon, CountsAVertexOnTheRayOnceAndAnEdgePointAsOnTheEdge) {
  const std::vector<Point2D> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
  // The ray from (1, 1) runs through the vertex (2, 2), whose neighbours lie on both sides.
  EXPECT_EQ(PointInPolygon(square, {1, 1}), PolygonSide::kInside);
  EXPECT_EQ(PointInPolygon(square, {3, 1}), PolygonSide::kOutside);
  EXPECT_EQ(PointInPolygon(square, {2, 1}), PolygonSide::kOnEdge);
  EXPECT_EQ(PointInPolygon(square, {0, 0}), PolygonSide::kOnEdge);
  // A ray through a vertex whose neighbours lie on one side of it: no crossing.
  const std::vector<Point2D> diamond{{1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 0}};
  EXPECT_EQ(PointInPolygon(diamond, {-1, -1}), PolygonSide::kOutside);
  EXPECT_EQ(PointInPolygon(diamond, {1, 1}), PolygonSide::kInside);
}

TEST(SameSideOfRay, IsFalseOnlyForPointsStrictlyOnBothSides) {
  EXPECT_FALSE(SameSideOfRay({0, 0}, {2, 0}, {1, 1}, {1, -1}));
  EXPECT_TRUE(SameSideOfRay({0, 0}, {2, 0}, {1, 1}, {3, 2}));
  EXPECT_TRUE(SameSideOfRay({0, 0}, {2, 0}, {1, 0}, {1, -1}));
}

TEST(PointBlock, TakesWholeUnitsOfFiveHundredBytes) {
  EXPECT_EQ(PointBlockBytes(5), 500u);
  EXPECT_EQ(PointBlockBytes(6), 1000u);
  EXPECT_EQ(PointBlockBytes(0), 500u);
}

TEST(CurveSlotDirection, IsTheSignOfTheAreaWithCubicsIntegratedExactly) {
  // The four-cubic circle of radius 10 encloses a little more than 100 pi.
  const std::vector<Point2D> circle = CirclePoints({0, 0}, 10);
  EXPECT_NEAR(-SignedYdx(circle), 314.2472, 5e-5);
  EXPECT_EQ(CurveSlotDirection(circle), 1);
  CurveSlot clockwise = Piece(circle, PieceTag::kSubject);
  ReverseSlot(clockwise);
  EXPECT_EQ(CurveSlotDirection(clockwise.points), -1);
  EXPECT_NEAR(-SignedYdx(Square({1, 1}, 2)), 4.0, 1e-12);
  // Out and back along a line encloses nothing.
  EXPECT_EQ(CurveSlotDirection(PolygonPoints({{0, 0}, {1, 0}})), 0);
}

TEST(CurveSlotInside, SeesASquareInTheOuterBandOfACircle) {
  // Its corners lie outside the polygon of the cubics' midpoints (radius 9.2388 along its
  // sides) and inside the circle.
  const double angle = std::numbers::pi / 8;
  const Point2D centre{9.6 * std::cos(angle), 9.6 * std::sin(angle)};
  const CurveSlot circle = Piece(CirclePoints({0, 0}, 10), PieceTag::kSubject);
  const CurveSlot square =
      Piece(Square({centre.x - 0.05, centre.y - 0.05}, 0.1), PieceTag::kCutter);
  EXPECT_TRUE(CurveSlotInside(circle, square));
  EXPECT_FALSE(CurveSlotInside(square, circle));
  const CurveSlot outside = Piece(Square({10.01, -0.05}, 0.1), PieceTag::kCutter);
  EXPECT_FALSE(CurveSlotInside(circle, outside));
}

TEST(CurveSlotInside, PutsTheSubjectInsideItsTwinAndNotTheOtherWayRound) {
  const CurveSlot subject = Piece(Square({0, 0}, 2), PieceTag::kSubject);
  const CurveSlot cutter = Piece(Square({0, 0}, 2), PieceTag::kCutter);
  EXPECT_TRUE(CurveSlotInside(cutter, subject));
  EXPECT_FALSE(CurveSlotInside(subject, cutter));
}

TEST(CrossesOutline, IsTrueOnlyForACandidateWithPointsClearlyOnBothSides) {
  // An L of the square from (0, 0) to (4, 4) less its upper right quarter.
  const std::vector<Point2D> ell = PolygonPoints({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  const Container container = MakeContainer(ell, CurveSlotBox(ell));
  struct Case {
    const char* name = "";
    std::vector<Point2D> candidate;
    bool crosses = false;
  };
  const Case cases[] = {
      {"across the inner corner", Square({1, 1}, 2), true},
      {"inside", Square({0.5, 0.5}, 1), false},
      {"in the missing quarter", Square({2.5, 2.5}, 1), false},
      {"along the outline", ell, false},
      {"inside, along two sides", Square({0, 0}, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrossesOutline(container, c.candidate), c.crosses) << c.name;
  }
}

/// A band of waving cubics along the x axis, counter-clockwise: the lower edge to the right, a
/// line up, the upper edge back, a line down.
std::vector<Point2D> WavyBandPoints(int waves) {
  std::vector<Point2D> points{{0.0, 0.3}};
  auto wave = [&](double from, double to, double y, double up) {
    points.insert(
        points.end(),
        {{from + (to - from) / 3, y + up}, {from + 2 * (to - from) / 3, y - up}, {to, y}});
  };
  for (int k = 0; k < waves; ++k) wave(0.5 * k, 0.5 * (k + 1), 0.3, 0.15);
  const Point2D corner{0.5 * waves, 0.6};
  points.insert(points.end(), {points.back(), corner, corner});
  for (int k = waves; k > 0; --k) wave(0.5 * k, 0.5 * (k - 1), 0.6, -0.15);
  points.insert(points.end(), {points.back(), points.front(), points.front()});
  return points;
}

TEST(Container, ReadFromAPieceAnswersAsOneThatCopiesItsPoints) {
  // The piece's runs and exact boxes pass over what a copy's control boxes pass over and more;
  // the answers must not change, on the outline, at its vertices or anywhere else. Some
  // segments are left unmeasured, as a cut leaves them.
  CurveSlot band = Piece(WavyBandPoints(60), PieceTag::kCutter);
  for (std::size_t k = 0; k < band.notes.size(); k += 7) band.notes[k].measured = false;
  for (SegmentRun& run : band.runs) run.known = run.first % 64 != 0 && run.known;
  const std::shared_ptr<FlatteningCache> cache = std::make_shared<FlatteningCache>();
  const Container from_piece(band, cache);
  const Container copied(band.points, band.box);
  int inside = 0;
  int on_edge = 0;
  for (int i = -2; i <= 124; ++i) {
    for (int j = 0; j <= 16; ++j) {
      const Point2D p{0.25 * i, 0.05 * j};
      const PolygonSide side = from_piece.Side(p);
      ASSERT_EQ(side, copied.Side(p)) << p.x << " " << p.y;
      inside += side == PolygonSide::kInside ? 1 : 0;
      on_edge += side == PolygonSide::kOnEdge ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 500);
  EXPECT_GT(on_edge, 100);  // the band's vertices and the ends of its waves lie on the grid
  for (std::size_t k = 0; k < band.SegmentCount(); ++k) {
    const Point2D p = band.Segment(k).At(0.37);
    EXPECT_EQ(from_piece.Side(p), PolygonSide::kOnEdge) << k;
    EXPECT_EQ(copied.Side(p), PolygonSide::kOnEdge) << k;
  }
}

TEST(VoteInside, TellsWhenTheVoteWithoutTheLastPointFindsTheSame) {
  struct Case {
    const char* name;
    std::vector<Point2D> candidate;
    Vote vote;
    bool same_without_last;
  };
  const Case cases[] = {
      {"well inside", CirclePoints({0.2, -0.1}, 3), Vote::kInside, true},
      {"well outside", Square({20, 20}, 1), Vote::kOutside, true},
      {"larger than the container", CirclePoints({0, 0}, 12), Vote::kOutside, true},
      {"its twin, all on the outline", CirclePoints({0, 0}, 10), Vote::kOnOutline, false},
  };
  const std::vector<Point2D> circle = CirclePoints({0, 0}, 10);
  const Container container(circle, CurveSlotBox(circle));
  for (const Case& c : cases) {
    const double area = BoxArea(CurveSlotBox(c.candidate));
    const VoteAnswer answer = VoteInsideTellingLast(container, c.candidate, area, true);
    EXPECT_EQ(answer.vote, c.vote) << c.name;
    EXPECT_EQ(answer.same_without_last, c.same_without_last) << c.name;
    if (answer.same_without_last) {
      EXPECT_EQ(VoteInside(container, c.candidate, area, false), c.vote) << c.name;
    }
  }
}

TEST(TurnSign, IsTheSignOfTheCrossProductWithinTheTolerance) {
  EXPECT_EQ(TurnSign({0, 0}, {1, 0}, {0, 0}, {0, 1}), 1);
  EXPECT_EQ(TurnSign({0, 0}, {0, 1}, {0, 0}, {1, 0}), -1);
  EXPECT_EQ(TurnSign({0, 0}, {1, 0}, {0, 0}, {2, 1e-9}), 0);
}

/// Runs one Difference step on the subject and cutter pieces (the cutter already against the
/// subject's sense) and gives the kept pieces' total area, holes negative.
double DifferenceArea(std::vector<Point2D> subject, std::vector<Point2D> cutter,
                      CutFailure* failure = nullptr) {
  CurveWorkspace workspace;
  workspace.slots.push_back(Piece(std::move(subject), PieceTag::kSubject));
  workspace.slots.push_back(Piece(std::move(cutter), PieceTag::kCutter));
  OrientByDepth(workspace, 0, false);
  OrientByDepth(workspace, 1, true);
  Box2D subject_box = workspace.slots[0].box;
  const CutFailure result = DifferencePieces(workspace, subject_box, workspace.slots[1].box);
  if (failure) *failure = result;
  double area = 0.0;
  for (const CurveSlot& slot : workspace.slots) area -= SignedYdx(slot.points);
  return area;
}

TEST(DifferencePieces, CutsSquaresThatOverlapShareEdgesOrAreTwins) {
  struct Case {
    const char* name = "";
    Point2D cutter_min;
    double cutter_side = 0.0;
    double area = 0.0;
  };
  const Case cases[] = {
      {"overlapping corner", {1, 1}, 2, 3.0},
      {"inside", {0.5, 0.5}, 1, 3.0},
      {"twin", {0, 0}, 2, 0.0},
      {"beside, sharing an edge", {2, 0}, 2, 4.0},
      {"inside, sharing a corner", {0, 0}, 1, 3.0},
      {"covering", {-1, -1}, 4, 0.0},
      {"apart", {5, 5}, 1, 4.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DifferenceArea(Square({0, 0}, 2), Square(c.cutter_min, c.cutter_side)), c.area,
                1e-9)
        << c.name;
  }
}

TEST(DifferencePieces, CutsAcrossAClosingLineOfNoLength) {
  // The subject ends with a line of no length, as joined paths often do; the cutter crosses the
  // curve beside it.
  std::vector<Point2D> subject = CirclePoints({0, 0}, 1);
  subject.insert(subject.end(), {{1, 0}, {1, 0}, {1, 0}});
  const std::vector<Point2D> cutter = Square({0.5, -2}, 4);
  const double half_disc_right = DifferenceArea(subject, cutter);
  // The four-cubic unit circle less its part right of x = 0.5.
  const double whole = -SignedYdx(CirclePoints({0, 0}, 1));
  EXPECT_LT(half_disc_right, whole - 0.5);
  EXPECT_GT(half_disc_right, 0.5 * whole);
}

TEST(DifferencePieces, CutsAClockwiseOutlineOfManySidesWhereverTheCutterMeetsIt) {
  // Turned to run counter-clockwise, the outline's segments are counted from its other end: the
  // boxes of its runs must follow them, or far runs hide the ones the cutter crosses.
  constexpr int kSides = 40;
  constexpr double kRadius = 10.0;
  std::vector<Point2D> corners;
  for (int k = 0; k < kSides; ++k) {
    const double angle = -2.0 * std::numbers::pi * k / kSides;
    corners.push_back({kRadius * std::cos(angle), kRadius * std::sin(angle)});
  }
  const double polygon =
      0.5 * kSides * kRadius * kRadius * std::sin(2.0 * std::numbers::pi / kSides);
  for (double degrees : {-36.0, 36.0, 180.0}) {
    const double angle = degrees * std::numbers::pi / 180.0;
    // A unit square on the rim, its centre on the outline's side there.
    const double apothem = kRadius * std::cos(std::numbers::pi / kSides);
    const int side = static_cast<int>(std::floor(-angle / (2.0 * std::numbers::pi / kSides)));
    const double middle = -2.0 * std::numbers::pi * (side + 0.5) / kSides;
    const Point2D centre{apothem * std::cos(middle), apothem * std::sin(middle)};
    std::vector<Point2D> square;
    for (Point2D offset :
         {Point2D{-0.5, -0.5}, Point2D{0.5, -0.5}, Point2D{0.5, 0.5}, Point2D{-0.5, 0.5}}) {
      // Turned to the side's middle, so that the side cuts it in half.
      const double c = std::cos(middle);
      const double s = std::sin(middle);
      square.push_back(
          {centre.x + offset.x * c - offset.y * s, centre.y + offset.x * s + offset.y * c});
    }
    EXPECT_NEAR(DifferenceArea(PolygonPoints(corners), PolygonPoints(square)), polygon - 0.5, 1e-9)
        << degrees;
  }
}

TEST(SplitCurvePieces, GivesEveryPieceItMadeOrChangedTheDirectionAndBoxOfItsPoints) {
  // A piece cut off at a crossing, and the pieces it was cut from, must not keep what they had
  // before the cut: a direction of none keeps a piece wherever it lies, and a stale box hides
  // crossings from the pairs' box test.
  struct Case {
    const char* name = "";
    std::vector<Point2D> subject;
    std::vector<Point2D> cutter;
  };
  const Case cases[] = {
      {"overlapping squares", Square({0, 0}, 2), Square({1, 1}, 2)},
      {"a circle by a square across its rim", CirclePoints({0, 0}, 1), Square({0.5, -2}, 4)},
      {"a square through a circle", CirclePoints({0, 0}, 1),
       PolygonPoints({{-2, -0.25}, {2, -0.25}, {2, 0.25}, {-2, 0.25}})},
  };
  for (const Case& c : cases) {
    CurveWorkspace workspace;
    workspace.slots.push_back(Piece(c.subject, PieceTag::kSubject));
    workspace.slots.push_back(Piece(c.cutter, PieceTag::kCutter));
    OrientByDepth(workspace, 0, false);
    OrientByDepth(workspace, 1, true);
    const std::vector<Point2D> loaded_subject = workspace.slots[0].points;
    const std::vector<Point2D> loaded_cutter = workspace.slots[1].points;
    ASSERT_EQ(SplitCurvePieces(workspace), CutFailure::kNone) << c.name;
    for (const CurveSlot& slot : workspace.slots) {
      EXPECT_TRUE(slot.points != loaded_subject && slot.points != loaded_cutter)
          << c.name << ": every piece was cut";
      EXPECT_EQ(slot.direction, CurveSlotDirection(slot.points)) << c.name;
      EXPECT_NE(slot.direction, 0) << c.name << ": every piece here encloses an area";
      const Box2D box = CurveSlotBox(slot.points);
      EXPECT_EQ(slot.box.min, box.min) << c.name;
      EXPECT_EQ(slot.box.max, box.max) << c.name;
    }
  }
}

TEST(SplitCurvePieces, CutsTheSameWhetherALoopTurnsInItsOwnStorageACopyOrSharedStorage) {
  // Pieces copied with room after them are turned to begin at a crossing where they lie, and
  // pieces whose storage is shared (an operand loaded once and cut many times) are copied
  // already turned; the pieces cut must be the same, point for point, as those of plain copies,
  // and the shared storage must stay as it was loaded, for the next cut.
  std::vector<Point2D> corners;
  for (int k = 0; k < 40; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / 40;
    corners.push_back({10.0 * std::cos(angle), 10.0 * std::sin(angle)});
  }
  for (double degrees : {5.0, 100.0, 200.0, 350.0}) {
    const double angle = degrees * std::numbers::pi / 180.0;
    const Point2D rim{10.0 * std::cos(angle), 10.0 * std::sin(angle)};
    CurveWorkspace plain;
    plain.slots.push_back(Piece(CirclePoints(rim, 1.5), PieceTag::kSubject));
    plain.slots.push_back(Piece(PolygonPoints(corners), PieceTag::kCutter));
    OrientByDepth(plain, 0, false);
    OrientByDepth(plain, 1, true);
    CurveWorkspace roomy;
    for (CurveSlot& slot : plain.slots) roomy.slots.push_back(CurveSlot::CopyWithRoom(slot));
    std::vector<CurveSlot> kept = plain.slots;
    for (CurveSlot& slot : kept) {
      slot.points.Share();
      slot.notes.Share();
    }
    const std::vector<Point2D> loaded_subject = plain.slots[0].points;
    const std::vector<Point2D> loaded_outline = plain.slots[1].points;
    ASSERT_EQ(SplitCurvePieces(plain), CutFailure::kNone) << degrees;
    for (const CurveSlot& slot : plain.slots) {
      EXPECT_FALSE(slot.points == loaded_outline) << degrees << ": the outline was cut";
    }
    auto expect_same_pieces = [&](const CurveWorkspace& other, const char* which) {
      ASSERT_EQ(plain.slots.size(), other.slots.size()) << degrees << which;
      for (std::size_t k = 0; k < plain.slots.size(); ++k) {
        const CurveSlot& a = plain.slots[k];
        const CurveSlot& b = other.slots[k];
        EXPECT_TRUE(b.points == std::vector<Point2D>(a.points)) << degrees << which << k;
        ASSERT_EQ(a.notes.size(), b.notes.size()) << degrees << which << k;
        for (std::size_t n = 0; n < a.notes.size(); ++n) {
          EXPECT_EQ(a.notes[n].origin, b.notes[n].origin) << degrees << which << k;
          EXPECT_EQ(a.notes[n].ydx, b.notes[n].ydx) << degrees << which << k;
        }
        EXPECT_EQ(a.closed, b.closed) << degrees << which << k;
        EXPECT_EQ(a.direction, b.direction) << degrees << which << k;
      }
    };
    ASSERT_EQ(SplitCurvePieces(roomy), CutFailure::kNone) << degrees;
    expect_same_pieces(roomy, " with room, piece ");
    for (int pass = 0; pass < 2; ++pass) {
      CurveWorkspace shared;
      shared.slots = kept;
      ASSERT_EQ(SplitCurvePieces(shared), CutFailure::kNone) << degrees;
      expect_same_pieces(shared, " shared, piece ");
      EXPECT_TRUE(kept[0].points == loaded_subject) << degrees << ": the subject stays as loaded";
      EXPECT_TRUE(kept[1].points == loaded_outline) << degrees << ": the outline stays as loaded";
    }
  }
}

TEST(DifferencePieces, RefusesASegmentWithMoreThanTwentyCrossings) {
  std::vector<Point2D> comb{{0, 0}};
  for (int tooth = 0; tooth < 12; ++tooth) {
    comb.push_back({tooth + 0.25, 2});
    comb.push_back({tooth + 0.5, 0});
  }
  comb.push_back({12, -1});
  comb.push_back({0, -1});
  CutFailure failure = CutFailure::kNone;
  DifferenceArea(Square({-1, 0.5}, 14), PolygonPoints(comb), &failure);
  EXPECT_EQ(failure, CutFailure::kTooManyCrossings);
}

TEST(DifferencePieces, RefusesACutterWhoseOwnContourCrossesItselfWhereTheCutReachesIt) {
  // A bow tie across the square: the cut parts its contour at the square's sides, and the
  // parts cross at the middle, where the cutter's fill by the even-odd rule cannot be told from
  // pieces that are not cut against each other. Beside the square, the tie is left alone.
  const std::vector<Point2D> across = PolygonPoints({{-1, 1}, {5, 3}, {5, 1}, {-1, 3}});
  const std::vector<Point2D> beside = PolygonPoints({{6, 1}, {12, 3}, {12, 1}, {6, 3}});
  CutFailure failure = CutFailure::kNone;
  DifferenceArea(Square({0, 0}, 4), across, &failure);
  EXPECT_EQ(failure, CutFailure::kStillCross);
  EXPECT_NEAR(DifferenceArea(Square({0, 0}, 4), beside, &failure), 16.0, 1e-9);
  EXPECT_EQ(failure, CutFailure::kNone);
}

TEST(NestingCounters, LeaveOutThePieceThatAPieceCutAgainstItStillCrosses) {
  // The cut leaves no crossing between pieces that it cut against each other, so of a piece
  // across the inner corner of a cut piece's L, it cannot be told whether the L lies around it.
  // An operand's own contours are not cut against each other and may cross: the vote counts
  // them as they lie.
  const std::vector<Point2D> ell = PolygonPoints({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  struct Case {
    const char* name = "";
    PieceTag ell_tag = PieceTag::kChanged;
    std::vector<Point2D> other;
    int counter = 0;
    int unsure_outlines = 0;
  };
  const Case cases[] = {
      {"cut piece, crossed", PieceTag::kChanged, Square({1, 1}, 2), 0, 1},
      {"cut piece, inside", PieceTag::kChanged, Square({0.5, 0.5}, 1), 1, 0},
      {"the cutter's own contours, crossed", PieceTag::kCutter, Square({1, 1}, 2), 1, 0},
  };
  for (const Case& c : cases) {
    CurveWorkspace workspace;
    workspace.slots.push_back(Piece(c.other, PieceTag::kCutter));
    workspace.slots.push_back(Piece(ell, c.ell_tag));
    workspace.own_contours_meet = true;  // as where the cut met the cutter's own contours
    const Nesting nesting = NestingCounters(workspace);
    EXPECT_EQ(nesting.counters[0], c.counter) << c.name;
    EXPECT_EQ(nesting.unsure_outlines[0], c.unsure_outlines) << c.name;
    EXPECT_EQ(nesting.unsure_holes[0], 0) << c.name;
    // Kept inside nothing or inside one outline, as it lies: with the L unsure, either.
    EXPECT_EQ(nesting.Doubtful(0, 0), c.unsure_outlines != 0) << c.name;
    EXPECT_EQ(nesting.Doubtful(0, 1), c.unsure_outlines != 0) << c.name;
    EXPECT_FALSE(nesting.Doubtful(0, 2)) << c.name;
  }
}

}  // namespace
}  // namespace tormid::cutting
