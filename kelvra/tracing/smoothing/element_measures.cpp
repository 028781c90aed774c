// The measures of a path's elements and slots for its segment fitting.

#include "kelvra/tracing/smoothing/element_measures.h"

#include <cmath>
#include <cstddef>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

// Compared with squared lengths, so it stands for a length of about 3.2e-7.
constexpr double kNoLengthSq = 1e-13;
/// Slot vectors shorter than this have no direction for the turn angle.
constexpr double kShortestSlotVector = 1e-8;
/// The share of the control polygon in a cubic's length estimate, by the side of its handles.
constexpr double kCShapeWeight = 0.42;
constexpr double kSShapeWeight = 0.21;

std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }

/// A handle, or its fallback to the other control when it has no length; a cubic that has
/// neither points along its chord.
Point2D HandleOrFallback(Point2D own, Point2D other, Point2D chord) {
  if (VectorLengthSquared(own) >= kNoLengthSq) return own;
  if (VectorLengthSquared(other) >= kNoLengthSq) return other;
  return chord;
}

Result<ElementMeasure> MeasureLine(Point2D start, Point2D end) {
  ElementMeasure m;
  m.start_vector = end - start;
  m.end_vector = m.start_vector;
  m.start_tangent = m.start_vector;
  // Normalizing works in place on the tangent, while start_vector and end_vector keep the line's
  // full length. It fails for a line without direction, which becomes kDegenerate.
  if (Failed(NormalizeVector(m.start_tangent))) return Code::kDegenerate;
  m.end_tangent = m.start_tangent;
  m.length = BZ_Distptpt(start, end);
  return m;
}

}  // namespace

// The end slot is shared with the next element: a cubic starting at slot 4 ends at slot 7, a line
// at slot 5. Arcs need no case because MeasureElements rejects them.
std::int32_t PathMeasures::end_slot(std::int32_t element) const {
  return start_slot(element) + (type(element) == ElementType::kLine ? 1 : 3);
}

Result<ElementMeasure> MeasureCubicElement(const Cubic& c) {
  const Point2D u = c.p3 - c.p0;
  // The divisions by the chord below rely on this check.
  if (VectorLengthSquared(u) < kNoLengthSq) return Code::kDegenerate;
  const Point2D a = HandleOrFallback(c.p1 - c.p0, c.p2 - c.p0, u);
  // This handle points backwards from p3, so its chord fallback is reversed too. Neither a nor b
  // can be without length after the fallbacks, which the tangent divisions need.
  const Point2D b = HandleOrFallback(c.p2 - c.p3, c.p1 - c.p3, -u);
  const double chord = host::Length(u);
  // The cross product over the chord length is the handle tip's signed distance from the chord.
  // For (0,0), (2,3), (8,-1), (10,0) the distances are 3 and -1, so the product is negative, the
  // shape is S and the bulge is 3.
  const double da = Cross2D(u, a) / chord;
  const double db = Cross2D(u, b) / chord;

  ElementMeasure m;
  const bool s_shape = da * db < 0.0;
  m.bulge_kind = s_shape ? BulgeKind::kSShape : BulgeKind::kCShape;
  const double w = s_shape ? kSShapeWeight : kCShapeWeight;
  m.bulge = std::fabs(da) > std::fabs(db) ? da : db;
  m.start_vector = a;
  m.end_vector = -b;
  m.start_tangent = a / host::Length(a);
  m.end_tangent = -b / host::Length(b);
  // With a control polygon of 14 and a chord of 10, a C shape gives 0.42 * 14 + 0.58 * 10 = 11.68
  // and an S shape 10.84. A straight cubic with evenly ordered controls gives exactly its chord.
  m.length = (host::PointDistance(c.p0, c.p1) + host::PointDistance(c.p1, c.p2) +
              host::PointDistance(c.p2, c.p3)) *
                 w +
             (1.0 - w) * chord;
  return m;
}

Result<PathMeasures> MeasureElements(const PathRecord& path) {
  if (path.slot_count() < 2 || path.code(0) != ElementCode::kStart) return Code::kBadElement;
  Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;

  PathMeasures measures;
  measures.elements.reserve(elements->size());
  // Control slots and the path's final point start no element and keep -1.
  measures.element_at.assign(path.points.size(), -1);
  double running = 0.0;
  for (const ElementRef& element : *elements) {
    Result<ElementMeasure> m = Code::kBadElement;
    switch (element.type) {
      case ElementType::kLine:
        m = MeasureLine(element.start(), element.end());
        break;
      case ElementType::kCubic:
        m = MeasureCubicElement(element.cubic());
        break;
      case ElementType::kArc:
        return Code::kBadElement;
    }
    if (!m) return m.code();
    running = running + m->length;
    m->cumulative_length = running;
    // count() is still the number of elements before this one, hence this element's own number;
    // the entry must be made before the push to elements below.
    measures.element_at[Index(element.slot)] = measures.count();
    measures.start_slots.push_back(element.slot);
    measures.types.push_back(element.type);
    measures.elements.push_back(*m);
  }
  for (std::size_t i = 0; i < measures.elements.size(); ++i) {
    ElementMeasure& m = measures.elements[i];
    if (i > 0) {
      m.joint_turn = std::fabs(TurnAngle(measures.elements[i - 1].end_tangent, m.start_tangent));
    }
    // The joint turn has to be set before this, as it is part of the curvature: an own turn of 0.6
    // and a joint turn of 0.2 over a length of 4 give 0.2. Lines keep 0.
    if (m.bulge_kind != BulgeKind::kLine) {
      m.curvature =
          (std::fabs(TurnAngle(m.start_tangent, m.end_tangent)) + m.joint_turn) / m.length;
    }
  }
  return measures;
}

SlotGeometry ComputeSlotGeometry(const PathRecord& path) {
  const std::size_t n = path.points.size();
  SlotGeometry geometry;
  geometry.vectors.assign(n, Point2D{});
  geometry.turns.assign(n, 0.0);
  // Writing the bound as i + 1 < n keeps an empty path from wrapping the unsigned count, and
  // leaves the last vector at zero.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    geometry.vectors[i] = path.points[i + 1] - path.points[i];
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Point2D in = geometry.vectors[i - 1];
    const Point2D out = geometry.vectors[i];
    // A slot beside a vector that is too short keeps the turn 0, which ChooseSplitSlot ranks as
    // the sharpest possible.
    if (host::Length(in) >= kShortestSlotVector && host::Length(out) >= kShortestSlotVector) {
      geometry.turns[i] = TurnAngle(-in, out);
    }
  }
  return geometry;
}

}  // namespace kelvra
