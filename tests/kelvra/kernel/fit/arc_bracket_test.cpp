// The bound that settles a cubic's distance from an arc between even samples, checked against
// a dense measure of the distance over the same stretch of the cubic.
#include "kelvra/kernel/fit/arc_bracket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/primitives/angles.h"

namespace kelvra {
namespace {

using deviation_detail::kSamples;

struct Case {
  const char* name;
  double radius;
  double sweep;        // of the arc
  double curve_sweep;  // of the circle stretch that the cubic follows, about the same middle
  double scale;        // the cubic's distance from the centre, as a share of the radius
  double bulge;        // moves the inner control points outward, as a share of the radius
};

Point2D Polar(double radius, double angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Arc ArcOf(const Case& c, double start) {
  const Point2D centre{3.0, -2.0};
  const auto at = [&](double angle) { return centre + Polar(c.radius, angle); };
  return Arc{
      centre, c.radius, start, c.sweep, at(start), at(start + 0.5 * c.sweep), at(start + c.sweep)};
}

/// The usual cubic of a circle stretch, scaled about the centre and bulged.
Cubic CubicOf(const Case& c, const Arc& arc) {
  const double middle = arc.start_angle + 0.5 * arc.sweep;
  const double from = middle - 0.5 * c.curve_sweep;
  const double to = middle + 0.5 * c.curve_sweep;
  const double r = c.radius * c.scale;
  const double arm = 4.0 / 3.0 * std::tan(c.curve_sweep / 4.0) * r;
  const Point2D p0 = Polar(r, from);
  const Point2D p3 = Polar(r, to);
  const Point2D along0{-std::sin(from), std::cos(from)};
  const Point2D along3{-std::sin(to), std::cos(to)};
  const double push = c.bulge * c.radius;
  const Point2D p1 = p0 + arm * along0 + push * Polar(1.0, from + c.curve_sweep / 3.0);
  const Point2D p2 = p3 - arm * along3 + push * Polar(1.0, to - c.curve_sweep / 3.0);
  return {arc.centre + p0, arc.centre + p1, arc.centre + p2, arc.centre + p3};
}

TEST(ArcBracket, SettlesOnlyWhatTheDenseMeasureConfirms) {
  const Case cases[] = {
      {"close", 1.0, 1.2, 1.0, 1.0, 0.0},
      {"offset", 1.0, 1.2, 1.0, 1.0007, 0.0},
      {"bulged", 1.0, 1.2, 1.0, 1.0, 0.003},
      {"small corner", 0.25, 1.5, 1.4, 0.998, 0.001},
      {"large", 20.0, 0.3, 0.25, 1.0, 0.00002},
      {"leaves the sector", 1.0, 0.8, 1.0, 1.0, 0.0},
      {"past a half turn", 1.0, 3.5, 3.0, 1.0, 0.0},
      {"inside", 1.0, 1.2, 1.1, 0.9995, -0.002},
  };
  int settled = 0;
  for (const Case& c : cases) {
    for (const double start : {0.0, 2.0, -2.9}) {
      for (const double direction : {1.0, -1.0}) {
        Case oriented = c;
        oriented.sweep *= direction;
        oriented.curve_sweep *= direction;
        const Arc arc = ArcOf(oriented, start);
        const Cubic cubic = CubicOf(oriented, arc);
        const NearestSearchEntry entry = MakeArcDirectionEntry(Segment(arc));
        for (int worst = 0; worst <= kSamples; ++worst) {
          const int low = std::max(worst - 1, 0);
          const int high = std::min(worst + 1, kSamples);
          double sampled = 0.0;
          for (int i = low; i <= high; ++i) {
            sampled = std::max(sampled, DistanceToArc(cubic.At(1.0 * i / kSamples), arc));
          }
          double dense = 0.0;
          bool inside = true;
          constexpr int kSteps = 400;
          for (int k = 0; k <= kSteps; ++k) {
            const double t = (low + (high - low) * 1.0 * k / kSteps) / kSamples;
            const ArcNearest nearest = NearestPointOnArc(cubic.At(t), arc);
            dense = std::max(dense, nearest.distance);
            inside = inside && nearest.t > 1e-6 && nearest.t < 1.0 - 1e-6;
          }
          // Just below the dense peak but above every sample the bound must not settle; the
          // others may.
          for (const double tolerance : {0.5 * (sampled + dense), dense, 1.01 * dense, 1e-3}) {
            if (!ArcHoldsCubicBetweenSamples(cubic, arc, entry, low, high, tolerance)) continue;
            ++settled;
            EXPECT_LE(dense, tolerance) << c.name << " start " << start << " at " << worst;
            EXPECT_TRUE(inside) << c.name << " start " << start << " at " << worst;
          }
        }
      }
    }
  }
  EXPECT_GT(settled, 0);
}

TEST(ArcBracket, SettlesACloseCubic) {
  const Case close{"close", 1.0, 1.2, 1.0, 1.0, 0.0};
  const Arc arc = ArcOf(close, 0.5);
  const Cubic cubic = CubicOf(close, arc);
  const NearestSearchEntry entry = MakeArcDirectionEntry(Segment(arc));
  EXPECT_TRUE(ArcHoldsCubicBetweenSamples(cubic, arc, entry, 15, 17, 1e-3));
  // Not an arc's own: one whose directions are made for a line sorts nothing.
  EXPECT_FALSE(ArcHoldsCubicBetweenSamples(cubic, arc, NearestSearchEntry{}, 15, 17, 1e-3));
  EXPECT_FALSE(ArcHoldsCubicBetweenSamples(cubic, arc, entry, 16, 16, 1e-3));
}

}  // namespace
}  // namespace kelvra
