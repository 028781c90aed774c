/*
 * Estimates segment lengths and adds them up between two places on a path. The same work is done
 * twice, once over a record addressed by slot and once over a span addressed by segment index;
 * both share the coincidence test and SegmentLength. Each sum first rules out coinciding places,
 * then a plain forward stretch within one element, and only then adds the rest of the first
 * element, the whole ones between and the part of the last.
 */
#include "kelvra/kernel/path/path_measure.h"

#include <cmath>

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

constexpr double kSameSideWeight = 0.42;
constexpr double kCrossedWeight = 0.21;

// Index 0 can only follow the last segment, and only when the path's ends meet. A single closed
// segment therefore follows itself, which makes its t = 1 and t = 0 one place.
bool SegmentFollows(std::span<const Segment> segments, std::int32_t a, std::int32_t b) {
  const auto count = static_cast<std::int32_t>(segments.size());
  if (a < 0 || b < 0 || a >= count || b >= count) return false;
  if (b > 0) return b - a == 1;
  return a == count - 1 &&
         DistSquared(segments.front().start(), segments.back().end()) < kPathEndsMeetSq;
}

/// Two places given by an element's index and a parameter coincide: on one element at the same
/// parameter, or the end of one element and the start of the element that follows it.
template <class Follows>
bool IndexedPlacesCoincide(std::int32_t a, double a_t, std::int32_t b, double b_t, double tolerance,
                           Follows&& follows) {
  if (a == b && std::fabs(a_t - b_t) < tolerance) return true;
  if (std::fabs(a_t - 1.0) < tolerance && std::fabs(b_t) < tolerance && follows(a, b)) {
    return true;
  }
  return std::fabs(b_t - 1.0) < tolerance && std::fabs(a_t) < tolerance && follows(b, a);
}

}  // namespace

// A control on the chord's line, or a chord of zero length, gives a product of 0 and counts as one
// side.
bool ControlsOnOneSide(const Cubic& curve) {
  const Point2D chord = curve.p3 - curve.p0;
  const double k1 = Cross2D(chord, curve.p1 - curve.p0);
  const double k2 = Cross2D(chord, curve.p2 - curve.p0);
  return !(k1 * k2 < 0.0);
}

double CubicLength(const Cubic& curve) {
  const double w = ControlsOnOneSide(curve) ? kSameSideWeight : kCrossedWeight;
  const double polygon = BZ_Distptpt(curve.p0, curve.p1) + BZ_Distptpt(curve.p1, curve.p2) +
                         BZ_Distptpt(curve.p2, curve.p3);
  return w * polygon + (1.0 - w) * BZ_Distptpt(curve.p0, curve.p3);
}

host::PowerBasis CubicCoefficients(const Cubic& curve) {
  const auto& [p0, p1, p2, p3] = curve;
  return {-1.0 * p0 + 3.0 * (p1 - p2) + p3, 3.0 * (p0 - 2.0 * p1 + p2), 3.0 * (p1 - p0), p0};
}

double SegmentLength(const Segment& segment) {
  if (const Line* line = segment.line()) return BZ_Distptpt(line->start, line->end);
  if (const Cubic* cubic = segment.cubic()) return CubicLength(*cubic);
  const Arc& arc = *segment.arc();
  // The sweep is signed by direction, in radians: radius 2 and sweep -pi/2 give a length of pi.
  return arc.radius * std::fabs(arc.sweep);
}

Result<double> ElementLength(const PathRecord& path, std::int32_t slot) {
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return SegmentLength(SegmentOf(*element));
}

bool PositionsCoincide(const PathRecord& path, PathPosition a, PathPosition b, double tolerance) {
  return IndexedPlacesCoincide(
      a.slot, a.t, b.slot, b.t, tolerance,
      [&](std::int32_t from, std::int32_t to) { return ElementFollows(path, from, to); });
}

Result<double> LengthBetweenPositions(const PathRecord& path, PathPosition a, PathPosition b) {
  if (PositionsCoincide(path, a, b, kPositionTolerance)) return 0.0;
  const Result<double> first = ElementLength(path, a.slot);
  if (!first) return first;
  // Forward within one element: no lap round the path.
  if (a.slot == b.slot && a.t < b.t) return (b.t - a.t) * *first;

  double length = (1.0 - a.t) * *first;
  auto step = [&](std::int32_t slot) -> Result<std::int32_t> {
    Result<std::int32_t> next = NextElementStart(path, slot);
    // The last slot can start no element, so reaching it means the path's end. Two short-form
    // lines have 3 slots; a next start of 2 equals 3 - 1 and wraps to 0.
    if (next && *next >= path.slot_count() - 1) return 0;  // taken as closed
    return next;
  };
  Result<std::int32_t> slot = step(a.slot);
  std::int32_t visited = 0;
  // The wrap makes the walk endless when b.slot is not the start of an element; the visit count
  // ends it, and the check below then reports kBadArgument.
  while (slot && *slot != b.slot && visited <= path.element_count) {
    const Result<double> whole = ElementLength(path, *slot);
    if (!whole) return whole;
    length += *whole;
    slot = step(*slot);
    ++visited;
  }
  if (!slot) return slot.code();
  if (*slot != b.slot) return Code::kBadArgument;
  const Result<double> last = ElementLength(path, b.slot);
  if (!last) return last;
  return length + b.t * *last;
}

bool PlacesCoincide(std::span<const Segment> segments, PathPlace a, PathPlace b, double tolerance) {
  return IndexedPlacesCoincide(
      a.segment, a.t, b.segment, b.t, tolerance,
      [&](std::int32_t from, std::int32_t to) { return SegmentFollows(segments, from, to); });
}

Result<double> LengthBetweenPlaces(std::span<const Segment> segments, PathPlace a, PathPlace b) {
  const auto count = static_cast<std::int32_t>(segments.size());
  const auto inside = [count](PathPlace place) {
    return place.segment >= 0 && place.segment < count;
  };
  if (PlacesCoincide(segments, a, b, kPositionTolerance)) return 0.0;
  // An empty span ends here at the latest, so `count` is at least 1 where the remainder is taken
  // below.
  if (!inside(a) || !inside(b)) return Code::kBadArgument;
  const auto length_of = [&](std::int32_t index) {
    return SegmentLength(segments[static_cast<std::size_t>(index)]);
  };
  const double first = length_of(a.segment);
  // Forward within one segment: no lap round the path.
  if (a.segment == b.segment && a.t < b.t) return (b.t - a.t) * first;

  double length = (1.0 - a.t) * first;
  // Taken as closed: the segment after the last is the first.
  for (std::int32_t index = (a.segment + 1) % count; index != b.segment;
       index = (index + 1) % count) {
    length += length_of(index);
  }
  return length + b.t * length_of(b.segment);
}

}  // namespace kelvra
