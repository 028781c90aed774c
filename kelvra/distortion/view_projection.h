#pragma once
// Points turned in space and seen from an eye: the view matrix of the perspective envelope and
// the central projection onto the drawing's plane that the view, corner and cylinder envelopes
// share.

#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

struct Point3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

/// The matrix that moves a point by `shift`, turns it by a about x, b about y and c about z
/// (radians), and moves it back by -shift.
Matrix4 SetMatrix(double a, double b, double c, Point3D shift);

/// p M, divided by its fourth coordinate.
Point3D TransformPoint3D(Point3D p, const Matrix4& m);

/// An eye in world units: its point on the drawing's plane and its height above it.
struct WorldEye {
  host::Point2D point;
  double distance = 0.0;
};

/// The eye of a box-local eye: its world point, and its distance factor times `unit`.
WorldEye EyeOverBox(const Eye& eye, const host::Box2D& box, double unit);

/// Where the ray from the eye through p meets the drawing's plane (z = 0). A point behind the
/// eye's plane (z above the eye's height) comes out mirrored through the eye. kBadArgument, with
/// the trace line, when p lies on the eye's plane (z equals the height within 1e-8).
Result<host::Point2D> ProjectFromEye(Point3D p, const WorldEye& eye, const char* trace_line);

/// ProjectFromEye as the cylinder envelope traces it.
Result<host::Point2D> ProjectCylinder(Point3D p, const WorldEye& eye);

}  // namespace kelvra
