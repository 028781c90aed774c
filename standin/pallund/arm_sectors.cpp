#include "standin/pallund/arm_sectors.h"

#include <algorithm>
#include <limits>

namespace standin::pallund {

using host::Cross2D;
using host::Dot2D;
using host::Point2D;

namespace {

/// Sine and cosine of a small angle, by their series: exact to rounding below 0.1 radians.
constexpr double SineOfSmall(double x) {
  const double x2 = x * x;
  return x * (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0)));
}
constexpr double CosineOfSmall(double x) {
  const double x2 = x * x;
  return 1.0 - x2 / 2.0 * (1.0 - x2 / 12.0 * (1.0 - x2 / 30.0 * (1.0 - x2 / 56.0)));
}

/// A sector spreads over less than a half-turn by this much.
constexpr double kNarrowerThanHalfTurn = 1e-3;
/// The clear angle is lessened by this for the rounding of the directions ...
constexpr double kRoundingMargin = 1e-6;
/// ... and must then be at least this.
constexpr double kLeastClearAngle = 1e-2;

/// The cosine of a half-turn less kNarrowerThanHalfTurn: a wider sector has a smaller one.
constexpr double kWidestCosine = -CosineOfSmall(kNarrowerThanHalfTurn);
/// The cosine of the least clear angle with its margin: a wider angle has a smaller one.
constexpr double kLeastClearCosine = CosineOfSmall(kLeastClearAngle + kRoundingMargin);
/// The cosine of a quarter turn and the margin: the clear angle is then a quarter turn or more.
constexpr double kQuarterTurnCosine = -SineOfSmall(kRoundingMargin);

/// Whether w lies counter-clockwise of u by less than a half-turn, or along it.
bool Follows(Point2D u, Point2D w) {
  const double cross = Cross2D(u, w);
  return cross > 0.0 || (cross == 0.0 && Dot2D(u, w) > 0.0);
}

/// Whether v lies in the sector, its edges included. A sector spreads over less than a
/// half-turn, so v lies within a quarter turn of one of its edges.
bool InSector(Point2D v, const ArmSector& sector) {
  return Cross2D(sector.first, v) >= 0.0 && Cross2D(v, sector.last) >= 0.0 &&
         (Dot2D(sector.first, v) > 0.0 || Dot2D(v, sector.last) > 0.0);
}

/// The angle counter-clockwise from one unit direction to another, as its sine and cosine.
struct Turn {
  double sine = 0.0;
  double cosine = 1.0;
};

Turn TurnBetween(Point2D from, Point2D to) { return {Cross2D(from, to), Dot2D(from, to)}; }

/// Whether turn t is the smaller of two turns that lie within a half-turn or are none wider.
bool Smaller(const Turn& t, const Turn& u) {
  if ((t.sine >= 0.0) != (u.sine >= 0.0)) return t.sine >= 0.0;
  return t.cosine > u.cosine;
}

}  // namespace

std::optional<ArmSector> SectorFrom(Point2D apex, const std::array<Point2D, 3>& others,
                                    double least) {
  std::array<Point2D, 3> directions{};
  std::size_t count = 0;
  double shortest = std::numeric_limits<double>::infinity();
  for (Point2D p : others) {
    const Point2D v = p - apex;
    if (v.x == 0.0 && v.y == 0.0) continue;  // the apex itself adds nothing to the hull
    const double length = host::Length(v);
    shortest = std::min(shortest, length);
    directions[count++] = v / length;
  }
  // A direction too short to count leaves the sector unknown.
  if (count == 0 || shortest < least) return std::nullopt;
  // The first direction has every other counter-clockwise of it within a half-turn.
  std::optional<std::size_t> first;
  for (std::size_t i = 0; i < count && !first; ++i) {
    bool leads = true;
    for (std::size_t j = 0; j < count && leads; ++j) {
      leads = j == i || Follows(directions[i], directions[j]);
    }
    if (leads) first = i;
  }
  if (!first) return std::nullopt;
  ArmSector sector{directions[*first], directions[*first]};
  for (std::size_t j = 0; j < count; ++j) {
    if (Cross2D(sector.last, directions[j]) > 0.0) sector.last = directions[j];
  }
  if (!(Dot2D(sector.first, sector.last) > kWidestCosine)) return std::nullopt;
  return sector;
}

std::optional<double> ClearSine(std::span<const ArmSector> a, std::span<const ArmSector> b) {
  Turn clear{0.0, -1.0};  // a half-turn, more than any clear angle between two sectors
  for (const ArmSector& sa : a) {
    for (const ArmSector& sb : b) {
      if (InSector(sb.first, sa) || InSector(sa.first, sb)) return std::nullopt;
      // Apart, the two gaps between them make a full turn with their widths; the smaller lies
      // within a half-turn.
      const Turn after_a = TurnBetween(sa.last, sb.first);
      const Turn after_b = TurnBetween(sb.last, sa.first);
      const Turn gap = Smaller(after_a, after_b) ? after_a : after_b;
      if (Smaller(gap, clear)) clear = gap;
    }
  }
  if (!(clear.sine >= 0.0) || !(clear.cosine <= kLeastClearCosine)) return std::nullopt;
  if (clear.cosine <= kQuarterTurnCosine) return 1.0;
  // The sine of the clear angle less the margin.
  return clear.sine * CosineOfSmall(kRoundingMargin) - clear.cosine * SineOfSmall(kRoundingMargin);
}

}  // namespace standin::pallund
