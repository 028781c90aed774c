/*
 * Turns points about a centre and cuts sweeps down to one turn.
 */
#include "tormid/exchange/reader_geometry.h"

#include <cmath>

namespace tormid {

host::Point2D RotatePoint(host::Point2D p, host::Point2D centre, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const host::Point2D d = p - centre;
  return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

double LimitSweep(double sweep) {
  if (std::fabs(sweep) <= host::kFullTurn) return sweep;
  const double rest = std::fmod(sweep, host::kFullTurn);
  // Two whole turns leave a rest of about 0, which would lose the circle, so one full turn with
  // the sweep's sign is returned.
  return std::fabs(rest) < kReaderTolerance ? std::copysign(host::kFullTurn, sweep) : rest;
}

}  // namespace tormid
