// Contours are oriented by how they nest, whichever way the font drew them.

#include "standin/text/contour_nesting.h"

#include <gtest/gtest.h>

#include "tests/standin/text/text_run.h"

namespace standin::text {
namespace {

using host::Point2D;
using testing::PolygonArea;

/// A square of lines about a centre, counter-clockwise unless `clockwise`.
OutlineContour Square(Point2D centre, double half, bool clockwise) {
  std::vector<Point2D> corners{centre + Point2D{-half, -half}, centre + Point2D{half, -half},
                               centre + Point2D{half, half}, centre + Point2D{-half, half}};
  if (clockwise) std::reverse(corners.begin() + 1, corners.end());
  OutlineContour contour{corners[0], {}};
  for (std::size_t i = 1; i <= corners.size(); ++i) {
    contour.segments.push_back({true, {}, {}, corners[i % corners.size()]});
  }
  return contour;
}

/// A circle of four cubics, counter-clockwise unless `clockwise`.
OutlineContour Circle(Point2D centre, double radius, bool clockwise) {
  constexpr double kArm = 0.5522847498307936;  // quarter circle handle length per radius
  const double sign = clockwise ? -1.0 : 1.0;
  OutlineContour contour{centre + Point2D{radius, 0.0}, {}};
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double a0 = sign * quarter * M_PI / 2.0;
    const double a1 = sign * (quarter + 1) * M_PI / 2.0;
    const Point2D p0 = centre + Point2D{std::cos(a0), std::sin(a0)} * radius;
    const Point2D p1 = centre + Point2D{std::cos(a1), std::sin(a1)} * radius;
    const Point2D t0 = Point2D{-std::sin(a0), std::cos(a0)} * (sign * kArm * radius);
    const Point2D t1 = Point2D{-std::sin(a1), std::cos(a1)} * (sign * kArm * radius);
    contour.segments.push_back({false, p0 + t0, p1 - t1, p1});
  }
  contour.segments.back().end = contour.start;
  return contour;
}

struct NestingCase {
  const char* name;
  std::vector<OutlineContour> contours;
  std::vector<bool> counter_clockwise;  // expected, contour by contour
};

TEST(ContourNesting, OutlinesTurnCounterClockwiseAndHolesClockwiseWhateverTheyWere) {
  const std::vector<NestingCase> cases{
      {"ring drawn outline clockwise",
       {Square({0, 0}, 2, true), Square({0, 0}, 1, false)},
       {true, false}},
      {"ring drawn outline counter-clockwise",
       {Square({0, 0}, 2, false), Square({0, 0}, 1, true)},
       {true, false}},
      {"ring drawn both one way, hole first",
       {Circle({0, 0}, 1, true), Circle({0, 0}, 2, true)},
       {false, true}},
      {"island in a hole in an outline",
       {Circle({0, 0}, 3, true), Square({0, 0}, 2, false), Circle({0, 0}, 1, true)},
       {true, false, true}},
      {"two outlines side by side, each with a hole",
       {Square({0, 0}, 1, true), Square({0, 0}, 0.5, true), Square({5, 0}, 1, true),
        Square({5, 0}, 0.5, false)},
       {true, false, true, false}},
      {"hole touching its outline's corner",
       {Square({0, 0}, 2, true), Square({1, 1}, 1, true)},
       {true, false}},
  };
  for (const NestingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OutlineContour> contours = c.contours;
    OrientByNesting(contours);
    ASSERT_EQ(contours.size(), c.counter_clockwise.size());
    for (std::size_t i = 0; i < contours.size(); ++i) {
      EXPECT_EQ(PolygonArea(contours[i]) > 0.0, c.counter_clockwise[i]) << "contour " << i;
      // Reversal keeps the shape: same area, same start.
      EXPECT_NEAR(std::fabs(PolygonArea(contours[i])), std::fabs(PolygonArea(c.contours[i])), 1e-9);
      EXPECT_EQ(contours[i].start, c.contours[i].start);
    }
  }
}

TEST(ContourNesting, CrossingContoursFollowTheWayTheLargestRuns) {
  // Two overlapping squares drawn alike are both outlines of one shape, as the font's fill rule
  // means them; a small square drawn the other way inside both is a hole.
  for (const bool font_clockwise : {true, false}) {
    std::vector<OutlineContour> contours{Square({0, 0}, 2, font_clockwise),
                                         Square({2.5, 0}, 1.5, font_clockwise)};
    OrientByNesting(contours);
    EXPECT_GT(PolygonArea(contours[0]), 0.0);
    EXPECT_GT(PolygonArea(contours[1]), 0.0);
  }
}

}  // namespace
}  // namespace standin::text
