// The exported builders of the view envelopes: they read the values at the edge and keep every
// exception in the module.

#include "host/guards.h"
#include "kelvra/distortion/view_records.h"
#include "kelvra/exports.h"

namespace {

using kelvra::Code;

std::int16_t CodeOf(Code code) { return static_cast<std::int16_t>(code); }

// An exception comes back as one of these two codes; noexcept would end the program if one still
// got out.
template <class Body>
std::int16_t Guarded(Body&& body) noexcept {
  return host::GuardExport(CodeOf(Code::kOutOfMemory), CodeOf(Code::kBadArgument),
                           std::forward<Body>(body));
}

}  // namespace

// `values` holds six numbers: the x, y and z angles, taken as radians, then the eye's box-local x
// and y and its distance factor.
SARVELLO_EXPORT std::int16_t DS_SetViewPerspRec(const host::Box2D* box, const double* values,
                                                kelvra::Envelope* envelope) {
  return Guarded([&] {
    kelvra::PerspectiveValues view;
    view.x_angle = values[0];
    view.y_angle = values[1];
    view.z_angle = values[2];
    view.eye = {{values[3], values[4]}, values[5]};
    return CodeOf(kelvra::SetViewPerspRecord(*box, view, *envelope));
  });
}

// The box is not read because the record keeps the eye box-local; `values` holds the eye's x, y
// and distance factor, then the wrap angle.
SARVELLO_EXPORT std::int16_t DS_SetCylinderRec(const host::Box2D* /*box*/, const double* values,
                                               kelvra::Envelope* envelope) {
  return Guarded([&] {
    kelvra::CylinderEnvelope cylinder;
    cylinder.eye = {{values[0], values[1]}, values[2]};
    cylinder.wrap_angle = values[3];
    return CodeOf(kelvra::SetCylinderRecord(cylinder, *envelope));
  });
}
