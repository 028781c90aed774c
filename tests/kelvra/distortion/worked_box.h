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

template <class Record>
Envelope Of(EnvelopeKind kind, Record record) {
  return {kind, EnvelopeRecord(std::move(record))};
}

}  // namespace kelvra::worked
