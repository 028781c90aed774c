#pragma once
// Directions seen from an arc's centre as parameters of the arc: 0 at its start, 1 at its end,
// below 0 for directions on the start side of the gap and above 1 on the end side, so that a
// range test decides whether a direction meets the arc.

#include <cstdint>

namespace kelvra {

/// Which two of the arc's start, its end and the direction opposite its middle enclose an
/// angle (the values are the sums of the tags 1 start, 2 opposite, 3 end).
enum class ArcSector : std::int16_t {
  kBeforeStart = 3,  // between the start and the opposite direction: off the arc
  kOnArc = 4,        // between the start and the end
  kBeyondEnd = 5,    // between the opposite direction and the end: off the arc
};

/// The sector of `angle` for the arc whose start, middle and end lie at these angles.
ArcSector ClassifyAngleOnArc(double start, double middle, double end, double angle);

/// The arc parameter of the direction `angle`; 0 for an arc with no sweep.
double ArcParameterOfAngle(double start_angle, double sweep, double angle);
/// The same, always told by ClassifyAngleOnArc; ArcParameterOfAngle skips the classification
/// where the direction's turn from the start settles the sector, and answers as this does.
double ArcParameterBySector(double start_angle, double sweep, double angle);

}  // namespace kelvra
