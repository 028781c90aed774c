/*
 * Turns points in space and projects them from an eye onto the plane z = 0. Points are row
 * vectors, so SetMatrix puts the translation in the last row, where TransformPoint3D reads it.
 */
#include "kelvra/distortion/view_projection.h"

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/kernel/trace.h"

namespace kelvra {

using host::Point2D;

Matrix4 SetMatrix(double a, double b, double c, Point3D shift) {
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  const double cb = std::cos(b);
  const double sb = std::sin(b);
  const double cc = std::cos(c);
  const double sc = std::sin(c);
  Matrix4 m{};
  m[0] = {cb * cc, cb * sc, -sb, 0.0};
  m[1] = {cc * sb * sa - sc * ca, sc * sb * sa + cc * ca, cb * sa, 0.0};
  m[2] = {cc * sb * ca + sc * sa, sc * sb * ca - cc * sa, cb * ca, 0.0};
  const auto turned = [&](int k) {
    return shift.x * m[0][k] + shift.y * m[1][k] + shift.z * m[2][k];
  };
  // This makes the whole map (p + shift) R - shift, which leaves the point -shift where it is.
  m[3] = {turned(0) - shift.x, turned(1) - shift.y, turned(2) - shift.z, 1.0};
  return m;
}

Point3D TransformPoint3D(Point3D p, const Matrix4& m) {
  const auto column = [&](int k) {
    return p.x * m[0][k] + p.y * m[1][k] + p.z * m[2][k] + m[3][k];
  };
  const double w = column(3);
  return {column(0) / w, column(1) / w, column(2) / w};
}

WorldEye EyeOverBox(const Eye& eye, const host::Box2D& box, double unit) {
  return {LocalToWorld(eye.local, box), eye.distance_factor * unit};
}

Result<Point2D> ProjectFromEye(Point3D p, const WorldEye& eye, const char* trace_line) {
  if (host::IsEqualReal(eye.distance, p.z)) {
    Trace("%s", trace_line);
    return Code::kBadArgument;
  }
  // 1 - t equals d / (d - z) for an eye at height d: with d = 10 and z = 5, t is -1 and the point
  // lands twice as far from the eye's point; z = 0 stays put.
  const double t = -p.z / (eye.distance - p.z);
  return eye.point + (1.0 - t) * (Point2D{p.x, p.y} - eye.point);
}

Result<Point2D> ProjectCylinder(Point3D p, const WorldEye& eye) {
  return ProjectFromEye(p, eye, "viewing ray parallel to the projection plane, can not project!!!");
}

}  // namespace kelvra
