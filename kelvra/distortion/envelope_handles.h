#pragma once
// The handles that shape an envelope: where each family starts round the envelope box, how a
// dragged handle moves its coupled partners, and the envelope record built from the handles.
// Handles are world points; the records they build are local to the envelope box.

#include <array>
#include <cstdint>

#include "host/geometry_types.h"
#include "host/params/distort.h"
#include "kelvra/distortion/curve_start_shapes.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// What the editors' rubber bands reach beside their handles.
struct EditorContext {
  host::Box2D box;
  const host::DistortParams* params = nullptr;
  Envelope* envelope = nullptr;
};

/// No handle is picked.
inline constexpr int kNoHandlePicked = -1;

/// Eight handles round the box, counter-clockwise from its bottom-left corner: the corners are
/// 0, 2, 4, 6 and the middles of the sides 1 (left), 3 (top), 5 (right), 7 (bottom).
using QuadHandles = std::array<host::Point2D, 8>;
inline constexpr int kCornerType = 24;

struct QuadHandleRecord {
  QuadHandles handles;
  host::Point2D spare;
  bool ctrl = false;  // the Ctrl key at the last hover request
  int type = 1;       // the distortion type
  int picked = kNoHandlePicked;
  EditorContext context;
};

/// The ring's handles: 0 the centre, 1 and 2 the ends of the arc, 3 the outer and 4 the inner
/// middle. Angles are radians counter-clockwise, radii world units.
struct ArcHandleRecord {
  std::array<host::Point2D, 5> handles;
  double start_angle = 0.0;
  double sweep = 0.0;
  double inner_radius = 0.0;
  double outer_radius = 0.0;
  host::Point2D axis;  // the box's centre x at its middle height
  int picked = kNoHandlePicked;
  EditorContext context;
};

/// The sphere's ellipse: handles 0 left, 1 top, 2 right, 3 bottom, symmetric about the centre
/// and inside the circle of the radius.
struct SphereHandleRecord {
  std::array<host::Point2D, 4> handles;
  host::Point2D centre;
  double radius = 0.0;
  int picked = kNoHandlePicked;
  EditorContext context;
};

/// A side's cubic pieces: 0 straight, 1 or 2.
using CurveSides = std::array<std::int16_t, 4>;  // bottom, right, top, left

/// The symmetry of the curve editor's drags, as mask values.
enum CurveSymmetry : unsigned {
  kOppositeFollows = 2,  // the opposite side's handle moves by the same displacement
  kMirrorLeftRight = 4,  // the handle mirrored left to right follows mirrored in x
  kMirrorTopBottom = 8,  // the handle mirrored top to bottom follows mirrored in y
};

struct CurveHandleRecord {
  CurveHandles handles;
  int type = kFirstCurveType;
  unsigned curved_sides = 0;  // EnvelopeSide bits
  int picked = kNoHandlePicked;
  unsigned symmetry = 0;  // CurveSymmetry bits
  CurveSides sides{};
  EditorContext context;
};

/// The quad layout round the box.
QuadHandles InitQuadHandles(const host::Box2D& box);
/// The start handles of a quad type: the quad layout, or for the corner type the fold line at
/// 0.7 of the width and the fold handle at the centre.
QuadHandles StartQuadHandles(const host::Box2D& box, int type);
/// The ring under the box: centre 2 H below its bottom, radii 2 H and 3 H, the arc through the
/// bottom corners.
ArcHandleRecord StartArcHandles(const host::Box2D& box);
SphereHandleRecord StartSphereHandles(const host::Box2D& box);

/// The point that moves with a handle from `from` to `to`: `partner` + (to - from).
host::Point2D LinkMap(host::Point2D from, host::Point2D to, host::Point2D partner);
/// LinkMap with the x displacement negated for mode bit 1, the y displacement for bit 2.
host::Point2D MirrorMap(int mode, host::Point2D from, host::Point2D to, host::Point2D partner);
/// The inner control that keeps a two-piece side's joint smooth with handle h, and whether the
/// pair lies on the bottom or top (1) or on the right or left (2); none (-1) for other handles.
struct MatchedHandle {
  int result = -1;
  int partner = -1;
};
MatchedHandle MatchHandelPt(int handle);

/// Moves the picked handle towards the cursor, and its partners as the distortion type couples
/// them; `ctrl` couples the two side handles of types 4, 5 and 24.
void MoveQuadHandle(QuadHandles& handles, int type, int picked, host::Point2D cursor, bool ctrl);
void MoveArcHandle(ArcHandleRecord& record, host::Point2D cursor);
void MoveSphereHandle(SphereHandleRecord& record, host::Point2D cursor);
void MoveCurveHandle(CurveHandleRecord& record, host::Point2D cursor);

/// The envelope record of the kind the envelope holds, from the handles. kDegenerate for a box
/// without height or a record that would not be finite, kBadArgument for a kind the handles
/// cannot build.
Code SetQuadRecord(const host::Box2D& box, const QuadHandles& handles, int type,
                   Envelope& envelope);
Code SetCircularRecord(const host::Box2D& box, const ArcHandleRecord& record, Envelope& envelope);
Code SetSphericalRecord(const host::Box2D& box, const SphereHandleRecord& record,
                        Envelope& envelope);
/// `by_parameter`: the sides are read at their curve parameter (both directions distort).
Code SetSideCurveRecord(const host::Box2D& box, const CurveHandles& handles, bool by_parameter,
                        unsigned curved_sides, const CurveSides& sides, Envelope& envelope);

}  // namespace kelvra
