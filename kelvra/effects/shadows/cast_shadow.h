#pragma once
// The cast shadow: every selected shape laid down on the baseline of the selection, its
// vertical axis leaning at the cast angle and its height a share of the selection's height,
// then trimmed against the shapes by one of five rules and written, one compound per shape,
// into the shadow's colour layer.

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"
#include "host/geometry_types.h"
#include "host/params/cast_shadow.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The frame that the shadow is cast in: a point m A + n S from the origin O goes to
/// m A + n E, where E rises by exactly the shadow's height.
struct CastFrame {
  host::Point2D origin;
  host::Point2D base;    // A: along the baseline, the selection's width
  host::Point2D source;  // S: straight up, the selection's height
  host::Point2D cast;    // E: the leaning axis
};

enum class CastType : std::int16_t {
  kBehind = 1,       // trimmed by the shapes
  kWelded = 2,       // united with the shapes
  kUnder = 3,        // reaches under the shapes by the distance
  kGap = 4,          // keeps the distance from the shapes
  kAfterOffset = 5,  // starts the distance along the cast axis
};

/// Angles within this of a flat cast (0, pi, 2 pi), or of upright at full height, cast nothing.
inline constexpr double kFlatCastAngle = 0.001;
/// The shadow is moved back this far along the cast axis, so that it overlaps the shape's base.
inline constexpr double kCastBaseOverlap = 0.0002;

/// The point mapped from the frame (A along x, S along y, at O) into the frame of A and E.
/// kBadArgument when A's x or S's y is below 1e-8 in size; S's x is not read.
Result<host::Point2D> CastTransformPoint(const CastFrame& frame, host::Point2D p);

/// Builds and writes the shadows of the selected shapes into the layer; the box grows by the
/// box of every shadow. Reports its result.
Code BuildCastShadow(host::Handle shadow_layer, bool undoable, const host::CastShadowParams& params,
                     host::Box2D& box);

}  // namespace kelvra

/// The exported point transform: 10 and the point in out[0], out[1], or -4 with `out`
/// untouched for a degenerate frame.
SARVELLO_EXPORT std::int16_t CSH_CastXformPt(double ox, double oy, double ax, double ay, double sx,
                                             double sy, double ex, double ey, double px, double py,
                                             double* out);
