#pragma once
// Where two exact offset elements meet: at most two points, each with its parameter on both
// elements. A tangency gives none.

#include <array>
#include <cstddef>
#include <optional>

#include "host/geometry_types.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

struct ElementHit {
  double t_first = 0.0;   // on the first element
  double t_second = 0.0;  // on the second element
  Point2D point;
};

struct ElementHits {
  static constexpr std::size_t kMost = 2;
  std::array<ElementHit, kMost> hits{};
  std::size_t count = 0;

  void Add(const ElementHit& hit) {
    if (count < kMost) hits[count++] = hit;
  }
  const ElementHit* begin() const { return hits.data(); }
  const ElementHit* end() const { return hits.data() + count; }
};

/// The meetings of two elements, in the order the kind of pair finds them: lines as the host's
/// segment meeting gives them (a shared stretch by its two ends), a line and an arc in the order
/// along the line, two arcs left of the centre line first.
ElementHits IntersectOffsetElements(const OffsetElement& first, const OffsetElement& second);

/// The arc's parameter at a point of its circle; none when the point lies off the arc's sweep
/// (with 1e-13 of slack at both ends). An arc of almost no sweep gives 0.5.
std::optional<double> OffsetArcParameter(Point2D point, const OffsetElement& arc);

}  // namespace kelvra
