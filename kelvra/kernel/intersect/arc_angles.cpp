#include "kelvra/kernel/intersect/arc_angles.h"

#include <array>

#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"

namespace kelvra {

namespace {

constexpr std::int16_t kStartTag = 1;
constexpr std::int16_t kOppositeTag = 2;
constexpr std::int16_t kEndTag = 3;

/// The signed turn from y to x, in (-pi, pi].
double SignedDifference(double x, double y) { return WrapAngle2Pi(AngleToMinusPiToPi(x - y)); }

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

double ArcParameterOfAngle(double start_angle, double sweep, double angle) {
  if (sweep == 0.0) return 0.0;
  const double middle = NormalizeAngle(start_angle + 0.5 * sweep);
  const double end = NormalizeAngle(start_angle + sweep);
  const double s = NormalizeAngle(start_angle);
  const double g = NormalizeAngle(angle);
  auto along_sweep = [sweep](double turn) {
    return sweep > 0.0 ? AngleTo0To2Pi(turn) : AngleToMinus2PiTo0(turn);
  };
  if (ClassifyAngleOnArc(s, middle, end, g) == ArcSector::kBeforeStart) {
    return -along_sweep(s - g) / sweep;
  }
  return along_sweep(g - s) / sweep;
}

}  // namespace kelvra
