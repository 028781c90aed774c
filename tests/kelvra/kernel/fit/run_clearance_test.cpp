// The proof that a whole cubic keeps within a tolerance of a run of lines and arcs, checked
// against a dense measure of the distance to the run along the cubic.
#include "kelvra/kernel/fit/run_clearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kelvra/kernel/nearest/nearest_arc.h"

namespace kelvra {
namespace {

// A negative radius gives the opposite direction: Polar(-0.2, 0.0) is a shift by -0.2 in x, which
// the run with two radii relies on.
Point2D Polar(double radius, double angle) {
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// The three stored points come from the same centre, radius and angles as the arc itself, so they
// agree with it up to rounding. A negative sweep runs clockwise.
Segment ArcSegment(Point2D centre, double radius, double start, double sweep) {
  const auto at = [&](double angle) { return centre + Polar(radius, angle); };
  return Segment(
      Arc{centre, radius, start, sweep, at(start), at(start + 0.5 * sweep), at(start + sweep)});
}

// The vector must have length: a zero vector divides by zero and gives no finite direction.
Point2D Unit(Point2D v) { return v * (1.0 / std::hypot(v.x, v.y)); }

Point2D StartTangent(const Segment& element) {
  if (const Arc* arc = element.arc()) {
    const Point2D r = arc->start - arc->centre;
    // The tangent is the radius turned a quarter turn towards the sweep: from a radius of (1, 0),
    // a positive sweep heads (0, 1) and a negative one (0, -1).
    return Unit(arc->sweep < 0.0 ? Point2D{r.y, -r.x} : Point2D{-r.y, r.x});
  }
  return Unit(element.end() - element.start());
}

Point2D EndTangent(const Segment& element) {
  if (const Arc* arc = element.arc()) {
    const Point2D r = arc->end - arc->centre;
    return Unit(arc->sweep < 0.0 ? Point2D{r.y, -r.x} : Point2D{-r.y, r.x});
  }
  return Unit(element.end() - element.start());
}

double LengthOf(const Segment& element) {
  if (const Arc* arc = element.arc()) return std::fabs(arc->radius * arc->sweep);
  return std::hypot(element.end().x - element.start().x, element.end().y - element.start().y);
}

struct RunCase {
  const char* name;
  std::vector<Segment> elements;
};

std::vector<RunCase> Runs() {
  const Point2D c{3.0, -2.0};
  std::vector<RunCase> runs;
  runs.push_back({"two arcs", {ArcSegment(c, 2.0, 0.3, 0.6), ArcSegment(c, 2.0, 0.9, 0.5)}});
  runs.push_back(
      {"two arcs clockwise", {ArcSegment(c, 2.0, 1.4, -0.5), ArcSegment(c, 2.0, 0.9, -0.6)}});
  // The second centre lies 0.2 to the left and its radius is 0.2 larger, so both circles pass
  // through c + (1, 0) with the same tangent and the radius changes without a kink.
  runs.push_back({"three arcs, two radii",
                  {ArcSegment(c, 1.0, -0.4, 0.4), ArcSegment(c + Polar(-0.2, 0.0), 1.2, 0.0, 0.3),
                   ArcSegment(c + Polar(-0.2, 0.0), 1.2, 0.3, 0.4)}});
  // Two arcs whose joint turns by four degrees: a cubic strays most about the joint, where the
  // short pieces at the arcs' ends lie.
  const double corner = 0.3 + 0.6;
  // The centre is moved so that the second arc, starting at angle corner + 0.07, begins where the
  // first ends. Only the tangent jumps there, by 0.07 radians.
  const Point2D bent = c + Polar(2.0, corner) - Polar(2.0, corner + 0.07);
  runs.push_back({"two arcs at a corner",
                  {ArcSegment(c, 2.0, 0.3, 0.6), ArcSegment(bent, 2.0, corner + 0.07, 0.5)}});
  const Segment arc = ArcSegment(c, 1.5, 0.0, 0.8);
  // The arc starts at angle 0 and turns counter-clockwise, so its start tangent points straight
  // up, and a line from 0.7 below joins it smoothly.
  const Point2D into = arc.start() - Point2D{0.0, 0.7};
  runs.push_back({"line into an arc", {Segment(Line{into, arc.start()}), arc}});
  const Point2D out = arc.end() + 0.6 * EndTangent(arc);
  runs.push_back({"arc into a line", {arc, Segment(Line{arc.end(), out})}});
  return runs;
}

TEST(RunClearance, ProvesOnlyWhatTheDenseMeasureConfirms) {
  int proved = 0;
  int refused = 0;
  for (const RunCase& run : Runs()) {
    std::vector<NearestSearchEntry> entries;
    double total = 0.0;
    for (const Segment& element : run.elements) {
      entries.push_back(MakeNearestSearchEntry(element));
      total += LengthOf(element);
    }
    std::vector<double> shares{0.0};
    for (const Segment& element : run.elements) {
      shares.push_back(shares.back() + LengthOf(element) / total);
    }
    // The summed fractions may miss 1 by rounding, so the last border is set exactly.
    shares.back() = 1.0;
    // Shares that point the borders' search at the wrong place must not prove more.
    std::vector<double> misleading = shares;
    // Only the inner borders move, for example from 0.5 to 0.25. The ends stay at 0 and 1 and the
    // order still ascends.
    for (std::size_t i = 1; i + 1 < misleading.size(); ++i) misleading[i] = 0.5 * misleading[i];
    const Point2D p0 = run.elements.front().start();
    const Point2D p3 = run.elements.back().end();
    const double chord = std::hypot(p3.x - p0.x, p3.y - p0.y);
    const Point2D t0 = StartTangent(run.elements.front());
    const Point2D t3 = EndTangent(run.elements.back());
    for (const double arm : {0.3, 0.36, 0.4, 0.45}) {
      // With a push of 0 the cubic keeps the run's end tangents; the other values shift both inner
      // control points sideways off them.
      for (const double push : {0.0, 0.004, -0.01, 0.05}) {
        const Point2D normal0{-t0.y, t0.x};
        const Point2D normal3{-t3.y, t3.x};
        const Cubic cubic{p0, p0 + arm * chord * t0 + push * normal0,
                          p3 - arm * chord * t3 + push * normal3, p3};
        double dense = 0.0;
        std::int32_t nearest = 0;
        constexpr int kSteps = 4000;
        // The largest of 4001 samples can only fall short of the cubic's true deviation, so a
        // sound proof never fails against it.
        for (int k = 0; k <= kSteps; ++k) {
          const Result<double> d =
              DistanceToLineArcRun(cubic.At(1.0 * k / kSteps), run.elements, entries, nearest);
          ASSERT_TRUE(d);
          dense = std::max(dense, *d);
        }
        for (const std::vector<double>* params : {&shares, &misleading}) {
          // At 0.99 of the measured deviation any proof is wrong and fails the test. Above it
          // either answer is accepted, since a refusal claims nothing.
          for (const double tolerance : {0.99 * dense, 1.01 * dense, 1.3 * dense, 3.0 * dense}) {
            if (!RunHoldsCubic(cubic, run.elements, entries, *params, tolerance).holds) {
              ++refused;
              continue;
            }
            ++proved;
            EXPECT_LE(dense, tolerance) << run.name << " arm " << arm << " push " << push;
          }
        }
      }
    }
  }
  // Without these counts, a check that refused everything would pass the loop above.
  EXPECT_GT(proved, 0);
  EXPECT_GT(refused, 0);
}

TEST(RunClearance, ProvesACloseCubicOfTwoArcs) {
  // The usual cubic of a circle stretch lies within 3e-4 of the circle at this radius and sweep.
  const Point2D c{1.0, 1.0};
  const std::vector<Segment> run{ArcSegment(c, 2.0, 0.2, 0.5), ArcSegment(c, 2.0, 0.7, 0.4)};
  const std::vector<NearestSearchEntry> entries{MakeNearestSearchEntry(run[0]),
                                                MakeNearestSearchEntry(run[1])};
  // This is the usual arm for a circle stretch, 4/3 tan(sweep / 4) times the radius: about 0.61
  // for the joint sweep of 0.9 and radius 2.
  const double arm = 4.0 / 3.0 * std::tan(0.9 / 4.0) * 2.0;
  const Cubic cubic{run[0].start(), run[0].start() + arm * StartTangent(run[0]),
                    run[1].end() - arm * EndTangent(run[1]), run[1].end()};
  // One share per border, so three for two arcs. Both have the same radius, so the sweeps alone
  // give the middle one, 0.5 / 0.9.
  const std::vector<double> params{0.0, 0.5 / 0.9, 1.0};
  EXPECT_TRUE(RunHoldsCubic(cubic, run, entries, params, 1e-3).holds);
  // The cubic strays from the circle by roughly 2e-5, well inside 1e-3 but far beyond 1e-9.
  EXPECT_FALSE(RunHoldsCubic(cubic, run, entries, params, 1e-9).holds);
  // The shares must match the run.
  EXPECT_FALSE(RunHoldsCubic(cubic, run, entries, std::vector<double>{0.0, 1.0}, 1e-3).holds);
}

}  // namespace
}  // namespace kelvra
