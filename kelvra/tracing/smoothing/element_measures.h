#pragma once
// What the segment fitting of a path knows about it, measured once: per element its lengths,
// end tangents, bulge and curvature; per slot the vector to the next slot and the turn there;
// and where each element starts.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using host::Cubic;
using host::Point2D;

/// Which way a cubic's handles lie from its chord.
enum class BulgeKind : std::int16_t {
  kLine = 0,
  kCShape = 1,  // both on one side (a zero product included)
  kSShape = 2,  // on opposite sides
};

struct ElementMeasure {
  double cumulative_length = 0.0;  // elements 0 .. this one
  Point2D start_tangent;           // unit, along the direction of travel
  Point2D end_tangent;
  Point2D start_vector;     // a line's own vector; a cubic's first handle
  Point2D end_vector;       // a line's own vector; a cubic's last handle, towards its end
  double joint_turn = 0.0;  // |turn| from the previous element's end tangent; 0 for the first
  double length = 0.0;      // a cubic's is a blend of its control polygon and its chord
  BulgeKind bulge_kind = BulgeKind::kLine;
  double bulge = 0.0;      // a cubic's signed distance of its farther handle from the chord
  double curvature = 0.0;  // a cubic's (own turn + joint turn) / length
};

/// The path's measures with the start slot of every element and, for every slot, the element
/// that starts there, so that neither needs a walk from the first slot.
struct PathMeasures {
  std::vector<ElementMeasure> elements;
  std::vector<std::int32_t> start_slots;  // by element number
  std::vector<std::int32_t> element_at;   // by slot: the element starting there, or -1
  std::vector<ElementType> types;         // by element number

  std::int32_t count() const { return static_cast<std::int32_t>(elements.size()); }
  const ElementMeasure& operator[](std::int32_t i) const {
    return elements[static_cast<std::size_t>(i)];
  }
  std::int32_t start_slot(std::int32_t element) const {
    return start_slots[static_cast<std::size_t>(element)];
  }
  ElementType type(std::int32_t element) const { return types[static_cast<std::size_t>(element)]; }
  /// The slot after an element's last slot, where the next one starts.
  std::int32_t end_slot(std::int32_t element) const;
};

/// The measures of a short-form path of lines and cubics. kDegenerate for a line of no length
/// or a cubic whose ends meet (squared lengths at most, resp. below, 1e-13); kBadElement for an
/// arc or for codes that do not form elements.
Result<PathMeasures> MeasureElements(const PathRecord& path);

/// A cubic's entry of the table, its cumulative length and joint turn left at 0;
/// kDegenerate when its ends meet.
Result<ElementMeasure> MeasureCubicElement(const Cubic& curve);

/// Per slot: the vector to the next slot (0 for the last) and the turn there, the signed turn
/// from the reversed incoming vector to the outgoing one: about pi for a straight continuation,
/// about 0 for a hairpin, 0 at the ends and where a vector is shorter than 1e-8. Control points
/// are slots like any other.
struct SlotGeometry {
  std::vector<Point2D> vectors;
  std::vector<double> turns;
  double turn(std::int32_t slot) const { return turns[static_cast<std::size_t>(slot)]; }
};
SlotGeometry ComputeSlotGeometry(const PathRecord& path);

}  // namespace kelvra
