// Offsets of real letter outlines, measured by sampling: every point of an exact offset lies at
// the distance from its source, and the raw contour offset moves every element by the distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/exact_offset.h"
#include "kelvra/regions/exact_offset/loop_trimming.h"
#include "kelvra/regions/offset/join_offset_segments.h"
#include "kelvra/regions/offset/offset_path_nodes.h"
#include "tests/kelvra/regions/offset/offset_test_shapes.h"
#include "tests/support/document_test.h"

namespace kelvra::testing {
namespace {

/// Curves become arcs within this.
constexpr double kArcTolerance = 1e-4;
constexpr double kFit = 0.001;
constexpr int kSamplesPerElement = 16;
/// Inside a run, neighbours that turn by less than the offset's line threshold are bridged by
/// a chord of the joint circle, which dips below the distance by at most a quarter of that
/// threshold (0.0033 / 4); every other point lies at the distance to rounding.
constexpr double kChordDip = 0.0033 / 4.0;

class LetterOffsetTest : public sarvello::test::DocumentTest {};

struct OffsetCase {
  const char* word;
  const char* font;
  double distance;  // positive moves left: into a counter-clockwise outline
};

/// Grid points this near the offset's edge are not judged.
constexpr double kEdgeMargin = 0.002;
constexpr int kGridSteps = 60;

/// The greatest departure from |distance| of the sampled result loops, the loops' areas, and
/// the grid points that the result covers where the true offset does not (extra) or leaves out
/// where it should cover them (missing).
struct Measured {
  double worst = 0.0;
  std::vector<double> areas;
  int extra = 0;
  int missing = 0;
  double cell_area = 0.0;
};

/// The points of a chain of elements, as a polygon.
std::vector<Point2D> Polygon(std::span<const OffsetElement> elements) {
  std::vector<Point2D> points;
  for (const OffsetElement& element : elements) {
    for (int k = 0; k < kSamplesPerElement; ++k) {
      points.push_back(
          EvalOffsetElement(element, static_cast<double>(k) / kSamplesPerElement).point);
    }
  }
  return points;
}

/// How often the polygon winds round p, counter-clockwise positive.
int Winding(Point2D p, const std::vector<Point2D>& polygon) {
  int winding = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point2D a = polygon[i];
    const Point2D b = polygon[(i + 1) % polygon.size()];
    const double side = host::Cross2D(b - a, p - a);
    if (a.y <= p.y && b.y > p.y && side > 0.0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0.0) --winding;
  }
  return winding;
}

enum class TrueOffset { kGrown, kShrunk, kBand };

/// Compares the result with the true offset on a grid over the source: the source's inside
/// with the band within |distance| of it added (grown) or taken away (shrunk), or the band
/// alone (an open source).
void JudgeCoverage(std::span<const OffsetElement> elements, double distance, TrueOffset truth,
                   const std::vector<std::vector<OffsetElement>>& loops, Measured& measured) {
  const std::vector<Point2D> source = Polygon(elements);
  std::vector<std::vector<Point2D>> results;
  for (const auto& loop : loops) results.push_back(Polygon(loop));
  host::Box2D box;
  for (const Point2D p : source) ExtendBBox(p, box);
  box = box.Grown(std::fabs(distance) + 0.01);
  measured.cell_area = box.Width() * box.Height() / (kGridSteps * kGridSteps);
  for (int i = 0; i <= kGridSteps; ++i) {
    for (int j = 0; j <= kGridSteps; ++j) {
      const Point2D p{box.min.x + box.Width() * i / kGridSteps,
                      box.min.y + box.Height() * j / kGridSteps};
      const double edge = DistanceToElements(p, elements) - std::fabs(distance);
      if (std::fabs(edge) < kEdgeMargin) continue;
      const bool inside_source = Winding(p, source) != 0;
      const bool expected = truth == TrueOffset::kBand    ? edge < 0.0
                            : truth == TrueOffset::kGrown ? inside_source || edge < 0.0
                                                          : inside_source && edge > 0.0;
      int winding = 0;
      for (const auto& polygon : results) winding += Winding(p, polygon);
      if (winding != 0 && !expected) ++measured.extra;
      if (winding == 0 && expected) ++measured.missing;
    }
  }
}
Measured MeasureOffset(std::span<const OffsetElement> elements, bool closed, int direction,
                       double distance) {
  OffsetBuffers buffers;
  for (const OffsetElement& element : elements) EXPECT_TRUE(buffers.AddElement(element));
  EXPECT_TRUE(
      OFP_OffsetPath(buffers, distance,
                     {.fit_tolerance = kFit,
                      .closed = closed,
                      .turn = (direction > 0 ? PathTurn::kCounterClockwise : PathTurn::kClockwise),
                      .join_style = JoinStyle::kRound,
                      .cap_style = CapStyle::kRound}));
  Measured measured;
  const std::vector<std::vector<OffsetElement>> loops = SplitLoops(buffers.results());
  const TrueOffset truth = !closed                    ? TrueOffset::kBand
                           : direction * distance < 0 ? TrueOffset::kGrown
                                                      : TrueOffset::kShrunk;
  JudgeCoverage(elements, distance, truth, loops, measured);
  for (const auto& loop : loops) {
    measured.areas.push_back(OFP_PathArea(loop));
    for (const OffsetElement& element : loop) {
      for (int k = 0; k <= kSamplesPerElement; ++k) {
        const Point2D p =
            EvalOffsetElement(element, static_cast<double>(k) / kSamplesPerElement).point;
        const double off = std::fabs(DistanceToElements(p, elements) - std::fabs(distance));
        measured.worst = std::max(measured.worst, off);
      }
    }
  }
  return measured;
}

TEST_F(LetterOffsetTest, ExactOffsetsLieAtTheirDistance) {
  const OffsetCase cases[] = {
      {"Sg&8", "DejaVu Sans", -0.03},  {"Sg&8", "DejaVu Sans", 0.03},
      {"Sg&8", "DejaVu Sans", -0.1},   {"Sg&8", "DejaVu Sans", 0.06},
      {"aRw@", "DejaVu Serif", -0.05}, {"aRw@", "DejaVu Serif", 0.02},
      {"CcGS", "DejaVu Sans", -0.2},   {"CcGS", "DejaVu Sans", -0.3},
      {"HkxW", "DejaVu Serif", 0.04},  {"HkxW", "DejaVu Serif", 0.06},
      {"mwM%", "DejaVu Sans", 0.055},  {"Sg&8", "DejaVu Sans", 0.08},
  };
  for (const OffsetCase& c : cases) {
    const std::vector<LetterContour> contours = LetterContours(c.word, c.font, kArcTolerance);
    ASSERT_GE(contours.size(), 4u) << c.word;
    for (std::size_t i = 0; i < contours.size(); ++i) {
      SCOPED_TRACE(std::string(c.word) + " contour " + std::to_string(i) + " distance " +
                   std::to_string(c.distance));
      const LetterContour& contour = contours[i];
      const double source = OFP_PathArea(contour.elements);
      const int direction = contour.counter_clockwise ? 1 : -1;
      const Measured measured = MeasureOffset(contour.elements, true, direction, c.distance);
      EXPECT_LT(measured.worst, kChordDip);
      // Pieces smaller than the smallest loop are dropped on purpose: what is missing must not
      // add up to more than a couple of them.
      EXPECT_EQ(measured.extra, 0);
      EXPECT_LT(measured.missing * measured.cell_area, 2 * kSmallestLoopArea);
      const bool grows = direction * c.distance < 0.0;
      if (grows) {
        // One outline larger than the source, of its orientation, and any holes it encloses.
        double largest = 0.0;
        for (const double area : measured.areas) {
          if (area * source > 0.0) largest = std::max(largest, std::fabs(area));
        }
        EXPECT_GT(largest, std::fabs(source));
      } else {
        for (const double area : measured.areas) {
          EXPECT_GT(area * source, 0.0);
          EXPECT_LT(std::fabs(area), std::fabs(source));
        }
      }
    }
  }
}

TEST_F(LetterOffsetTest, BandsOfOpenedLettersLieAtTheirDistance) {
  // Each contour opened by leaving out its last run: a band with round caps, crossing itself
  // wherever the letter comes close to itself.
  for (const double distance : {0.03, -0.08}) {
    const std::vector<LetterContour> contours =
        LetterContours("Sg&8", "DejaVu Sans", kArcTolerance);
    ASSERT_GE(contours.size(), 4u);
    for (std::size_t i = 0; i < contours.size(); ++i) {
      SCOPED_TRACE("contour " + std::to_string(i) + " distance " + std::to_string(distance));
      std::vector<OffsetElement> open = contours[i].elements;
      open.pop_back();
      while (!open.empty() && !open.back().ends_run) open.pop_back();
      ASSERT_FALSE(open.empty());
      const Measured measured = MeasureOffset(open, false, 1, distance);
      EXPECT_LT(measured.worst, kChordDip);
      EXPECT_EQ(measured.extra, 0);
      EXPECT_LT(measured.missing * measured.cell_area, 2 * kSmallestLoopArea);
      // One outline, running clockwise; every other loop is a hole that the band encloses.
      EXPECT_EQ(std::count_if(measured.areas.begin(), measured.areas.end(),
                              [](double area) { return area < 0.0; }),
                1);
    }
  }
}

TEST_F(LetterOffsetTest, ContourOffsetMovesEveryElementByTheDistance) {
  const std::vector<LetterContour> contours = LetterContours("Sg&8", "DejaVu Sans", kArcTolerance);
  ASSERT_GT(contours.size(), 4u);
  constexpr double kDistance = 0.04;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    SCOPED_TRACE("contour " + std::to_string(i));
    const PathRecord source = LongFormOf(contours[i]);
    const OffsetSide side = contours[i].counter_clockwise ? OffsetSide::kRight : OffsetSide::kLeft;
    Result<std::optional<PathRecord>> moved_found = OffsetPathNodes(side, kDistance, source);
    ASSERT_TRUE(moved_found.ok() && moved_found->has_value());
    PathRecord* moved = &**moved_found;
    // Element by element, every sampled point of the moved path lies at the distance from the
    // source element it came from.
    const std::vector<Point2D> sampled = SampleLongForm(*moved, kSamplesPerElement);
    std::size_t k = 0;
    for (const OffsetElement& element : contours[i].elements) {
      for (int s = 0; s <= kSamplesPerElement; ++s, ++k) {
        EXPECT_NEAR(DistanceToElement(sampled[k], element), kDistance, 1e-9);
      }
    }
    Result<PathRecord> joined =
        JoinOffsetSegments({kArcTolerance, false, CornerMode::kRound}, std::move(*moved));
    ASSERT_TRUE(joined.ok());
    // Joined, the path is one closed chain of lines and arcs.
    const std::vector<Point2D> ends = SampleLongForm(*joined, 1);
    for (std::size_t e = 1; e + 1 < ends.size(); e += 2) {
      EXPECT_LT(host::PointDistance(ends[e], ends[e + 1]), 1e-9) << "element " << e / 2;
    }
    EXPECT_LT(host::PointDistance(ends.back(), ends.front()), 1e-9);
  }
}

}  // namespace
}  // namespace kelvra::testing
