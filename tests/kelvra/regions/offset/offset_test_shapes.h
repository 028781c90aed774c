#pragma once
// Shapes and measures for the offset tests: contour paths in the long form, exact offset
// elements, letter outlines from the installed fonts turned into lines and arcs, and distances
// measured without the code under test.

#include <span>
#include <string_view>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra::testing {

/// The long form of a short-form test path, with element boxes.
PathRecord LongForm(PathRecord path);

/// A counter-clockwise circle of radius 1 about the origin from (0, -1), as two arcs: the right
/// half about the origin and the left about (-kink, 0), so that where they meet the outline
/// turns clockwise by about `kink`. A short-form path.
PathRecord KinkedCircle(double kink);

/// The signed area (counter-clockwise positive) of a long-form path of lines and arcs taken as
/// closed, arcs by their exact segments.
double LongFormArea(const PathRecord& path);

/// The points of a long-form path of lines and arcs, `per_element` to an element, ends
/// included.
std::vector<Point2D> SampleLongForm(const PathRecord& path, int per_element);

/// An exact offset arc from `from` about `centre` turning by `sweep` (counter-clockwise > 0),
/// its radius signed for its direction of travel.
OffsetElement ArcFrom(Point2D from, Point2D centre, double sweep, bool ends_run = false);

/// A closed polygon as exact offset lines, one run each.
std::vector<OffsetElement> PolygonElements(std::initializer_list<Point2D> points);

/// The distance from p to an element, lines and arcs measured directly.
double DistanceToElement(Point2D p, const OffsetElement& element);
/// The distance from p to the nearest of the elements.
double DistanceToElements(Point2D p, std::span<const OffsetElement> elements);

/// A contour of a letter as lines and arcs: one run per node of the outline (a line node one
/// line, a curve node the arcs that follow it within `tolerance`).
struct LetterContour {
  std::vector<OffsetElement> elements;
  bool counter_clockwise = true;
};
/// Every contour of a word drawn at height 1 from the font's outlines, through the host's
/// copy as paths.
std::vector<LetterContour> LetterContours(std::string_view word, std::string_view font,
                                          double tolerance);

/// The same contour as a long-form path for the contour offset.
PathRecord LongFormOf(const LetterContour& contour);

/// The loops of a result buffer, split at the elements that end them.
std::vector<std::vector<OffsetElement>> SplitLoops(std::span<const OffsetElement> results);

}  // namespace kelvra::testing
