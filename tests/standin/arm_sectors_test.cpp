// The sectors of curves' arms at a meeting point and the clear angle between them, against the
// same quantities measured as angles.

#include "standin/pallund/arm_sectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace sarvello::test {
namespace {

using host::Point2D;
using standin::pallund::ArmSector;

constexpr double kTurn = 2.0 * std::numbers::pi;

/// A sector as angles: where it begins counter-clockwise, and its width.
struct AngleSector {
  double start = 0.0;
  double width = 0.0;
};

/// The sector as the angles of the directions give it: the circle less the widest gap between
/// neighbouring directions; none when a direction is short or the sector too wide.
std::optional<AngleSector> SectorByAngles(Point2D apex, const std::array<Point2D, 3>& others,
                                          double least) {
  std::vector<double> angles;
  for (Point2D p : others) {
    const Point2D v = p - apex;
    if (v.x == 0.0 && v.y == 0.0) continue;
    if (host::Length(v) < least) return std::nullopt;
    angles.push_back(std::atan2(v.y, v.x));
  }
  if (angles.empty()) return std::nullopt;
  std::sort(angles.begin(), angles.end());
  double gap = angles.front() + kTurn - angles.back();
  double start = angles.front();
  for (std::size_t k = 1; k < angles.size(); ++k) {
    if (angles[k] - angles[k - 1] > gap) {
      gap = angles[k] - angles[k - 1];
      start = angles[k];
    }
  }
  const double width = kTurn - gap;
  if (width >= 0.5 * kTurn - 1e-3) return std::nullopt;
  return AngleSector{start, width};
}

/// The clear angle between two sets of sectors, less the margin: the least gap on either side.
double ClearAngleByAngles(const std::vector<AngleSector>& a, const std::vector<AngleSector>& b) {
  double clear = kTurn;
  for (const AngleSector& sa : a) {
    for (const AngleSector& sb : b) {
      const double offset = std::fmod(sb.start - sa.start + 2.0 * kTurn, kTurn);
      clear = std::min({clear, offset - sa.width, kTurn - (offset + sb.width)});
    }
  }
  return clear - 1e-6;
}

/// One curve's arms from the apex: the other control points of the one or two parts there.
struct Arms {
  Point2D apex;
  std::vector<std::array<Point2D, 3>> parts;
};

/// Compares the sectors and the clear sine with the angles' answer, away from the thresholds
/// where the rounding of either may fall on the other side. True when the case was compared.
bool CompareWithAngles(const Arms& a, const Arms& b, double least) {
  std::vector<AngleSector> by_angles_a;
  std::vector<AngleSector> by_angles_b;
  std::vector<ArmSector> sectors_a;
  std::vector<ArmSector> sectors_b;
  bool all = true;
  for (const auto& [arms, by_angles, sectors] :
       {std::tie(a, by_angles_a, sectors_a), std::tie(b, by_angles_b, sectors_b)}) {
    for (const std::array<Point2D, 3>& part : arms.parts) {
      const std::optional<AngleSector> expected = SectorByAngles(arms.apex, part, least);
      const std::optional<ArmSector> sector = standin::pallund::SectorFrom(arms.apex, part, least);
      if (expected && std::fabs(expected->width - (0.5 * kTurn - 1e-3)) < 1e-9) return false;
      EXPECT_EQ(expected.has_value(), sector.has_value());
      if (!expected || !sector) {
        all = false;
        continue;
      }
      const double first = std::atan2(sector->first.y, sector->first.x);
      EXPECT_NEAR(std::remainder(first - expected->start, kTurn), 0.0, 1e-12);
      by_angles.push_back(*expected);
      sectors.push_back(*sector);
    }
  }
  if (!all) return true;
  const double clear = ClearAngleByAngles(by_angles_a, by_angles_b);
  if (std::fabs(clear - 1e-2) < 1e-9) return false;
  const std::optional<double> sine = standin::pallund::ClearSine(sectors_a, sectors_b);
  EXPECT_EQ(clear >= 1e-2, sine.has_value()) << clear;
  if (sine && clear >= 1e-2) {
    EXPECT_NEAR(*sine, std::sin(std::min(clear, 0.5 * std::numbers::pi)), 1e-12);
  }
  return true;
}

/// Arms of a cubic from an apex: from an end one part, from inside two.
Arms RandomArms(std::mt19937& random, Point2D apex, bool inside) {
  std::uniform_real_distribution<double> coordinate(-1.0, 1.0);
  std::bernoulli_distribution at_apex(0.15);
  auto point = [&] {
    return at_apex(random) ? apex
                           : Point2D{apex.x + coordinate(random), apex.y + coordinate(random)};
  };
  Arms arms{apex, {{point(), point(), point()}}};
  if (inside) arms.parts.push_back({point(), point(), point()});
  return arms;
}

TEST(ArmSectors, AgreeWithTheAnglesOfRandomArms) {
  std::mt19937 random(7);
  std::bernoulli_distribution inside(0.3);
  int compared = 0;
  for (int k = 0; k < 20000; ++k) {
    const Point2D apex{0.25 * k / 20000.0, -0.5};
    const Arms a = RandomArms(random, apex, inside(random));
    const Arms b = RandomArms(random, apex, inside(random));
    if (CompareWithAngles(a, b, 1e-9)) ++compared;
  }
  EXPECT_GT(compared, 19000);
}

TEST(ArmSectors, AgreeWithTheAnglesOfArmsThatLeaveNearlyTogether) {
  // Two narrow arms whose directions differ by a turn of every size down to almost none, round
  // the whole circle, so that the clear angle falls on both sides of its least and the sine is
  // taken small.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int compared = 0;
  int clear = 0;
  for (int k = 0; k < 20000; ++k) {
    const double direction = kTurn * unit(random);
    const double spread = std::pow(10.0, -6.0 * unit(random));  // each arm's own width
    const double apart = std::pow(10.0, -9.0 + 9.0 * unit(random));
    const Point2D apex{1.0 + unit(random), 2.0 - unit(random)};
    auto arm = [&](double angle, double width) {
      auto at = [&](double a, double r) {
        return Point2D{apex.x + r * std::cos(a), apex.y + r * std::sin(a)};
      };
      return std::array<Point2D, 3>{at(angle, 0.3), at(angle + width, 0.6), at(angle, 1.0)};
    };
    const Arms a{apex, {arm(direction, spread)}};
    const Arms b{apex, {arm(direction + spread + apart, spread)}};
    if (CompareWithAngles(a, b, 1e-9)) ++compared;
    std::vector<ArmSector> sa{*standin::pallund::SectorFrom(apex, a.parts[0], 1e-9)};
    std::vector<ArmSector> sb{*standin::pallund::SectorFrom(apex, b.parts[0], 1e-9)};
    if (standin::pallund::ClearSine(sa, sb)) ++clear;
  }
  EXPECT_GT(compared, 19900);
  // Two ninths of the gaps are wider than the least clear angle.
  EXPECT_GT(clear, 3500);
  EXPECT_LT(clear, 5500);
}

TEST(ArmSectors, RefuseWideShortOrOppositeArms) {
  const Point2D apex{0.0, 0.0};
  // Directions that spread over a half-turn, or exactly opposite ones.
  EXPECT_FALSE(standin::pallund::SectorFrom(apex, {{{1, 0}, {0, 1}, {-1, -0.01}}}, 1e-9));
  EXPECT_FALSE(standin::pallund::SectorFrom(apex, {{{1, 0}, {-1, 0}, {1, 0}}}, 1e-9));
  // A direction shorter than the least, and none at all.
  EXPECT_FALSE(standin::pallund::SectorFrom(apex, {{{1, 0}, {1e-10, 0}, {1, 1}}}, 1e-9));
  EXPECT_FALSE(standin::pallund::SectorFrom(apex, {{apex, apex, apex}}, 1e-9));
  // One direction: a sector of no width, which its own opposite does not meet.
  const std::optional<ArmSector> east =
      standin::pallund::SectorFrom(apex, {{{1, 0}, apex, {2, 0}}}, 1e-9);
  const std::optional<ArmSector> west =
      standin::pallund::SectorFrom(apex, {{{-1, 0}, apex, apex}}, 1e-9);
  ASSERT_TRUE(east && west);
  const std::vector<ArmSector> a{*east};
  const std::vector<ArmSector> b{*west};
  EXPECT_DOUBLE_EQ(standin::pallund::ClearSine(a, b).value_or(0.0), 1.0);
  // Sectors that overlap have no clear angle.
  const std::optional<ArmSector> north_east =
      standin::pallund::SectorFrom(apex, {{{1, 0}, {1, 1}, {0, 1}}}, 1e-9);
  ASSERT_TRUE(north_east);
  EXPECT_FALSE(standin::pallund::ClearSine(std::vector<ArmSector>{*north_east}, a));
}

}  // namespace
}  // namespace sarvello::test
