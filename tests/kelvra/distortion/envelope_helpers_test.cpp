// The small routines the envelope mappers are written in: box-local coordinates, the line map,
// the side-curve points and their root finder, the view matrix and the central projection.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/side_curve_points.h"
#include "kelvra/distortion/view_projection.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {
namespace {

using host::Box2D;
using host::Point2D;

std::vector<std::string>& TracedLines() {
  static std::vector<std::string> lines;
  return lines;
}
void KeepTracedLine(const char* line) { TracedLines().emplace_back(line); }

// Collects the trace lines of one body.
template <class Body>
std::vector<std::string> TracesOf(Body&& body) {
  TracedLines().clear();
  SetTraceSink(&KeepTracedLine);
  body();
  SetTraceSink(nullptr);
  return TracedLines();
}

const Box2D kBox{{-0.03, -0.03}, {10.03, 2.03}};

TEST(BoxLocal, RoundTripsAndRefusesAFlatBox) {
  const Point2D p{3.5, 1.25};
  const Result<Point2D> local = WorldToLocal(p, kBox);
  ASSERT_TRUE(local.ok());
  EXPECT_NEAR(local->x, 3.53 / 10.06, 1e-15);
  const Point2D back = LocalToWorld(*local, kBox);
  EXPECT_NEAR(back.x, p.x, 1e-14);
  EXPECT_NEAR(back.y, p.y, 1e-14);

  const Box2D flat{{0, 1}, {4, 1 + 1e-9}};
  EXPECT_EQ(WorldToLocal(p, flat).code(), Code::kDegenerate);
  double u = 0;
  double v = 0;
  EXPECT_EQ(::WorldToLocal(&u, &v, 3.5, 1.25, &flat), -3);
  EXPECT_EQ(u, 3.5);  // the outputs are the input then
  EXPECT_EQ(v, 1.25);
}

TEST(BoxLocal, LineMapWithoutARangeGivesTheMidpointAndSaysSo) {
  double out = 0;
  std::int16_t code = 0;
  const auto traces = TracesOf([&] { code = ::LineMap(2, 5, 2, 1, &out, 3); });
  EXPECT_EQ(code, -3);
  EXPECT_EQ(out, 2.0);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "Linemap return FALSE");

  EXPECT_EQ(::LineMap(0, 25, 100, 0.6, &out, 5.0), 10);
  EXPECT_DOUBLE_EQ(out, 1.7);
  EXPECT_EQ(LineMapOrMidpoint(1, 7, 1, 4, 8), 6.0);
}

TEST(BoxLocal, BezierCoordinateIsDeCasteljau) {
  const host::Cubic c{{0, 1}, {2, 5}, {7, -3}, {9, 4}};
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
    EXPECT_NEAR(EvaluateBezierCoordinate(c.p0.x, c.p1.x, c.p2.x, c.p3.x, t), c.At(t).x, 1e-12);
    double out = 0;
    EXPECT_EQ(::evaluateFuncBez(c.p0.y, c.p1.y, c.p2.y, c.p3.y, t, &out), 10);
    EXPECT_NEAR(out, c.At(t).y, 1e-12);
  }
  double out = 0;
  EXPECT_EQ(::FctSubDivideLine(2, 6, 0.25, &out), 10);
  EXPECT_EQ(out, 3.0);
}

// The power basis of a cubic, for the root finder.
host::PowerBasis Basis(const host::Cubic& c) { return host::CopyCubic(c); }

TEST(CubicLineRoot, FindsAnEndOfTheSideWithinTheTolerance) {
  const host::Cubic side{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  const Result<CubicRoot> end = FastCubicLineRoot(Basis(side), {1, 0, -4}, kSideRootTolerance);
  ASSERT_TRUE(end.ok());
  EXPECT_NEAR(end->t, 1.0, 1e-4);
  EXPECT_NEAR(end->point.x, 4.0, 1e-3);
  const Result<CubicRoot> middle = FastCubicLineRoot(Basis(side), {1, 0, -2}, kSideRootTolerance);
  ASSERT_TRUE(middle.ok());
  EXPECT_NEAR(middle->point.x, 2.0, 1e-9);
  EXPECT_NEAR(middle->point.y, 1.5, 1e-9);
  const Result<CubicRoot> slanted = FastCubicLineRoot(Basis(side), {1, 1, -3}, kSideRootTolerance);
  ASSERT_TRUE(slanted.ok());
  EXPECT_NEAR(slanted->point.x + slanted->point.y, 3.0, 1e-6);
  // Level with the side's top the slope vanishes at the start.
  EXPECT_EQ(FastCubicLineRoot(Basis(side), {0, 1, -1}, kSideRootTolerance).code(),
            Code::kDistortion);
}

TEST(CubicLineRoot, FailsWithoutAPointOnTheCurve) {
  const host::Cubic straight{{0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0}};  // x = t
  struct Case {
    const char* what;
    host::Cubic curve;
    Line2D line;
  };
  const Case cases[] = {
      {"a root beyond the end", straight, {1, 0, -1.2}},
      {"a root before the start", straight, {1, 0, 0.05}},
      {"a flat slope", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 1, -1}},
      {"a curve that never reaches the line", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, -5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FastCubicLineRoot(Basis(c.curve), c.line, kSideRootTolerance).code(),
              Code::kDistortion)
        << c.what;
  }
  // The exported form leaves its outputs alone then.
  const host::PowerBasis b = Basis(straight);
  double x = -99;
  double y = -99;
  EXPECT_EQ(::FastCubicLineRoot(b.a3.x, b.a3.y, b.a2.x, b.a2.y, b.a1.x, b.a1.y, b.a0.x, b.a0.y, 1,
                                0, -1.2, &x, &y, 0, 0, 0, 0, kSideRootTolerance),
            -7);
  EXPECT_EQ(x, -99);
  EXPECT_EQ(y, -99);
}

TEST(SidePoints, ReadByCoordinateOrParameterAndStayOnTheSide) {
  // Two pieces: (0,0)-(1,0) bulging up, (1,0)-(4,0) bulging down.
  const std::vector<Point2D> side{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {4, -1}, {4, 0}};
  struct Case {
    bool by_parameter;
    double s;
    Point2D expected;
  };
  const host::Cubic first{side[0], side[1], side[2], side[3]};
  const host::Cubic second{side[3], side[4], side[5], side[6]};
  const Case cases[] = {
      {true, 0.0, side.front()}, {true, 0.25, first.At(0.5)}, {true, 0.75, second.At(0.5)},
      {true, 1.0, side.back()},  {true, 1.7, side.back()},    {true, -2.0, side.front()},
      {false, 0.25, {1, 0}},     {false, 1.0, side.back()},   {false, 0.0, side.front()},
  };
  for (const Case& c : cases) {
    const Result<Point2D> p = CurvePt(side, c.by_parameter, SideDirection::kAlongX, c.s);
    ASSERT_TRUE(p.ok()) << c.s;
    EXPECT_NEAR(p->x, c.expected.x, 1e-3) << c.by_parameter << " " << c.s;
    EXPECT_NEAR(p->y, c.expected.y, 1e-3) << c.by_parameter << " " << c.s;
  }
  // Along x the point at half the width lies on the second piece.
  const Result<Point2D> half = CurvePt(side, false, SideDirection::kAlongX, 0.5);
  ASSERT_TRUE(half.ok());
  EXPECT_NEAR(half->x, 2.0, 1e-4);
  EXPECT_LT(half->y, 0.0);

  EXPECT_EQ(CurvePt({side.data(), 2}, true, SideDirection::kAlongX, 0.5).code(),
            Code::kBadArgument);
  double x = 0;
  double y = 0;
  EXPECT_EQ(::CurvePt(side.data(), 7, 0x10, 2, 0.5, &x, &y), 10);
  EXPECT_EQ(::CurvePt(side.data(), 3, 0x10, 1, 0.5, &x, &y), -4);
}

TEST(SidePoints, ASideRunningBackwardsIsSolvedOnItsLastPiece) {
  // No piece's end reaches the coordinate when a side runs right to left: the last piece is
  // solved, and where the coordinate lies on an earlier piece the root is off the curve.
  const std::vector<Point2D> one{{0, 0}, {-0.3, 0.2}, {-0.7, 0.2}, {-1, 0}};
  const Result<Point2D> p = CurvePt(one, false, SideDirection::kAlongX, 0.5);
  ASSERT_TRUE(p.ok());
  EXPECT_NEAR(p->x, -0.5, 1e-4);
  const std::vector<Point2D> two{{0, 0},    {-0.3, 0}, {-0.7, 0}, {-1, 0},
                                 {-1.3, 0}, {-1.7, 0}, {-2, 0}};
  EXPECT_EQ(CurvePt(two, false, SideDirection::kAlongX, 0.25).code(), Code::kDistortion);
}

TEST(ViewMatrix, TurnsAboutTheShiftAndComposesAsStated) {
  const double quarter = std::numbers::pi / 2;
  const Point3D centre{5, 1, 0};
  const Point3D shift{-centre.x, -centre.y, -centre.z};
  struct Case {
    double a, b, c;
    Point3D from, to;
  };
  const Case cases[] = {
      {0, 0, 0, {3, 7, 2}, {3, 7, 2}},
      {0, 0, quarter, {6, 1, 0}, {5, 2, 0}},  // about z: +x to +y
      {quarter, 0, 0, {5, 2, 0}, {5, 1, 1}},  // about x: +y to +z
      {0, quarter, 0, {5, 1, 1}, {6, 1, 0}},  // about y: +z to +x
      {0, 0, 0.3, {5, 1, 4}, {5, 1, 4}},      // the centre line stays
  };
  for (const Case& c : cases) {
    const Point3D p = TransformPoint3D(c.from, SetMatrix(c.a, c.b, c.c, shift));
    EXPECT_NEAR(p.x, c.to.x, 1e-12);
    EXPECT_NEAR(p.y, c.to.y, 1e-12);
    EXPECT_NEAR(p.z, c.to.z, 1e-12);
  }
  double m[16];
  EXPECT_EQ(::SetMatrix(m, 0.2, 0.4, 0.6, 1, 2, 3), 10);
  const Matrix4 expected = SetMatrix(0.2, 0.4, 0.6, {1, 2, 3});
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], expected[i / 4][i % 4]);
  double x = 0;
  double y = 0;
  double z = 0;
  EXPECT_EQ(::TransformPoint3D(1, 2, 3, m, &x, &y, &z), 10);
  const Point3D p = TransformPoint3D({1, 2, 3}, expected);
  EXPECT_EQ(x, p.x);
  EXPECT_EQ(z, p.z);
}

TEST(CentralProjection, ScalesFromTheEyeAndRefusesTheEyesPlane) {
  const WorldEye eye{{2, 1}, 10};
  struct Case {
    Point3D p;
    Point2D expected;
  };
  const Case cases[] = {
      {{4, 3, 0}, {4, 3}},    // on the plane: unchanged
      {{4, 3, 5}, {6, 5}},    // half way up: twice as far from the eye
      {{4, 3, -10}, {3, 2}},  // below the plane: drawn in
      {{4, 3, 20}, {0, -1}},  // behind the eye: mirrored through it
  };
  for (const Case& c : cases) {
    const Result<Point2D> q = ProjectFromEye(c.p, eye, "unused");
    ASSERT_TRUE(q.ok());
    EXPECT_NEAR(q->x, c.expected.x, 1e-12);
    EXPECT_NEAR(q->y, c.expected.y, 1e-12);
  }
  std::int16_t code = 0;
  double x = 7;
  double y = 7;
  const double world_eye[3] = {2, 1, 10};
  const auto traces = TracesOf([&] { code = ::Project_Cylind(4, 3, 10, &x, &y, world_eye); });
  EXPECT_EQ(code, -4);
  EXPECT_EQ(x, 7);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "viewing ray parallel to the projection plane, can not project!!!");
}

}  // namespace
}  // namespace kelvra
