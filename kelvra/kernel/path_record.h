#pragma once
// The one in-memory form of a path that all of Kelvra's geometry works on: a run of slots
// (points) with an element code per slot, the path's box and one box per element.
//
// Short form: slot 0 holds the start point (code 0); a line adds one slot (1), a cubic three
// (3, 3, 2), an arc four (4 middle, 5 centre, 6 angles, 7 end). An element starts at the slot
// that holds the previous element's end. Long form: every element begins with its own start
// slot (8 line, 9 cubic, 10 arc) repeating the previous end.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/geometry_types.h"

namespace kelvra {

using host::Box2D;
using host::Cubic;
using host::Point2D;

class SegmentRange;

enum class ElementCode : std::int16_t {
  kStart = 0,
  kLineEnd = 1,
  kCubicEnd = 2,
  kControl = 3,
  kArcMiddle = 4,
  kArcCentre = 5,
  kArcAngles = 6,  // x: start angle, y: sweep, radians
  kArcEnd = 7,
  kLineStart = 8,  // long form only
  kCubicStart = 9,
  kArcStart = 10,
};
inline constexpr int kElementCodeCount = 11;

/// The type of an element is the code of the slot after its start slot.
enum class ElementType : std::int16_t { kLine = 1, kCubic = 3, kArc = 4 };

/// The slots of an element, its start slot included: a line's two ends, a cubic's four points,
/// and an arc's start, middle, centre, angles and end.
inline constexpr std::size_t kLineSlots = 2;
inline constexpr std::size_t kCubicSlots = 4;
inline constexpr std::size_t kArcSlots = 5;

struct PathRecord {
  std::vector<Point2D> points;     // one entry per slot
  std::vector<ElementCode> codes;  // the code of each slot
  Box2D box;                       // of the whole path; starts empty
  std::int32_t element_count = 0;
  /// One box per element; empty for a path kept without element boxes.
  std::vector<Box2D> element_boxes;

  std::int32_t slot_count() const { return static_cast<std::int32_t>(points.size()); }
  bool has_element_boxes() const { return !element_boxes.empty(); }
  ElementCode code(std::int32_t slot) const { return codes[static_cast<std::size_t>(slot)]; }
  Point2D point(std::int32_t slot) const { return points[static_cast<std::size_t>(slot)]; }

  /// The path's segments in order (kernel/path/path_segments.h).
  SegmentRange segments() const;
};

/// A position on a path: the start slot of an element and a parameter on it, 0 at the
/// element's start and 1 at its end.
struct PathPosition {
  std::int32_t slot = 0;
  double t = 0.0;
  friend constexpr bool operator==(const PathPosition&, const PathPosition&) = default;
};

}  // namespace kelvra
