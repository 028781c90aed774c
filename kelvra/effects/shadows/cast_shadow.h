#pragma once
// The cast shadow: every selected shape laid down on the baseline of the selection, its
// vertical axis leaning at the cast angle and its height a share of the selection's height,
// then trimmed against the shapes by one of five rules and handed on, one object per shape.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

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

/// How the shadow is cast: its height as a share of the shapes' height, the angle it leans at
/// (radians, counter-clockwise from +x), the trimming rule (1 to 5, as CastType) and the reach
/// or gap of the rules that take one, inches.
struct CastShadowOptions {
  double height_ratio = 0.5;
  double cast_angle = 0.0;
  std::int16_t type = static_cast<std::int16_t>(CastType::kBehind);
  double distance = 0.0;
  Progress progress;  // a step for each shape cast and each shadow trimmed
};

/// Casts the shadows of the shapes (the closed regions of each object, in order) and hands them
/// to the writer: one trimmed shadow per shape, or each region of the weld for the welded rule.
/// The box grows by the box of every cast shadow. Nothing is cast for no shapes or a flat cast;
/// kBadArgument for an unknown rule.
Code CastShadows(std::vector<RegionList> shapes, const CastShadowOptions& options,
                 const EffectWriter& writer, host::Box2D& box);

}  // namespace kelvra
