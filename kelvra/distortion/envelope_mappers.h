#pragma once
// The point mappers: each takes a world point inside the envelope box to its bent place, in
// world units. Every mapper works in box-local coordinates; those that read the point's local
// coordinates fail with kDegenerate for a box without width or height.

#include <functional>

#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/distortion/perspective_plane.h"
#include "kelvra/distortion/view_projection.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// Bilinear through the four corners.
Result<host::Point2D> MapQuadrilateral(host::Point2D p, const QuadEnvelope& record,
                                       const host::Box2D& box);
/// Onto the ring; an inner radius beyond the outer one is read by the same formula.
Result<host::Point2D> MapArc(host::Point2D p, const ArcEnvelope& record, const host::Box2D& box);
/// Between the tents of the flagged sides. kDegenerate when a handle sits at the end of its
/// side and the point lies beyond it.
Result<host::Point2D> MapSide(host::Point2D p, const SideEnvelope& record, const host::Box2D& box);
/// The Coons patch of the four sides. kBadArgument for a side without its points, kDistortion
/// when a curved side cannot be solved at the point.
Result<host::Point2D> MapSideCurve(host::Point2D p, const SideCurveEnvelope& record,
                                   const host::Box2D& box);
/// Onto the sphere; the box is not tested.
host::Point2D MapSphere(host::Point2D p, const SphereEnvelope& record, const host::Box2D& box);
/// Turned by the matrix and projected from the eye, whose distance is in units of the box's
/// larger side. kBadArgument for a point on the eye's plane.
Result<host::Point2D> MapView(Point3D p, const Eye& eye, const Matrix4& matrix,
                              const host::Box2D& box);
/// Folded at the fold line and projected from the vanishing point. kBadArgument for a point on
/// the eye's plane.
Result<host::Point2D> MapCorner(host::Point2D p, const CornerEnvelope& record,
                                const host::Box2D& box);
/// Wrapped round the cylinder by the wrap angle and projected from the eye. kBadArgument for a
/// point on the eye's plane.
Result<host::Point2D> MapCylinder(host::Point2D p, double wrap_angle, const Eye& eye,
                                  const host::Box2D& box);

/// Told each time a side-curve point lies outside the box's x range.
using OutsideEnvelopeSink = std::function<void()>;

/// A point through the envelope of a kind, as the path mapping reads it: the view at the
/// drawing's plane, and a side-curve point only inside the box's x range (else the sink is told
/// and kBadArgument).
Result<host::Point2D> MapKindPoint(host::Point2D p, const QuadEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const ArcEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const SideEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const SideCurveEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const PerspPlaneEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const SphereEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const ViewEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const CornerEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);
Result<host::Point2D> MapKindPoint(host::Point2D p, const CylinderEnvelope& record,
                                   const host::Box2D& box, const OutsideEnvelopeSink& outside);

/// The point through the envelope by its kind. kBadArgument for an unknown kind or one whose
/// record has not been built.
Result<host::Point2D> MapDistortPoint(host::Point2D p, const Envelope& envelope,
                                      const host::Box2D& box,
                                      const OutsideEnvelopeSink& outside = {});

}  // namespace kelvra
