#include "kelvra/kernel/intersect/arc_angles.h"

#include <array>
#include <cmath>
#include <optional>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

constexpr std::int16_t kStartTag = 1;
constexpr std::int16_t kOppositeTag = 2;
constexpr std::int16_t kEndTag = 3;

/// The signed turn from y to x, in (-pi, pi].
double SignedDifference(double x, double y) { return WrapAngle2Pi(AngleToMinusPiToPi(x - y)); }

/// A direction this far (a turn along the sweep) from the arc's start, its end and the direction
/// opposite its middle lies clearly in one of the sectors that they bound.
constexpr double kClearOfReferences = 1e-9;
/// Sweeps and gaps of at least this keep the three references this far from each other.
constexpr double kClearSpread = 1e-6;
/// Start angles up to this size, and their sums with a sweep of up to a turn, are brought into
/// one turn to within 1e-13.
constexpr double kPlainAngle = 8.0 * kPi;

/// The sector of a direction from `turn`, the turn along the sweep from the arc's start to it,
/// where that is clear; none near a reference. The start, the end and the direction opposite
/// the middle are placed to within 1e-13 and lie at least kClearSpread apart; a direction
/// farther than kClearOfReferences from all three has the same two of them for its neighbours
/// on the circle in ClassifyAngleOnArc's reckoning, whichever way a reference at half a turn
/// from it is rounded.
std::optional<ArcSector> ClearSector(double start_angle, double sweep, double turn) {
  const double size = std::fabs(sweep);
  if (size < kClearSpread || size > kTwoPi - kClearSpread || std::fabs(start_angle) > kPlainAngle) {
    return std::nullopt;
  }
  const double along = std::fabs(turn);
  if (along < kClearOfReferences || along > kTwoPi - kClearOfReferences) return std::nullopt;
  if (along <= size - kClearOfReferences) return ArcSector::kOnArc;
  if (along < size + kClearOfReferences) return std::nullopt;
  const double opposite = 0.5 * size + kPi;
  if (along <= opposite - kClearOfReferences) return ArcSector::kBeyondEnd;
  if (along >= opposite + kClearOfReferences) return ArcSector::kBeforeStart;
  return std::nullopt;
}

}  // namespace

ArcSector ClassifyAngleOnArc(double start, double middle, double end, double angle) {
  const double s = NormalizeAngle(start);
  const double e = NormalizeAngle(end);
  const double g = NormalizeAngle(angle);
  const double opposite = AngleTo0To2Pi(WrapAngle2Pi(kPi + middle));
  std::array<AngleTag, 3> records{{{SignedDifference(g, e), kEndTag},
                                   {SignedDifference(g, opposite), kOppositeTag},
                                   {SignedDifference(g, s), kStartTag}}};
  SortAngleTags(records);
  const AngleTag& smallest = records[0];
  const AngleTag& middle_record = records[1];
  const AngleTag& largest = records[2];
  // The angle lies between the reference just behind it and the one just ahead. When all
  // three lie on one side, that pair meets across the half turn: the smallest and the largest.
  const bool one_sign = (smallest.key > 0.0) == (largest.key > 0.0);
  std::int16_t sum = 0;
  if (one_sign) {
    sum = static_cast<std::int16_t>(smallest.tag + largest.tag);
  } else if (middle_record.key > 0.0) {
    sum = static_cast<std::int16_t>(smallest.tag + middle_record.tag);
  } else {
    sum = static_cast<std::int16_t>(middle_record.tag + largest.tag);
  }
  return static_cast<ArcSector>(sum);
}

namespace {

/// The parameter of a direction in its sector: counted back from the start before it, else on
/// from the start. `turn` is the turn along the sweep from the start to the direction.
double ParameterInSector(ArcSector sector, double sweep, double s, double g, double turn) {
  if (sector == ArcSector::kBeforeStart) {
    return -(sweep > 0.0 ? AngleTo0To2Pi(s - g) : AngleToMinus2PiTo0(s - g)) / sweep;
  }
  return turn / sweep;
}

double TurnAlongSweep(double sweep, double s, double g) {
  return sweep > 0.0 ? AngleTo0To2Pi(g - s) : AngleToMinus2PiTo0(g - s);
}

}  // namespace

double ArcParameterOfAngle(double start_angle, double sweep, double angle) {
  if (sweep == 0.0) return 0.0;
  const double s = NormalizeAngle(start_angle);
  const double g = NormalizeAngle(angle);
  const double turn = TurnAlongSweep(sweep, s, g);
  if (const std::optional<ArcSector> sector = ClearSector(start_angle, sweep, turn)) {
    return ParameterInSector(*sector, sweep, s, g, turn);
  }
  return ArcParameterBySector(start_angle, sweep, angle);
}

double ArcParameterBySector(double start_angle, double sweep, double angle) {
  if (sweep == 0.0) return 0.0;
  const double s = NormalizeAngle(start_angle);
  const double g = NormalizeAngle(angle);
  const ArcSector sector = ClassifyAngleOnArc(s, NormalizeAngle(start_angle + 0.5 * sweep),
                                              NormalizeAngle(start_angle + sweep), g);
  return ParameterInSector(sector, sweep, s, g, TurnAlongSweep(sweep, s, g));
}

}  // namespace kelvra
