#pragma once
// The point mappers and their helpers as the host and the editors call them: points as two
// doubles, results through out-pointers, a 16-bit code (10 done, negative failure). An output is
// written only on success unless a routine says otherwise. A record argument points to the
// record of its kind (envelope_records.h); a null record is refused with -4. Boxes are the
// envelope box, minimum corner first.

#include <cstdint>

#include "host/export.h"
#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_records.h"

/// On a box without width or height: -3, and the outputs are x and y unchanged.
SARVELLO_EXPORT std::int16_t WorldToLocal(double* u, double* v, double x, double y,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t LocalToWorld(double* x, double* y, double u, double v,
                                          const host::Box2D* box);
/// When s0 equals s1: the midpoint of t0 and t1, and -3.
SARVELLO_EXPORT std::int16_t LineMap(double s0, double s, double s1, double t0, double* out,
                                     double t1);
SARVELLO_EXPORT std::int16_t FctSubDivideLine(double a, double b, double t, double* out);
SARVELLO_EXPORT std::int16_t evaluateFuncBez(double p0, double p1, double p2, double p3, double t,
                                             double* out);
/// A side of `count` points; flag 0x10 reads it by curve parameter; direction 1 along x, 2 along y.
SARVELLO_EXPORT std::int16_t CurvePt(const host::Point2D* points, std::int16_t count,
                                     std::uint16_t flags, std::int16_t direction, double s,
                                     double* x, double* y);
/// The cubic in the power basis (cubic term first), the line lx x + ly y + lc = 0. The four
/// doubles before the tolerance are not read.
SARVELLO_EXPORT std::int16_t FastCubicLineRoot(double p3x, double p3y, double p2x, double p2y,
                                               double p1x, double p1y, double p0x, double p0y,
                                               double lx, double ly, double lc, double* x,
                                               double* y, double, double, double, double,
                                               double tolerance);
/// Writes the 16 doubles of the matrix, row by row.
SARVELLO_EXPORT std::int16_t SetMatrix(double* matrix, double a, double b, double c, double tx,
                                       double ty, double tz);
SARVELLO_EXPORT std::int16_t TransformPoint3D(double x, double y, double z, const double* matrix,
                                              double* out_x, double* out_y, double* out_z);
/// Sets the record's flags, start sides and ramps in place; on a failure the record is left.
SARVELLO_EXPORT std::int16_t InitPerspective(kelvra::PerspPlaneEnvelope* record);
/// `eye`: the eye's world x and y and its distance.
SARVELLO_EXPORT std::int16_t Project_Cylind(double x, double y, double z, double* out_x,
                                            double* out_y, const double* eye);

SARVELLO_EXPORT std::int16_t DS_Quadril(double x, double y, double* out_x, double* out_y,
                                        const kelvra::QuadEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Arc(double x, double y, double* out_x, double* out_y,
                                    const kelvra::ArcEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Side(double x, double y, double* out_x, double* out_y,
                                     const kelvra::SideEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_SideCurve(double x, double y, double* out_x, double* out_y,
                                          const kelvra::SideCurveEnvelope* record,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_PerspPlane(double x, double y, double* out_x, double* out_y,
                                           const kelvra::PerspPlaneEnvelope* record,
                                           const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Sphere(double x, double y, double* out_x, double* out_y,
                                       const kelvra::SphereEnvelope* record,
                                       const host::Box2D* box);
/// `eye`: the eye's local x and y and its distance factor; `matrix`: 16 doubles, row by row.
SARVELLO_EXPORT std::int16_t DS_3DViewing(double x, double y, double z, double* out_x,
                                          double* out_y, const double* eye, const double* matrix,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Corner(double x, double y, double* out_x, double* out_y,
                                       const kelvra::CornerEnvelope* record,
                                       const host::Box2D* box);
/// `eye`: the eye's local x and y and its distance factor.
SARVELLO_EXPORT std::int16_t DS_Cylinder(double x, double y, double* out_x, double* out_y,
                                         double wrap_angle, const double* eye,
                                         const host::Box2D* box);
/// By the envelope kind 1 to 9, `record` pointing to that kind's record. A side-curve point
/// outside the box's x range shows warning 29 and gives -4.
SARVELLO_EXPORT std::int16_t MapDistortPoint(double x, double y, double* out_x, double* out_y,
                                             std::int16_t kind, const void* record,
                                             const host::Box2D* box);
