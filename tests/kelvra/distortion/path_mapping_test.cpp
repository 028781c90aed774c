// Paths through the envelope against hand-worked distortions of the rectangle
// M 0 0 L 10 0 L 10 2 L 0 2 Z and against the truths a mapped path keeps: the straight kinds
// keep lines straight, refined cubics lie within the tolerance of the true image, and nearly
// smooth joints between cubics come out smooth.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/distortion/path_mapping.h"
#include "kelvra/distortion/view_projection.h"
#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/distortion/worked_box.h"

namespace kelvra {
namespace {

using host::Box2D;
using host::Point2D;

using namespace kelvra::worked;  // NOLINT(google-build-using-namespace)
using worked::kPi;
constexpr double kTolerance = 0.01006;  // the coarse tolerance: 0.001 of the larger side

// The records as the editors build them from their handles.
Envelope RaisedCorner() {
  return Of(EnvelopeKind::kQuadrilateral,
            QuadFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, 4.09}, {kX0, kY1}));
}

Envelope LeftSideOut(Point2D h1 = {-1.03, 1.5}) {  // handles h1 left, h3 top, h5 right, h7 bottom
  const Point2D h3{kXm, kY1}, h5{kX1, h1.y}, h7{kXm, kY0};
  return Of(EnvelopeKind::kSide, SideFromHandles(kLeftSide | kRightSide, h1, h3, h5, h7));
}

Envelope UntouchedArc() {
  const Point2D centre{kXm, kY0 - 2 * kH};
  const double a1 = std::atan2(kY0 - centre.y, kX1 - centre.x);
  const double sweep = std::atan2(kY0 - centre.y, kX0 - centre.x) - a1;
  return Of(EnvelopeKind::kArc, ArcEnvelope{Local(centre), 2.0, 3.0, 0.5 - (a1 + sweep) / (2 * kPi),
                                            sweep / (2 * kPi)});
}

// The perspective dialog at Y 30 degrees, zoom 100.
Envelope TurnedView() {
  const double b = 30 * kPi / 180;
  ViewEnvelope v;
  v.eye = {{0.5, 0.5}, *LineMap(0, 100, 100, 0.6, 5.0)};
  v.y_angle = b;
  v.matrix = SetMatrix(0, b, 0, {(kX0 - kX1) / 2 - kX0, (kY0 - kY1) / 2 - kY0, 0});
  return Of(EnvelopeKind::kView, v);
}

Envelope UntouchedCorner() {  // fold handle at the middle, top and bottom handles at 0.7 W
  const double fold_x = kX0 + 0.7 * kW;
  const double top = kY1 + 0.3 * kH;
  const double bottom = kY0 - 0.3 * kH;
  const double vy = (kY1 * bottom - top * kY0) / (bottom + (kY1 - kY0) - top);
  const double g = (bottom - vy) / (kY0 - vy);
  const double depth = kW / 2 - (kW / 2) / (1 - g);
  const double vx = (fold_x - kXm * g) / (1 - g);
  return Of(EnvelopeKind::kCorner, CornerEnvelope{Local({vx, vy}), depth / kW, 0.5});
}

Envelope RightSideTaller() {
  PerspPlaneEnvelope r;
  r.corners = {Local({kX0, kY0}), Local({kX1, kY0}), Local({kX1, 3.06}), Local({kX0, kY1})};
  r.depth = kPerspectiveDepth;
  return Of(EnvelopeKind::kPerspectivePlane, *InitPerspective(r));
}

std::vector<Segment> Rectangle() {
  return {Line{{0, 0}, {10, 0}}, Line{{10, 0}, {10, 2}}, Line{{10, 2}, {0, 2}},
          Line{{0, 2}, {0, 0}}};
}

MappedPath Distort(const std::vector<Segment>& path, const Envelope& envelope,
                   bool bend_lines = true) {
  MapPathOptions options;
  options.envelope = envelope;
  options.box = kBox;
  options.bend_lines = bend_lines;
  Result<MappedPath> mapped = DistortSegments(path, options);
  EXPECT_TRUE(mapped.ok());
  return mapped.value_or({});
}

void ExpectNear(Point2D a, Point2D b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(PathMapping, DraggedQuadrilateralKeepsFourLines) {
  const MappedPath mapped = Distort(Rectangle(), RaisedCorner());
  ASSERT_EQ(mapped.segments.size(), 4u);
  const Point2D ends[] = {{10, 0.029911}, {10, 4.023946}, {0, 2.006054}, {0, 0.000089}};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(mapped.segments[i].is_line());
    ExpectNear(mapped.segments[i].end(), ends[i], 6e-7);
  }
  ExpectNear(mapped.segments[0].start(), {0, 0.000089}, 6e-7);
}

TEST(PathMapping, PathRecordsGoThroughAsSegments) {
  const Result<PathRecord> source = WritePath(Rectangle());
  ASSERT_TRUE(source.ok());
  MapPathOptions options{RaisedCorner(), kBox, true, false, {}, {}};
  const Result<PathRecord> mapped = DistortPathRecord(*source, options);
  ASSERT_TRUE(mapped.ok());
  const Result<std::vector<Segment>> segments = ReadSegments(*mapped);
  ASSERT_TRUE(segments.ok());
  EXPECT_EQ(*segments, Distort(Rectangle(), RaisedCorner()).segments);
}

TEST(PathMapping, SideHandlesAddNodesOnTheLineTheyCross) {
  const MappedPath mapped = Distort(Rectangle(), LeftSideOut());
  // Both side lines cross the two handle lines at y 1.5: one node for each flagged side, the
  // second piece without length.
  ASSERT_EQ(mapped.segments.size(), 8u);
  for (const Segment& s : mapped.segments) EXPECT_TRUE(s.is_line());
  ExpectNear(mapped.segments[5].end(), {-0.997018, 1.5}, 6e-7);
  ExpectNear(mapped.segments[6].end(), {-0.997018, 1.5}, 6e-7);
  ExpectNear(mapped.segments[7].end(), {-0.019549, 0}, 6e-7);
}

TEST(PathMapping, CornerFoldAddsNodesOnBottomAndTop) {
  const MappedPath mapped = Distort(Rectangle(), UntouchedCorner());
  ASSERT_EQ(mapped.segments.size(), 6u);
  ExpectNear(mapped.segments[0].end(), {7.012, -0.6}, 6e-4);
  ExpectNear(mapped.segments[3].end(), {7.012, 2.6}, 6e-4);
  ExpectNear(mapped.segments[2].end(), {10.018725, 2.002242}, 6e-7);
}

// The largest distance between sampled points of the mapped pieces and the true image of the
// source, taken at matching parameters of each piece's source part.
double WorstDeviation(const Segment& source, const MappedPath& mapped, const Envelope& envelope) {
  double worst = 0;
  const std::size_t n = mapped.segments.size();
  for (std::size_t k = 0; k < n; ++k) {
    for (int i = 0; i <= 40; ++i) {
      const Point2D on_piece = mapped.segments[k].At(i / 40.0);
      // The pieces split the source at unknown parameters: compare with the nearest sampled
      // point of the true image.
      double nearest = 1e300;
      for (int j = 0; j <= 4000; ++j) {
        const Point2D image = *MapDistortPoint(source.At(j / 4000.0), envelope, kBox);
        nearest = std::min(nearest, host::PointDistance(on_piece, image));
      }
      worst = std::max(worst, nearest);
    }
  }
  return worst;
}

TEST(PathMapping, ArcBendsLinesIntoCubicsWithinTheTolerance) {
  const Envelope arc = UntouchedArc();
  const MappedPath mapped = Distort(Rectangle(), arc);
  ASSERT_GT(mapped.segments.size(), 4u);
  for (const Segment& s : mapped.segments) EXPECT_TRUE(s.is_cubic());
  ExpectNear(mapped.segments.front().start(), {1.803417, -1.503425}, 6e-7);
  for (const Segment& line : Rectangle()) {
    EXPECT_LE(WorstDeviation(line, Distort({line}, arc), arc), kTolerance);
  }
}

// The side handles and the fold bend the image with a kink along their lines; a cubic across
// one is split there first, else the refinement splits beside the kink and the smoothing rounds
// it off, up to 2.6 times the tolerance away.
TEST(PathMapping, CubicsFollowTheKinkAtHandleAndFoldLines) {
  const Segment curves[] = {Cubic{{0.2, 0}, {1.2, 0.8}, {1.2, 1.6}, {0.1, 2}},
                            Cubic{{0, 0.3}, {2, 1}, {-0.5, 1.2}, {1, 2}},
                            Cubic{{0.5, 0}, {0, 0.5}, {0, 1.5}, {0.5, 2}}};
  for (const double dx : {-0.1, -0.2, -0.5}) {
    for (const double y : {0.6, 1.0, 1.5}) {
      const Envelope sides = LeftSideOut({dx, y});
      for (const Segment& curve : curves) {
        EXPECT_LE(WorstDeviation(curve, Distort({curve}, sides), sides), kTolerance)
            << "left handle at (" << dx << ", " << y << ")";
      }
    }
  }
  const Envelope corner = UntouchedCorner();
  const Segment across = Cubic{{3, 0.2}, {5, 2.5}, {7, -0.5}, {9, 1.8}};
  const MappedPath folded = Distort({across}, corner);
  EXPECT_LE(WorstDeviation(across, folded, corner), kTolerance);
}

TEST(PathMapping, StraightKindsMapALineToOneLine) {
  const Segment slanted = Line{{1, 0.2}, {8, 1.7}};
  const struct {
    const char* what;
    Envelope envelope;
  } cases[] = {
      {"quadrilateral", RaisedCorner()},
      {"perspective plane", RightSideTaller()},
      {"view", TurnedView()},
  };
  for (const auto& c : cases) {
    for (const bool bend : {true, false}) {
      const MappedPath mapped = Distort({slanted}, c.envelope, bend);
      ASSERT_EQ(mapped.segments.size(), 1u) << c.what;
      EXPECT_TRUE(mapped.segments[0].is_line()) << c.what;
      ExpectNear(mapped.segments[0].end(), *MapDistortPoint({8, 1.7}, c.envelope, kBox), 1e-12);
    }
  }
}

TEST(PathMapping, KeptLinesStayStraightUnlessTheirEndsStay) {
  const Envelope arc = UntouchedArc();
  const MappedPath moved = Distort({Line{{0, 0}, {10, 2}}}, arc, false);
  ASSERT_EQ(moved.segments.size(), 1u);
  EXPECT_TRUE(moved.segments[0].is_line());
  // (5, 0) and (5, 2) stay: the line between them still follows the ring.
  const MappedPath unmoved = Distort({Line{{5, 0}, {5, 2}}}, arc, false);
  ASSERT_FALSE(unmoved.segments.empty());
  EXPECT_TRUE(unmoved.segments[0].is_cubic());
}

TEST(PathMapping, StrongSphereStopsAtThePointCap) {
  // Side handles dragged out to the full sphere: the width spans half of it.
  const Envelope sphere = Of(EnvelopeKind::kSphere, SphereEnvelope{{kXm, kYm}, 0.7 * kW, kPi, kPi});
  MapPathOptions options{sphere, kBox, true, true, {}, {}};
  const std::vector<Segment> wave = {Cubic{{0, 0}, {3, 8}, {7, -6}, {10, 2}}};
  const Result<MappedPath> mapped = DistortSegments(wave, options);
  ASSERT_TRUE(mapped.ok());
  EXPECT_TRUE(mapped->capped);
  EXPECT_EQ(mapped->segments.size(), 66u);
}

TEST(PathMapping, AFailureGivesItsCodeAndNoPath) {
  SideCurveEnvelope arch;  // the start shape of the top arch
  arch.curved_sides = kTopSide;
  arch.bottom = {{0, 0}, {1, 0}};
  arch.right = {{1, 0}, {1, 1}};
  arch.top = {
      {0, 1}, Local({kX0 + kW / 4, kY1 + 0.8 * kH}), Local({kX1 - kW / 4, kY1 + 0.8 * kH}), {1, 1}};
  arch.left = {{0, 0}, {0, 1}};
  int outside = 0;
  int steps = 0;
  MapPathOptions options{Of(EnvelopeKind::kSideCurve, arch), kBox, true, false, {}, {}};
  options.outside = [&] { ++outside; };
  options.progress.step = [](void* data, ProgressKind) { ++*static_cast<int*>(data); };
  options.progress.data = &steps;
  // The second line leaves the box's x range: its end cannot be placed.
  const std::vector<Segment> path = {Line{{0, 0}, {5, 1}}, Line{{5, 1}, {12, 1}},
                                     Line{{12, 1}, {0, 0}}};
  EXPECT_EQ(DistortSegments(path, options).code(), Code::kBadArgument);
  EXPECT_GE(outside, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_TRUE(DistortSegments({path.data(), 1}, options).ok());
}

Point2D Direction(double degrees) {
  return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)};
}

double TurnDegrees(Point2D a, Point2D joint, Point2D b) {
  const Point2D in = joint - a;
  const Point2D out = b - joint;
  return std::atan2(host::Cross2D(in, out), host::Dot2D(in, out)) * 180 / kPi;
}

TEST(PathMapping, SmoothJointRoundsSmallTurnsOnly) {
  const struct {
    double heading;  // direction into the joint, degrees
    double turn;
    bool smoothed;
  } cases[] = {
      {30, 20, true},  {30, -20, true}, {30, 30, false},
      {180, 20, true},  // heading in -x: the two directions lie on both sides of angle 0
      {170, 20, true}, {-10, 20, true},
  };
  for (const auto& c : cases) {
    const Point2D joint{5, 1};
    Point2D a = joint - 2.0 * Direction(c.heading);
    Point2D b = joint + 3.0 * Direction(c.heading + c.turn);
    SmoothJoint(a, joint, b);
    const double turn = TurnDegrees(a, joint, b);
    EXPECT_NEAR(turn, c.smoothed ? 0.0 : c.turn, 1e-9) << c.heading << " " << c.turn;
    EXPECT_NEAR(host::PointDistance(b, joint), 3.0, 1e-12);
  }
}

TEST(PathMapping, JointsBetweenCubicsComeOutSmoothButLineJointsStay) {
  const Envelope untouched = Of(EnvelopeKind::kQuadrilateral,
                                QuadFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, kY1}, {kX0, kY1}));
  const Point2D joint{5, 1};
  const Point2D b1 = joint + 1.5 * Direction(20);
  const std::vector<Segment> path = {Line{{0, 0}, {2, 1}}, Cubic{{2, 1}, {3, 0.5}, {4, 1}, joint},
                                     Cubic{joint, b1, {8, 1.5}, {9, 1}}};
  const MappedPath mapped = Distort(path, untouched);
  ASSERT_EQ(mapped.segments.size(), 3u);
  const Cubic& first = *mapped.segments[1].cubic();
  const Cubic& second = *mapped.segments[2].cubic();
  EXPECT_NEAR(TurnDegrees(first.p2, first.p3, second.p1), 0.0, 1e-9);
  // The line meets the first cubic at a corner, which stays.
  ExpectNear(first.p1, {3, 0.5}, 1e-12);
}

TEST(PathMapping, AShallowCornerOfBentLinesStaysACorner) {
  // Two lines meeting at a turn of 8 degrees come out of the sphere as cubics meeting at a
  // nearly smooth joint; smoothing it would lift the flat line's image off the true one.
  const Envelope sphere = Of(EnvelopeKind::kSphere, SphereEnvelope{{kXm, kYm}, 0.7 * kW, 2.0, 1.2});
  const Point2D corner{5, 1.6};
  const Segment slant = Line{corner - 4.0 * Direction(8), corner};
  const Segment flat = Line{corner, {9.5, 1.6}};
  const MappedPath mapped = Distort({slant, flat}, sphere);
  double worst = 0.0;
  for (const Segment& piece : mapped.segments) {
    for (int i = 0; i <= 40; ++i) {
      const Point2D on_piece = piece.At(i / 40.0);
      double nearest = 1e300;
      for (const Segment* line : {&slant, &flat}) {
        for (int j = 0; j <= 4000; ++j) {
          const Point2D image = *MapDistortPoint(line->At(j / 4000.0), sphere, kBox);
          nearest = std::min(nearest, host::PointDistance(on_piece, image));
        }
      }
      worst = std::max(worst, nearest);
    }
  }
  EXPECT_LE(worst, kTolerance);
}

TEST(PathMapping, PreviewDrawsLinesStraightBetweenCrossings) {
  const Result<std::vector<Point2D>> bent = MapPreviewLine({0, 0}, {10, 2}, UntouchedArc(), kBox);
  ASSERT_TRUE(bent.ok());
  EXPECT_EQ(bent->size(), 2u);
  const Result<std::vector<Point2D>> side = MapPreviewLine({0, 2}, {0, 0}, LeftSideOut(), kBox);
  ASSERT_TRUE(side.ok());
  ASSERT_EQ(side->size(), 4u);
  ExpectNear((*side)[1], {-0.997018, 1.5}, 6e-7);
}

}  // namespace
}  // namespace kelvra
