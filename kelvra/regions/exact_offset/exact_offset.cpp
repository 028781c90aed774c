#include "kelvra/regions/exact_offset/exact_offset.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "host/geometry.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/loop_trimming.h"

namespace kelvra {

namespace {

/// Distances at or below this leave a run as it is.
constexpr double kNoDistance = 1e-7;
/// Inside a run, neighbours whose moved ends are this close (distance x (1 - cos turn)) are
/// joined by a line.
constexpr double kRunLineJoin = 0.0033;
/// Ends of neighbouring elements this far apart, in x or in y, are not connected.
constexpr double kConnectedEnds = 1e-6;
/// Cross products of unit tangents at most this small are no turn.
constexpr double kNoTurn = 1e-7;
/// On the outer side of a turn within this.
constexpr double kOuterSide = 1e-8;
/// Distances at or above this take the left normal as the joint arc's first radius.
constexpr double kPositiveDistance = 1e-8;
/// Sweeps beyond a half turn by more than this are folded back.
constexpr double kHalfTurnSlack = 1e-8;
/// The miter of a reversal reaches this far.
constexpr double kMiterOfReversal = 1e7;
/// Room in the work array for each element, and beyond.
constexpr std::size_t kWorkPerElement = 3;
constexpr std::size_t kWorkExtra = 12;

Point2D LeftNormal(Point2D tangent) { return host::Perpendicular(tangent); }
Point2D RightNormal(Point2D tangent) { return {tangent.y, -tangent.x}; }

/// The host's arc splitting only appends the element at the end of the work array.
void AppendWorkElement(OffsetWorkArray& work, const OffsetElement& element) {
  work.push_back(element);
}

/// The arc about `centre` that turns from direction `from` to direction `to` (both unit), at
/// |distance|: counter-clockwise for a left turn, else clockwise. The radius's sign follows the
/// direction of travel, whichever side the distance moves to.
OffsetElement TurnArc(Point2D centre, Point2D from, double dot, double cross, double distance) {
  double start = AcosClamped(from.x);
  if (from.y < 0.0) start = kTwoPi - start;
  double sweep = AcosClamped(dot);
  if (cross < 0.0) sweep = -sweep;
  const double radius = cross <= 0.0 ? std::fabs(distance) : -std::fabs(distance);
  return OffsetElement::Arc(centre, radius, start, sweep);
}

/// The round joint: an arc about the shared point from one moved end to the other.
OffsetElement RoundJointArc(Point2D centre, Point2D t1, Point2D t2, double distance, double turn) {
  // Travel runs counter-clockwise for a left turn; the radius's sign says so, whichever side
  // the distance moves to.
  const double radius = turn <= 0.0 ? std::fabs(distance) : -std::fabs(distance);
  const bool left = distance >= kPositiveDistance;
  const double start = LineAngleOf(left ? LeftNormal(t1) : RightNormal(t1));
  const double end = LineAngleOf(left ? LeftNormal(t2) : RightNormal(t2));
  double sweep = end - start;
  if (sweep * radius > 0.0) sweep += sweep > 0.0 ? -kTwoPi : kTwoPi;
  if (sweep > kPi + kHalfTurnSlack) sweep -= kTwoPi;
  if (sweep < -kPi - kHalfTurnSlack) sweep += kTwoPi;
  return OffsetElement::Arc(centre, radius, start, sweep);
}

/// The work array's first size, as the offset has always sized it.
std::size_t WorkRoom(std::size_t elements) { return kWorkPerElement * elements + kWorkExtra; }

void OffsetClosedPath(std::span<const OffsetElement> elements, double distance,
                      double fit_tolerance, PathTurn turn, JoinStyle join_style,
                      OffsetWorkArray& work) {
  if (static_cast<int>(turn) * distance > 0.0) {
    const Extent extent = ElementBufferExtent(elements);
    if (std::fabs(distance) > 0.5 * extent.width || std::fabs(distance) > 0.5 * extent.height) {
      return;  // the offset shrinks the path to nothing
    }
  }
  OffsetElementRuns(elements, distance, fit_tolerance, join_style, work);
  OFP_JointOffset(elements.back(), elements.front(), distance, join_style, work, fit_tolerance);
}

JoinStyle CapJoint(CapStyle cap) {
  switch (cap) {
    case CapStyle::kButt:
      return JoinStyle::kBevel;
    case CapStyle::kRound:
      return JoinStyle::kRound;
    default:
      return JoinStyle::kSquare;
  }
}

/// The band about an open path: its left side forward, the far cap, its right side backward
/// and the cap at its start.
void OffsetOpenPath(std::span<const OffsetElement> elements, double distance, double fit_tolerance,
                    CapStyle cap_style, OffsetWorkArray& work) {
  const double half_width = std::fabs(distance);
  const JoinStyle cap = CapJoint(cap_style);
  OffsetElementRuns(elements, half_width, fit_tolerance, JoinStyle::kRound, work);
  OFP_JointOffset(elements.back(), ReverseOffsetElement(elements.back()), half_width, cap, work,
                  fit_tolerance);
  OffsetWorkArray other_side;
  other_side.reserve(work.capacity());
  OffsetElementRuns(elements, -half_width, fit_tolerance, JoinStyle::kRound, other_side);
  for (auto it = other_side.rbegin(); it != other_side.rend(); ++it) {
    AppendWorkElement(work, ReverseOffsetElement(*it));
  }
  OFP_JointOffset(ReverseOffsetElement(elements.front()), elements.front(), half_width, cap, work,
                  fit_tolerance);
}

}  // namespace

bool OFP_OffsetPath(OffsetBuffers& buffers, double distance, const OffsetPathOptions& options) {
  const std::span<const OffsetElement> elements = buffers.elements();
  const std::size_t results_before = buffers.results().size();
  const double fit_tolerance = options.fit_tolerance;
  try {
    OffsetWorkArray work;
    work.reserve(WorkRoom(elements.size()));
    if (!elements.empty()) {
      if (options.closed) {
        OffsetClosedPath(elements, distance, fit_tolerance, options.turn, options.join_style, work);
      } else {
        OffsetOpenPath(elements, distance, fit_tolerance, options.cap_style, work);
      }
    }
    // A path that vanished leaves nothing to trim, and that is a success.
    if (work.empty()) return true;
    return TrimOffsetLoops(buffers, work, distance, options.closed);
  } catch (const std::bad_alloc&) {
    buffers.results().resize(results_before);
    return false;
  }
}

Code OffsetInPasses(OffsetBuffers& buffers, const OffsetPasses& passes, OffsetPathOptions options,
                    const std::function<Code(double fit_tolerance)>& take) {
  double current = passes.distance;
  for (int pass = 0; pass < passes.count; ++pass) {
    if (passes.before_pass) passes.before_pass();
    options.fit_tolerance = std::min(std::fabs(current * passes.step_factor), kCoarsestPassFit);
    if (!OFP_OffsetPath(buffers, current, options)) return Code::kUndecided;
    if (const Code code = take(options.fit_tolerance); Failed(code)) return code;
    current += passes.distance;
    buffers.ClearResults();
  }
  return Code::kDone;
}

void OffsetElementRuns(std::span<const OffsetElement> elements, double distance,
                       double fit_tolerance, JoinStyle style, OffsetWorkArray& work) {
  std::size_t first = 0;
  while (first < elements.size()) {
    std::size_t last = first;
    while (last + 1 < elements.size() && !elements[last].ends_run) ++last;
    BezierToArc(elements.subspan(first, last - first + 1), work, distance);
    if (last + 1 < elements.size()) {
      OFP_JointOffset(elements[last], elements[last + 1], distance, style, work, fit_tolerance);
    }
    first = last + 1;
  }
}

void BezierToArc(std::span<const OffsetElement> run, OffsetWorkArray& work, double distance) {
  if (run.empty()) return;
  if (std::fabs(distance) <= kNoDistance) {
    for (const OffsetElement& element : run) AppendWorkElement(work, element);
    return;
  }
  AppendWorkElement(work, OffsetOneElement(run.front(), distance));
  for (std::size_t i = 1; i < run.size(); ++i) {
    const ElementPoint end = EvalOffsetElement(run[i - 1], 1.0);
    const ElementPoint start = EvalOffsetElement(run[i], 0.0);
    const double cross = host::Cross2D(end.tangent, start.tangent);
    const double dot = host::Dot2D(end.tangent, start.tangent);
    if (std::fabs(distance * (1.0 - dot)) <= kRunLineJoin) {
      AppendWorkElement(work,
                        OffsetElement::Line(end.point + LeftNormal(end.tangent) * distance,
                                            start.point + LeftNormal(start.tangent) * distance));
    } else {
      const Point2D from = LeftNormal(end.tangent) * (distance < 0.0 ? -1.0 : 1.0);
      AppendWorkElement(work, TurnArc(end.point, from, dot, cross, distance));
    }
    AppendWorkElement(work, OffsetOneElement(run[i], distance));
  }
}

void OFP_JointOffset(const OffsetElement& previous, const OffsetElement& next, double distance,
                     JoinStyle style, OffsetWorkArray& work, double fit_tolerance) {
  const ElementPoint end = EvalOffsetElement(previous, 1.0);
  const ElementPoint start = EvalOffsetElement(next, 0.0);
  if (std::fabs(end.point.x - start.point.x) >= kConnectedEnds ||
      std::fabs(end.point.y - start.point.y) >= kConnectedEnds) {
    Trace(" Error in OFP_JointOffset: The two arcs are not connected! ");
    return;
  }
  const Point2D t1 = end.tangent;
  const Point2D t2 = start.tangent;
  const Point2D o1 = end.point + LeftNormal(t1) * distance;
  const Point2D o2 = start.point + LeftNormal(t2) * distance;
  const double dot = host::Dot2D(t1, t2);
  const double cross = host::Cross2D(t1, t2);
  const double turn = std::fabs(cross) > kNoTurn ? cross : -distance;

  const bool no_real_join =
      std::fabs(distance) <= fit_tolerance || std::fabs(distance * (1.0 - dot)) <= fit_tolerance;
  if (no_real_join || style == JoinStyle::kBevel) {
    AppendWorkElement(work, OffsetElement::Line(o1, o2));
    return;
  }
  switch (style) {
    case JoinStyle::kMiter: {
      if (distance * turn <= kOuterSide) {
        const double reach = std::fabs(dot + 1.0) < kNoTurn
                                 ? kMiterOfReversal
                                 : std::fabs(distance * cross / (dot + 1.0));
        if (std::fabs(kMiterLimit * distance) > reach) {
          const Point2D corner = o1 + t1 * reach;
          AppendWorkElement(work, OffsetElement::Line(o1, corner));
          AppendWorkElement(work, OffsetElement::Line(corner, o2));
          return;
        }
      }
      AppendWorkElement(work, OffsetElement::Line(o1, o2));
      return;
    }
    case JoinStyle::kRound:
      AppendWorkElement(work, RoundJointArc(end.point, t1, t2, distance, turn));
      return;
    case JoinStyle::kSquare: {
      const Point2D e = o1 + t1 * distance;
      const Point2D f = e + RightNormal(t1) * (2.0 * distance);
      const bool cap = next == ReverseOffsetElement(previous);
      AppendWorkElement(work, OffsetElement::Line(o1, e));
      AppendWorkElement(work, OffsetElement::Line(e, f));
      AppendWorkElement(work, OffsetElement::Line(f, cap ? o2 : f - t1 * distance));
      return;
    }
    default:
      return;  // no joint for other styles
  }
}

}  // namespace kelvra
