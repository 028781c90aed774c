#pragma once
// The envelope box of the worked cases: the rectangle M 0 0 L 10 0 L 10 2 L 0 2 Z, its extent
// grown by 0.03 as the selection's extent is, and an envelope made of one kind's record.

#include <numbers>
#include <utility>

#include "host/geometry_types.h"
#include "kelvra/distortion/box_local.h"
#include "kelvra/distortion/envelope_records.h"

namespace kelvra::worked {

inline constexpr double kPi = std::numbers::pi;

inline constexpr host::Box2D kBox{{-0.03, -0.03}, {10.03, 2.03}};
inline constexpr double kW = 10.06;
inline constexpr double kH = 2.06;
inline constexpr double kX0 = -0.03;
inline constexpr double kY0 = -0.03;
inline constexpr double kX1 = 10.03;
inline constexpr double kY1 = 2.03;
inline constexpr double kXm = 5.0;
inline constexpr double kYm = 1.0;

inline host::Point2D Local(host::Point2D world) { return *WorldToLocal(world, kBox); }

/// The quadrilateral envelope whose corners are dragged to these points.
inline QuadEnvelope QuadFromCorners(host::Point2D bottom_left, host::Point2D bottom_right,
                                    host::Point2D top_right, host::Point2D top_left) {
  return {{Local(bottom_left), Local(bottom_right), Local(top_right), Local(top_left)}};
}

/// The side envelope of these sides with its handles at h1 left, h3 top, h5 right, h7 bottom.
inline SideEnvelope SideFromHandles(unsigned sides, host::Point2D h1, host::Point2D h3,
                                    host::Point2D h5, host::Point2D h7) {
  SideEnvelope s;
  s.sides = sides;
  s.left_v = Local(h1).y;
  s.left_u = Local(h1).x;
  s.top_u = Local(h3).x;
  s.top_inset = 1.0 - Local(h3).y;
  s.right_v = Local(h5).y;
  s.right_inset = 1.0 - Local(h5).x;
  s.bottom_u = Local(h7).x;
  s.bottom_v = Local(h7).y;
  return s;
}

template <class Record>
Envelope Of(EnvelopeKind kind, Record record) {
  return {kind, EnvelopeRecord(std::move(record))};
}

}  // namespace kelvra::worked
