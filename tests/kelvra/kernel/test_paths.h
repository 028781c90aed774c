#pragma once
// Short ways to write path records in tests: a start point, then lines, cubics and arcs.

#include <cmath>
#include <initializer_list>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path_record.h"

namespace kelvra::testing {

class TestPath {
 public:
  explicit TestPath(Point2D start) {
    path_.points = {start};
    path_.codes = {ElementCode::kStart};
  }
  TestPath& Line(Point2D end) {
    Add({end}, {ElementCode::kLineEnd});
    return *this;
  }
  TestPath& Cubic(Point2D c1, Point2D c2, Point2D end) {
    Add({c1, c2, end}, {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
    return *this;
  }
  /// An arc from the current end about `centre`, turning by `sweep` (counter-clockwise > 0).
  TestPath& Arc(Point2D centre, double sweep) {
    const Point2D from = path_.points.back();
    const double radius = std::hypot(from.x - centre.x, from.y - centre.y);
    const double start = std::atan2(from.y - centre.y, from.x - centre.x);
    auto at = [&](double angle) {
      return Point2D{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    Add({at(start + 0.5 * sweep), centre, {start, sweep}, at(start + sweep)},
        {ElementCode::kArcMiddle, ElementCode::kArcCentre, ElementCode::kArcAngles,
         ElementCode::kArcEnd});
    return *this;
  }
  /// Straight lines to each point in turn.
  TestPath& Lines(std::initializer_list<Point2D> ends) {
    for (const Point2D& end : ends) Line(end);
    return *this;
  }
  PathRecord Build() const {
    PathRecord path = path_;
    ComputeElementBBoxes(path);
    return path;
  }
  operator PathRecord() const { return Build(); }  // NOLINT(google-explicit-constructor)

 private:
  void Add(std::initializer_list<Point2D> points, std::initializer_list<ElementCode> codes) {
    path_.points.insert(path_.points.end(), points);
    path_.codes.insert(path_.codes.end(), codes);
    ++path_.element_count;
  }
  PathRecord path_;
};

/// Square A of the worked cases: (0,0), (2,0), (2,2), (0,2), back to (0,0).
inline PathRecord SquareA() { return TestPath({0, 0}).Lines({{2, 0}, {2, 2}, {0, 2}, {0, 0}}); }
/// The arch: the cubic (0,0), (1,1), (2,1), (3,0).
inline host::Cubic Arch() { return {{0, 0}, {1, 1}, {2, 1}, {3, 0}}; }

inline std::vector<int> CodesOf(const PathRecord& path) {
  std::vector<int> codes;
  for (ElementCode code : path.codes) codes.push_back(static_cast<int>(code));
  return codes;
}

}  // namespace kelvra::testing
