// The nearest point of an arc, and of a run of lines and arcs by scan and by walk.
#include "kelvra/kernel/nearest/nearest_arc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "kelvra/kernel/fit/cubic_deviation.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

Point2D OnUnitCircle(double angle) { return {std::cos(angle), std::sin(angle)}; }

/// A run's directions, each made when a walk first asks for it; the rest stay empty.
class ReachedDirections final : public WalkEntrySource {
 public:
  explicit ReachedDirections(std::span<const Segment> run) : run_(run), made_(run.size()) {}
  const NearestSearchEntry& operator()(std::size_t i) const override {
    if (!made_[i]) made_[i] = MakeArcDirectionEntry(run_[i]);
    return *made_[i];
  }

 private:
  std::span<const Segment> run_;
  mutable std::vector<std::optional<NearestSearchEntry>> made_;
};

ArcNearest NearestOnUnitArc(Point2D q, double start, double sweep) {
  return NearestPointOnArc(q, Arc{{0, 0},
                                  1.0,
                                  start,
                                  sweep,
                                  OnUnitCircle(start),
                                  OnUnitCircle(start + 0.5 * sweep),
                                  OnUnitCircle(start + sweep)});
}

TEST(NearestPointOnArc, OnTheArcAndOffItsEnds) {
  struct Case {
    Point2D q;
    double start, sweep, t;
  };
  for (const Case& c : {
           // The upper half circle from angle 0: below the centre on either side.
           Case{{0.9, -0.5}, 0.0, kPi, 0.0},
           Case{{-0.9, -0.5}, 0.0, kPi, 1.0},
           Case{OnUnitCircle(-kPi / 4) * 2.0, -kPi / 2, kPi, 0.25},
           Case{OnUnitCircle(kPi / 3) * 0.5, kPi, -kPi, 2.0 / 3.0},
           // More than a half turn: 45 degrees into a sweep of 270.
           Case{OnUnitCircle(kPi / 4) * 3.0, 0.0, 1.5 * kPi, 1.0 / 6.0},
           Case{OnUnitCircle(1.6 * kPi) * 3.0, 0.0, 1.5 * kPi, 1.0},
           Case{OnUnitCircle(1.9 * kPi) * 3.0, 0.0, 1.5 * kPi, 0.0},
       }) {
    const ArcNearest nearest = NearestOnUnitArc(c.q, c.start, c.sweep);
    EXPECT_NEAR(nearest.t, c.t, 1e-12) << c.q.x << ", " << c.q.y;
    const Point2D expected = OnUnitCircle(c.start + c.t * c.sweep);
    EXPECT_NEAR(host::PointDistance(nearest.point, expected), 0.0, 1e-12);
    EXPECT_NEAR(nearest.distance, host::PointDistance(c.q, expected), 1e-12);
  }
}

TEST(NearestPointOnArc, CentreAndNoSweepAnswerTheStart) {
  const ArcNearest centre = NearestOnUnitArc({0, 0}, 0.3, 1.0);
  EXPECT_EQ(centre.t, 0.0);
  EXPECT_EQ(centre.point, OnUnitCircle(0.3));
  EXPECT_EQ(centre.distance, 1.0);
  const ArcNearest flat = NearestOnUnitArc(OnUnitCircle(0.3) * 2.0, 0.3, 0.0);
  EXPECT_EQ(flat.t, 0.0);
  EXPECT_TRUE(host::IsFinite(flat.point));
}

TEST(NearestPointOnArc, RandomArcsAgreeWithDenseSampling) {
  std::mt19937 random(119);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  std::uniform_real_distribution<double> sweep(-1.95 * kPi, 1.95 * kPi);
  for (int round = 0; round < 500; ++round) {
    const double start = angle(random);
    const double turn = sweep(random);
    const Point2D q = testing::RandomPoint(random, 2.0);
    const ArcNearest nearest = NearestOnUnitArc(q, start, turn);
    double sampled = 1e9;
    for (int i = 0; i <= 20000; ++i) {
      sampled = std::min(sampled, host::PointDistance(q, OnUnitCircle(start + turn * i / 20000.0)));
    }
    EXPECT_NEAR(nearest.distance, sampled, 1e-6) << round;
    EXPECT_NEAR(host::PointDistance(nearest.point, OnUnitCircle(start + nearest.t * turn)), 0.0,
                1e-9);
  }
}

/// Lines along the x axis from 0 to 2, a quarter arc up to (3, 1), and a line to (3, 3).
PathRecord LineArcPath() {
  return TestPath({0, 0}).Line({1, 0}).Line({2, 0}).Arc({2, 1}, kPi / 2).Line({3, 3});
}

/// Twice the radius out from the arc's centre, through its middle.
const Point2D kOffArcMiddle{2.0 + std::sqrt(2.0), 1.0 - std::sqrt(2.0)};

TEST(NearestPointOnLineArcRun, ScanFindsTheNearestSegmentAndTheFirstOfEqualOnes) {
  const std::vector<Segment> path = *ReadSegments(LineArcPath());
  const std::span<const Segment> run(path);
  const Result<PathNearest> on_arc = NearestPointOnLineArcRun(kOffArcMiddle, run.first(3), {});
  ASSERT_TRUE(on_arc);
  EXPECT_EQ(on_arc->segment, 2);
  EXPECT_NEAR(on_arc->t, 0.5, 1e-12);
  EXPECT_NEAR(on_arc->distance, 1.0, 1e-12);
  // (1, 1) is as near to the end of the first line as to the start of the second.
  const Result<PathNearest> joint = NearestPointOnLineArcRun({1, 1}, run, std::nullopt);
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->segment, 0);
  EXPECT_EQ(joint->t, 1.0);
}

TEST(NearestPointOnLineArcRun, WalkMovesToTheNeighbourThatHoldsThePoint) {
  const std::vector<Segment> path = *ReadSegments(LineArcPath());
  const std::span<const Segment> run(path);
  // From the first line forward across the second onto the arc.
  const Result<PathNearest> forward = NearestPointOnLineArcRun(kOffArcMiddle, run, 0);
  ASSERT_TRUE(forward);
  EXPECT_EQ(forward->segment, 2);
  EXPECT_NEAR(forward->t, 0.5, 1e-12);
  // From the last line backward; it stops at the start of the run.
  const Result<PathNearest> backward = NearestPointOnLineArcRun({-1, -1}, run.subspan(1), 2);
  ASSERT_TRUE(backward);
  EXPECT_EQ(backward->segment, 0);
  EXPECT_EQ(backward->t, 0.0);
  // A point whose nearest is the start of the segment ahead stops there.
  const Result<PathNearest> turned = NearestPointOnLineArcRun({1, 1}, run, 0);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->segment, 1);
  EXPECT_EQ(turned->t, 0.0);
  // Forward to the end of the run.
  const Result<PathNearest> last = NearestPointOnLineArcRun({3, 4}, run, 2);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->segment, 3);
  EXPECT_EQ(last->t, 1.0);
}

TEST(NearestPointOnLineArcRun, CubicsAndBadStartsAreRefused) {
  const std::vector<Segment> with_cubic =
      *ReadSegments(TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}));
  EXPECT_EQ(NearestPointOnLineArcRun({0, 1}, with_cubic, std::nullopt).code(), Code::kBadElement);
  // A walk that stays on the line before the cubic never reads it.
  EXPECT_TRUE(NearestPointOnLineArcRun({0.5, 1}, with_cubic, 0).ok());
  const std::vector<Segment> path = *ReadSegments(LineArcPath());
  EXPECT_EQ(NearestPointOnLineArcRun({0, 1}, {}, std::nullopt).code(), Code::kBadArgument);
  EXPECT_EQ(NearestPointOnLineArcRun({0, 1}, path, 4).code(), Code::kBadArgument);
  EXPECT_EQ(NearestPointOnLineArcRun({0, 1}, path, -1).code(), Code::kBadArgument);
  EXPECT_TRUE(WalkedDistanceToLineArcRun({0.5, 1}, with_cubic, 0).ok());
  EXPECT_EQ(WalkedDistanceToLineArcRun({0, 1}, {}, 0).code(), Code::kBadArgument);
  EXPECT_EQ(WalkedDistanceToLineArcRun({0, 1}, path, 4).code(), Code::kBadArgument);
  EXPECT_EQ(WalkedDistanceToLineArcRun({0, 1}, path, -1).code(), Code::kBadArgument);
}

Segment ArcSegment(Point2D centre, double radius, double start, double sweep) {
  const auto at = [&](double angle) { return centre + OnUnitCircle(angle) * radius; };
  return Arc{centre, radius, start, sweep, at(start), at(start + 0.5 * sweep), at(start + sweep)};
}

TEST(DistanceToLineArcRun, AnswersTheFullScanAndTheWalkExactly) {
  std::mt19937 random(23);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  // Sweeps of every kind: tiny, a half turn, nearly and exactly a full turn, both ways.
  const double sweeps[] = {1e-9, 0.3, kPi, 1.7 * kPi, 2.0 * kPi - 1e-8, 2.0 * kPi, 0.0};
  for (int round = 0; round < 300; ++round) {
    std::vector<Segment> run;
    std::vector<Point2D> probes;
    for (int k = 0; k < 6; ++k) {
      const Point2D centre = testing::RandomPoint(random, 3.0);
      if (unit(random) < 0.3) {
        run.push_back(Line{centre, testing::RandomPoint(random, 3.0)});
        continue;
      }
      const double radius = 0.1 + 2.0 * unit(random);
      const double start = angle(random);
      const double sweep = sweeps[random() % std::size(sweeps)] * (unit(random) < 0.5 ? -1 : 1);
      run.push_back(ArcSegment(centre, radius, start, sweep));
      // Points on the rays through the start, the end and the far side, and the centre.
      for (const double ray : {start, start + sweep, start + 0.5 * sweep + kPi}) {
        probes.push_back(centre + OnUnitCircle(ray) * (radius * 2.0 * unit(random)));
      }
      probes.push_back(centre);
      // And on the rays a hair either side of where a walk stops short of the arc's ends, of
      // the ends themselves, between the two, and just off the arc.
      for (const double stop : {-1e-3, 0.0, 5e-5, 1e-4, 0.9999, 0.99995, 1.0, 1.001}) {
        for (int hair = -4; hair <= 4; ++hair) {
          const double ray = start + sweep * (stop * (1.0 + hair * 1e-13));
          probes.push_back(centre + OnUnitCircle(ray) * (radius * (0.5 + unit(random))));
        }
      }
    }
    for (int i = 0; i < 20; ++i) probes.push_back(testing::RandomPoint(random, 4.0));
    std::vector<NearestSearchEntry> entries;
    std::vector<NearestSearchEntry> directions;
    std::vector<NearestSearchEntry> from_ends;  // made from the ends' directions
    for (const Segment& segment : run) {
      entries.push_back(MakeNearestSearchEntry(segment));
      directions.push_back(MakeArcDirectionEntry(segment));
      const Arc* arc = segment.arc();
      from_ends.push_back(arc ? MakeArcDirectionEntry(segment, OnUnitCircle(arc->start_angle),
                                                      OnUnitCircle(arc->start_angle + arc->sweep))
                              : MakeArcDirectionEntry(segment));
    }
    const Result<RunDistance> prepared = RunDistance::Of(run, entries);
    ASSERT_TRUE(prepared);
    for (const Point2D probe : probes) {
      const Result<PathNearest> full = NearestPointOnLineArcRun(probe, run, std::nullopt);
      ASSERT_TRUE(full);
      for (std::int32_t hint = 0; hint < static_cast<std::int32_t>(run.size()); ++hint) {
        std::int32_t nearest = hint;
        const Result<double> quick = DistanceToLineArcRun(probe, run, entries, nearest);
        ASSERT_TRUE(quick);
        ASSERT_EQ(*quick, full->distance) << round << " " << probe.x << ", " << probe.y;
        EXPECT_EQ(nearest, full->segment);
        // The same run checked once and measured from many points.
        std::int32_t prepared_nearest = hint;
        ASSERT_EQ(std::bit_cast<std::uint64_t>((*prepared)(probe, prepared_nearest)),
                  std::bit_cast<std::uint64_t>(*quick));
        EXPECT_EQ(prepared_nearest, nearest);
        // The walk's distance alone, as the walk that also gives the point measures it.
        const Result<double> walked = WalkedDistanceToLineArcRun(probe, run, hint);
        const Result<PathNearest> walk = NearestPointOnLineArcRun(probe, run, hint);
        ASSERT_TRUE(walked && walk);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*walked),
                  std::bit_cast<std::uint64_t>(walk->distance));
        // The walk that measures arcs by their directions where it can, with the entries'
        // directions alone or whole.
        for (const std::vector<NearestSearchEntry>* with : {&directions, &entries, &from_ends}) {
          const Result<double> quick_walk = WalkedDistanceToLineArcRun(probe, run, *with, hint);
          ASSERT_TRUE(quick_walk);
          ASSERT_EQ(std::bit_cast<std::uint64_t>(*quick_walk),
                    std::bit_cast<std::uint64_t>(walk->distance))
              << round << " " << probe.x << ", " << probe.y << " from " << hint;
        }
        // And with each direction made only when the walk reaches its segment.
        const ReachedDirections reached(run);
        const Result<double> lazy_walk = WalkedDistanceToLineArcRun(probe, run, reached, hint);
        ASSERT_TRUE(lazy_walk);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*lazy_walk),
                  std::bit_cast<std::uint64_t>(walk->distance))
            << round << " " << probe.x << ", " << probe.y << " from " << hint;
      }
      for (const Segment& segment : run) {
        if (const Arc* arc = segment.arc()) {
          ASSERT_EQ(std::bit_cast<std::uint64_t>(DistanceToArc(probe, *arc)),
                    std::bit_cast<std::uint64_t>(NearestPointOnArc(probe, *arc).distance));
        }
      }
    }
  }
}

TEST(MakeArcDirectionEntry, FromTheEndsDirectionsKeepsToTheAnglesOwn) {
  // Both ways, below and past a quarter and a half turn, and a hair inside the sorting limits.
  const double sweeps[] = {2e-7, 0.01, 1.0, 0.5 * kPi, 2.0, kPi, 4.0, 2.0 * kPi - 2e-7};
  const double starts[] = {0.0, 0.7, -2.5, 3.1, 40.0};
  for (const double start : starts) {
    for (const double magnitude : sweeps) {
      for (const double sweep : {magnitude, -magnitude}) {
        const Segment arc = ArcSegment({1.0, -2.0}, 3.0, start, sweep);
        const NearestSearchEntry own = MakeArcDirectionEntry(arc);
        const NearestSearchEntry derived =
            MakeArcDirectionEntry(arc, OnUnitCircle(arc.arc()->start_angle),
                                  OnUnitCircle(arc.arc()->start_angle + arc.arc()->sweep));
        EXPECT_EQ(derived.sorts_by_direction, own.sorts_by_direction);
        EXPECT_NEAR(derived.middle_direction.x, own.middle_direction.x, 1e-13) << start << sweep;
        EXPECT_NEAR(derived.middle_direction.y, own.middle_direction.y, 1e-13) << start << sweep;
        EXPECT_NEAR(derived.half_sweep_cosine, own.half_sweep_cosine, 1e-13) << start << sweep;
        EXPECT_NEAR(derived.inner_sweep_cosine, own.inner_sweep_cosine, 1e-13) << start << sweep;
      }
    }
  }
}

// A segment that is not a number answers NaN as the run's first and counts for nothing after
// it, whichever segment the search starts from and whether or not a far first segment's box
// already rules it out.
TEST(DistanceToLineArcRun, ASegmentThatIsNotANumberCountsAsInTheFullScan) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Segment far = Line{{50, 50}, {51, 50}};
  const Segment unknown = Line{{nan, 0}, {nan, 1}};
  const Segment near = Line{{0, 0}, {1, 0}};
  const Point2D probe{0.5, 0.25};
  for (const std::vector<Segment>& run :
       {std::vector<Segment>{far, unknown, near}, std::vector<Segment>{unknown, far, near},
        std::vector<Segment>{near, unknown, far}}) {
    const Result<PathNearest> full = NearestPointOnLineArcRun(probe, run, std::nullopt);
    ASSERT_TRUE(full);
    std::vector<NearestSearchEntry> entries;
    entries.reserve(run.size());
    for (const Segment& segment : run) entries.push_back(MakeNearestSearchEntry(segment));
    for (std::int32_t hint = 0; hint < 3; ++hint) {
      std::int32_t nearest = hint;
      const Result<double> quick = DistanceToLineArcRun(probe, run, entries, nearest);
      ASSERT_TRUE(quick);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(*quick), std::bit_cast<std::uint64_t>(full->distance))
          << hint;
      std::int32_t prepared_nearest = hint;
      EXPECT_EQ(
          std::bit_cast<std::uint64_t>((*RunDistance::Of(run, entries))(probe, prepared_nearest)),
          std::bit_cast<std::uint64_t>(full->distance))
          << hint;
    }
  }
}

// The refit stops at the first sample beyond its tolerance only where no later sample can be
// NaN: finite points and elements, their coordinates, centres and radii below 1e150.
TEST(DistanceToLineArcRun, ModerateRunsNeverMeasureNaN) {
  constexpr double kBig = 9e149;
  const Point2D huge{kBig, -kBig};
  const auto arc = [](Point2D centre, double radius, double start, double sweep) {
    const auto at = [&](double angle) { return centre + OnUnitCircle(angle) * radius; };
    return Segment(
        Arc{centre, radius, start, sweep, at(start), at(start + 0.5 * sweep), at(start + sweep)});
  };
  const std::vector<Segment> kinds = {
      Line{{1, 1}, {1, 1}},
      Line{huge, -huge},
      Line{{0, 0}, {1e-300, 0}},
      arc({0, 0}, 1.0, 0.5, 1.0),
      arc({0, 0}, 0.0, 0.0, 1.0),
      arc({2, 0}, 1.0, 0.3, 0.0),
      arc({0, 0}, 1.0, -1.0, 2.0 * kPi),
      arc(huge, kBig, 2.0, 1e-140),
      arc({0, 0}, kBig, -3.0, 4.0),
  };
  const std::vector<Point2D> probes = {
      {0, 0}, {1, 1}, huge, -huge, {kBig, kBig}, {2, 0}, {1e-300, 1e-300}, OnUnitCircle(1.0)};
  for (std::size_t a = 0; a < kinds.size(); ++a) {
    for (std::size_t b = 0; b < kinds.size(); ++b) {
      const std::vector<Segment> run = {kinds[a], kinds[b]};
      const std::vector<NearestSearchEntry> entries = {MakeNearestSearchEntry(run[0]),
                                                       MakeNearestSearchEntry(run[1])};
      for (const Point2D& probe : probes) {
        for (std::int32_t hint = 0; hint < 2; ++hint) {
          std::int32_t nearest = hint;
          const Result<double> distance = DistanceToLineArcRun(probe, run, entries, nearest);
          ASSERT_TRUE(distance);
          EXPECT_FALSE(std::isnan(*distance)) << a << " " << b << " at " << probe.x;
        }
      }
    }
  }
}

TEST(DistanceToLineArcRun, CubicsAndMismatchedEntriesAreRefused) {
  const std::vector<Segment> with_cubic =
      *ReadSegments(TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}));
  std::vector<NearestSearchEntry> entries;
  for (const Segment& segment : with_cubic) entries.push_back(MakeNearestSearchEntry(segment));
  std::int32_t nearest = 0;
  EXPECT_EQ(DistanceToLineArcRun({0, 1}, with_cubic, entries, nearest).code(), Code::kBadElement);
  EXPECT_EQ(DistanceToLineArcRun({0, 1}, with_cubic, std::span(entries).first(1), nearest).code(),
            Code::kBadArgument);
  EXPECT_EQ(WalkedDistanceToLineArcRun({0, 1}, with_cubic, std::span(entries).first(1), 0).code(),
            Code::kBadArgument);
  EXPECT_EQ(RunDistance::Of(with_cubic, entries).code(), Code::kBadElement);
  EXPECT_EQ(RunDistance::Of(with_cubic, std::span(entries).first(1)).code(), Code::kBadArgument);
  EXPECT_EQ(RunDistance::Of({}, {}).code(), Code::kBadArgument);
}

/// Runs of lines and arcs whose stored nodes stand off their circles, by nothing up to a
/// thousandth, as trimmed and merged arcs keep them, with a cubic wandering across each run's
/// rays; and a cubic through a small arc's centre.
struct LeapCase {
  std::vector<Segment> run;
  std::vector<NearestSearchEntry> entries;
  double leap = 0.0;  // the largest of the run
  Cubic curve;
};
std::vector<LeapCase> LeapCases(int count) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> angle(-kPi, kPi);
  const double gaps[] = {0.0, 1e-9, 1e-5, 1e-3};
  const auto nudge = [&](Point2D p, double gap) { return p + OnUnitCircle(angle(random)) * gap; };
  std::vector<LeapCase> cases;
  // A short line through the centre of a small arc, where the measure gives up its direction.
  LeapCase through_centre;
  through_centre.run.push_back(ArcSegment({0, 0}, 0.01, 0.3, 1.2));
  through_centre.curve = {{-1e-4, 2e-9}, {-1e-4 / 3, 2e-9}, {1e-4 / 3, 2e-9}, {1e-4, 2e-9}};
  cases.push_back(through_centre);
  for (int n = 0; n < count; ++n) {
    LeapCase c;
    const Point2D centre = testing::RandomPoint(random, 2.0);
    for (int k = 0; k < 3; ++k) {
      if (unit(random) < 0.2) {
        c.run.push_back(Line{testing::RandomPoint(random, 2.0), testing::RandomPoint(random, 2.0)});
        continue;
      }
      const Arc arc =
          *ArcSegment(centre + testing::RandomPoint(random, 0.3), 0.5 + unit(random), angle(random),
                      (0.2 + 1.6 * kPi * unit(random)) * (unit(random) < 0.5 ? -1 : 1))
               .arc();
      const double gap = gaps[random() % std::size(gaps)];
      c.run.push_back(Arc{arc.centre, arc.radius, arc.start_angle, arc.sweep, nudge(arc.start, gap),
                          arc.middle, nudge(arc.end, gap)});
    }
    c.curve = {
        centre + testing::RandomPoint(random, 2.0), centre + testing::RandomPoint(random, 3.0),
        centre + testing::RandomPoint(random, 3.0), centre + testing::RandomPoint(random, 2.0)};
    cases.push_back(std::move(c));
  }
  for (LeapCase& c : cases) {
    for (const Segment& segment : c.run) {
      c.entries.push_back(MakeNearestSearchEntry(segment));
      c.leap = std::max(c.leap, c.entries.back().leap);
    }
  }
  return cases;
}

double RunDistance(const LeapCase& c, Point2D point) {
  std::int32_t nearest = 0;
  return *DistanceToLineArcRun(point, c.run, c.entries, nearest);
}

TEST(DistanceLeap, BoundsTheRiseOfTheDistanceToARunAlongACubic) {
  constexpr int kSteps = 4000;
  constexpr int kReach = 40;
  int leaps_seen = 0;
  for (const LeapCase& c : LeapCases(150)) {
    std::vector<double> distance;
    std::vector<double> travelled{0.0};
    for (int k = 0; k <= kSteps; ++k) {
      const Point2D p = c.curve.At(static_cast<double>(k) / kSteps);
      distance.push_back(RunDistance(c, p));
      if (k > 0) {
        travelled.push_back(
            travelled.back() +
            host::PointDistance(p, c.curve.At(static_cast<double>(k - 1) / kSteps)));
      }
    }
    bool leaped = false;
    for (int i = 0; i <= kSteps; ++i) {
      for (int j = std::max(0, i - kReach); j <= std::min(kSteps, i + kReach); ++j) {
        // The chords travelled fall short of the curve's length: a harder bound.
        const double rise = distance[j] - distance[i];
        const double length = std::fabs(travelled[j] - travelled[i]);
        ASSERT_LE(rise, length + c.leap) << i << " " << j;
        if (rise > length + 1e-7) leaped = true;
      }
    }
    if (leaped) ++leaps_seen;
  }
  // The fixture holds the case: the distance leaps across rays where the nodes stand off.
  EXPECT_GT(leaps_seen, 5);
}

TEST(DistanceLeap, LetsTheTestAlongACubicAnswerAsTheFullMeasure) {
  int settled_early = 0;
  for (const LeapCase& c : LeapCases(300)) {
    const auto distance = [&](Point2D p) { return RunDistance(c, p); };
    const double measure = LargestDistanceAlong(c.curve, distance);
    for (const double tolerance : {std::nextafter(measure, 0.0), measure, 1.0001 * measure,
                                   1.01 * measure, 2.0 * measure, 0.99 * measure}) {
      int measured = 0;
      const auto counted = [&](Point2D p) {
        ++measured;
        return distance(p);
      };
      EXPECT_EQ(DistanceStaysWithin(c.curve, counted, tolerance, c.leap), measure <= tolerance)
          << tolerance;
      const int with_leap = measured;
      measured = 0;
      DistanceStaysWithin(c.curve, counted, tolerance, std::numeric_limits<double>::infinity());
      if (with_leap < measured) ++settled_early;
    }
  }
  EXPECT_GT(settled_early, 300);
}

}  // namespace
}  // namespace kelvra
