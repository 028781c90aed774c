#pragma once
// The envelope editors: each places its handles round the envelope box and lets the user drag
// them, the distorted selection previewed on its copies at every move, until the input ends
// (the envelope is then applied to the selection) or is cancelled (kUndecided, nothing
// replaced).

#include "host/geometry_types.h"
#include "host/params/distort.h"
#include "host/records.h"
#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// The quad editor of types 1 to 7 and 24.
Code GetQuadPoints(const host::Box2D& box, host::FuncStatus& status,
                   const host::DistortParams& params, Envelope& envelope);
/// The arc editor of type 9.
Code GetCircularPoints(const host::Box2D& box, host::FuncStatus& status,
                       const host::DistortParams& params, Envelope& envelope);
/// The curve editor of types 10 to 23, with the pieces of each side and the drag symmetry.
Code GetCurvePoints(const host::Box2D& box, host::FuncStatus& status, const CurveSides& sides,
                    unsigned symmetry, const host::DistortParams& params, Envelope& envelope);
/// The sphere editor of type 26.
Code GetSphericalPatch(const host::Box2D& box, host::FuncStatus& status,
                       const host::DistortParams& params, Envelope& envelope);

}  // namespace kelvra
