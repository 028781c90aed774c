#pragma once
// The envelopes that the perspective and cylinder dialogs set by scroll positions: the values
// each position gives, and the records built from them.

#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// The perspective dialog's scroll positions: three angles in degrees (-90 to 90) and a zoom
/// (0 to 100).
struct PerspectivePositions {
  int x = 0;
  int y = 0;
  int z = 0;
  int zoom = 100;
  friend bool operator==(const PerspectivePositions&, const PerspectivePositions&) = default;
};

/// The cylinder dialog's scroll positions, each 0 to 100.
struct CylinderPositions {
  int view = 50;
  int zoom = 10;
  int angle = 90;
  friend bool operator==(const CylinderPositions&, const CylinderPositions&) = default;
};

/// How the cylinder dialog's positions place the eye: local y = kEyeRise view / 100 - kLowestEye,
/// distance factor g = kEyeSpan zoom / 100 + kNearestEye.
namespace cylinder_eye {
inline constexpr double kEyeRise = 3.0;
inline constexpr double kLowestEye = 1.0;
inline constexpr double kEyeSpan = 5.0;
inline constexpr double kNearestEye = 0.7;
inline constexpr double kFullScale = 100.0;
}  // namespace cylinder_eye

/// What the view envelope is built from: the box turned about x, y and z (radians) and seen
/// from the eye over the box's centre.
struct PerspectiveValues {
  double x_angle = 0.0;
  double y_angle = 0.0;
  double z_angle = 0.0;
  Eye eye;
};

/// The view of positions: the eye at the box's centre, its distance factor 0.6 at zoom 0 to
/// 5.0 at zoom 100.
PerspectiveValues PerspectiveViewValues(const PerspectivePositions& positions);

/// The cylinder of positions: the eye's local y from -1 (view 0) to 2 (view 100), its distance
/// factor g from 0.7 to 5.7, and the wrap angle: the part 2 acos(1 / (2 g)) of the cylinder that
/// the eye sees, times angle / 100. An angle of 0 folds every x onto the box's middle.
CylinderEnvelope CylinderViewValues(const CylinderPositions& positions);

/// Builds the view envelope's record: the eye and the angles, and the matrix that turns the
/// box about its centre. kBadArgument when the envelope is of another kind.
Code SetViewPerspRecord(const host::Box2D& box, const PerspectiveValues& values,
                        Envelope& envelope);
/// Builds the cylinder envelope's record. kBadArgument when the envelope is of another kind.
Code SetCylinderRecord(const CylinderEnvelope& values, Envelope& envelope);

}  // namespace kelvra
