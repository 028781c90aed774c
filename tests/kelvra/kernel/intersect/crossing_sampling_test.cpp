// Seeded random checks against plain dense sampling: no true crossing of a line and a cubic,
// or of two cubics, is lost, whether the cubics are general, raised quadratics or straight,
// and whether the crossing lies inside or at an end; nothing that comes out is NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/curve_intersection.h"
#include "kelvra/kernel/intersect/line_cubic_roots.h"
#include "kelvra/kernel/progress.h"

namespace kelvra {
namespace {

using host::Cubic;

constexpr double kTol = 1e-6;
constexpr int kCases = 400;
/// A sampled crossing is matched by a reported one this close.
constexpr double kMatch = 1e-4;

enum class Shape { kGeneral, kRaisedQuadratic, kStraight };

class RandomCurves {
 public:
  explicit RandomCurves(unsigned seed) : engine_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(engine_); }
  Point2D Point() { return {Uniform(-5, 5), Uniform(-5, 5)}; }
  Cubic Curve(Shape shape) {
    switch (shape) {
      case Shape::kGeneral:
        return {Point(), Point(), Point(), Point()};
      case Shape::kRaisedQuadratic: {
        const Point2D q0 = Point(), q1 = Point(), q2 = Point();
        return {q0, q0 + (q1 - q0) * (2.0 / 3.0), q2 + (q1 - q2) * (2.0 / 3.0), q2};
      }
      case Shape::kStraight: {
        const Point2D a = Point(), b = Point();
        const double s = Uniform(-0.2, 0.6), u = Uniform(0.4, 1.2);
        return {a, host::Lerp(a, b, s), host::Lerp(a, b, u), b};
      }
    }
    return {};
  }

 private:
  std::mt19937 engine_;
};

struct Sampled {
  Point2D point;
  double slope;  // how steeply the crossing is made: near-tangent ones are left out
};

/// Crossings of the cubic with the segment a..b, found as sign changes of the distance from the
/// segment's line over dense samples of the curve.
std::vector<Sampled> SampleLineCrossings(const Cubic& c, Point2D a, Point2D b) {
  constexpr int kSamples = 20000;
  const Point2D d = b - a;
  const double length = host::Length(d);
  auto distance = [&](double t) { return host::Cross2D(d, c.At(t) - a) / length; };
  std::vector<Sampled> found;
  double previous = distance(0.0);
  for (int i = 1; i <= kSamples; ++i) {
    const double t1 = static_cast<double>(i) / kSamples;
    const double current = distance(t1);
    if ((previous < 0) != (current < 0)) {
      double lo = t1 - 1.0 / kSamples, hi = t1;
      for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        ((distance(mid) < 0) == (previous < 0) ? lo : hi) = mid;
      }
      const Point2D p = c.At(lo);
      const double s = host::Dot2D(p - a, d) / (length * length);
      const double slope = std::fabs(host::Cross2D(d / length, c.DerivativeAt(lo)));
      if (s > 1e-3 && s < 1 - 1e-3) found.push_back({p, slope});
    }
    previous = current;
  }
  return found;
}

bool Reported(const std::vector<Hit>& hits, Point2D p) {
  for (const Hit& hit : hits) {
    if (host::PointDistance(hit.point, p) < kMatch) return true;
  }
  return false;
}

void ExpectFinite(const Hits& hits) {
  for (const Hit& hit : hits.hits) {
    ASSERT_TRUE(std::isfinite(hit.t_a) && std::isfinite(hit.t_b) && host::IsFinite(hit.point));
  }
}

/// Which line-cubic method a check runs.
enum class Method { kRoots, kSubdivision };

Result<Hits> LineCubic(Method method, const Cubic& c, Point2D a, Point2D b) {
  return method == Method::kRoots ? IntersectLineCubicRoots(c, {a, b}, kTol)
                                  : IntersectLineCurve({a, b}, c, kTol);
}

void CheckLineCubicCrossings(Method method) {
  RandomCurves random(20240611);
  for (const Shape shape : {Shape::kGeneral, Shape::kRaisedQuadratic, Shape::kStraight}) {
    int checked = 0;
    for (int n = 0; n < kCases; ++n) {
      const Cubic c = random.Curve(shape);
      // Lines through a point of the curve, so that most of them cross it.
      const Point2D through = c.At(random.Uniform(0, 1));
      const Point2D dir = random.Point() - random.Point();
      const Point2D a = through - dir * random.Uniform(0.2, 1.0);
      const Point2D b = through + dir * random.Uniform(0.2, 1.0);
      const Result<Hits> found = LineCubic(method, c, a, b);
      ASSERT_TRUE(found.ok());
      ExpectFinite(*found);
      for (const Sampled& s : SampleLineCrossings(c, a, b)) {
        if (s.slope < 1e-2) continue;
        ++checked;
        EXPECT_TRUE(Reported(found->hits, s.point))
            << "shape " << static_cast<int>(shape) << " case " << n;
      }
    }
    EXPECT_GT(checked, kCases / 2);
  }
}

void CheckLineCubicEndCrossings(Method method) {
  RandomCurves random(7);
  for (const Shape shape : {Shape::kGeneral, Shape::kRaisedQuadratic, Shape::kStraight}) {
    for (int n = 0; n < kCases; ++n) {
      const Cubic c = random.Curve(shape);
      // A line that ends on the curve, and a line that meets the curve's own end.
      const Point2D on_curve = c.At(random.Uniform(0.05, 0.95));
      const Point2D from = on_curve + (random.Point() - random.Point());
      const Point2D across = c.p3 + (random.Point() - random.Point());
      for (const auto& [a, b, p] :
           {std::tuple{from, on_curve, on_curve}, std::tuple{c.p3 * 2.0 - across, across, c.p3}}) {
        const Result<Hits> found = LineCubic(method, c, a, b);
        ASSERT_TRUE(found.ok());
        EXPECT_TRUE(Reported(found->hits, p))
            << "shape " << static_cast<int>(shape) << " case " << n;
      }
    }
  }
}

TEST(CrossingSampling, NoLineCubicCrossingIsLostByTheRoots) {
  CheckLineCubicCrossings(Method::kRoots);
  CheckLineCubicEndCrossings(Method::kRoots);
}

// The subdivision against a line: the containment rays cross cubics this way.
TEST(CrossingSampling, NoLineCubicCrossingIsLostBySubdivision) {
  CheckLineCubicCrossings(Method::kSubdivision);
  CheckLineCubicEndCrossings(Method::kSubdivision);
}

/// Crossings of two cubics, from crossings of their dense polylines.
std::vector<Point2D> SampleCurveCrossings(const Cubic& a, const Cubic& b) {
  constexpr int kSegments = 600;
  std::vector<Point2D> pa, pb;
  for (int i = 0; i <= kSegments; ++i) {
    pa.push_back(a.At(static_cast<double>(i) / kSegments));
    pb.push_back(b.At(static_cast<double>(i) / kSegments));
  }
  std::vector<Point2D> found;
  for (int i = 0; i < kSegments; ++i) {
    const host::Box2D box_a = host::MinMaxOfPoints(pa[i], pa[i + 1]);
    for (int j = 0; j < kSegments; ++j) {
      if (!host::BoxesOverlap(box_a, host::MinMaxOfPoints(pb[j], pb[j + 1]))) continue;
      const auto cross = host::IntersectSegments(pa[i], pa[i + 1], pb[j], pb[j + 1]);
      if (!cross || cross->t_first < 0 || cross->t_first >= 1 || cross->t_second < 0 ||
          cross->t_second >= 1) {
        continue;
      }
      // Leave out grazing crossings, which the polylines may invent or miss.
      const Point2D da = pa[i + 1] - pa[i], db = pb[j + 1] - pb[j];
      if (std::fabs(host::Cross2D(da, db)) < 0.05 * host::Length(da) * host::Length(db)) continue;
      found.push_back(cross->point);
    }
  }
  return found;
}

TEST(CrossingSampling, NoCubicCubicCrossingIsLost) {
  RandomCurves random(99);
  const Shape shapes[] = {Shape::kGeneral, Shape::kRaisedQuadratic, Shape::kStraight};
  int checked = 0;
  for (int n = 0; n < kCases; ++n) {
    const Cubic a = random.Curve(shapes[n % 3]);
    const Cubic b = random.Curve(shapes[(n / 3) % 3]);
    const Result<Hits> hits = IntersectCurves(a, b, kTol);
    if (!hits.ok()) {
      // Only more separate crossings than the list keeps may leave the search undecided.
      EXPECT_EQ(hits.code(), Code::kUndecided) << n;
      continue;
    }
    ExpectFinite(*hits);
    for (const Point2D p : SampleCurveCrossings(a, b)) {
      ++checked;
      EXPECT_TRUE(Reported(hits->hits, p)) << "case " << n << " at " << p.x << "," << p.y;
    }
  }
  EXPECT_GT(checked, kCases / 4);
}

TEST(CrossingSampling, ALongSearchStopsWhenTheUserAsksAndAShortOneIsUntouched) {
  // Two arches a hair apart, at a tolerance finer than the hair: the pieces stay close all
  // along, so the search splits them many times before it can tell that they never meet.
  const Cubic arch{{0, 0}, {1, 1}, {2, 1}, {3, 0}};
  const Cubic above{{0, 1e-7}, {1, 1 + 1e-7}, {2, 1 + 1e-7}, {3, 1e-7}};
  const Cubic crossing{{0, 1}, {1, -1}, {2, 2}, {3, 0.5}};
  constexpr double kFine = 1e-9;
  const Progress stop_now{nullptr, [](void*) { return true; }, nullptr};
  const Result<Hits> long_free = IntersectCurves(arch, above, kFine);
  const Result<Hits> short_free = IntersectCurves(arch, crossing, kTol);
  const Result<Hits> long_stopped = IntersectCurves(arch, above, kFine, stop_now);
  const Result<Hits> short_stopped = IntersectCurves(arch, crossing, kTol, stop_now);
  ASSERT_TRUE(long_free.ok());
  EXPECT_TRUE(long_free->empty());
  EXPECT_EQ(long_stopped.code(), Code::kCancelled);
  ASSERT_TRUE(short_free.ok());
  ASSERT_TRUE(short_stopped.ok());
  EXPECT_EQ(short_stopped->hits, short_free->hits);
}

TEST(CrossingSampling, CubicsMeetingAtAnEnd) {
  RandomCurves random(3);
  for (int n = 0; n < kCases; ++n) {
    const Cubic a = random.Curve(Shape::kGeneral);
    Cubic b = random.Curve(n % 2 ? Shape::kGeneral : Shape::kStraight);
    b.p0 = a.At(random.Uniform(0.05, 0.95));  // B starts on A
    if (n % 3 == 0) b.p0 = a.p3;              // or at A's end
    const Result<Hits> hits = IntersectCurves(a, b, kTol);
    ASSERT_TRUE(hits.ok()) << n;
    ExpectFinite(*hits);
    EXPECT_TRUE(Reported(hits->hits, b.p0)) << "case " << n;
  }
}

}  // namespace
}  // namespace kelvra
