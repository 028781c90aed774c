// Redundant point removal: which cubics become one or two lines, that the lines stay within the
// tolerance of the curve, and the host's export on bare arrays.
#include "kelvra/tracing/smoothing/redundant_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/path/path_segments.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::TestPath;

/// The largest distance from points of the cubic to the polyline.
double DepartureFromPolyline(const Cubic& curve, const std::vector<Point2D>& polyline) {
  // Each sample is projected onto each piece and clamped to the piece's ends. Neighbouring points
  // of the polyline must differ, since a piece of zero length would divide 0 by 0.
  double worst = 0.0;
  for (int i = 0; i <= 200; ++i) {
    const Point2D p = host::EvalCurvePoint(curve, i / 200.0);
    double nearest = 1e9;
    for (std::size_t k = 0; k + 1 < polyline.size(); ++k) {
      const Point2D d = polyline[k + 1] - polyline[k];
      const double t = std::clamp(Dot2D(p - polyline[k], d) / Dot2D(d, d), 0.0, 1.0);
      nearest = std::min(nearest, host::PointDistance(p, polyline[k] + d * t));
    }
    worst = std::max(worst, nearest);
  }
  return worst;
}

TEST(FlatCubicSplit, DecidesByTheHandles) {
  struct Case {
    const char* name;
    Cubic curve;
    double tolerance;
    FlatDecision decision;
  };
  const Case cases[] = {
      {"handles along the chord", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.01, FlatDecision::kFlat},
      {"a bow within the tolerance",
       {{0, 0}, {1, 0.001}, {2, 0.001}, {3, 0}},
       0.006,
       FlatDecision::kFlat},
      {"no handles", {{0, 0}, {0, 0}, {3, 0}, {3, 0}}, 0.01, FlatDecision::kFlat},
      {"a slight S, flat in halves",
       {{0, 0}, {1, 0.026}, {2, -0.02}, {3, 0}},
       0.01,
       FlatDecision::kFlatHalves},
      {"an arch", {{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 0.01, FlatDecision::kKeep},
      {"a handle bent by more than 45 degrees",
       {{0, 0}, {0.5, 0.6}, {2.5, 0.6}, {3, 0}},
       0.5,
       FlatDecision::kKeep},
      {"a short cubic turning its handles away",
       {{0, 0}, {0.002, 0.004}, {0.018, 0.004}, {0.02, 0}},
       0.01,
       FlatDecision::kKeep},
      {"a short cubic within one tolerance",
       {{0, 0}, {0.001, 0.001}, {0.004, 0.001}, {0.005, 0}},
       0.01,
       FlatDecision::kFlat},
      // A closed loop is a whole shape, not a point: it is kept unless its controls are tiny.
      {"a closed loop", {{0, 0}, {2, 2}, {-2, 2}, {0, 0}}, 0.01, FlatDecision::kKeep},
      {"a closed speck",
       {{0, 0}, {0.004, 0.004}, {-0.004, 0.004}, {0, 0}},
       0.01,
       FlatDecision::kFlat},
  };
  for (const Case& c : cases) {
    const FlatSplit split = FlatCubicSplit(c.curve, c.tolerance);
    EXPECT_EQ(split.decision, c.decision) << c.name;
    // The split point is read just for kFlatHalves. The curve is then measured against the two
    // lines that would replace it.
    if (split.decision == FlatDecision::kFlatHalves) {
      EXPECT_LE(DepartureFromPolyline(c.curve, {c.curve.p0, split.split_point, c.curve.p3}),
                c.tolerance)
          << c.name;
    }
  }
}

// Five elements become six while the slots fall from 15 to 12: the flat cubic trades three slots
// for one line, the S trades three for two lines, and the kept cubic and the arc keep theirs.
TEST(RemoveRedundantPoints, ReplacesFlatCubicsAndKeepsTheRest) {
  PathRecord path = TestPath({0, 0})
                        .Line({1, 0})
                        .Cubic({2, 0.001}, {3, 0.001}, {4, 0})  // flat
                        .Cubic({5, 0.026}, {6, -0.02}, {7, 0})  // flat in two halves
                        .Cubic({8, 1}, {9, 1}, {10, 0})         // kept
                        .Arc({11, 0}, 3.14159);                 // passes unchanged
  const PathRecord before = path;
  ASSERT_EQ(RemoveRedundantPoints(0.01, path), Code::kDone);
  EXPECT_EQ(path.element_count, 6);
  ASSERT_EQ(path.slot_count(), 1 + 1 + 1 + 2 + 3 + 4);  // the arc keeps its four slots
  const std::vector<ElementCode> codes(path.codes.begin(), path.codes.begin() + 5);
  EXPECT_EQ(codes, (std::vector<ElementCode>{ElementCode::kStart, ElementCode::kLineEnd,
                                             ElementCode::kLineEnd, ElementCode::kLineEnd,
                                             ElementCode::kLineEnd}));
  // The end point of a replaced cubic must survive exactly. Slot 3, between these two, is the
  // split point of the S, which this test does not pin down.
  EXPECT_EQ(path.point(2), (Point2D{4, 0}));
  EXPECT_EQ(path.point(4), (Point2D{7, 0}));
  // The kept cubic and the arc are copied slot for slot.
  EXPECT_TRUE(std::equal(path.points.end() - 7, path.points.end(), before.points.end() - 7));
  // There is one box per element, so their number must follow the new count, not the old five.
  EXPECT_EQ(path.element_boxes.size(), 6U);
}

TEST(RemoveRedundantPoints, LeavesShortPathsAlone) {
  PathRecord line = TestPath({0, 0}).Line({1, 0});
  const PathRecord before = line;
  EXPECT_EQ(RemoveRedundantPoints(0.01, line), Code::kDone);
  EXPECT_EQ(line.points, before.points);
  PathRecord broken = TestPath({0, 0}).Line({1, 0}).Line({2, 0});
  // An arc takes four slots, but only two are left from slot 1 on, so the codes cannot be read as
  // elements.
  broken.codes[1] = ElementCode::kArcCentre;
  EXPECT_EQ(RemoveRedundantPoints(0.01, broken), Code::kBadElement);
}

// A path as the export takes it, with raw 16-bit codes. In the rows below a line is coded 1 and a
// cubic 3, 3, 2, after a leading 0; the result is 10 for accepted input and -14 for refused input.
struct ExportCase {
  const char* name;
  std::vector<Point2D> points;
  std::vector<std::int16_t> codes;
  std::int16_t result;
  std::int32_t count;  // after the call
};

// Lines shorter than the tolerance are dropped: at 0.01 the node (0.001, 0) goes and (2, 0) stays,
// so three slots become two. When both lines are that short just the start slot is left, and the
// result is still 10.
TEST(BZ_RmRedundentPtsFromPath, WorksOnTheCallersArrays) {
  const ExportCase cases[] = {
      {"a closed single cubic stays", {{0, 0}, {2, 2}, {-2, 2}, {0, 0}}, {0, 3, 3, 2}, 10, 4},
      {"a flat cubic becomes a line",
       {{0, 0}, {1, 0.001}, {2, 0.001}, {3, 0}},
       {0, 3, 3, 2},
       10,
       2},
      {"a short line goes, the long one stays", {{0, 0}, {0.001, 0}, {2, 0}}, {0, 1, 1}, 10, 2},
      {"nothing left of elements all within the tolerance",
       {{0, 0}, {0.001, 0}, {0.001, 0.002}},
       {0, 1, 1},
       10,
       1},
      {"a single slot", {{0, 0}}, {0}, 10, 1},
      {"an invalid pair of codes", {{0, 0}, {1, 0}, {2, 0}}, {0, 5, 1}, -14, 3},
      {"a cubic cut short by the count", {{0, 0}, {1, 0}, {2, 0}}, {0, 3, 3}, -14, 3},
      {"a code beyond the table", {{0, 0}, {1, 0}}, {0, 99}, -14, 2},
      {"the long form", {{0, 0}, {1, 0}}, {8, 1}, -14, 2},
  };
  for (const ExportCase& c : cases) {
    // The export works in place on the arrays and the count, so each row is run on copies and its
    // originals remain for comparison.
    std::vector<Point2D> points = c.points;
    std::vector<std::int16_t> codes = c.codes;
    std::int32_t count = static_cast<std::int32_t>(points.size());
    EXPECT_EQ(BZ_RmRedundentPtsFromPath(points.data(), codes.data(), &count, 0.01), c.result)
        << c.name;
    EXPECT_EQ(count, c.count) << c.name;
    if (c.result != 10) {
      EXPECT_EQ(points, c.points) << c.name << ": the arrays are untouched";
      EXPECT_EQ(codes, c.codes) << c.name;
    }
  }
}

// These arrays hold the flat cubic that the table above reduces to two slots. A missing pointer
// returns 10, just like a success, so it is the unchanged count of 4 and code of 3 that show no
// work was done.
TEST(BZ_RmRedundentPtsFromPath, MissingArraysChangeNothing) {
  std::vector<Point2D> points{{0, 0}, {1, 0.001}, {2, 0.001}, {3, 0}};
  std::vector<std::int16_t> codes{0, 3, 3, 2};
  std::int32_t count = 4;
  EXPECT_EQ(BZ_RmRedundentPtsFromPath(nullptr, codes.data(), &count, 0.01), 10);
  EXPECT_EQ(BZ_RmRedundentPtsFromPath(points.data(), nullptr, &count, 0.01), 10);
  EXPECT_EQ(BZ_RmRedundentPtsFromPath(points.data(), codes.data(), nullptr, 0.01), 10);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(codes[1], 3);
}

}  // namespace
}  // namespace kelvra
