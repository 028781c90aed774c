#pragma once
// Scaling the object in the host's work buffer, field by field for its kind: points go through
// the host's point operation, lengths that are no points are scaled by the factors' absolute
// values, and the angles, mirror flag and slant that a negative or unequal scale disturbs are
// repaired. The caller loads the object first and writes the buffer back after.

#include "host/geometry_types.h"

namespace tormid {

/// The point operation's values: the anchor, a second point (the shift of ScaleCurrentEntity,
/// the axis point of TransformCurrentEntity), and the two factors.
struct BufferScale {
  host::Point2D anchor;
  host::Point2D second;
  double x_factor = 1.0;
  double y_factor = 1.0;
};

/// Points scaled about the anchor after the shift, axis by axis (ScalePointInPlace). An angle
/// equal to 0 within 1e-8 is the same shape mirrored, so it is left 0.
void ScaleCurrentEntity(const BufferScale& scale);
/// Points scaled about the anchor along the axis towards the axis point and across it
/// (RotatePointInPlace). Ellipses and rectangles keep their angle and corner radius.
void TransformCurrentEntity(const BufferScale& scale);

}  // namespace tormid
