// The envelope point mappers against hand-worked distortions of a 10 x 2 rectangle and against
// the truths every envelope keeps: untouched envelopes change nothing, projected planes keep
// lines straight, and the kinds fail where they cannot place a point.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/trace.h"
#include "standin/session.h"
#include "tests/kelvra/distortion/worked_box.h"

namespace kelvra {
namespace {

using host::Box2D;
using host::Point2D;

using namespace kelvra::worked;  // NOLINT(google-build-using-namespace)

// The records below are built from the handles as the editors and view dialogs build them.

SideEnvelope UntouchedSides(unsigned sides) {
  // The four handles sit at the midpoints of the left, top, right and bottom sides, which is where
  // they rest before anyone drags them, so the chosen sides stay straight.
  return SideFromHandles(sides, {kX0, kYm}, {kXm, kY1}, {kX1, kYm}, {kXm, kY0});
}

// Corners run counter-clockwise from the bottom left. InitPerspective fills in the derived fields,
// such as the flags and the horizontal bend. Its result is dereferenced unchecked, so pass only
// corners it accepts.
PerspPlaneEnvelope PerspectiveFromCorners(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  PerspPlaneEnvelope r;
  r.corners = {Local(p0), Local(p1), Local(p2), Local(p3)};
  r.depth = kPerspectiveDepth;
  return *InitPerspective(r);
}

ArcEnvelope UntouchedArc() {
  // The centre lies two box heights below the bottom edge. With radii of 2 and 3 heights, the
  // middle of the bottom and top edges then stay where they are, while the corners swing down.
  const Point2D centre{kXm, kY0 - 2 * kH};
  const double a1 = std::atan2(kY0 - centre.y, kX1 - centre.x);
  const double sweep = std::atan2(kY0 - centre.y, kX0 - centre.x) - a1;
  // Radii are stored in box heights and angles in whole turns. The start is measured clockwise
  // from the negative x axis to the left end: that end stands at about 2.455 radians, which gives
  // a start of about 0.109.
  return {Local(centre), 2 * kH / kH, 3 * kH / kH, 0.5 - (a1 + sweep) / (2 * kPi),
          sweep / (2 * kPi)};
}

SideCurveEnvelope TopArchedCurve() {  // the start shape of the symmetric top arch
  SideCurveEnvelope r;
  r.curved_sides = kTopSide;
  r.bottom = {{0, 0}, {1, 0}};
  r.right = {{1, 0}, {1, 1}};
  // The two inner points stand 0.8 of a box height above the top edge, a quarter of the width in
  // from each end. As a cubic this peaks at 0.75 * 0.8 = 0.6 of a height above the edge. The other
  // three sides are straight and need only their ends.
  r.top = {
      {0, 1}, Local({kX0 + kW / 4, kY1 + 0.8 * kH}), Local({kX1 - kW / 4, kY1 + 0.8 * kH}), {1, 1}};
  r.left = {{0, 0}, {0, 1}};
  return r;
}

SphereEnvelope SphereFromHandles(double left_x, double right_x, double bottom_y, double top_y) {
  const double radius = 0.7 * kW;
  const auto angle = [&](double span) {
    // Half the span is the chord's half, so its ratio to the radius is the sine of half the angle.
    // Handles a full diameter or more apart would leave the domain of asin. The ratio is then held
    // at 1, which gives an angle of pi.
    const double q = std::fabs(span) / 2 / radius;
    return 2 * std::asin(q < 0.99999999 ? q : 1.0);
  };
  // The centre and radius go in as drawing units, not through Local() as in the arc and corner
  // records.
  return {{kXm, kYm}, radius, angle(right_x - left_x), angle(top_y - bottom_y)};
}

SphereEnvelope UntouchedSphere() {
  // The resting handles lie at 0.7 of the radius, and the radius is 0.7 of the width, hence the
  // factor twice. The vertical span is scaled by the box's proportions. Even this resting sphere
  // moves points, as the worked cases show.
  const double rx = 0.7 * 0.7 * kW;
  const double ry = kH / kW * rx;
  return SphereFromHandles(kXm - rx, kXm + rx, kYm - ry, kYm + ry);
}

// The corner envelope from its fold handles h1 (the fold), h3 (top) and h7 (bottom), when the
// bottom handle lies off the box's bottom.
CornerEnvelope CornerFromHandles(Point2D h1, Point2D h3, Point2D h7) {
  // The fold is pictured as a ridge half a box width above the drawing, seen from an eye above it.
  // Projection enlarges the ridge about the eye's foot (vx, vy) by a factor g, and h3 and h7 are
  // the images of its ends. The lines below solve those relations backwards. Their distance must
  // differ from the box height, because equal heights mean g = 1 and a division by zero.
  const double top = h3.y;
  const double bottom = h7.y;
  const double vy = (kY1 * bottom - top * kY0) / (bottom + (kY1 - kY0) - top);
  // For the untouched corner the handles are 1.6 box heights apart, so g = 1.6. The depth is then
  // 5.03 + 5.03 / 0.6 = 13.413, or 1.333333 widths.
  const double g = (bottom - vy) / (kY0 - vy);
  const double depth = kW / 2 - (kW / 2) / (1 - g);
  const double vx = (h3.x - kXm * g) / (1 - g);
  // Only the x of h1 counts: it places the fold across the box. Its y is ignored.
  return {Local({vx, vy}), depth / kW, Local(h1).x};
}

CornerEnvelope UntouchedCorner() {
  // The top and bottom handles start at 0.7 of the width although the fold is at 0.5. That offset
  // puts the eye's foot left of the middle, at 0.166667 of the width.
  const double fold_x = kX0 + 0.7 * kW;
  return CornerFromHandles({kX0 + 0.5 * kW, kY0 + 0.5 * kH}, {fold_x, kY1 + 0.3 * kH},
                           {fold_x, kY0 - 0.3 * kH});
}

// The perspective dialog's view: angles in degrees, zoom 0 to 100.
ViewEnvelope PerspectiveView(double x_degrees, double y_degrees, double z_degrees, double zoom) {
  const double a = x_degrees * kPi / 180;
  const double b = y_degrees * kPi / 180;
  const double c = z_degrees * kPi / 180;
  ViewEnvelope v;
  // Zoom sets the eye's distance in box widths: 0 gives 0.6 and 100 gives 5.0, so a higher zoom
  // stands farther away and flattens the perspective.
  v.eye = {{0.5, 0.5}, *LineMap(0, zoom, 100, 0.6, 5.0)};
  v.z_angle = c;
  v.y_angle = b;
  v.x_angle = a;
  // The shift works out to minus the box's centre, so the turns go about the middle of the box and
  // not about the drawing's origin.
  v.matrix = SetMatrix(a, b, c, {(kX0 - kX1) / 2 - kX0, (kY0 - kY1) / 2 - kY0, 0});
  return v;
}

// The cylinder dialog's view: positions 0 to 100.
CylinderEnvelope CylinderView(double view, double zoom, double angle) {
  // The factor never falls below 0.7 for a zoom of 0 or more, which keeps 1 / (2 * g) under 1 and
  // acos defined.
  const double g = 5 * zoom / 100 + 0.7;
  // The cylinder's radius is half the box width, so acos(1 / (2 * g)) is the angle at which a ray
  // from the eye just grazes it. The angle bar takes a share of twice that. At zoom 10, g = 1.2
  // and 90 percent gives 2.053838. The view bar moves the eye from 1 height below the box to 1
  // above it.
  return {{{0.5, 3 * view / 100 - 1}, g}, 2 * std::acos(1 / (2 * g)) * angle / 100};
}

// One expected mapping. The text is printed on failure, and several rows may share one envelope.
struct WorkedCase {
  const char* what;
  Envelope envelope;
  Point2D from;
  Point2D to;
};

std::vector<WorkedCase> WorkedCases() {
  using K = EnvelopeKind;
  // The box reaches 0.03 beyond the rectangle on each side, so the rectangle's corners are not the
  // box's corners. Here (10, 2) lies at u = 0.997018 and v = 0.985437. The raised corner adds 2.06
  // * u to the height there, giving -0.03 + v * (2.06 + 2.053857) = 4.023946.
  const Envelope raised =
      Of(K::kQuadrilateral, QuadFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, 4.09}, {kX0, kY1}));
  // The left handle is pulled 1 unit out at y = 1.5 while the right one stays on its side. A point
  // slides in proportion between the two sides, so at that height x = 0 goes to -1.03 + 0.002982 *
  // 11.06 = -0.997018.
  const Envelope left_side = Of(K::kSide, SideFromHandles(kLeftSide | kRightSide, {-1.03, 1.5},
                                                          {kXm, kY1}, {kX1, 1.5}, {kXm, kY0}));
  // The right side is 3.09 high against 2.06 on the left, one and a half times as tall.
  const Envelope perspective =
      Of(K::kPerspectivePlane,
         PerspectiveFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, 3.06}, {kX0, kY1}));
  const Envelope arc = Of(K::kArc, UntouchedArc());
  const Envelope arch = Of(K::kSideCurve, TopArchedCurve());
  const Envelope sphere = Of(K::kSphere, UntouchedSphere());
  const double rx = 0.7 * 0.7 * kW;
  const double ry = kH / kW * rx;
  const Envelope wide_sphere =
      Of(K::kSphere, SphereFromHandles(-1, 2 * kXm + 1, kYm - ry, kYm + ry));
  (void)rx;
  const Envelope corner = Of(K::kCorner, UntouchedCorner());
  // Turning by 30 degrees brings the left end towards the eye, 50.3 units away. The point (0, 0)
  // lies 5 left of the centre, turns to -4.330127 across and 2.5 up, and is enlarged by 50.3 /
  // 47.8, so it lands at x = 0.443402.
  const Envelope turned = Of(K::kView, PerspectiveView(0, 30, 0, 100));
  // The middle of the sheet sits on the cylinder's front, half a width nearer the eye. Heights
  // there grow by 1.2 / 0.7, which takes (5, 2) to 1 + 1.714286 = 2.714286.
  const Envelope cylinder = Of(K::kCylinder, CylinderView(50, 10, 90));
  return {
      {"raised corner", raised, {0, 0}, {0, 0.000089}},
      {"raised corner", raised, {10, 0}, {10, 0.029911}},
      {"raised corner", raised, {10, 2}, {10, 4.023946}},
      {"raised corner", raised, {0, 2}, {0, 2.006054}},
      {"left side out", left_side, {0, 0}, {-0.019549, 0}},
      {"left side out", left_side, {0, 2}, {-0.056435, 2}},
      {"left side out", left_side, {0, 1.5}, {-0.997018, 1.5}},
      {"left side out", left_side, {5, 1}, {4.663399, 1}},
      {"left side out", left_side, {10, 1}, {9.997992, 1}},
      {"right side taller", perspective, {0, 0}, {-0.011988, 0.000027}},
      {"right side taller", perspective, {10, 2}, {9.980083, 3.009964}},
      {"right side taller", perspective, {5, 1}, {3.658667, 1.188833}},
      {"arc", arc, {0, 0}, {1.803417, -1.503425}},
      {"arc", arc, {10, 2}, {9.737105, -0.227968}},
      {"arc", arc, {5, 2}, {5, 2}},
      {"arc", arc, {5, 0}, {5, 0}},
      {"top arch", arch, {5, 2}, {5, 3.218}},
      {"sphere", sphere, {10, 2}, {9.858331, 1.980194}},
      {"sphere", sphere, {0, 0}, {0.141669, 0.019806}},
      {"sphere", sphere, {5, 1}, {5, 1}},
      {"sphere widened", wide_sphere, {10, 2}, {10.919277, 1.980194}},
      {"sphere widened", wide_sphere, {0, 1}, {-0.977466, 1}},
      {"corner", corner, {10, 2}, {10.018725, 2.002242}},
      {"corner", corner, {0, 0}, {-0.003691, -0.002242}},
      {"view turned 30 degrees about y", turned, {0, 0}, {0.443402, -0.052301}},
      {"view turned 30 degrees about y", turned, {10, 2}, {9.125102, 1.952652}},
      {"cylinder", cylinder, {10, 2}, {10.482130, 2.278424}},
      {"cylinder", cylinder, {5, 2}, {5, 2.714286}},
      {"cylinder", cylinder, {0, 0}, {-0.482130, -0.278424}},
  };
}

// The worked figures are given to six decimals (the arch to three).
constexpr double kWorkedTolerance = 6e-7;

// Runs each row through the common entry point. A failed mapping stops the test at once, since the
// result is dereferenced next.
TEST(EnvelopeMappers, MapTheWorkedCases) {
  for (const WorkedCase& c : WorkedCases()) {
    const Result<Point2D> mapped = MapDistortPoint(c.from, c.envelope, kBox);
    ASSERT_TRUE(mapped.ok()) << c.what;
    // Rounding can shift a printed figure by half a unit in its last decimal, 5e-7 or 5e-4 for the
    // arch. Each tolerance sits just above that.
    const double tolerance = c.envelope.kind == EnvelopeKind::kSideCurve ? 6e-4 : kWorkedTolerance;
    EXPECT_NEAR(mapped->x, c.to.x, tolerance)
        << c.what << " (" << c.from.x << ", " << c.from.y << ")";
    EXPECT_NEAR(mapped->y, c.to.y, tolerance)
        << c.what << " (" << c.from.x << ", " << c.from.y << ")";
  }
}

// Checks the records apart from the mapping, so that a wrong worked case can be traced to either
// the builder or the mapper.
TEST(EnvelopeMappers, BuiltRecordsMatchTheWorkedValues) {
  const PerspPlaneEnvelope p =
      PerspectiveFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, 3.06}, {kX0, kY1});
  // Equality, not a bit test: a second flag set beside this one would fail.
  EXPECT_EQ(p.flags, unsigned{kRightTaller});
  EXPECT_NEAR(p.horizontal.bend, 1.666667, 1e-6);
  EXPECT_NEAR(p.horizontal.slope, 2.333333, 1e-6);
  EXPECT_EQ(p.u_start, 1.0);
  EXPECT_EQ(p.depth, kPerspectiveDepth);
  const CornerEnvelope c = UntouchedCorner();
  EXPECT_NEAR(c.eye.x, 0.166667, 1e-6);
  EXPECT_NEAR(c.eye.y, 0.5, 1e-12);
  EXPECT_NEAR(c.depth, 1.333333, 1e-6);
  EXPECT_NEAR(c.fold, 0.5, 1e-12);
  EXPECT_NEAR(CylinderView(50, 10, 90).wrap_angle, 2.053838, 1e-6);
  EXPECT_NEAR(CylinderView(50, 0, 90).wrap_angle, 1.395348, 1e-6);
  // Handles at -1 and 11 are 12 apart, and the radius is 7.042. Half the span over the radius is
  // 0.85203, and twice its arcsine is the expected angle.
  EXPECT_NEAR(SphereFromHandles(-1, 11, 0, 1).horizontal_angle, 2.039704, 1e-6);
}

// Points over the whole box, its edges and corners included.
std::vector<Point2D> BoxGrid() {
  // Nine columns by five rows, plus one point that lies on no grid line.
  std::vector<Point2D> points;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 4; ++j) points.push_back({kX0 + kW * i / 8, kY0 + kH * j / 4});
  }
  points.push_back({3.3, 0.7});
  return points;
}

TEST(EnvelopeMappers, UntouchedEnvelopesChangeNothing) {
  using K = EnvelopeKind;
  const struct {
    const char* what;
    Envelope envelope;
  } cases[] = {
      {"quadrilateral",
       Of(K::kQuadrilateral, QuadFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, kY1}, {kX0, kY1}))},
      {"left and right sides", Of(K::kSide, UntouchedSides(kLeftSide | kRightSide))},
      {"bottom and top sides", Of(K::kSide, UntouchedSides(kBottomSide | kTopSide))},
      {"all four sides", Of(K::kSide, UntouchedSides(15))},
      {"perspective with equal sides",
       Of(K::kPerspectivePlane,
          PerspectiveFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, kY1}, {kX0, kY1}))},
      {"perspective within the side tolerance",
       Of(K::kPerspectivePlane,
          PerspectiveFromCorners({kX0, kY0}, {kX1, kY0}, {kX1, kY1 + 0.02}, {kX0, kY1}))},
      {"view without turns, far", Of(K::kView, PerspectiveView(0, 0, 0, 100))},
      {"view without turns, near", Of(K::kView, PerspectiveView(0, 0, 0, 0))},
  };
  for (const auto& c : cases) {
    for (Point2D p : BoxGrid()) {
      const Result<Point2D> mapped = MapDistortPoint(p, c.envelope, kBox);
      ASSERT_TRUE(mapped.ok()) << c.what;
      EXPECT_NEAR(mapped->x, p.x, 1e-12) << c.what;
      EXPECT_NEAR(mapped->y, p.y, 1e-12) << c.what;
    }
  }
}

// The largest distance of the points from the line through the first and the last.
double Bulge(const std::vector<Point2D>& points) {
  // The cross product with the chord, divided by the chord's length, is a point's distance from
  // the line. The first and last points must differ, or the divisor is zero.
  const Point2D chord = points.back() - points.front();
  double worst = 0;
  for (Point2D p : points) {
    worst =
        std::max(worst, std::fabs(host::Cross2D(chord, p - points.front())) / host::Length(chord));
  }
  return worst;
}

// Eleven evenly spaced points, both ends included. Each result is dereferenced unchecked, so the
// envelope must be able to place the whole segment.
std::vector<Point2D> MappedAlong(const Envelope& envelope, Point2D a, Point2D b) {
  std::vector<Point2D> points;
  for (int i = 0; i <= 10; ++i)
    points.push_back(*MapDistortPoint(host::Lerp(a, b, i / 10.0), envelope, kBox));
  return points;
}

TEST(EnvelopeMappers, ProjectedPlanesKeepLinesStraight) {
  using K = EnvelopeKind;
  const Envelope views[] = {
      Of(K::kView, PerspectiveView(20, -35, 10, 40)),
      Of(K::kView, PerspectiveView(-60, 0, 45, 0)),
  };
  // A diagonal, a slanted line and a vertical one over the full height of the box.
  const Point2D segments[][2] = {{{0, 0}, {10, 2}}, {{1, 1.9}, {9, 0.2}}, {{4, -0.03}, {4, 2.03}}};
  for (const Envelope& view : views) {
    for (const auto& s : segments) EXPECT_LT(Bulge(MappedAlong(view, s[0], s[1])), 1e-9);
  }
  // The corner envelope is a plane on each side of its fold, and bends at the fold.
  const double fold_x = kX0 + 0.6 * kW;
  // These handles are 1.7 box heights apart and the fold is off the middle, so the check does not
  // rest on the symmetric start position alone.
  CornerEnvelope moved = CornerFromHandles({fold_x, kYm}, {kX0 + 0.8 * kW, kY1 + 0.5 * kH},
                                           {kX0 + 0.8 * kW, kY0 - 0.2 * kH});
  for (const CornerEnvelope& record : {UntouchedCorner(), moved}) {
    const Envelope corner = Of(K::kCorner, record);
    const double fold = kX0 + record.fold * kW;
    // Ends exactly on the fold, which still belongs to the left plane.
    EXPECT_LT(Bulge(MappedAlong(corner, {kX0, kY0}, {fold, kY1})), 1e-9);
    EXPECT_LT(Bulge(MappedAlong(corner, {fold, 0.2}, {kX1, 1.7})), 1e-9);
    EXPECT_LT(Bulge(MappedAlong(corner, {fold + 0.5, kY0}, {fold + 0.5, kY1})), 1e-9);
    // This segment crosses the fold and must bend. Without this check a mapping that used one
    // plane for the whole box would pass.
    EXPECT_GT(Bulge(MappedAlong(corner, {0, 0.5}, {10, 1.5})), 1e-3);
  }
}

TEST(EnvelopeMappers, ArcPutsTheEdgesOnTheirCircles) {
  // With the second pair the bottom edge gets the larger circle, so the box is turned over. The
  // radii need not be in ascending order.
  for (const auto& [inner, outer] : {std::pair{2.0, 3.0}, std::pair{3.0, 2.0}}) {
    ArcEnvelope arc = UntouchedArc();
    arc.inner_radius = inner;
    arc.outer_radius = outer;
    const Point2D centre = LocalToWorld(arc.centre, kBox);
    for (double x : {kX0, 2.0, 7.5, kX1}) {
      EXPECT_NEAR(host::PointDistance(*MapArc({x, kY0}, arc, kBox), centre), inner * kH, 1e-12);
      EXPECT_NEAR(host::PointDistance(*MapArc({x, kY1}, arc, kBox), centre), outer * kH, 1e-12);
    }
    // The left side runs along a ray from the centre, so one point at mid-height is enough to
    // check its angle.
    const Point2D left = *MapArc({kX0, 1.0}, arc, kBox) - centre;
    EXPECT_NEAR(std::atan2(left.y, left.x), kPi - 2 * kPi * arc.start, 1e-12);
  }
}

TEST(EnvelopeMappers, FailWhereAPointCannotBePlaced) {
  using K = EnvelopeKind;
  const Box2D flat{{0, 0}, {10, 0}};
  SideEnvelope left_at_bottom = UntouchedSides(kLeftSide);
  // Puts the handle at the bottom end of the side, where it cannot define a curve.
  left_at_bottom.left_v = 0.0;
  SideCurveEnvelope missing = TopArchedCurve();
  // Only the top is curved, but the straight sides need their points too.
  missing.left.clear();
  // The left plane rises one unit for each unit from the box's left edge. A point 1.006 in from
  // that edge is thus level with this eye, and its viewing ray never meets the drawing.
  CornerEnvelope shallow{{0.5, 0.5}, 0.1, 0.5};  // the eye's plane at 1.006 above the drawing
  const struct {
    const char* what;
    Envelope envelope;
    Point2D p;
    Box2D box;
    Code code;
  } cases[] = {
      {"a flat box", Of(K::kQuadrilateral, QuadEnvelope{}), {1, 0}, flat, Code::kDegenerate},
      {"a flat box", Of(K::kArc, UntouchedArc()), {1, 0}, flat, Code::kDegenerate},
      {"a flat box",
       Of(K::kPerspectivePlane, PerspPlaneEnvelope{}),
       {1, 0},
       flat,
       Code::kDegenerate},
      {"a handle at the side's end",
       Of(K::kSide, left_at_bottom),
       {0, -0.1},
       kBox,
       Code::kDegenerate},
      {"a side without points", Of(K::kSideCurve, missing), {5, 1}, kBox, Code::kBadArgument},
      {"a point on the eye's plane",
       Of(K::kCorner, shallow),
       {kX0 + 1.006, 1},
       kBox,
       Code::kBadArgument},
      {"a kind without its record", Envelope{K::kSphere, {}}, {5, 1}, kBox, Code::kBadArgument},
      {"a record of another kind",
       Envelope{K::kSphere, QuadEnvelope{}},
       {5, 1},
       kBox,
       Code::kBadArgument},
      {"no kind", Envelope{}, {5, 1}, kBox, Code::kBadArgument},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapDistortPoint(c.p, c.envelope, c.box).code(), c.code) << c.what;
  }
  // Equal perspective sides return the point as it is, also in a flat box's stead.
  const Result<PerspPlaneEnvelope> degenerate = InitPerspective([] {
    // Depth zero must be refused while the record is being prepared, before a point is mapped.
    PerspPlaneEnvelope r;
    r.corners[2] = {1, 1.5};
    r.depth = 0.0;
    return r;
  }());
  EXPECT_EQ(degenerate.code(), Code::kDegenerate);
}

// Both edges of the width count as inside, and a step of 1e-9 past one does not. The sink runs
// once for each refused point and stays silent for accepted ones.
TEST(EnvelopeMappers, SideCurvesMapOnlyInsideTheBoxWidth) {
  const Envelope arch = Of(EnvelopeKind::kSideCurve, TopArchedCurve());
  int warnings = 0;
  const OutsideEnvelopeSink count = [&] { ++warnings; };
  EXPECT_TRUE(MapDistortPoint({kX0, 1}, arch, kBox, count).ok());
  EXPECT_TRUE(MapDistortPoint({kX1, 1}, arch, kBox, count).ok());
  EXPECT_TRUE(MapDistortPoint({5, kY1 + 0.5}, arch, kBox, count).ok());  // only x is tested
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(MapDistortPoint({kX1 + 1e-9, 1}, arch, kBox, count).code(), Code::kBadArgument);
  EXPECT_EQ(MapDistortPoint({kX0 - 1, 1}, arch, kBox, count).code(), Code::kBadArgument);
  EXPECT_EQ(warnings, 2);
}

// The record of an envelope, for the exported mapper.
const void* RecordOf(const Envelope& envelope) {
  // The lambda takes the record by reference, so the pointer leads into the envelope itself and is
  // valid only as long as that envelope lives.
  return std::visit([](const auto& record) -> const void* { return &record; }, envelope.record);
}

TEST(EnvelopeMapperExports, AgreeWithTheEngine) {
  for (const WorkedCase& c : WorkedCases()) {
    // Inside this namespace the plain name is the engine's mapper. The leading :: below picks the
    // exported function of the same name.
    const Point2D expected = *MapDistortPoint(c.from, c.envelope, kBox);
    double x = 0;
    double y = 0;
    ASSERT_EQ(
        ::MapDistortPoint(c.from.x, c.from.y, &x, &y, static_cast<std::int16_t>(c.envelope.kind),
                          RecordOf(c.envelope), &kBox),
        10)
        << c.what;
    // Compared exactly, not within a tolerance: the export must give the same doubles as the
    // engine.
    EXPECT_EQ(x, expected.x) << c.what;
    EXPECT_EQ(y, expected.y) << c.what;
  }
  const ViewEnvelope view = PerspectiveView(10, 20, 30, 50);
  // The exported call takes the eye as three doubles: the local x and y, then the distance in box
  // widths.
  const double eye[3] = {view.eye.local.x, view.eye.local.y, view.eye.distance_factor};
  double matrix[16];
  // Flattens the matrix row by row, so element 6 comes from row 1, column 2.
  for (int i = 0; i < 16; ++i) matrix[i] = view.matrix[i / 4][i % 4];
  double x = 0;
  double y = 0;
  ASSERT_EQ(::DS_3DViewing(2, 1, 0, &x, &y, eye, matrix, &kBox), 10);
  const Point2D viewed = *MapKindPoint({2, 1}, view, kBox, {});
  EXPECT_EQ(x, viewed.x);
  EXPECT_EQ(y, viewed.y);

  const QuadEnvelope quad;
  // A kind number that is not accepted and a null record both return -4, where success returns 10.
  EXPECT_EQ(::MapDistortPoint(1, 1, &x, &y, 12, &quad, &kBox), -4);
  EXPECT_EQ(::MapDistortPoint(1, 1, &x, &y, 1, nullptr, &kBox), -4);
  EXPECT_EQ(::DS_Quadril(1, 1, &x, &y, nullptr, &kBox), -4);
}

TEST(EnvelopeMapperExports, WarnOfSideCurvePointsOutsideTheBox) {
  const SideCurveEnvelope arch = TopArchedCurve();
  (void)standin::TakeMessages();
  double x = 0;
  double y = 0;
  // The log was emptied above, so the count below covers these two calls alone.
  EXPECT_EQ(::MapDistortPoint(kX1 + 0.5, 1, &x, &y, 4, &arch, &kBox), -4);
  EXPECT_EQ(::MapDistortPoint(kX1 + 0.5, 1, &x, &y, 4, &arch, &kBox), -4);
  const std::vector<standin::LoggedMessage> messages = standin::TakeMessages();
  ASSERT_EQ(messages.size(), 2u);  // each time
  EXPECT_EQ(messages[0].table, host::MessageTable::kError);
  EXPECT_EQ(messages[0].number, 29);
  // The mapper itself does not test the box: read by parameter, the side ends there.
  SideCurveEnvelope by_parameter = arch;
  by_parameter.by_parameter = true;
  EXPECT_EQ(::DS_SideCurve(kX1 + 0.5, 1, &x, &y, &by_parameter, &kBox), 10);
  EXPECT_TRUE(standin::TakeMessages().empty());
}

// The trace sink is a plain function that can capture nothing, so the lines are kept in a static
// list built on first use.
std::vector<std::string>& TracedLines() {
  static std::vector<std::string> lines;
  return lines;
}
// Stores a copy of the text, so the list does not depend on the caller's buffer.
void KeepTracedLine(const char* line) { TracedLines().emplace_back(line); }

TEST(EnvelopeMappers, TraceWhyAProjectionFails) {
  const ViewEnvelope flat_view = PerspectiveView(0, 0, 0, 0);
  // Without turns the view is level, so a point as high as the eye, 0.6 * 10.06 = 6.036, has a ray
  // that never meets the plane.
  const double depth = flat_view.eye.distance_factor * kW;
  const CornerEnvelope shallow{{0.5, 0.5}, 0.1, 0.5};
  TracedLines().clear();
  SetTraceSink(&KeepTracedLine);
  EXPECT_EQ(MapView({2, 1, depth}, flat_view.eye, flat_view.matrix, kBox).code(),
            Code::kBadArgument);
  EXPECT_EQ(MapCorner({kX0 + 1.006, 1}, shallow, kBox).code(), Code::kBadArgument);
  // The eye is half a width from the axis, which is the cylinder's radius. At the middle of the
  // box it touches the surface and nothing can be projected.
  EXPECT_EQ(MapCylinder({kXm, 1}, kPi, {{0.5, 0.5}, 0.5}, kBox).code(), Code::kBadArgument);
  // Detached before the comparison, so that later tests add no lines. The three texts differ
  // slightly and show which mapper wrote each, in call order.
  SetTraceSink(nullptr);
  const std::vector<std::string> expected = {
      "viewing ray parallel to the projection plane!!!",
      "viewing ray parallel to the projection plane, can project!!!",
      "viewing ray parallel to the projection plane, can not project!!!",
  };
  EXPECT_EQ(TracedLines(), expected);
}

}  // namespace
}  // namespace kelvra
