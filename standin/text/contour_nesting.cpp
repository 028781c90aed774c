#include "standin/text/contour_nesting.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "standin/text/outline_geometry.h"

namespace standin::text {

namespace {

/// Chords per cubic of the polygons that points are tested against.
constexpr int kStepsPerCurve = 16;
/// Points of a contour whose nesting is tested; spread along it.
constexpr std::size_t kSamplesPerContour = 7;

struct Measured {
  double area = 0.0;
  std::vector<host::Point2D> polygon;
};

/// How far inside its own contour a sample lies, as a share of the contour's size.
constexpr double kInwardShare = 1e-6;

/// Points just inside a contour, spread along it: the midpoints of edges of its polygon, moved
/// a hair inwards. A point there lies inside another contour exactly when the whole contour
/// does, also along an edge that the two share.
std::vector<host::Point2D> Samples(const Measured& contour) {
  std::vector<host::Point2D> samples;
  const std::vector<host::Point2D>& polygon = contour.polygon;
  const std::size_t n = polygon.size();
  host::Box2D box;
  for (const host::Point2D p : polygon) ExtendBBox(p, box);
  const double inward =
      (contour.area > 0.0 ? 1.0 : -1.0) * kInwardShare * host::PointDistance(box.min, box.max);
  const std::size_t stride = std::max<std::size_t>(1, n / kSamplesPerContour);
  for (std::size_t i = 0; i < n && samples.size() < kSamplesPerContour; i += stride) {
    const host::Point2D edge = polygon[(i + 1) % n] - polygon[i];
    const double length = host::Length(edge);
    if (length == 0.0) continue;
    const host::Point2D middle = host::Lerp(polygon[i], polygon[(i + 1) % n], 0.5);
    samples.push_back(middle + host::Perpendicular(edge) * (inward / length));
  }
  return samples;
}

/// Whether a contour is an outline by nesting: none when its points disagree.
std::optional<bool> IsOutlineByNesting(std::size_t index, const std::vector<Measured>& all) {
  const double own = std::fabs(all[index].area);
  std::optional<bool> outline;
  for (const host::Point2D sample : Samples(all[index])) {
    int depth = 0;
    for (std::size_t other = 0; other < all.size(); ++other) {
      // Only a larger contour can hold this one.
      if (other == index || std::fabs(all[other].area) <= own) continue;
      if (IsInsidePolygon(all[other].polygon, sample)) ++depth;
    }
    const bool even = depth % 2 == 0;
    if (outline && *outline != even) return std::nullopt;
    outline = even;
  }
  return outline;
}

}  // namespace

void OrientByNesting(std::vector<OutlineContour>& contours) {
  std::vector<Measured> measured;
  measured.reserve(contours.size());
  for (const OutlineContour& contour : contours) {
    measured.push_back({SignedArea(contour), Flattened(contour, kStepsPerCurve)});
  }
  const auto largest = std::max_element(
      measured.begin(), measured.end(),
      [](const Measured& a, const Measured& b) { return std::fabs(a.area) < std::fabs(b.area); });
  if (largest == measured.end()) return;
  const bool font_outlines_counter_clockwise = largest->area > 0.0;

  for (std::size_t i = 0; i < contours.size(); ++i) {
    const double area = measured[i].area;
    if (area == 0.0) continue;
    const bool counter_clockwise = area > 0.0;
    const bool outline = IsOutlineByNesting(i, measured)
                             .value_or(counter_clockwise == font_outlines_counter_clockwise);
    if (counter_clockwise != outline) contours[i] = Reversed(contours[i]);
  }
}

}  // namespace standin::text
