#pragma once
// The envelopes of the distortion command: a kind and its record, which the handle editors and
// the view dialogs build and the point mappers read. Positions are in coordinates local to the
// envelope box (0 at its minimum, 1 at its maximum) unless a field says world.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

enum class EnvelopeKind : std::int16_t {
  kNone = 0,
  kQuadrilateral = 1,
  kArc = 2,
  kSide = 3,
  kSideCurve = 4,
  kPerspectivePlane = 5,
  kSphere = 6,
  kView = 7,
  kCorner = 8,
  kCylinder = 9,
};

/// Sides of the envelope box, as flag bits.
enum EnvelopeSide : unsigned {
  kBottomSide = 1,
  kRightSide = 2,
  kTopSide = 4,
  kLeftSide = 8,
};

/// A bilinear patch through four local corners.
struct QuadEnvelope {
  std::array<host::Point2D, 4> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};  // from bottom-left, ccw
};

/// The box bent round a ring: the bottom edge on the inner radius, the top edge on the outer,
/// the left edge at the angle pi - 2 pi start, the right edge a sweep further clockwise.
struct ArcEnvelope {
  host::Point2D centre;
  double inner_radius = 0.0;  // in units of the box's height
  double outer_radius = 0.0;
  double start = 0.0;  // turns
  double sweep = 0.0;  // turns
};

/// Each flagged side bent as a tent through one handle. The right and top handles are kept as
/// their distance from the right and top edges.
struct SideEnvelope {
  unsigned sides = 0;   // EnvelopeSide bits
  double left_v = 0.5;  // where each handle sits along its side
  double right_v = 0.5;
  double top_u = 0.5;
  double bottom_u = 0.5;
  double left_u = 0.0;       // the left handle's u
  double right_inset = 0.0;  // 1 - the right handle's u
  double top_inset = 0.0;    // 1 - the top handle's v
  double bottom_v = 0.0;     // the bottom handle's v
};

/// A Coons patch of four side curves. A curved side holds 3n + 1 points of n cubics, a straight
/// side its two ends; bottom and top run left to right, left and right bottom to top.
struct SideCurveEnvelope {
  unsigned curved_sides = 0;  // EnvelopeSide bits
  bool by_parameter = false;  // evaluate a side at its curve parameter, not at its coordinate
  std::vector<host::Point2D> bottom;
  std::vector<host::Point2D> right;
  std::vector<host::Point2D> top;
  std::vector<host::Point2D> left;
};

enum PerspectiveFlag : unsigned {
  kTopWider = 1,
  kLeftTaller = 2,
  kBottomWider = 4,
  kRightTaller = 8,
};

/// How positions crowd towards the far side of a perspective plane.
struct PerspectiveRamp {
  double bend = 1.0;   // the crowding at the near side
  double slope = 1.0;  // the ramp's start value at the near side
  double end = 1.0;    // the ramp's value at the far side
};

/// A plane seen in perspective: one pair of opposite sides differs in length.
struct PerspPlaneEnvelope {
  unsigned flags = 0;                                                      // PerspectiveFlag bits
  std::array<host::Point2D, 4> corners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};  // from bottom-left, ccw
  double u_start = 1.0;  // the u of the taller side
  double v_start = 1.0;  // the v of the wider side
  double depth = 0.5;
  PerspectiveRamp horizontal;
  PerspectiveRamp vertical;
};

/// The box wrapped onto a sphere; world units.
struct SphereEnvelope {
  host::Point2D centre;
  double radius = 0.0;
  double horizontal_angle = 0.0;  // radians the width spans
  double vertical_angle = 0.0;    // radians the height spans
};

/// The eye of a central projection: a local point and its distance in units of the box's
/// larger side (the corner envelope: of its width).
struct Eye {
  host::Point2D local;
  double distance_factor = 0.0;
};

/// Row-major, for row vectors: a point p maps to p M.
using Matrix4 = std::array<std::array<double, 4>, 4>;

/// The box turned in space about its centre and seen from the eye.
struct ViewEnvelope {
  Eye eye;
  double z_angle = 0.0;  // radians, in the reverse order of the matrix's angles
  double y_angle = 0.0;
  double x_angle = 0.0;
  Matrix4 matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

/// The box folded along a vertical line and seen from a vanishing point.
struct CornerEnvelope {
  host::Point2D eye;
  double depth = 0.0;  // units of the box's width
  double fold = 0.5;   // u of the fold line
};

/// The box wrapped round a vertical cylinder and seen from the eye.
struct CylinderEnvelope {
  Eye eye;
  double wrap_angle = 0.0;  // radians of the cylinder the width covers
};

/// The record of each kind, its index that kind's value; empty until a builder first fills it.
using EnvelopeRecord = std::variant<std::monostate, QuadEnvelope, ArcEnvelope, SideEnvelope,
                                    SideCurveEnvelope, PerspPlaneEnvelope, SphereEnvelope,
                                    ViewEnvelope, CornerEnvelope, CylinderEnvelope>;

/// The envelope of one distortion run.
struct Envelope {
  EnvelopeKind kind = EnvelopeKind::kNone;
  EnvelopeRecord record;
};

}  // namespace kelvra
