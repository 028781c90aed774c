/*
 * Measures paths by walking their nodes as straight and cubic segments. ForEachSegment feeds the
 * area, length and shortest-segment measures, and compounds are handled by recursing into their
 * members. LengthNear goes further and cuts the segments into short chords, which it compares by
 * distance. LoopsCross and LoopsMeet share the chord tests but work on plain point lists, without
 * reading the document.
 */
#include "tests/support/measure.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/path_queries.h"

namespace sarvello::test {

namespace {

/// Samples of a loop this close are one point: where one segment ends and the next starts.
constexpr double kSamplePointsMeet = 1e-9;
/// Twice the area of a triangle whose corner lies on the line of its other two to rounding.
constexpr double kOnChordArea = 1e-12;

/// Five-point Gauss-Legendre quadrature on [-1, 1].
constexpr double kGaussNodes[] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
// In the order of kGaussNodes, so the two arrays must change together. The weights add up to 2,
// the width of [-1, 1]; hence the factor 0.5 wherever they are used on [0, 1].
constexpr double kGaussWeights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                    0.2369268850561891, 0.2369268850561891};

// A curve node keeps its end point in its control data, after the two control points; other nodes
// give their first point.
host::Point2D EndOf(const host::EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>()) return control->end;
  return node.first();
}

/// Green's theorem, 1/2 of the integral of (x dy - y dx), by Gauss-Legendre quadrature: five
/// points integrate the degree-five integrand of a cubic exactly.
double CubicArea(const host::Cubic& c) {
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) {
    const double t = 0.5 * (kGaussNodes[i] + 1.0);
    // Maps the node from [-1, 1] to [0, 1]: node 0 becomes t = 0.5. The 0.5 here scales the weight
    // to that range; the one in the return is the half of Green's theorem.
    sum += kGaussWeights[i] * 0.5 * host::Cross2D(c.At(t), c.DerivativeAt(t));
  }
  return 0.5 * sum;
}

/// Calls `line(from, to)` or `curve(cubic)` for each segment of a path in order, and gives the
/// path's start and end.
template <class Line, class Curve>
std::pair<host::Point2D, host::Point2D> ForEachSegment(host::Handle path, Line&& line,
                                                       Curve&& curve) {
  // The first node only sets the start, so n nodes give n - 1 segments. Each later node describes
  // the segment that arrives at it, which is why the previous end is carried along in `from`.
  bool first = true;
  host::Point2D start;
  host::Point2D from;
  for (host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const host::Point2D end = EndOf(record);
    if (first) {
      start = from = end;
      first = false;
      continue;
    }
    if (const auto* control = record.As<host::CurveControl>()) {
      curve(host::Cubic{from, control->control1, control->control2, end});
    } else {
      line(from, end);
    }
    from = end;
  }
  return {start, from};
}

// Adds the signed area between the origin and each segment; the origin's share cancels once the
// outline is closed. The nodes (0,0), (1,0), (1,1) give 0 + 0.5, and the closing chord adds 0, so
// the area is 0.5.
double PathArea(host::Handle path) {
  double area = 0.0;
  const auto chord = [&](host::Point2D from, host::Point2D to) {
    area += 0.5 * host::Cross2D(from, to);
  };
  const auto [start, end] =
      ForEachSegment(path, chord, [&](const host::Cubic& cubic) { area += CubicArea(cubic); });
  // Closes an open path. When the path already ends at its start, the cross product is 0 and this
  // adds nothing.
  chord(end, start);
  return area;
}

/// Gauss-Legendre quadrature of the speed over equal pieces of the parameter: plenty for the
/// smooth cubics of outlines.
double CubicLength(const host::Cubic& c) {
  constexpr int kPieces = 16;
  double length = 0.0;
  for (int piece = 0; piece < kPieces; ++piece) {
    for (int i = 0; i < 5; ++i) {
      // Places the node within its own piece: node 0 of piece 3 lies at (3 + 0.5) / 16 = 0.21875.
      const double t = (piece + 0.5 * (kGaussNodes[i] + 1.0)) / kPieces;
      length += kGaussWeights[i] * 0.5 / kPieces * host::Length(c.DerivativeAt(t));
    }
  }
  return length;
}

// Unlike PathArea, adds no closing chord: the gap of an open path is not counted.
double PathLength(host::Handle path) {
  double length = 0.0;
  ForEachSegment(
      path, [&](host::Point2D from, host::Point2D to) { length += host::PointDistance(from, to); },
      [&](const host::Cubic& cubic) { length += CubicLength(cubic); });
  return length;
}

/// The segments of a path or of a compound's paths, nested compounds included, cut into pieces
/// about kPieceLength long (at most kMostPieces a segment): the points along each segment.
constexpr double kPieceLength = 0.005;
// Caps the work on long segments: one of length 10 would need 2000 pieces, gets 1024, and so has
// pieces about 0.0098 long.
constexpr int kMostPieces = 1024;

struct PiecedSegment {
  std::vector<host::Point2D> points;
  host::Box2D box;
};

// The box is that of the sampled points, which are what the distance tests use, and not of the
// exact curve.
void AddPieces(std::vector<host::Point2D> points, std::vector<PiecedSegment>& into) {
  host::Box2D box;
  for (const host::Point2D p : points) host::ExtendBBox(p, box);
  into.push_back({std::move(points), box});
}

// Appends to `into`, so the recursion gathers all paths of a compound in one list. An object that
// is neither a path nor a compound adds nothing.
void CutIntoPieces(host::Handle object, std::vector<PiecedSegment>& into) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kCompound)) {
    for (host::Handle member : host::Members(object)) CutIntoPieces(member, into);
    return;
  }
  if (!record.IsContainer(host::SubKind::kPath)) return;
  const auto count = [](double length) {
    // Rounds up, so pieces are no longer than kPieceLength until the cap applies: 0.012 gives 3
    // pieces. The lower bound of 1 keeps the division by n valid for a segment of no length.
    return std::clamp(static_cast<int>(std::ceil(length / kPieceLength)), 1, kMostPieces);
  };
  ForEachSegment(
      object,
      [&](host::Point2D from, host::Point2D to) {
        const int n = count(host::PointDistance(from, to));
        std::vector<host::Point2D> points;
        for (int i = 0; i <= n; ++i) points.push_back(host::Lerp(from, to, double(i) / n));
        AddPieces(std::move(points), into);
      },
      [&](const host::Cubic& cubic) {
        const int n = count(CubicLength(cubic));
        std::vector<host::Point2D> points;
        // Steps evenly in the parameter, not in length, so the pieces of a curve can differ in
        // length.
        for (int i = 0; i <= n; ++i) points.push_back(cubic.At(double(i) / n));
        AddPieces(std::move(points), into);
      });
}

double DistanceToChord(host::Point2D p, host::Point2D a, host::Point2D b) {
  const host::Point2D ab = b - a;
  const double squared = host::VectorLengthSquared(ab);
  // Projects p on the chord's line and holds the foot between the ends. For p = (3,0) and the
  // chord (0,0)-(2,0), t is 6/4, held to 1, and the distance is 1. A chord without length is
  // measured from its one point.
  const double t = squared > 0 ? std::clamp(host::Dot2D(p - a, ab) / squared, 0.0, 1.0) : 0.0;
  return host::PointDistance(p, a + ab * t);
}

/// The distance from p to the nearest chord of the segments, or infinity beyond `reach`.
double DistanceToPieces(host::Point2D p, const std::vector<PiecedSegment>& segments, double reach) {
  double nearest = INFINITY;
  for (const PiecedSegment& segment : segments) {
    // A segment whose box, grown by the reach, does not hold p has no chord within reach, so its
    // chords need not be measured.
    if (!segment.box.Grown(reach).Contains(p)) continue;
    for (std::size_t i = 1; i < segment.points.size(); ++i) {
      const double d = DistanceToChord(p, segment.points[i - 1], segment.points[i]);
      if (d <= reach) nearest = std::min(nearest, d);
    }
  }
  return nearest;
}

/// Whether the chords a b and c d cross at a point inside both. A point within rounding of a
/// chord's line lies on it: chords that share an end, sampled twice, meet there.
bool ChordsCross(host::Point2D a, host::Point2D b, host::Point2D c, host::Point2D d) {
  const auto side = [](host::Point2D p, host::Point2D q, host::Point2D r) {
    const double s = host::Cross2D(q - p, r - p);
    return std::fabs(s) <= kOnChordArea ? 0.0 : s;
  };
  // Each product is negative only when the two ends lie strictly on opposite sides of the other
  // chord. An end on the line makes its side 0, so touching chords and chords along one line do
  // not count as crossing.
  return side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0;
}

double ChordDistance(host::Point2D a, host::Point2D b, host::Point2D c, host::Point2D d) {
  if (ChordsCross(a, b, c, d)) return 0.0;
  // Two chords that do not cross are closest at an end of one of them, so the four end-to-chord
  // distances are enough.
  return std::min({DistanceToChord(a, c, d), DistanceToChord(b, c, d), DistanceToChord(c, a, b),
                   DistanceToChord(d, a, b)});
}

}  // namespace

double LengthNear(host::Handle object, host::Handle other, double reach) {
  std::vector<PiecedSegment> pieces, others;
  CutIntoPieces(object, pieces);
  CutIntoPieces(other, others);
  double length = 0.0;
  for (const PiecedSegment& segment : pieces) {
    const host::Box2D reached = segment.box.Grown(reach);
    // Skips the segment when no box of the other object comes near it, before the costlier test of
    // each piece.
    if (std::none_of(others.begin(), others.end(),
                     [&](const PiecedSegment& o) { return host::BoxesOverlap(reached, o.box); })) {
      continue;
    }
    for (std::size_t i = 1; i < segment.points.size(); ++i) {
      const host::Point2D a = segment.points[i - 1], b = segment.points[i];
      const double d = DistanceToPieces(host::Lerp(a, b, 0.5), others, reach);
      // The piece counts whole or not at all, by its midpoint. A distance of 0 means the midpoint
      // lies on the other outline; infinity, given when nothing is within reach, fails the second
      // test.
      if (d > 0 && d <= reach) length += host::PointDistance(a, b);
    }
  }
  return length;
}

double ShortestSegment(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  // Infinity leaves each minimum unchanged, so members without segments do not affect the result
  // of a compound.
  double shortest = INFINITY;
  if (record.IsContainer(host::SubKind::kPath)) {
    ForEachSegment(
        object,
        [&](host::Point2D from, host::Point2D to) {
          shortest = std::min(shortest, host::PointDistance(from, to));
        },
        [&](const host::Cubic& cubic) { shortest = std::min(shortest, CubicLength(cubic)); });
  } else if (record.IsContainer(host::SubKind::kCompound)) {
    for (host::Handle member : host::Members(object)) {
      shortest = std::min(shortest, ShortestSegment(member));
    }
  }
  return shortest;
}

double OutlineLength(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) return PathLength(object);
  if (!record.IsContainer(host::SubKind::kCompound)) return 0.0;
  double length = 0.0;
  for (host::Handle member : host::Members(object)) length += OutlineLength(member);
  return length;
}

// Keeps the signs of the members: a counter-clockwise 2 by 2 square with a clockwise 1 by 1 hole
// gives 4 - 1 = 3. If both ran the same way, the sum would be 5.
double SignedArea(host::Handle object) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(host::SubKind::kPath)) return PathArea(object);
  if (!record.IsContainer(host::SubKind::kCompound)) return 0.0;
  double area = 0.0;
  for (host::Handle member : host::Members(object)) area += SignedArea(member);
  return area;
}

double AbsoluteArea(host::Handle object) { return std::fabs(SignedArea(object)); }

host::Box2D BoxOf(host::Handle object) { return host::GetEntityBox(object); }

// Also compares each loop with itself, which finds self-crossings. A chord against itself or its
// neighbour has an end on the line and so does not cross. An empty loop never reaches the
// remainder by its size.
bool LoopsCross(const std::vector<std::vector<host::Point2D>>& loops) {
  const auto chord_end = [](const std::vector<host::Point2D>& loop, std::size_t i) {
    return loop[(i + 1) % loop.size()];
  };
  for (const std::vector<host::Point2D>& a : loops) {
    for (const std::vector<host::Point2D>& b : loops) {
      for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
          if (ChordsCross(a[i], chord_end(a, i), b[j], chord_end(b, j))) return true;
        }
      }
    }
  }
  return false;
}

bool LoopsMeet(const std::vector<std::vector<host::Point2D>>& loops, double within) {
  std::vector<std::vector<host::Point2D>> distinct;
  for (const std::vector<host::Point2D>& loop : loops) {
    std::vector<host::Point2D>& points = distinct.emplace_back();
    for (const host::Point2D p : loop) {
      // Drops repeated points, which would leave a chord of no length. The chords on either side
      // of it would then no longer be neighbours by index, and their shared point would be
      // reported as a meeting.
      if (points.empty() || host::PointDistance(p, points.back()) > kSamplePointsMeet) {
        points.push_back(p);
      }
    }
    // The same for a loop whose last points repeat its first, since the chord from last to first
    // is implied.
    while (points.size() > 1 &&
           host::PointDistance(points.front(), points.back()) <= kSamplePointsMeet) {
      points.pop_back();
    }
  }
  for (std::size_t m = 0; m < distinct.size(); ++m) {
    for (std::size_t n = m; n < distinct.size(); ++n) {
      const std::vector<host::Point2D>& a = distinct[m];
      const std::vector<host::Point2D>& b = distinct[n];
      for (std::size_t i = 0; i < a.size(); ++i) {
        // Within one loop, starts two chords on, past the chord itself and its next neighbour. In
        // a loop of four points this leaves the pairs 0-2 and 1-3. Different loops share no
        // neighbours, so all their chords are compared.
        for (std::size_t j = m == n ? i + 2 : 0; j < b.size(); ++j) {
          // The last chord of a loop and its first are neighbours too.
          if (m == n && i == 0 && j + 1 == b.size()) continue;
          if (ChordDistance(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]) <= within) {
            return true;
          }
        }
      }
    }
  }
  return false;
}

bool IsClosed(host::Handle path) {
  // The list head points to the last node; an empty list has 0 there and counts as not closed.
  const host::EntityRecord& head = host::GetEntityRecord(host::ListHeadOf(path));
  return head.last != 0 && host::GetEntityRecord(head.last).Has(host::entity_flag::kClosing);
}

std::size_t NodeCount(host::Handle path) { return host::CountChain(path); }

std::vector<host::Point2D> NodePoints(host::Handle path) {
  std::vector<host::Point2D> points;
  for (host::Handle node : host::Members(path)) points.push_back(host::GetNodePoint(node));
  return points;
}

// Copies the handles out, so a caller can walk them without following the list's own links.
std::vector<host::Handle> MembersOf(host::Handle list) {
  std::vector<host::Handle> members;
  for (host::Handle member : host::Members(list)) members.push_back(member);
  return members;
}

}  // namespace sarvello::test
