/*
 * Turns dialog positions into angles and an eye, and stores such values in an envelope whose kind
 * must already match. The eye stays box-local in both records, but the view's matrix is computed
 * from the box, so it holds for that box only.
 */
#include "kelvra/distortion/view_records.h"

#include <cmath>

#include "host/geometry.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/view_projection.h"

namespace kelvra {

namespace {

constexpr host::Point2D kBoxCentre{0.5, 0.5};
constexpr double kNearestViewEye = 0.6;
constexpr double kFarthestViewEye = 5.0;
using cylinder_eye::kFullScale;

template <class Record>
Record& RecordOf(Envelope& envelope) {
  // std::get throws when another alternative is held, so a default record is put in first; a
  // record of the right type keeps its contents.
  if (!std::holds_alternative<Record>(envelope.record)) envelope.record = Record{};
  return std::get<Record>(envelope.record);
}

}  // namespace

PerspectiveValues PerspectiveViewValues(const PerspectivePositions& positions) {
  PerspectiveValues values;
  values.x_angle = host::DegreesToRadians(positions.x);
  values.y_angle = host::DegreesToRadians(positions.y);
  values.z_angle = host::DegreesToRadians(positions.z);
  values.eye.local = kBoxCentre;
  values.eye.distance_factor =
      LineMapOrMidpoint(0.0, positions.zoom, kFullScale, kNearestViewEye, kFarthestViewEye);
  return values;
}

CylinderEnvelope CylinderViewValues(const CylinderPositions& positions) {
  CylinderEnvelope values;
  namespace eye = cylinder_eye;
  values.eye.local = {kBoxCentre.x, eye::kEyeRise * positions.view / kFullScale - eye::kLowestEye};
  // Zoom 10 gives g = 0.5 + 0.7 = 1.2, and angle 90 then wraps 0.9 * 2 acos(1 / 2.4), about 2.05
  // radians. acos needs g of at least 0.5, which kNearestEye ensures from zoom 0 up.
  const double g = eye::kEyeSpan * positions.zoom / kFullScale + eye::kNearestEye;
  values.eye.distance_factor = g;
  values.wrap_angle = 2.0 * std::acos(1.0 / (2.0 * g)) * positions.angle / kFullScale;
  return values;
}

Code SetViewPerspRecord(const host::Box2D& box, const PerspectiveValues& values,
                        Envelope& envelope) {
  // Checked before anything is written, so an envelope of another kind stays unchanged.
  if (envelope.kind != EnvelopeKind::kView) return Code::kBadArgument;
  ViewEnvelope& record = RecordOf<ViewEnvelope>(envelope);
  record.eye = values.eye;
  record.z_angle = values.z_angle;
  record.y_angle = values.y_angle;
  record.x_angle = values.x_angle;
  const double x0 = box.min.x;
  const double y0 = box.min.y;
  // Minus the box's centre: x from 2 to 6 gives (2 - 6) / 2 - 2 = -4. SetMatrix then keeps the
  // centre fixed.
  const Point3D centre_shift{(x0 - box.max.x) / 2.0 - x0, (y0 - box.max.y) / 2.0 - y0, 0.0};
  record.matrix = SetMatrix(values.x_angle, values.y_angle, values.z_angle, centre_shift);
  return Code::kDone;
}

Code SetCylinderRecord(const CylinderEnvelope& values, Envelope& envelope) {
  if (envelope.kind != EnvelopeKind::kCylinder) return Code::kBadArgument;
  RecordOf<CylinderEnvelope>(envelope) = values;
  return Code::kDone;
}

}  // namespace kelvra
