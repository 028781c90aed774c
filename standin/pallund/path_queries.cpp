// Questions about paths and their nodes.

#include "host/path_queries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

namespace {

/// An arm of a curve shorter than this has no direction.
constexpr double kArmLength = 1e-8;

bool IsMarked(const EntityRecord& node) { return (node.code & node_code::kMark) != 0; }

// The path record's child is a list head whose `next` is the first node and `last` the last one.
// These three helpers don't check the handle, so their callers test IsPathEntity first.
Handle HeadOf(Handle path) { return GetEntityRecord(path).child; }

Handle StartNodeOf(Handle path) { return GetEntityRecord(HeadOf(path)).next; }
Handle LastNodeOf(Handle path) { return GetEntityRecord(HeadOf(path)).last; }

// Compares each axis alone, limits included, so the region is a square: with a tolerance of 2, (0,
// 0) and (2, 2) count as near although they are about 2.83 apart. The tolerance is read from the
// view at each call.
bool NearOnBothAxes(Point2D a, Point2D b) {
  const double tolerance = GetViewRecord().near_tolerance;
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

/// The length of a cubic: Gauss-Legendre on equal pieces.
double CubicLength(const Cubic& curve) {
  constexpr int kPieces = 16;
  // Five-point nodes and weights on [-1, 1], in matching order. The weights add up to 2, which is
  // why each term is scaled by half the piece's width.
  constexpr std::array<double, 5> kNodes{0.0, -0.5384693101056831, 0.5384693101056831,
                                         -0.9061798459386640, 0.9061798459386640};
  constexpr std::array<double, 5> kWeights{0.5688888888888889, 0.4786286704993665,
                                           0.4786286704993665, 0.2369268850561891,
                                           0.2369268850561891};
  const PowerBasis basis = CopyCubic(curve);
  double length = 0.0;
  for (int piece = 0; piece < kPieces; ++piece) {
    const double low = static_cast<double>(piece) / kPieces;
    const double half = 0.5 / kPieces;
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
      // Maps a node from [-1, 1] onto the piece: the first piece spans 0 to 0.0625, so node 0
      // lands at t = 0.03125.
      const double t = low + half * (1.0 + kNodes[i]);
      // The derivative of the power form; its magnitude, integrated over t, is the arc length.
      const Point2D speed = basis.a3 * (3.0 * t * t) + basis.a2 * (2.0 * t) + basis.a1;
      length += kWeights[i] * half * std::hypot(speed.x, speed.y);
    }
  }
  return length;
}

/// The parameters in [0, 1] at which a cubic crosses the infinite line through a and b, in
/// increasing order.
std::vector<double> CubicLineRoots(const Cubic& curve, Point2D a, Point2D b) {
  // Not normalised, so `distance` is scaled by the length of a-b; only its sign and its zeros are
  // used. With a equal to b it would be zero everywhere and every sample would become a root, so
  // the caller turns that case away first.
  const Point2D normal{a.y - b.y, b.x - a.x};
  const auto distance = [&](double t) {
    const Point2D p = EvalCurvePoint(curve, t);
    return (p.x - a.x) * normal.x + (p.y - a.y) * normal.y;
  };
  constexpr int kSteps = 64;
  std::vector<double> roots;
  double t0 = 0.0;
  double d0 = distance(0.0);
  if (d0 == 0.0) roots.push_back(0.0);
  for (int step = 1; step <= kSteps; ++step) {
    const double t1 = static_cast<double>(step) / kSteps;
    const double d1 = distance(t1);
    // A root exactly on a sample is recorded here once. The next step then starts with d0 at zero
    // and skips the sign test, so the same root isn't found again.
    if (d1 == 0.0) {
      roots.push_back(t1);
    } else if (d0 != 0.0 && (d0 < 0.0) != (d1 < 0.0)) {
      double low = t0;
      double high = t1;
      double d_low = d0;
      // Bisection: a bracket of 1/64 shrinks below 1e-15 after about 44 halvings, and the cap of
      // 100 ends the loop in any case.
      for (int i = 0; i < 100 && high - low > 1e-15; ++i) {
        const double middle = 0.5 * (low + high);
        const double d = distance(middle);
        if (d == 0.0) {
          // Closing the bracket on the middle makes the average taken after the loop return this
          // exact root.
          low = high = middle;
          break;
        }
        // The half kept is the one whose ends still differ in sign, so the root stays between
        // `low` and `high`.
        if ((d < 0.0) == (d_low < 0.0)) {
          low = middle;
          d_low = d;
        } else {
          high = middle;
        }
      }
      roots.push_back(0.5 * (low + high));
    }
    t0 = t1;
    d0 = d1;
  }
  return roots;
}

/// The crossings of a finite segment with one node's segment from `from`, in its order.
std::vector<Point2D> SegmentCrossings(Point2D a, Point2D b, Point2D from,
                                      const EntityRecord& node) {
  std::vector<Point2D> crossings;
  if (node.kind == EntityKind::kLineNode) {
    // The node's segment is passed first, so `t_first` runs along the node, and sorting by it
    // gives the crossings in path order.
    std::vector<SegmentHit> hits = IntersectCubicPair(from, node.first(), a, b, 0.0);
    std::sort(hits.begin(), hits.end(),
              [](const SegmentHit& x, const SegmentHit& y) { return x.t_first < y.t_first; });
    for (const SegmentHit& hit : hits) crossings.push_back(hit.point);
    return crossings;
  }
  const auto* control = node.As<CurveControl>();
  if (node.kind != EntityKind::kCurveNode || control == nullptr) return crossings;
  const Cubic curve{from, control->control1, control->control2, control->end};
  if (IsSamePoint(a, b)) return crossings;
  const Point2D along = b - a;
  const double length_squared = VectorLengthSquared(along);
  for (double t : CubicLineRoots(curve, a, b)) {
    // At the ends the stored points are used instead of evaluated ones, so two nodes that meet on
    // the line report the same point and IntersectLineWithPath can drop the repeat.
    Point2D p = t == 0.0 ? from : t == 1.0 ? control->end : EvalCurvePoint(curve, t);
    // Position along a-b as a fraction: with a = (0, 0), b = (10, 0) and p = (5, 0) it is 50 / 100
    // = 0.5. The roots belong to the infinite line, so those outside the segment are dropped here,
    // with a little slack for rounding at its ends.
    const double s = ((p.x - a.x) * along.x + (p.y - a.y) * along.y) / length_squared;
    constexpr double kEndSlack = 1e-12;
    if (s < -kEndSlack || s > 1.0 + kEndSlack) continue;
    crossings.push_back(p);
  }
  return crossings;
}

}  // namespace

bool IsPathEntity(Handle object) { return standin::pallund::IsPath(object); }

bool IsClosedPath(Handle path) {
  if (!IsPathEntity(path)) return false;
  const EntityRecord& head = GetEntityRecord(GetEntityRecord(path).child);
  // Closure is a flag on the last node, not on the path or its list head.
  return GetEntityRecord(head.last).Has(entity_flag::kClosing);
}

Point2D GetNodePoint(Handle node) { return standin::pallund::NodeEnd(GetEntityRecord(node)); }

Cubic GetCurveNodePoints(Handle node) {
  const EntityRecord& record = GetEntityRecord(node);
  const Point2D end = standin::pallund::NodeEnd(record);
  // A node with no segment before it collapses to its own point, so callers get a curve of zero
  // length rather than reading a point from the list head.
  if (record.kind == EntityKind::kStartNode || record.previous == kNoHandle ||
      GetEntityRecord(record.previous).kind == EntityKind::kListHead) {
    return {end, end, end, end};
  }
  const Point2D from = GetNodePoint(record.previous);
  if (const auto* control = record.As<CurveControl>();
      record.kind == EntityKind::kCurveNode && control != nullptr) {
    return {from, control->control1, control->control2, control->end};
  }
  // A line becomes a cubic with its control points on its ends. It traces the line, but not at
  // even speed: t = 0.25 lies 0.15625 of the way along. Code that needs even spacing interpolates
  // between p0 and p3 instead.
  return {from, from, end, end};
}

double MeasurePath(Handle path) {
  if (!IsPathEntity(path)) return 0.0;
  double length = 0.0;
  for (Handle node : Members(HeadOf(path))) length += GetCurveNodeLength(node);
  return length;
}

// Start nodes and other kinds count as zero, which lets MeasurePath add up every member without
// sorting them out. A line's length is taken from the previous node's point, so a line node must
// have one.
double GetCurveNodeLength(Handle node) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.kind == EntityKind::kLineNode) {
    return PointDistance(GetNodePoint(record.previous), record.first());
  }
  if (record.kind == EntityKind::kCurveNode) return CubicLength(GetCurveNodePoints(node));
  return 0.0;
}

namespace {

/// The length of the part of a segment up to t.
double LengthTo(const Cubic& segment, bool straight, double t) {
  if (straight) return PointDistance(segment.p0, segment.p3) * t;
  if (t <= 0.0) return 0.0;
  if (t >= 1.0) return CubicLength(segment);
  return CubicLength(SplitCubic(segment, t).first);
}

/// The parameter of a segment at a length along it, to about 1e-12 of its parameter.
double ParameterAt(const Cubic& segment, bool straight, double whole, double length) {
  // A segment without length has no meaningful parameter; returning 0 also avoids dividing by zero
  // for a straight one.
  if (whole <= 0.0) return 0.0;
  if (straight) return length / whole;
  // No closed form gives the parameter for a length, so it is bisected, which works because length
  // never falls as t grows. Each halving measures a part of the curve afresh at 80 sample points,
  // so this is the costly step of placing something on a curve.
  constexpr int kHalvings = 48;
  double low = 0.0;
  double high = 1.0;
  for (int i = 0; i < kHalvings; ++i) {
    const double middle = (low + high) * 0.5;
    (LengthTo(segment, false, middle) < length ? low : high) = middle;
  }
  return (low + high) * 0.5;
}

/// The direction of a segment at t; a curve whose derivative vanishes there takes its chord.
Point2D DirectionAt(const Cubic& segment, bool straight, double t) {
  Point2D direction = straight ? segment.p3 - segment.p0 : segment.DerivativeAt(t);
  if (VectorLengthSquared(direction) == 0.0) direction = segment.p3 - segment.p0;
  return direction;
}

}  // namespace

// Fills three parallel lists with one entry per line or curve node. `ends` holds running totals,
// so it never decreases, and segment i begins at ends[i - 1], or at 0 for the first: lengths 3 and
// 4 give ends 3 and 7. PointAtPathLength relies on that order for its search.
PathLengths MeasurePathLengths(Handle path) {
  PathLengths lengths;
  if (!IsPathEntity(path)) return lengths;
  double length = 0.0;
  for (Handle node : Members(HeadOf(path))) {
    const EntityRecord& record = GetEntityRecord(node);
    if (record.kind != EntityKind::kLineNode && record.kind != EntityKind::kCurveNode) continue;
    const bool straight = record.kind == EntityKind::kLineNode;
    const Cubic segment = GetCurveNodePoints(node);
    length += GetCurveNodeLength(node);
    lengths.segments.push_back(segment);
    lengths.straight.push_back(straight);
    lengths.ends.push_back(length);
  }
  return lengths;
}

std::optional<double> PathLengthAtPoint(Handle path, Point2D point) {
  const PathLengths lengths = MeasurePathLengths(path);
  std::optional<double> best;
  double nearest = 0.0;
  for (std::size_t i = 0; i < lengths.segments.size(); ++i) {
    const Cubic& segment = lengths.segments[i];
    double t = 0.0;
    double distance = 0.0;
    if (lengths.straight[i]) {
      const Point2D along = segment.p3 - segment.p0;
      const double squared = VectorLengthSquared(along);
      // Projects the point onto the line and clamps to its ends; a line of zero length takes t = 0
      // instead of dividing by zero.
      t = squared > 0.0 ? std::clamp(Dot2D(point - segment.p0, along) / squared, 0.0, 1.0) : 0.0;
      distance = PointDistance(point, Lerp(segment.p0, segment.p3, t));
    } else {
      const NearestPoint found = NearestPointOnCurve(segment, point);
      t = found.t;
      distance = found.distance;
    }
    // Only a strictly nearer segment replaces the best, so on a tie, as at a shared joint, the
    // earlier segment wins.
    if (best && distance >= nearest) continue;
    nearest = distance;
    const double before = i == 0 ? 0.0 : lengths.ends[i - 1];
    best = before + LengthTo(segment, lengths.straight[i], t);
  }
  return best;
}

std::optional<PathPoint> PointAtPathLength(const PathLengths& lengths, double length) {
  if (lengths.segments.empty()) return std::nullopt;
  // Finds the first segment that ends at or after the length. With ends 3 and 7, a length of 3
  // falls at the end of the first segment, and 5 falls 2 into the second. A length past the last
  // end finds none and is given the last segment.
  const auto end = std::lower_bound(lengths.ends.begin(), lengths.ends.end(), length);
  const std::size_t i = end == lengths.ends.end()
                            ? lengths.ends.size() - 1
                            : static_cast<std::size_t>(end - lengths.ends.begin());
  const Cubic& segment = lengths.segments[i];
  const bool straight = lengths.straight[i];
  const double before = i == 0 ? 0.0 : lengths.ends[i - 1];
  const double whole = lengths.ends[i] - before;
  const auto angle_of = [](Point2D direction) { return std::atan2(direction.y, direction.x); };
  // A negative length runs straight on behind the start: the unit vector follows the path's
  // direction, and multiplying it by a negative length steps backwards.
  if (length < 0.0 && i == 0) {
    const Point2D direction = DirectionAt(segment, straight, 0.0);
    const double angle = angle_of(direction);
    return PathPoint{segment.p0 + AngleToUnitVector(angle) * length, angle};
  }
  // Past the end, the path is continued straight along its final direction by the excess length.
  if (length > lengths.ends.back()) {
    const Point2D direction = DirectionAt(segment, straight, 1.0);
    const double angle = angle_of(direction);
    return PathPoint{segment.p3 + AngleToUnitVector(angle) * (length - lengths.ends.back()), angle};
  }
  const double t = ParameterAt(segment, straight, whole, length - before);
  const Point2D point = straight ? Lerp(segment.p0, segment.p3, t) : EvalCurvePoint(segment, t);
  return PathPoint{point, angle_of(DirectionAt(segment, straight, t))};
}

// Measures the whole path at every call; for many lengths on one path, measure once and use the
// overload that takes PathLengths.
std::optional<PathPoint> PointAtPathLength(Handle path, double length) {
  return PointAtPathLength(MeasurePathLengths(path), length);
}

bool HasMarkedNodes(Handle path) {
  // When the document rules out marks on this path, the walk over its nodes is skipped, so a mark
  // set without MayHoldNodeMarks knowing of it would go unseen here and in CountMarkedNodes.
  if (!IsPathEntity(path) || !standin::pallund::Doc().MayHoldNodeMarks(path)) return false;
  for (Handle node : Members(HeadOf(path))) {
    if (IsMarked(GetEntityRecord(node))) return true;
  }
  return false;
}

std::size_t CountMarkedNodes(Handle path) {
  if (!IsPathEntity(path) || !standin::pallund::Doc().MayHoldNodeMarks(path)) return 0;
  std::size_t count = 0;
  for (Handle node : Members(HeadOf(path))) {
    if (IsMarked(GetEntityRecord(node))) ++count;
  }
  return count;
}

// Tests both ends of the node's segment, its own point first, so that one wins when both are near.
Handle FindNodeNearPoint(Point2D point, Handle node) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.dead || !record.IsNode()) return kNoHandle;
  if (NearOnBothAxes(point, GetNodePoint(node))) return node;
  if (record.kind == EntityKind::kStartNode) return kNoHandle;
  const Handle before = record.previous;
  // The previous entry may be the list head, which has no point of its own, hence the IsNode test.
  if (before != kNoHandle && GetEntityRecord(before).IsNode() &&
      NearOnBothAxes(point, GetNodePoint(before))) {
    return before;
  }
  return kNoHandle;
}

std::optional<Point2D> GetNodeHandles(Handle node, bool ctrl) {
  const EntityRecord& record = GetEntityRecord(node);
  if (ctrl || record.dead || !record.IsNode()) return std::nullopt;
  if (const auto* control = record.As<CurveControl>();
      record.kind == EntityKind::kCurveNode && control != nullptr) {
    // Mirrors the second control point through the end, giving the handle that would carry the
    // curve on smoothly: end (10, 0) and control (8, 1) give (12, -1).
    return control->end * 2.0 - control->control2;
  }
  if (record.Has(entity_flag::kSmooth)) return record.second();
  return std::nullopt;
}

bool IsAtPathStart(Handle path, Point2D point) {
  return IsPathEntity(path) && NearOnBothAxes(point, GetNodePoint(StartNodeOf(path)));
}

bool IsAtPathEnd(Handle path, Point2D point) {
  return IsPathEntity(path) && NearOnBothAxes(point, GetNodePoint(LastNodeOf(path)));
}

// Takes the list head rather than the path, and compares with IsSamePoint instead of the view's
// tolerance used by IsAtPathStart.
bool IsPathStartPoint(Handle head, Point2D point) {
  const Handle start = GetEntityRecord(head).next;
  return start != kNoHandle && IsSamePoint(point, GetNodePoint(start));
}

Handle FindNodeHandle(Handle path, Handle first, Handle second) {
  if (!IsPathEntity(path)) return kNoHandle;
  const Handle head = HeadOf(path);
  // A node's owner is the list head, not the path. Both must belong to this path; then the one met
  // first in path order is returned.
  if (GetEntityRecord(first).owner != head || GetEntityRecord(second).owner != head) {
    return kNoHandle;
  }
  for (Handle node : Members(head)) {
    if (node == first) return first;
    if (node == second) return second;
  }
  return kNoHandle;
}

// Returns 1 when `first` comes first or the two tie, 2 when `second` does, and 0 when the node is
// dead or not a node.
int OrderPointsOnNode(Point2D first, Point2D second, Handle node) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.dead || !record.IsNode()) return 0;
  if (record.kind == EntityKind::kCurveNode) {
    const Cubic curve = GetCurveNodePoints(node);
    return NearestPointOnCurve(curve, first).t <= NearestPointOnCurve(curve, second).t ? 1 : 2;
  }
  const Cubic chord = GetCurveNodePoints(node);
  const Point2D along = chord.p3 - chord.p0;
  // Dot products with the chord, left undivided because they are only compared with each other.
  const double a = (first.x - chord.p0.x) * along.x + (first.y - chord.p0.y) * along.y;
  const double b = (second.x - chord.p0.x) * along.x + (second.y - chord.p0.y) * along.y;
  return a <= b ? 1 : 2;
}

std::optional<TangentLine> GetTangentLine(Point2D point, Handle head, Handle node, bool closed) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.dead || !record.IsNode()) return std::nullopt;
  Handle segment = node;
  if (record.kind == EntityKind::kStartNode) {
    // A start node has no segment of its own, so the tangent is taken at the beginning of the
    // segment that follows; with none, there is no tangent.
    segment = record.next;
    if (segment == kNoHandle) return std::nullopt;
  }
  static_cast<void>(head);
  static_cast<void>(closed);
  const Cubic curve = GetCurveNodePoints(segment);
  if (GetEntityRecord(segment).kind == EntityKind::kCurveNode) {
    const double t =
        record.kind == EntityKind::kStartNode ? 0.0 : NearestPointOnCurve(curve, point).t;
    const PowerBasis basis = CopyCubic(curve);
    Point2D speed = basis.a3 * (3.0 * t * t) + basis.a2 * (2.0 * t) + basis.a1;
    if (VectorLengthSquared(speed) == 0.0) speed = curve.p3 - curve.p0;
    return TangentLine{DirectionVector({0.0, 0.0}, speed), t};
  }
  const Point2D along = curve.p3 - curve.p0;
  const double length_squared = VectorLengthSquared(along);
  // Not clamped for a line: with a chord from (0, 0) to (10, 0), the point (15, 3) gives 150 / 100
  // = 1.5.
  const double t =
      record.kind == EntityKind::kStartNode || length_squared == 0.0
          ? 0.0
          : ((point.x - curve.p0.x) * along.x + (point.y - curve.p0.y) * along.y) / length_squared;
  return TangentLine{DirectionVector(curve.p0, curve.p3), t};
}

Cubic BuildNodeCurve(Point2D point, Handle node, bool before) {
  const Cubic curve = GetCurveNodePoints(node);
  if (GetEntityRecord(node).kind != EntityKind::kCurveNode) {
    return before ? Cubic{curve.p0, curve.p0, point, point}
                  : Cubic{point, point, curve.p3, curve.p3};
  }
  const double t = NearestPointOnCurve(curve, point).t;
  auto [first, second] = SplitCubic(curve, t);
  // The cut ends are moved onto the given point, so both parts meet there exactly even when it
  // lies slightly off the curve; the control points stay as split.
  first.p3 = point;
  second.p0 = point;
  return before ? first : second;
}

Cubic BuildCornerCurve(Point2D first, Point2D second, Handle node) {
  const Cubic curve = GetCurveNodePoints(node);
  if (GetEntityRecord(node).kind != EntityKind::kCurveNode) return {first, first, second, second};
  const double t1 = NearestPointOnCurve(curve, first).t;
  const double t2 = NearestPointOnCurve(curve, second).t;
  const double low = std::min(t1, t2);
  const double high = std::max(t1, t2);
  Cubic rest = SplitCubic(curve, low).second;
  // The remainder after the first split has its own range of 0 to 1, so the upper parameter is
  // rescaled: 0.25 and 0.75 give 0.5 / 0.75, about 0.667. At low = 1 nothing remains to divide by.
  const double local = low < 1.0 ? (high - low) / (1.0 - low) : 0.0;
  Cubic part = SplitCubic(rest, local).first;
  // The result runs in the curve's own direction, whichever point was passed first; a line node,
  // by contrast, keeps the order of the arguments.
  part.p0 = t1 <= t2 ? first : second;
  part.p3 = t1 <= t2 ? second : first;
  return part;
}

// Gives the segment's end when it is a line, or a curve flat enough to pass for one: both control
// points must project within the chord, and neither arm may turn from it by more than `angle`
// radians.
std::optional<Point2D> GetSegmentPointAt(Handle node, double angle) {
  const EntityRecord& record = GetEntityRecord(node);
  if (record.kind == EntityKind::kLineNode) return record.first();
  if (record.kind != EntityKind::kCurveNode) return std::nullopt;
  const Cubic curve = GetCurveNodePoints(node);
  const Point2D along = curve.p3 - curve.p0;
  const double length_squared = VectorLengthSquared(along);
  if (length_squared == 0.0) return std::nullopt;
  // Both arms point the way the curve runs: from the start to its first control point, and
  // from the second control point to the end.
  const std::array<Point2D, 2> arms = {curve.p1 - curve.p0, curve.p3 - curve.p2};
  for (std::size_t i = 0; i < arms.size(); ++i) {
    const Point2D offset = (i == 0 ? curve.p1 : curve.p2) - curve.p0;
    const double s = Dot2D(offset, along) / length_squared;
    if (s < 0.0 || s > 1.0) return std::nullopt;
    if (ArePointsNear(arms[i], {}, kArmLength)) continue;
    // The cross and dot products give the signed turn from arm to chord: arm (1, 1) against chord
    // (10, 0) gives -10 and 10, a turn of pi / 4.
    if (std::fabs(std::atan2(Cross2D(arms[i], along), Dot2D(arms[i], along))) > angle) {
      return std::nullopt;
    }
  }
  return curve.p3;
}

std::vector<Point2D> IntersectLineWithPath(Point2D a, Point2D b, Handle path) {
  std::vector<Point2D> crossings;
  if (!IsPathEntity(path)) return crossings;
  Point2D from;
  for (Handle node : Members(HeadOf(path))) {
    const EntityRecord& record = GetEntityRecord(node);
    if (record.kind == EntityKind::kStartNode) {
      from = record.first();
      continue;
    }
    for (Point2D p : SegmentCrossings(a, b, from, record)) {
      // A crossing at a joint is reported by both nodes that meet there, so a repeat of the last
      // point is skipped. Only neighbours are compared: a path that returns to the same point
      // later still lists it again.
      if (!crossings.empty() && IsSamePoint(crossings.back(), p)) continue;
      crossings.push_back(p);
    }
    from = standin::pallund::NodeEnd(record);
  }
  // On a closed path the first and last segments meet at the start, so a crossing there appears at
  // both ends of the list. The size test keeps a lone crossing from being matched with itself.
  if (crossings.size() > 1 && IsClosedPath(path) &&
      IsSamePoint(crossings.front(), crossings.back())) {
    crossings.pop_back();
  }
  return crossings;
}

}  // namespace host
