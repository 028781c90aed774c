#pragma once
// The distortion command's side that the envelope editors and the view dialogs share: the
// application of an envelope to the selection or to the preview copies.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/params/distort.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// Scratch list of the preview copies of the selection.
inline constexpr host::Handle kPreviewList = 25;

enum class ApplyTarget {
  kPreview = 0,    // the preview copies, drawn in XOR and left as they are
  kSelection = 1,  // every selected object, replaced in its own owner by its distorted paths
};

/// Applies the envelope over the envelope box. To the selection: each object (groups left
/// alone) is replaced whole by its mapped paths or, on a failure, left as it was; objects
/// finished before a failure stay replaced, and a failure to place a point (kDistortion) shows
/// its message. Gives kDone or the first failure's code; the point cap is no failure.
Code ApplyDistortion(const host::DistortParams& params, const Envelope& envelope,
                     ApplyTarget target, const host::Box2D& box);

}  // namespace kelvra
