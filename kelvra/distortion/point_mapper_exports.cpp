// The exported forms of the point mappers: they convert at the edge and keep every exception in
// the module.

#include <span>

#include "host/guards.h"
#include "host/messages.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/distortion/side_curve_points.h"
#include "kelvra/exports.h"

namespace {

using host::Point2D;
using kelvra::Code;
using kelvra::Result;

// CurvePt reads this bit of its flags and ignores the rest.
constexpr std::uint16_t kByParameterFlag = 0x10;

// Callers receive the enumerator's own number, so renumbering Code changes what they see.
std::int16_t CodeOf(Code code) { return static_cast<std::int16_t>(code); }

// Runs the body so that no exception leaves the module.
template <class Body>
std::int16_t Guarded(Body&& body) noexcept {
  // The function is noexcept as well, so an exception that got past GuardExport would end the
  // process instead of reaching the caller.
  return host::GuardExport(CodeOf(Code::kOutOfMemory), CodeOf(Code::kBadArgument),
                           std::forward<Body>(body));
}

// On failure the outputs keep what the caller had in them, and only the code tells that no point
// was stored.
std::int16_t WritePoint(const Result<Point2D>& mapped, double* x, double* y) {
  if (!mapped) return CodeOf(mapped.code());
  *x = mapped->x;
  *y = mapped->y;
  return CodeOf(Code::kDone);
}

// Reads 16 doubles row by row: the element in row 2, column 3 is values[11].
kelvra::Matrix4 ReadMatrix(const double* values) {
  kelvra::Matrix4 m{};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) m[row][column] = values[4 * row + column];
  }
  return m;
}

// Takes three doubles: the first two form a pair, the third is stored on its own.
kelvra::Eye ReadEye(const double* values) { return {{values[0], values[1]}, values[2]}; }

// Handed over by MapByKind alone, so the DS_ functions, which call their mappers without it, do
// not pass on this message.
void ShowOutsideEnvelope() { host::ShowErrorNumber(host::ErrorMessage::kOutsideEnvelope); }

// The mapper of a kind given its record's type.
template <class Record>
std::int16_t MapByKind(Point2D p, const void* record, const host::Box2D& box, double* x,
                       double* y) {
  // The cast cannot check what the pointer refers to, so the caller's kind must match the record
  // it passes.
  return WritePoint(
      kelvra::MapKindPoint(p, *static_cast<const Record*>(record), box, ShowOutsideEnvelope), x, y);
}

}  // namespace

// Unlike LocalToWorld, this writes its outputs on failure too: x and y come back unconverted,
// along with the failure code. The kelvra:: prefix inside these functions matters, because the
// bare name would mean the export itself.
SARVELLO_EXPORT std::int16_t WorldToLocal(double* u, double* v, double x, double y,
                                          const host::Box2D* box) {
  const Result<Point2D> local = kelvra::WorldToLocal({x, y}, *box);
  *u = local ? local->x : x;
  *v = local ? local->y : y;
  return CodeOf(local ? Code::kDone : local.code());
}

// A failed conversion leaves x and y as they were, since WritePoint stores only on success.
SARVELLO_EXPORT std::int16_t LocalToWorld(double* x, double* y, double u, double v,
                                          const host::Box2D* box) {
  return WritePoint(kelvra::LocalToWorld({u, v}, *box), x, y);
}

// `out` stands between t0 and t1 in this argument list, whereas the internal function takes t1
// directly after t0.
SARVELLO_EXPORT std::int16_t LineMap(double s0, double s, double s1, double t0, double* out,
                                     double t1) {
  return Guarded([&] {
    // A failure still stores a value, the middle of the target range, along with its code: t0 = 2
    // and t1 = 6 give 4.
    const Result<double> mapped = kelvra::LineMap(s0, s, s1, t0, t1);
    *out = mapped ? *mapped : t0 + 0.5 * (t1 - t0);
    return CodeOf(mapped ? Code::kDone : mapped.code());
  });
}

// SubdivideLine returns a plain number and has no failure to report, so the code is fixed.
SARVELLO_EXPORT std::int16_t FctSubDivideLine(double a, double b, double t, double* out) {
  *out = kelvra::SubdivideLine(a, b, t);
  return CodeOf(Code::kDone);
}

// Works on one coordinate, so a curve in the plane takes one call for x and one for y.
SARVELLO_EXPORT std::int16_t evaluateFuncBez(double p0, double p1, double p2, double p3, double t,
                                             double* out) {
  *out = kelvra::EvaluateBezierCoordinate(p0, p1, p2, p3, t);
  return CodeOf(Code::kDone);
}

SARVELLO_EXPORT std::int16_t CurvePt(const host::Point2D* points, std::int16_t count,
                                     std::uint16_t flags, std::int16_t direction, double s,
                                     double* x, double* y) {
  // A negative count has to be refused before the cast below, which would turn it into a huge
  // length. Zero passes here and is left to the internal CurvePt.
  if (points == nullptr || count < 0) return CodeOf(Code::kBadArgument);
  // Only 1 and 2 get as far as the cast to SideDirection.
  if (direction != 1 && direction != 2) return CodeOf(Code::kBadArgument);
  const std::span<const Point2D> side(points, static_cast<std::size_t>(count));
  return WritePoint(kelvra::CurvePt(side, (flags & kByParameterFlag) != 0,
                                    static_cast<kelvra::SideDirection>(direction), s),
                    x, y);
}

// The points come as p3 down to p0 and fill PowerBasis in that order. The four unnamed doubles are
// ignored but hold their place in the argument list, so `tolerance` must stay behind them.
SARVELLO_EXPORT std::int16_t FastCubicLineRoot(double p3x, double p3y, double p2x, double p2y,
                                               double p1x, double p1y, double p0x, double p0y,
                                               double lx, double ly, double lc, double* x,
                                               double* y, double /*unused*/, double /*unused*/,
                                               double /*unused*/, double /*unused*/,
                                               double tolerance) {
  const host::PowerBasis curve{{p3x, p3y}, {p2x, p2y}, {p1x, p1y}, {p0x, p0y}};
  const Result<kelvra::CubicRoot> root = kelvra::FastCubicLineRoot(curve, {lx, ly, lc}, tolerance);
  if (!root) return CodeOf(root.code());
  // Only the point of the root goes back to the caller.
  return WritePoint(root->point, x, y);
}

// `matrix` needs room for 16 doubles. They are laid out as ReadMatrix expects, so the result can
// be passed on to TransformPoint3D and DS_3DViewing.
SARVELLO_EXPORT std::int16_t SetMatrix(double* matrix, double a, double b, double c, double tx,
                                       double ty, double tz) {
  const kelvra::Matrix4 m = kelvra::SetMatrix(a, b, c, {tx, ty, tz});
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) matrix[4 * row + column] = m[row][column];
  }
  return CodeOf(Code::kDone);
}

SARVELLO_EXPORT std::int16_t TransformPoint3D(double x, double y, double z, const double* matrix,
                                              double* out_x, double* out_y, double* out_z) {
  // The result is complete before the first output is written, so the outputs may share storage
  // with the matrix.
  const kelvra::Point3D p = kelvra::TransformPoint3D({x, y, z}, ReadMatrix(matrix));
  *out_x = p.x;
  *out_y = p.y;
  *out_z = p.z;
  return CodeOf(Code::kDone);
}

// The record is both input and output. The internal function works on a copy, so a failure leaves
// the caller's record unchanged. Success replaces the depth too, so a caller that wants another
// depth sets it again before the next call.
SARVELLO_EXPORT std::int16_t InitPerspective(kelvra::PerspPlaneEnvelope* record) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  Result<kelvra::PerspPlaneEnvelope> ready = kelvra::InitPerspective(*record);
  if (!ready) return CodeOf(ready.code());
  *record = *ready;
  return CodeOf(Code::kDone);
}

SARVELLO_EXPORT std::int16_t Project_Cylind(double x, double y, double z, double* out_x,
                                            double* out_y, const double* eye) {
  return Guarded([&] {
    // Reads three doubles as ReadEye does, but into a WorldEye, which is what ProjectCylinder is
    // given.
    const kelvra::WorldEye world_eye{{eye[0], eye[1]}, eye[2]};
    return WritePoint(kelvra::ProjectCylinder({x, y, z}, world_eye), out_x, out_y);
  });
}

// The record has its own type here, so no kind number is needed. A null record is refused before
// anything is read or written.
SARVELLO_EXPORT std::int16_t DS_Quadril(double x, double y, double* out_x, double* out_y,
                                        const kelvra::QuadEnvelope* record,
                                        const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return WritePoint(kelvra::MapQuadrilateral({x, y}, *record, *box), out_x, out_y);
}

SARVELLO_EXPORT std::int16_t DS_Arc(double x, double y, double* out_x, double* out_y,
                                    const kelvra::ArcEnvelope* record, const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return WritePoint(kelvra::MapArc({x, y}, *record, *box), out_x, out_y);
}

SARVELLO_EXPORT std::int16_t DS_Side(double x, double y, double* out_x, double* out_y,
                                     const kelvra::SideEnvelope* record, const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return WritePoint(kelvra::MapSide({x, y}, *record, *box), out_x, out_y);
}

SARVELLO_EXPORT std::int16_t DS_SideCurve(double x, double y, double* out_x, double* out_y,
                                          const kelvra::SideCurveEnvelope* record,
                                          const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return WritePoint(kelvra::MapSideCurve({x, y}, *record, *box), out_x, out_y);
}

// The record must have been through InitPerspective: while its flags are 0, the mapper hands the
// point back unchanged.
SARVELLO_EXPORT std::int16_t DS_PerspPlane(double x, double y, double* out_x, double* out_y,
                                           const kelvra::PerspPlaneEnvelope* record,
                                           const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return Guarded([&] {
    return WritePoint(kelvra::MapPerspectivePlane({x, y}, *record, *box), out_x, out_y);
  });
}

SARVELLO_EXPORT std::int16_t DS_Sphere(double x, double y, double* out_x, double* out_y,
                                       const kelvra::SphereEnvelope* record,
                                       const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return WritePoint(kelvra::MapSphere({x, y}, *record, *box), out_x, out_y);
}

// The eye and the matrix come as plain arrays of 3 and 16 doubles, where MapDistortPoint takes a
// ViewEnvelope.
SARVELLO_EXPORT std::int16_t DS_3DViewing(double x, double y, double z, double* out_x,
                                          double* out_y, const double* eye, const double* matrix,
                                          const host::Box2D* box) {
  return Guarded([&] {
    return WritePoint(kelvra::MapView({x, y, z}, ReadEye(eye), ReadMatrix(matrix), *box), out_x,
                      out_y);
  });
}

SARVELLO_EXPORT std::int16_t DS_Corner(double x, double y, double* out_x, double* out_y,
                                       const kelvra::CornerEnvelope* record,
                                       const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return Guarded([&] {
    return WritePoint(kelvra::MapCorner({x, y}, *record, *box), out_x, out_y);
  });
}

// There is no record to check: the angle and the eye are separate arguments, while MapDistortPoint
// expects a CylinderEnvelope for this kind.
SARVELLO_EXPORT std::int16_t DS_Cylinder(double x, double y, double* out_x, double* out_y,
                                         double wrap_angle, const double* eye,
                                         const host::Box2D* box) {
  return Guarded([&] {
    return WritePoint(kelvra::MapCylinder({x, y}, wrap_angle, ReadEye(eye), *box), out_x, out_y);
  });
}

// One entry for all kinds: the number in `kind` decides which record type the untyped pointer is
// read as.
SARVELLO_EXPORT std::int16_t MapDistortPoint(double x, double y, double* out_x, double* out_y,
                                             std::int16_t kind, const void* record,
                                             const host::Box2D* box) {
  if (record == nullptr) return CodeOf(Code::kBadArgument);
  return Guarded([&]() -> std::int16_t {
    const Point2D p{x, y};
    // A number outside the enumeration matches no case and, like kNone, ends in kBadArgument below
    // with the outputs untouched.
    switch (static_cast<kelvra::EnvelopeKind>(kind)) {
      case kelvra::EnvelopeKind::kQuadrilateral:
        return MapByKind<kelvra::QuadEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kArc:
        return MapByKind<kelvra::ArcEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kSide:
        return MapByKind<kelvra::SideEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kSideCurve:
        return MapByKind<kelvra::SideCurveEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kPerspectivePlane:
        return MapByKind<kelvra::PerspPlaneEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kSphere:
        return MapByKind<kelvra::SphereEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kView:
        return MapByKind<kelvra::ViewEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kCorner:
        return MapByKind<kelvra::CornerEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kCylinder:
        return MapByKind<kelvra::CylinderEnvelope>(p, record, *box, out_x, out_y);
      case kelvra::EnvelopeKind::kNone:
        break;
    }
    return CodeOf(Code::kBadArgument);
  });
}
