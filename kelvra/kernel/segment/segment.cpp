/*
 * Splits a segment of whichever shape it holds and bounds its speed. An arc goes to its own split
 * functions, since its middle and radius must follow the given point; a line or cubic is split at
 * its computed point and then has the shared node overwritten.
 */
#include "kelvra/kernel/segment/segment.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

double SpeedBound(const Cubic& curve) {
  using host::Length;
  return 3.0 * std::max({Length(curve.p1 - curve.p0), Length(curve.p2 - curve.p1),
                         Length(curve.p3 - curve.p2)});
}

double SpeedBound(const Segment& segment) {
  if (const Line* line = segment.line()) return host::Length(line->end - line->start);
  // An arc's speed is constant, and radius or sweep may be negative: radius 2 with sweep -1.5
  // gives 3.
  if (const Arc* arc = segment.arc()) return std::fabs(arc->radius * arc->sweep);
  return SpeedBound(*segment.cubic());
}

std::pair<Segment, Segment> Segment::SplitAt(double t) const {
  return Visit([t](const auto& shape) -> std::pair<Segment, Segment> {
    const auto [head, tail] = shape.SplitAt(t);
    return {head, tail};
  });
}

std::pair<Segment, Segment> Segment::SplitAt(double t, host::Point2D at) const {
  if (const Arc* a = arc()) {
    const auto [head, tail] = a->SplitAt(t, at);
    return {head, tail};
  }
  auto [head, tail] = SplitAt(t);
  // A line's or cubic's halves meet at the computed point; the given one replaces it.
  if (Line* h = std::get_if<Line>(&head.shape_)) {
    h->end = at;
    std::get<Line>(tail.shape_).start = at;
  } else {
    // Only the shared node moves. The neighbouring controls stay, so a point off the curve can
    // change the tangents at the joint.
    std::get<Cubic>(head.shape_).p3 = at;
    std::get<Cubic>(tail.shape_).p0 = at;
  }
  return {head, tail};
}

Segment Segment::HeadAt(double t, host::Point2D at) const {
  if (const Arc* a = arc()) return a->HeadAt(t, at);
  return SplitAt(t, at).first;
}

Segment Segment::TailAt(double t, host::Point2D at) const {
  if (const Arc* a = arc()) return a->TailAt(t, at);
  return SplitAt(t, at).second;
}

}  // namespace kelvra
