// Hatching one region: where the lines lie, which meetings with the outline count, and how the
// pieces join into strokes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kelvra/effects/pen_fill/fill_crossings.h"
#include "kelvra/effects/pen_fill/fill_params.h"
#include "kelvra/effects/pen_fill/generate_fill_path.h"
#include "kelvra/effects/pen_fill/hatch_region.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/region_nodes.h"
#include "tests/kelvra/effects/pen_fill/plot_capture.h"
#include "tests/support/document_test.h"

namespace sarvello::test {
namespace {

using host::Point2D;
using kelvra::FillPathParams;
using kelvra::RegionList;
using kelvra::RegionRecord;

// Plot units round points to 1/1016 inch.
constexpr double kPlotSlack = 0.002;

std::unique_ptr<RegionRecord> Polygon(const std::vector<Point2D>& points) {
  kelvra::PathRecord path;
  for (const Point2D& p : points) path.points.push_back(p);
  path.points.push_back(points.front());
  path.codes.assign(path.points.size(), kelvra::ElementCode::kLineEnd);
  path.codes.front() = kelvra::ElementCode::kStart;
  path.element_count = static_cast<std::int32_t>(points.size());
  path.element_boxes.resize(points.size());
  EXPECT_EQ(kelvra::ComputeElementBBoxes(path), kelvra::Code::kDone);
  return std::move(kelvra::PathToRegion(std::move(path)).value());
}

std::unique_ptr<RegionRecord> Square(double min, double max) {
  return Polygon({{min, min}, {max, min}, {max, max}, {min, max}});
}

/// A shape with its holes, kept whole for measuring while a copy is hatched.
struct Shape {
  std::vector<Point2D> outline;
  std::vector<std::vector<Point2D>> holes;

  std::unique_ptr<RegionRecord> Region() const {
    std::unique_ptr<RegionRecord> region = Polygon(outline);
    for (const auto& hole : holes) region->children.push_back(Polygon(hole));
    return region;
  }
};

/// Inside, on the outline, or off it by no more than the plot's rounding.
bool NearlyInside(Point2D p, const RegionList& regions) {
  for (Point2D nudge : {Point2D{0, 0}, Point2D{kPlotSlack, 0}, Point2D{-kPlotSlack, 0},
                        Point2D{0, kPlotSlack}, Point2D{0, -kPlotSlack}}) {
    const auto in = kelvra::PointInRegionList(p + nudge, regions);
    if (in.ok() && *in != kelvra::Containment::kOutside) return true;
  }
  return false;
}

class HatchRegionTest : public DocumentTest {
 protected:
  std::vector<PenRun> Hatch(std::unique_ptr<RegionRecord> region, double pen, double angle = 0.0) {
    PlotCapture capture;
    FillPathParams params = kelvra::InitFillPathParams(angle, pen, 0.001);
    params.plotter = kelvra::HostPenPlotter();
    EXPECT_EQ(kelvra::HatchRegion(params, std::move(region)), kelvra::Code::kDone);
    return capture.Runs();
  }
};

TEST_F(HatchRegionTest, SquareIsOneZigZagStrokeWithStraightConnectors) {
  // The unit square shrunk by three eighths of a 0.1 pen: 19 lines 0.05 apart, centred.
  const std::vector<PenRun> runs = Hatch(Square(0.0375, 0.9625), 0.1);
  ASSERT_EQ(runs.size(), 1u);
  const PenRun& stroke = runs.front();
  EXPECT_NEAR(stroke.front().x, 0.0375, kPlotSlack);
  EXPECT_NEAR(stroke.front().y, 0.95, kPlotSlack);
  EXPECT_NEAR(stroke.back().x, 0.9625, kPlotSlack);
  EXPECT_NEAR(stroke.back().y, 0.05, kPlotSlack);
  // 19 lines of 0.925 and 18 connectors of 0.05 along the sides.
  EXPECT_NEAR(RunLength(stroke), 18.475, 0.01);
  EXPECT_EQ(stroke.size(), 38u);
}

TEST_F(HatchRegionTest, LinesOnTheBoxEdgesAndThroughCornersCountOnlyWhereTheyCross) {
  // A pen of 0.125 puts lines exactly on every multiple of 0.0625, the box's edges included.
  struct Case {
    const char* name;
    std::vector<Point2D> outline;
    double line_y;  // a line that must be drawn from x0 to x1
    double x0, x1;
    std::vector<double> no_lines;  // heights where nothing may be drawn
  };
  const Case cases[] = {
      // Top and bottom edges lie on lines: the outline comes and goes on one side.
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0.5, 0.0, 1.0, {0.0, 1.0}},
      // Top and bottom corners touch a line; the side corners are crossed.
      {"diamond", {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}, 0.5, 0.0, 1.0, {0.0, 1.0}},
      // The step's edge on the line at 0.5 is met first where the outline leaves it upwards
      // (dropped), and last where it came up from below: it goes on to the other side, so the
      // line crosses there and runs on along the edge.
      {"step", {{0, 0}, {2, 0}, {2, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}, 0.5, 0.0, 2.0, {0.0, 1.0}},
      // The notch's floor on the line: the outline comes down to it and goes back up, so the
      // line passes along the floor without a crossing.
      {"notch",
       {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0.5}, {1, 0.5}, {1, 1}, {0, 1}},
       0.5,
       0.0,
       3.0,
       {0.0, 1.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PenRun> runs = Hatch(Polygon(c.outline), 0.125);
    bool found = false;
    for (const PenRun& run : runs) {
      for (std::size_t i = 1; i < run.size(); ++i) {
        const Point2D a = run[i - 1], b = run[i];
        const bool level = std::fabs(a.y - b.y) < kPlotSlack;
        for (double y : c.no_lines) {
          EXPECT_FALSE(level && std::fabs(a.y - y) < kPlotSlack && host::PointDistance(a, b) > 0.01)
              << "drawn at " << y;
        }
        if (level && std::fabs(a.y - c.line_y) < kPlotSlack &&
            std::fabs(std::min(a.x, b.x) - c.x0) < kPlotSlack &&
            std::fabs(std::max(a.x, b.x) - c.x1) < kPlotSlack) {
          found = true;
        }
      }
    }
    EXPECT_TRUE(found) << "no line from " << c.x0 << " to " << c.x1;
  }
}

TEST_F(HatchRegionTest, HatchStaysInsideAndCoversShapesAtAnyAngle) {
  const Shape shapes[] = {
      {{{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {}},
      // A U: the walk ends at the bottom of one leg, the other leg is a stroke of its own.
      {{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}},
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 1}, {1, 3}, {3, 3}, {3, 1}}}},
      {{{0, 1}, {1, 0}, {3, 0.5}, {2.5, 2}, {1.5, 1.2}}, {}},
  };
  const double pen = 0.05;
  const double spacing = pen / 2.0;
  for (const Shape& shape : shapes) {
    for (double degrees : {0.0, 30.0, 90.0, -45.0}) {
      SCOPED_TRACE(testing::Message() << "shape of " << shape.outline.size() << " at " << degrees);
      const std::vector<PenRun> runs =
          Hatch(shape.Region(), pen, degrees * std::numbers::pi / 180.0);
      RegionList measure(shape.Region());
      double length = 0.0;
      for (const PenRun& run : runs) {
        length += RunLength(run);
        for (std::size_t i = 1; i < run.size(); ++i) {
          const Point2D middle = (run[i - 1] + run[i]) * 0.5;
          EXPECT_TRUE(NearlyInside(middle, measure)) << middle.x << ", " << middle.y;
        }
      }
      // Lines a spacing apart cover the area; the connectors add a little.
      const double area =
          std::fabs(measure.front()->area) -
          (shape.holes.empty() ? 0.0 : std::fabs(measure.front()->children.front()->area));
      EXPECT_GT(length, 0.97 * area / spacing);
      EXPECT_LT(length, 1.1 * area / spacing);
    }
  }
}

TEST_F(HatchRegionTest, UShapeNeedsTwoStrokes) {
  const Shape u{{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, {}};
  EXPECT_EQ(Hatch(u.Region(), 0.1).size(), 2u);
}

TEST_F(HatchRegionTest, RegionsSmallerThanTheSpacingGetNoLines) {
  EXPECT_TRUE(Hatch(Polygon({{0, 0}, {2, 0}, {2, 0.04}, {0, 0.04}}), 0.1).empty());
  EXPECT_TRUE(Hatch(Polygon({{0, 0}, {0.04, 0}, {0.04, 2}, {0, 2}}), 0.1).empty());
}

TEST_F(HatchRegionTest, PenOfNoWidthIsRefused) {
  PlotCapture capture;
  for (double pen : {0.0, -0.1, 1e-8}) {
    const FillPathParams params = kelvra::InitFillPathParams(0.0, pen, 0.001);
    EXPECT_EQ(kelvra::HatchRegion(params, Square(0, 1)), kelvra::Code::kBadArgument) << pen;
  }
}

TEST(FillParamsTest, InsetIsThreeEighthsOfThePenUnlessBelowItsTolerance) {
  struct Case {
    double pen, inset, tolerance;
  };
  const Case cases[] = {
      {0.1, 0.0375, 0.001},      {0.01, 0.00375, 0.00075},
      {0.001, 0.000375, 0.0001}, {0.0002, 0.0, 0.0001},  // narrower than about 0.000267: no inset
      {0.0, 0.0, 0.0001},        {-0.1, 0.0, 0.001},  // the tolerance follows the size of the inset
  };
  for (const Case& c : cases) {
    const FillPathParams params = kelvra::InitFillPathParams(0.3, c.pen, 0.001);
    EXPECT_DOUBLE_EQ(params.inset, c.inset) << c.pen;
    EXPECT_DOUBLE_EQ(params.tolerance, c.tolerance) << c.pen;
    EXPECT_DOUBLE_EQ(params.LineSpacing(), c.pen / 2.0) << c.pen;
  }
}

}  // namespace
}  // namespace sarvello::test
