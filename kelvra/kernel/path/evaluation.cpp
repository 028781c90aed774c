/*
 * Evaluates points, unit tangents and second-order vectors, first for single segments and then for
 * positions on whole paths. The code kDegenerate drives the fallbacks: a cubic whose derivative
 * stalls turns to its control points, and an element without any tangent borrows one from its
 * neighbours. The side functions first move a position across a shared node to the adjoining
 * element and then evaluate an ordinary tangent there. All this exists twice, once walking the
 * slots of a PathRecord and once indexing a span of segments, so a rule changed in one family must
 * be changed in the other to keep their answers alike.
 */
#include "kelvra/kernel/path/evaluation.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

using evaluation_detail::InParameterWindow;
using evaluation_detail::IsOrder;

using evaluation_detail::kStalledDerivativeSq;
/// A point this near (squared) to a node stands on it.
constexpr double kOnNodeSq = 1e-12;

/// The direction between the curve point and a control point, where the derivative stalls.
Result<Point2D> StalledCubicTangent(const Cubic& curve, Point2D at, double t) {
  // Starting out degenerate lets each later candidate run only while none before it gave a
  // direction. If all of them coincide with the curve point, the code of the last attempt is
  // returned.
  Result<Point2D> tangent = Code::kDegenerate;
  if (t < 0.5) {
    // The nearest control point is tried only at the very end of the curve. At t = 0.3 the search
    // begins with p2.
    if (t < kPositionTolerance) tangent = UnitVectorBetween(at, curve.p1);
    if (!tangent) tangent = UnitVectorBetween(at, curve.p2);
    if (!tangent) tangent = UnitVectorBetween(at, curve.p3);
  } else {
    // The arguments swap places in this half, from control point to curve point, so the direction
    // still runs with increasing t.
    if (t > 1.0 - kPositionTolerance) tangent = UnitVectorBetween(curve.p2, at);
    if (!tangent) tangent = UnitVectorBetween(curve.p1, at);
    if (!tangent) tangent = UnitVectorBetween(curve.p0, at);
  }
  return tangent;
}

/// Looks along the path for the nearest element with a tangent, from the point-like element
/// at `slot`: forward to element starts for t < 0.5, else backward to element ends.
Result<Point2D> NeighbourTangent(const PathRecord& path, std::int32_t slot, double t) {
  const bool closed = PathEndsJoin(path);
  const bool forward = t < 0.5;
  // At most element_count - 1 neighbours are visited, so the walk round a closed path never comes
  // back to the element it left. A path of one element is degenerate at once.
  for (std::int32_t visit = 0; visit + 1 < path.element_count; ++visit) {
    Result<std::int32_t> next = Code::kDegenerate;
    if (forward) {
      next = NextElementStart(path, slot);
      // The last slot only ends an element, so reaching it means the path has run out and the walk
      // goes on at slot 0, if the path is closed.
      if (next && *next >= path.slot_count() - 1) {
        if (!closed) return Code::kDegenerate;
        next = 0;
      }
    } else if (slot == 0) {
      if (!closed) return Code::kDegenerate;
      next = LastElementStart(path);
    } else {
      next = PreviousElementStart(path, slot);
    }
    if (!next) return next.code();
    slot = *next;
    const Result<ElementRef> element = ElementAt(path, slot);
    if (!element) return element.code();
    Result<Point2D> tangent =
        EvalSegment(SegmentOf(*element), forward ? 0.0 : 1.0, EvalOrder::kTangent);
    // Only a degenerate neighbour is passed over; a tangent or any other error ends the search.
    if (tangent.code() != Code::kDegenerate) return tangent;
  }
  return Code::kDegenerate;
}

/// NeighbourTangent over a path's segments.
Result<Point2D> NeighbourSegmentTangent(std::span<const Segment> segments, bool closed,
                                        std::int32_t index, double t) {
  const auto count = static_cast<std::int32_t>(segments.size());
  const bool forward = t < 0.5;
  for (std::int32_t visit = 0; visit + 1 < count; ++visit) {
    if (forward) {
      if (index + 1 >= count && !closed) return Code::kDegenerate;
      // With three segments, going forward from index 2 leads to 0, and going backward from index
      // 0 leads to 2.
      index = index + 1 >= count ? 0 : index + 1;
    } else {
      if (index == 0 && !closed) return Code::kDegenerate;
      index = index == 0 ? count - 1 : index - 1;
    }
    Result<Point2D> tangent = EvalSegment(segments[static_cast<std::size_t>(index)],
                                          forward ? 0.0 : 1.0, EvalOrder::kTangent);
    if (tangent.code() != Code::kDegenerate) return tangent;
  }
  return Code::kDegenerate;
}

// False for every place when the span is empty, which is what lets callers read front() and back()
// after this test.
bool InSegments(std::span<const Segment> segments, PathPlace at) {
  return at.segment >= 0 && static_cast<std::size_t>(at.segment) < segments.size();
}

// Needs at least one segment.
bool SegmentEndsMeet(std::span<const Segment> segments) {
  return DistSquared(segments.front().start(), segments.back().end()) < kPathEndsMeetSq;
}

}  // namespace

Result<Point2D> EvalLineSegment(const Line& line, double t, EvalOrder order) {
  if (!IsOrder(order)) return Code::kBadArgument;
  // Answered before the length is looked at, so a line of no length still has a second order.
  if (order == EvalOrder::kSecond) return Point2D{};
  if (order == EvalOrder::kTangent && host::IsSamePoint(line.start, line.end)) {
    return Code::kDegenerate;
  }
  if (order == EvalOrder::kPoint) return line.At(t);
  // A line just longer than the point tolerance may still be too short for a direction.
  return UnitVectorBetween(line.start, line.end);
}

// The coefficients must belong to the same curve: the derivative is read from them, but the
// stalled case goes back to the control points.
Result<Point2D> EvalCubicSegment(const Cubic& curve, const host::PowerBasis* coefficients, double t,
                                 EvalOrder order) {
  if (!IsOrder(order)) return Code::kBadArgument;
  if (!coefficients) {
    // The local basis outlives the inner call, which gets a non-null pointer and so recurses no
    // further.
    const host::PowerBasis own = host::CopyCubic(curve);
    return EvalCubicSegment(curve, &own, t, order);
  }
  // The caller's coefficients are read where they lie rather than copied.
  const host::PowerBasis& c = *coefficients;
  const Point2D& a = c.a3;
  const Point2D& b = c.a2;
  switch (order) {
    case EvalOrder::kPoint:
      return PointOfPowerBasis(c, t);
    case EvalOrder::kSecond:
      // The second derivative of a3 t^3 + a2 t^2 + a1 t + a0, that is 6 a3 t + 2 a2.
      return (3.0 * t * a + b) * 2.0;
    default:
      break;
  }
  const Point2D d = DerivativeOfPowerBasis(c, t);
  const double length_sq = VectorLengthSquared(d);
  // A derivative of (3, 4) has squared length 25 and gives (0.6, 0.8). Dividing by a much shorter
  // one would magnify rounding into an arbitrary direction.
  if (length_sq > kStalledDerivativeSq) return d / std::sqrt(length_sq);
  return StalledCubicTangent(curve, PointOfPowerBasis(c, t), t);
}

// Whatever is neither a line nor a cubic is dereferenced as an arc, so a further kind of segment
// needs its own test before the last line.
Result<Point2D> EvalSegment(const Segment& segment, double t, EvalOrder order) {
  if (const Line* line = segment.line()) return EvalLineSegment(*line, t, order);
  if (const Cubic* cubic = segment.cubic()) return EvalCubicSegment(*cubic, nullptr, t, order);
  return EvalArcSegment(*segment.arc(), t, order);
}

namespace {

/// EvalPathAt on the element that starts at the slot, found already in a valid path.
Result<Point2D> EvalElementOfPath(const PathRecord& path, const ElementRef& element, double t,
                                  EvalOrder order) {
  t = std::clamp(t, 0.0, 1.0);
  const Result<Point2D> result = EvalSegment(SegmentOf(element), t, order);
  // An arc of no radius is degenerate for the second order too, but only tangents are borrowed
  // from neighbours.
  if (order != EvalOrder::kTangent || result.code() != Code::kDegenerate) return result;
  return NeighbourTangent(path, element.slot, t);
}

}  // namespace

Result<Point2D> EvalPathAt(const PathRecord& path, std::int32_t slot, double t, EvalOrder order) {
  if (PathIsInvalid(path) || !IsOrder(order) || !InParameterWindow(t)) return Code::kBadArgument;
  const Result<ElementRef> element = ElementAt(path, slot);
  if (!element) return element.code();
  return EvalElementOfPath(path, *element, t, order);
}

Result<Point2D> EvalPathAtSide(const PathRecord& path, PathPosition at, Point2D point,
                               ApproachSide side) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  const Result<ElementRef> element = ElementAt(path, at.slot);
  if (!element) return element.code();
  // Both flags come from the parameter as given, before the position is moved.
  const bool at_start = std::fabs(at.t) < kPositionTolerance;
  const bool at_end = std::fabs(at.t - 1.0) < kPositionTolerance;

  if (at_start && side == SideIncoming && DistSquared(point, element->start()) < kOnNodeSq) {
    if (at.slot > 0) {
      const Result<std::int32_t> previous = PreviousElementStart(path, at.slot);
      if (!previous) return previous.code();
      // The parameter 1.0 also steers the fallback: if the previous element is a point, EvalPathAt
      // searches further backward, still on the incoming side. The 0.0 used for the outgoing side
      // likewise keeps it searching forward.
      at = {*previous, 1.0};
    } else if (PathEndsMeet(path)) {
      // Slot 0 has a predecessor only when the ends meet. Otherwise the position stays put and the
      // first element's own tangent serves for the incoming side.
      const Result<std::int32_t> last = LastElementStart(path);
      if (!last) return last.code();
      at = {*last, 1.0};
    }
  } else if (at_end && side == SideOutgoing) {
    const Result<std::int32_t> last = LastElementStart(path);
    if (!last) return last.code();
    if (at.slot < *last) {
      const Result<std::int32_t> next = NextElementStart(path, at.slot);
      if (!next) return next.code();
      if (DistSquared(point, path.point(*next)) < kOnNodeSq) at = {*next, 0.0};
    } else if (PathEndsMeet(path) && DistSquared(point, path.point(0)) < kOnNodeSq) {
      at = {0, 0.0};
    }
  }
  // A position that was not moved may still lie outside the parameter window, and is refused here.
  return EvalPathAt(path, at.slot, at.t, EvalOrder::kTangent);
}

SideTangents EvalPathAtBothSides(const PathRecord& path, PathPosition at, Point2D point) {
  // Must stay the exact opposite of the at_start and at_end tests in EvalPathAtSide, or a position
  // at a node would get one tangent for both sides.
  const bool inside =
      std::fabs(at.t) >= kPositionTolerance && std::fabs(at.t - 1.0) >= kPositionTolerance;
  if (!inside) {
    return {EvalPathAtSide(path, at, point, SideIncoming),
            EvalPathAtSide(path, at, point, SideOutgoing)};
  }
  // Away from the element's ends neither side looks past it.
  Result<Point2D> tangent = Code::kBadArgument;
  if (!PathIsInvalid(path)) {
    // The element is looked up before the parameter is tested, so that errors come in the same
    // order as from EvalPathAtSide.
    const Result<ElementRef> element = ElementAt(path, at.slot);
    if (!element) {
      tangent = element.code();
    } else if (InParameterWindow(at.t)) {
      tangent = EvalElementOfPath(path, *element, at.t, EvalOrder::kTangent);
    }
  }
  return {tangent, tangent};
}

Result<Point2D> EvalPlace(std::span<const Segment> segments, bool closed, PathPlace at,
                          EvalOrder order) {
  if (!InSegments(segments, at) || !IsOrder(order) || !InParameterWindow(at.t)) {
    return Code::kBadArgument;
  }
  // A parameter of -0.00005 passes the window and is evaluated at 0.
  const double t = std::clamp(at.t, 0.0, 1.0);
  const Result<Point2D> result =
      EvalSegment(segments[static_cast<std::size_t>(at.segment)], t, order);
  if (order != EvalOrder::kTangent || result.code() != Code::kDegenerate) return result;
  return NeighbourSegmentTangent(segments, closed, at.segment, t);
}

// The flag `closed` reaches only the search for a neighbour's tangent in EvalPlace. Whether a side
// may step from one end of the path to the other is measured here from the end points.
Result<Point2D> EvalPlaceAtSide(std::span<const Segment> segments, bool closed, PathPlace at,
                                Point2D point, ApproachSide side) {
  if (!InSegments(segments, at)) return Code::kBadArgument;
  const auto last = static_cast<std::int32_t>(segments.size()) - 1;
  const Segment& segment = segments[static_cast<std::size_t>(at.segment)];
  const bool at_start = std::fabs(at.t) < kPositionTolerance;
  const bool at_end = std::fabs(at.t - 1.0) < kPositionTolerance;

  if (at_start && side == SideIncoming && DistSquared(point, segment.start()) < kOnNodeSq) {
    if (at.segment > 0) {
      // With three segments, the incoming side of {1, 0.0} becomes {0, 1.0}, and that of {0, 0.0}
      // becomes {2, 1.0} when the ends meet.
      at = {at.segment - 1, 1.0};
    } else if (SegmentEndsMeet(segments)) {
      at = {last, 1.0};
    }
  } else if (at_end && side == SideOutgoing) {
    if (at.segment < last) {
      const Segment& next = segments[static_cast<std::size_t>(at.segment) + 1];
      if (DistSquared(point, next.start()) < kOnNodeSq) at = {at.segment + 1, 0.0};
    } else if (SegmentEndsMeet(segments) &&
               DistSquared(point, segments.front().start()) < kOnNodeSq) {
      at = {0, 0.0};
    }
  }
  return EvalPlace(segments, closed, at, EvalOrder::kTangent);
}

}  // namespace kelvra
