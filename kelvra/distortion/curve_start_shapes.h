#pragma once
// The start shapes of the curve envelope types (10 to 23): where the 24 handles of the curve
// editor start and which sides are curved. The handles run round the box counter-clockwise from
// its bottom-left corner: bottom 0 to 6, right 6 to 12, top 12 to 18, left 18 to 24 (24 is 0),
// the corners at 0, 6, 12 and 18. A one-piece side uses its first and fifth inner slots as
// control points, a two-piece side all five (control, control, joint, control, control).

#include <array>
#include <optional>

#include "host/geometry_types.h"

namespace kelvra {

using CurveHandles = std::array<host::Point2D, 24>;

inline constexpr int kFirstCurveType = 10;
inline constexpr int kLastCurveType = 23;

/// Every handle at the box's centre but the four corners, which sit at the box's corners.
CurveHandles DefaultCurveHandles(const host::Box2D& box);

struct CurveStartShape {
  CurveHandles handles;
  unsigned curved_sides = 0;  // EnvelopeSide bits
};

/// The start shape of a curve type over the envelope box; none for a type outside 10 to 23.
std::optional<CurveStartShape> GetEnvelopeCurvePoints(const host::Box2D& box, int type);

}  // namespace kelvra
