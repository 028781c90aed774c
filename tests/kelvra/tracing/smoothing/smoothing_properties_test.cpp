// The three passes of path smoothing over seeded random shapes: round blobs, waves, stars with
// sharp corners and chains of cubics. Every smoothed polyline keeps within twice the tolerance
// of its source both ways (a chain of cubics within two and a half), a closed path stays closed and
// an open one keeps its ends. A failure names the seed and the case. SARVELLO_PROPERTY_CASES sets
// how many cases each family runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/tracing/smoothing/arc_refit.h"
#include "kelvra/tracing/smoothing/redundant_points.h"
#include "kelvra/tracing/smoothing/segment_fitting.h"
#include "kelvra/tracing/smoothing/smoothing_tolerance.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

constexpr double kPi = std::numbers::pi;
constexpr int kDefaultCases = 40;
constexpr std::int16_t kSmoothness[] = {0, 50, 100};

int CaseCount() {
  const char* asked = std::getenv("SARVELLO_PROPERTY_CASES");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : kDefaultCases;
}

struct Shape {
  std::string what;
  PathRecord path;
};

PathRecord Polyline(const std::vector<Point2D>& points, bool closed) {
  TestPath path(points.front());
  for (std::size_t i = 1; i < points.size(); ++i) path.Line(points[i]);
  if (closed) path.Line(points.front());
  return path;
}

/// A round blob of radius about 1, as a polygon of 60 to 800 sides.
Shape Blob(std::mt19937& rng) {
  std::uniform_real_distribution<double> amplitude(0.0, 0.08);
  std::uniform_real_distribution<double> phase(0.0, 2 * kPi);
  std::uniform_int_distribution<int> sides(60, 800);
  double a[6] = {};
  double p[6] = {};
  for (int k = 2; k < 6; ++k) {
    a[k] = amplitude(rng);
    p[k] = phase(rng);
  }
  const int n = sides(rng);
  std::vector<Point2D> points;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n;
    double r = 1.0;
    for (int k = 2; k < 6; ++k) r += a[k] * std::cos(k * t + p[k]);
    points.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return {"blob of " + std::to_string(n) + " sides", Polyline(points, true)};
}

/// An open wave three inches long, sampled every 0.002 to 0.02 inch.
Shape Wave(std::mt19937& rng) {
  std::uniform_real_distribution<double> amplitude(0.0, 0.3);
  std::uniform_real_distribution<double> step(0.002, 0.02);
  const double a = amplitude(rng);
  const double b = amplitude(rng) / 3;
  const double dx = step(rng);
  std::vector<Point2D> points;
  for (double x = 0; x <= 3.0; x += dx) {
    points.push_back({x, a * std::sin(2 * x) + b * std::sin(5 * x + 1)});
  }
  return {"wave, step " + std::to_string(dx), Polyline(points, false)};
}

/// A star of 5 to 9 points with straight edges.
Shape Star(std::mt19937& rng) {
  std::uniform_int_distribution<int> tips(5, 9);
  std::uniform_real_distribution<double> inner(0.3, 0.8);
  const int n = tips(rng);
  const double r = inner(rng);
  std::vector<Point2D> points;
  for (int i = 0; i < 2 * n; ++i) {
    const double t = kPi * i / n;
    const double radius = i % 2 == 0 ? 1.0 : r;
    points.push_back({radius * std::cos(t), radius * std::sin(t)});
  }
  return {"star of " + std::to_string(n) + " tips", Polyline(points, true)};
}

/// A closed chain of 8 to 24 cubics round a wobbling circle, joined smoothly.
Shape CubicChain(std::mt19937& rng) {
  std::uniform_int_distribution<int> pieces(8, 24);
  std::uniform_real_distribution<double> wobble(-0.05, 0.05);
  const int n = pieces(rng);
  std::vector<double> radius(static_cast<std::size_t>(n));
  for (double& r : radius) r = 1.0 + wobble(rng);
  auto at = [&](int i) {
    const double t = 2 * kPi * i / n;
    const double r = radius[static_cast<std::size_t>(i % n)];
    return Point2D{r * std::cos(t), r * std::sin(t)};
  };
  const double k = 4.0 / 3.0 * std::tan(kPi / (2 * n));
  auto tangent = [&](int i) {
    const double t = 2 * kPi * i / n;
    return Point2D{-std::sin(t), std::cos(t)} * radius[static_cast<std::size_t>(i % n)];
  };
  TestPath path(at(0));
  for (int i = 0; i < n; ++i) {
    path.Cubic(at(i) + k * tangent(i), at(i + 1) - k * tangent(i + 1), at(i + 1));
  }
  return {"chain of " + std::to_string(n) + " cubics", path};
}

std::vector<Point2D> Samples(const PathRecord& path, int per_segment) {
  std::vector<Point2D> samples;
  for (const Segment& s : path.segments()) {
    for (int i = 0; i < per_segment; ++i)
      samples.push_back(s.At(static_cast<double>(i) / per_segment));
  }
  samples.push_back(path.points.back());
  return samples;
}

double DistanceToSamples(Point2D p, const std::vector<Point2D>& samples) {
  double nearest = 1e300;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const Point2D d = samples[i + 1] - samples[i];
    const double len = Dot2D(d, d);
    const double t = len > 0 ? std::clamp(Dot2D(p - samples[i], d) / len, 0.0, 1.0) : 0.0;
    nearest = std::min(nearest, host::PointDistance(p, samples[i] + d * t));
  }
  return nearest;
}

/// The larger of the two one-way distances between the paths, measured on samples.
double Departure(const PathRecord& a, const PathRecord& b) {
  const std::vector<Point2D> sa = Samples(a, 16);
  const std::vector<Point2D> sb = Samples(b, 16);
  double worst = 0.0;
  for (const Point2D& p : sa) worst = std::max(worst, DistanceToSamples(p, sb));
  for (const Point2D& p : sb) worst = std::max(worst, DistanceToSamples(p, sa));
  return worst;
}

Code Smooth(double tolerance, PathRecord& path) {
  for (Code (*pass)(double, PathRecord&) :
       {&RemoveRedundantPoints, &FitPathElements, &RefitCubicsAsArcs}) {
    if (const Code code = pass(tolerance, path); Failed(code)) return code;
  }
  return Code::kDone;
}

/// How far a smoothed path may stray, in tolerances. The fit holds the middle and the end of
/// every element it replaces to the tolerance; between them a refitted cubic may bulge a little
/// farther.
constexpr double kPolylineReach = 2.0;
constexpr double kCubicReach = 2.5;

void CheckFamily(Shape (*make)(std::mt19937&), std::uint32_t seed, double reach) {
  std::mt19937 rng(seed);
  for (int c = 0; c < CaseCount(); ++c) {
    const Shape shape = make(rng);
    for (const std::int16_t smoothness : kSmoothness) {
      std::ostringstream name;
      name << "seed " << seed << " case " << c << ": " << shape.what << ", smoothness "
           << smoothness;
      const double tolerance = SmoothingTolerance(smoothness);
      PathRecord path = shape.path;
      ASSERT_EQ(Smooth(tolerance, path), Code::kDone) << name.str();
      EXPECT_LE(Departure(shape.path, path), reach * tolerance) << name.str();
      if (PathEndsMeet(shape.path) && path.element_count > 1) {
        EXPECT_TRUE(PathEndsMeet(path)) << name.str();
      } else {
        EXPECT_EQ(path.points.front(), shape.path.points.front()) << name.str();
        EXPECT_NEAR(host::PointDistance(path.points.back(), shape.path.points.back()), 0.0, 1e-9)
            << name.str();
      }
    }
  }
}

TEST(SmoothingProperties, RoundBlobs) { CheckFamily(&Blob, 1, kPolylineReach); }
TEST(SmoothingProperties, Waves) { CheckFamily(&Wave, 2, kPolylineReach); }
TEST(SmoothingProperties, Stars) { CheckFamily(&Star, 3, kPolylineReach); }
TEST(SmoothingProperties, CubicChains) { CheckFamily(&CubicChain, 4, kCubicReach); }

}  // namespace
}  // namespace kelvra
