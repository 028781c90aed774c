#include "tormid/arrange/cutting/crossing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/geometry.h"

namespace tormid::cutting {

namespace {

/// The solver's tolerance for a pair with a curve in it.
constexpr double kCurveTolerance = 1e-5;
/// Two directions at a crossing closer than this (radians) run the same way.
constexpr double kSameDirection = 1e-7;
/// How far along a segment (in its parameter) its bend is measured.
constexpr double kBendStep = 1e-3;
/// Bends whose difference is below this share of the larger run together.
constexpr double kSameBend = 1e-4;

/// A crossing candidate: parameters on A's segment and on B's segment `b_segment`.
using Candidate = CrossingState::Candidate;

/// A place on a piece: a vertex (its point index) or inside a segment at t.
struct Place {
  bool vertex = false;
  std::size_t point = 0;
  std::size_t segment = 0;
  double t = 0.0;
};

bool IsStraight(const Cubic& c) {
  return host::IsSamePoint(c.p0, c.p1) && host::IsSamePoint(c.p2, c.p3);
}

/// A piece's points and notes where they lie, taken once for all the segments that a scan reads.
struct PieceView {
  explicit PieceView(const CurveSlot& piece)
      : points(std::as_const(piece.points).data(), piece.points.size()),
        notes(std::as_const(piece.notes).data(), piece.notes.size()),
        closed(piece.IsClosed()) {}
  std::size_t SegmentCount() const { return SegmentCountOf(points); }
  Cubic Segment(std::size_t k) const { return SegmentOf(points, k); }
  /// Whether a segment is straight, as its note says once measured.
  bool StraightAt(std::size_t k) const {
    const SegmentNote& note = notes[k];
    return note.measured ? note.straight : IsStraight(Segment(k));
  }

  std::span<const Point2D> points;
  std::span<const SegmentNote> notes;
  bool closed = false;
};

/// A place on A, or on B: where a loop is cut at its start, A is cut open there (all of it
/// follows the place) and so is B. Taken for every candidate of a scan, so made in place.
[[gnu::always_inline]] inline Place PlaceOn(const PieceView& piece, std::size_t segment, double t,
                                            Point2D p) {
  const Point2D* const ends = piece.points.data() + segment * 3;
  Place place{false, 0, segment, t};
  if (t <= 0.0 || host::IsSamePoint(p, ends[0])) {
    place = {true, segment * 3, segment, 0.0};
  } else if (t >= 1.0 || host::IsSamePoint(p, ends[3])) {
    place = {true, segment * 3 + 3, segment, 1.0};
  }
  if (place.vertex && place.point + 1 == piece.points.size() && piece.closed) place.point = 0;
  return place;
}

Point2D StartDirection(const Cubic& c) {
  if (!host::IsSamePoint(c.p0, c.p1)) return c.p1 - c.p0;
  if (!host::IsSamePoint(c.p0, c.p2)) return c.p2 - c.p0;
  return c.p3 - c.p0;
}

Point2D EndDirection(const Cubic& c) {
  if (!host::IsSamePoint(c.p2, c.p3)) return c.p3 - c.p2;
  if (!host::IsSamePoint(c.p1, c.p3)) return c.p3 - c.p1;
  return c.p3 - c.p0;
}

/// The bend of a half edge leaving p with the direction, measured at the curve's point at
/// parameter `toward`.
double BendOf(const Cubic& c, Point2D p, Point2D direction, double toward) {
  if (IsStraight(c)) return 0.0;
  const Point2D q = c.At(toward) - p;
  const double chord = host::VectorLengthSquared(q);
  const double length = host::Length(direction);
  if (chord == 0.0 || length == 0.0) return 0.0;
  return 2.0 * host::Cross2D(direction / length, q) / chord;
}

/// One of the four ways away from a crossing point: along A or B, forwards or back.
struct HalfEdge {
  Point2D direction;  // pointing away from the crossing
  Origin origin = Origin::kSubject;
  bool forward = false;  // along the piece's own sense
  bool of_a = false;
  int bias = 0;  // where it runs together with another: below 0 clockwise of it, above not
  double angle = 0.0;
  // Where the bend is measured: on the curve at `toward`, seen from the crossing point.
  Cubic curve;
  Point2D from;
  double toward = 0.0;

  /// The curvature to the left of `direction`; only ways that leave in one direction compare
  /// it, so it is measured when first asked for.
  double Bend() const {
    if (!bend) bend = BendOf(curve, from, direction, toward);
    return *bend;
  }
  mutable std::optional<double> bend{};
};

/// The way forwards and the way back along a piece from a place: measured for the four ways of
/// every candidate that its origins leave open, so made in place.
[[gnu::always_inline]] inline HalfEdge Forward(const PieceView& piece, std::size_t segment,
                                               double t, Point2D p, bool of_a) {
  const Cubic c = piece.Segment(segment);
  Point2D direction = t <= 0.0 ? StartDirection(c) : c.DerivativeAt(t);
  if (host::VectorLengthSquared(direction) == 0.0) direction = c.p3 - p;
  return {.direction = direction,
          .origin = piece.notes[segment].origin,
          .forward = true,
          .of_a = of_a,
          .curve = c,
          .from = p,
          .toward = t + kBendStep * (1.0 - t)};
}

[[gnu::always_inline]] inline HalfEdge Backward(const PieceView& piece, std::size_t segment,
                                                double t, Point2D p, bool of_a) {
  const Cubic c = piece.Segment(segment);
  Point2D direction = t >= 1.0 ? -EndDirection(c) : -c.DerivativeAt(t);
  if (host::VectorLengthSquared(direction) == 0.0) direction = c.p0 - p;
  return {.direction = direction,
          .origin = piece.notes[segment].origin,
          .forward = false,
          .of_a = of_a,
          .curve = c,
          .from = p,
          .toward = t - kBendStep * t};
}

/// The ways in and out of a place; none at the ends of an open piece.
std::pair<std::optional<HalfEdge>, std::optional<HalfEdge>> HalfEdgesAt(const PieceView& piece,
                                                                        const Place& place,
                                                                        Point2D p, bool of_a) {
  const std::size_t count = piece.SegmentCount();
  if (!place.vertex) {
    return {Backward(piece, place.segment, place.t, p, of_a),
            Forward(piece, place.segment, place.t, p, of_a)};
  }
  const bool closed = piece.closed;
  std::optional<HalfEdge> in;
  std::optional<HalfEdge> out;
  const std::size_t at = place.point / 3;
  if (at < count) {
    out = Forward(piece, at, 0.0, p, of_a);
  } else if (closed) {
    out = Forward(piece, 0, 0.0, p, of_a);
  }
  if (at > 0) {
    in = Backward(piece, at - 1, 1.0, p, of_a);
  } else if (closed) {
    in = Backward(piece, count - 1, 1.0, p, of_a);
  }
  return {in, out};
}

/// The angle between two directions' angles, at most a half-turn: |remainder(a - b, turn)|.
/// For angles within a half-turn of 0 the difference is within a turn, and taking it from the
/// turn is exact there, so the remainder needs no division.
double AngleGap(double a, double b) {
  const double d = std::fabs(a - b);
  if (!(d <= host::kFullTurn)) return std::fabs(std::remainder(a - b, host::kFullTurn));
  return d <= 0.5 * host::kFullTurn ? d : host::kFullTurn - d;
}

/// fmod(x, turn), exactly: below eight turns, taking four, two and one turn away where they fit
/// leaves exact differences (each is taken from a value within twice it).
double WrapToTurn(double x) {
  constexpr double kTurn = host::kFullTurn;
  if (!(x >= 0.0 && x < 8.0 * kTurn)) return std::fmod(x, kTurn);
  if (x >= 4.0 * kTurn) x -= 4.0 * kTurn;
  if (x >= 2.0 * kTurn) x -= 2.0 * kTurn;
  if (x >= kTurn) x -= kTurn;
  return x;
}

bool RunTogether(const HalfEdge& e, const HalfEdge& f) {
  if (AngleGap(e.angle, f.angle) > kSameDirection) return false;
  const double larger = std::max({1.0, std::fabs(e.Bend()), std::fabs(f.Bend())});
  return std::fabs(e.Bend() - f.Bend()) <= kSameBend * larger;
}

/// True when e comes before f counter-clockwise from the cut.
bool Before(const HalfEdge& e, const HalfEdge& f) {
  if (std::fabs(e.angle - f.angle) > kSameDirection) return e.angle < f.angle;
  const double larger = std::max({1.0, std::fabs(e.Bend()), std::fabs(f.Bend())});
  if (std::fabs(e.Bend() - f.Bend()) > kSameBend * larger) return e.Bend() < f.Bend();
  return e.bias < f.bias;
}

/// Whether B's ways in and out lie on the two sides of A's at the point, whatever their origins.
bool WaysCross(std::array<HalfEdge, 4>& edges);

/// Whether B's ways in and out lie on the two sides of A at the point. Where an edge of the
/// cutter runs together with one of the subject, it counts as lying on the subject's right,
/// outside it: as if the subject had shrunk by a hair. Two subject edges that run together the
/// opposite ways, as a hole along its outline does, each count as lying a hair to their own
/// right: the hole stays inside the outline, a thin strip of the subject between them, and
/// outlines that abut overlap by as little. A cutter's edge lies farther right still.
bool IsCrossing(std::array<HalfEdge, 4> edges) {
  if (std::all_of(edges.begin(), edges.end(),
                  [&](const HalfEdge& e) { return e.origin == edges[0].origin; })) {
    return false;  // an operand's own outlines meeting
  }
  return WaysCross(edges);
}

bool WaysCross(std::array<HalfEdge, 4>& edges) {
  for (HalfEdge& e : edges) e.angle = std::atan2(e.direction.y, e.direction.x);
  for (HalfEdge& s : edges) {
    if (s.origin != Origin::kSubject) continue;
    for (const HalfEdge& t : edges) {
      if (t.origin != Origin::kSubject || t.of_a == s.of_a || t.forward == s.forward ||
          !RunTogether(s, t)) {
        continue;
      }
      // Its right: clockwise of its way out, counter-clockwise of its way back.
      s.bias = s.forward ? -1 : 1;
    }
  }
  for (HalfEdge& c : edges) {
    if (c.origin != Origin::kCutter) continue;
    for (const HalfEdge& s : edges) {
      if (s.origin != Origin::kSubject || s.of_a == c.of_a || !RunTogether(c, s)) continue;
      // The subject's right: clockwise of its way out, counter-clockwise of its way back.
      c.bias = s.forward ? -2 : 2;
    }
  }
  // Measure the angles from the middle of the widest gap between them, so that no two that
  // run together fall on both sides of the cut.
  std::array<double, 4> sorted{};
  for (std::size_t k = 0; k < 4; ++k) sorted[k] = edges[k].angle;
  std::sort(sorted.begin(), sorted.end());
  double cut = sorted[3] + (sorted[0] + host::kFullTurn - sorted[3]) / 2.0;
  double widest = sorted[0] + host::kFullTurn - sorted[3];
  for (std::size_t k = 0; k + 1 < 4; ++k) {
    if (sorted[k + 1] - sorted[k] > widest) {
      widest = sorted[k + 1] - sorted[k];
      cut = (sorted[k] + sorted[k + 1]) / 2.0;
    }
  }
  for (HalfEdge& e : edges) {
    e.angle = WrapToTurn(e.angle - cut + 2.0 * host::kFullTurn);
  }
  // The ways in order, by their places in `edges`.
  std::array<std::size_t, 4> order{0, 1, 2, 3};
  for (std::size_t k = 1; k < 4; ++k) {
    for (std::size_t m = k; m > 0 && Before(edges[order[m]], edges[order[m - 1]]); --m) {
      std::swap(order[m], order[m - 1]);
    }
  }
  std::array<std::size_t, 2> of_a{};
  std::size_t found = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    if (edges[order[k]].of_a) of_a[found++] = k;
  }
  return found == 2 && of_a[1] - of_a[0] == 2;
}

/// The origins of the segments in and out of a place, as HalfEdgesAt takes them; none at the
/// ends of an open piece. Asked of every candidate of a scan, so made in place.
[[gnu::always_inline]] inline std::optional<std::array<Origin, 2>> OriginsAt(const PieceView& piece,
                                                                             const Place& place) {
  const std::span<const SegmentNote> notes = piece.notes;
  if (!place.vertex)
    return std::array<Origin, 2>{notes[place.segment].origin, notes[place.segment].origin};
  const std::size_t count = piece.SegmentCount();
  const std::size_t at = place.point / 3;
  if (!piece.closed && (at >= count || at == 0)) return std::nullopt;
  return std::array<Origin, 2>{notes[at > 0 ? at - 1 : count - 1].origin,
                               notes[at < count ? at : 0].origin};
}

/// Whether all four ways at the places come from one operand; false at the end of an open piece.
bool OneOperandMeets(const PieceView& a, const Place& place_a, const PieceView& b,
                     const Place& place_b) {
  const std::optional<std::array<Origin, 2>> a_origins = OriginsAt(a, place_a);
  const std::optional<std::array<Origin, 2>> b_origins = OriginsAt(b, place_b);
  if (!a_origins || !b_origins) return false;
  const Origin first = (*a_origins)[0];
  return (*a_origins)[1] == first && (*b_origins)[0] == first && (*b_origins)[1] == first;
}

bool IsCrossing(const PieceView& a, const Place& place_a, const PieceView& b, const Place& place_b,
                Point2D p) {
  // The ways in and out are measured only where they could cross: B's come from the other
  // operand than some of A's, and neither place is the end of an open piece.
  const std::optional<std::array<Origin, 2>> a_origins = OriginsAt(a, place_a);
  const std::optional<std::array<Origin, 2>> b_origins = OriginsAt(b, place_b);
  if (!a_origins || !b_origins) return false;
  const Origin first = (*a_origins)[0];
  if ((*a_origins)[1] == first && (*b_origins)[0] == first && (*b_origins)[1] == first) {
    return false;
  }
  auto [a_in, a_out] = HalfEdgesAt(a, place_a, p, true);
  auto [b_in, b_out] = HalfEdgesAt(b, place_b, p, false);
  if (!a_in || !a_out || !b_in || !b_out) return false;  // the end of an open piece
  return IsCrossing({*a_in, *a_out, *b_in, *b_out});
}

/// Whether A and B, meeting inside a segment of each and beyond the solver's tolerance of the
/// segments' ends, both segments of one operand, cross there: the operand's own contours cross,
/// which the cut does not cut against each other. Nearer an end, the meeting is where a cut
/// left the pieces, and the ways there are too short to tell.
bool OwnContoursCross(const PieceView& a, const Place& place_a, const PieceView& b,
                      const Place& place_b, Point2D p) {
  if (place_a.vertex || place_b.vertex) return false;
  if (a.notes[place_a.segment].origin != b.notes[place_b.segment].origin) return false;
  const Cubic segment_a = a.Segment(place_a.segment);
  const Cubic segment_b = b.Segment(place_b.segment);
  for (const Point2D end : {segment_a.p0, segment_a.p3, segment_b.p0, segment_b.p3}) {
    if (host::PointDistance(end, p) <= kCurveTolerance) return false;
  }
  auto [a_in, a_out] = HalfEdgesAt(a, place_a, p, true);
  auto [b_in, b_out] = HalfEdgesAt(b, place_b, p, false);
  if (!a_in || !a_out || !b_in || !b_out) return false;
  std::array<HalfEdge, 4> edges{*a_in, *a_out, *b_in, *b_out};
  return WaysCross(edges);
}

/// A run of points with its segments' notes and runs.
struct Run {
  TrimmableArray<Point2D> points;
  TrimmableArray<SegmentNote> notes;
  std::vector<SegmentRun> runs;
};

/// Appends the piece from its start up to the place, ending exactly on x; with `skip_start`
/// without its first point, where it continues a run that already ends there.
void AppendHead(const CurveSlot& piece, const Place& place, Point2D x, bool skip_start, Run& run) {
  const auto points = piece.points.begin();
  const long from = skip_start ? 1 : 0;
  if (place.vertex) {
    const long last = static_cast<long>(place.point);
    if (last >= from) {
      run.points.insert(run.points.end(), points + from, points + last + 1);
      run.points.back() = x;
    }
    AppendSegments(piece, 0, place.point / 3, false, true, run.notes, run.runs);
    return;
  }
  const long k = static_cast<long>(place.segment * 3);
  const long head_end = std::max(from, k + 1);
  // Room for the split segment's points too, taken at once.
  run.points.reserve(run.points.size() + static_cast<std::size_t>(head_end - from) + 3);
  run.points.insert(run.points.end(), points + from, points + head_end);
  const Cubic curve = piece.Segment(place.segment);
  if (IsStraight(curve)) {
    run.points.insert(run.points.end(), {curve.p0, x, x});
  } else {
    const Cubic first = host::SplitCubic(curve, place.t).first;
    run.points.insert(run.points.end(), {first.p1, first.p2 + (x - first.p3), x});
  }
  // The split one is measured anew.
  AppendSegments(piece, 0, place.segment + 1, false, true, run.notes, run.runs);
}

/// Appends the piece from the place to its end, starting exactly on x; with `skip_start`
/// without x, where it continues a run that already ends there.
void AppendTail(const CurveSlot& piece, const Place& place, Point2D x, bool skip_start, Run& run) {
  if (!skip_start) run.points.push_back(x);
  if (place.vertex) {
    run.points.insert(run.points.end(), piece.points.begin() + static_cast<long>(place.point) + 1,
                      piece.points.end());
    // It starts exactly on x.
    AppendSegments(piece, place.point / 3, piece.notes.size(), true, false, run.notes, run.runs);
    return;
  }
  const std::size_t k = place.segment * 3;
  const Cubic curve = piece.Segment(place.segment);
  if (IsStraight(curve)) {
    run.points.insert(run.points.end(), {x, curve.p3});
  } else {
    const Cubic second = host::SplitCubic(curve, place.t).second;
    run.points.insert(run.points.end(), {second.p1 + (x - second.p0), second.p2});
  }
  run.points.insert(run.points.end(), piece.points.begin() + static_cast<long>(k) + 3,
                    piece.points.end());
  // The split one is measured anew.
  AppendSegments(piece, place.segment, piece.notes.size(), true, false, run.notes, run.runs);
}

/// What is left of a piece before the place once it is cut there, in an empty run that takes
/// over the piece's own storage, so that what a long piece keeps is not copied; only the piece's
/// flags and links may be read after it. A loop is only ever cut open at its seam: turned to
/// begin at the crossing, its old seam stays a vertex where later crossings are still seen, so
/// nothing of it is left before the crossing.
void TakeBefore(CurveSlot& piece, const Place& place, Point2D x, Run& run) {
  if (piece.closed) {
    run.points.assign(1, x);
    return;
  }
  const std::size_t count = piece.notes.size();
  std::size_t kept = 0;
  if (place.vertex) {
    piece.points.resize(place.point + 1);
    piece.points.back() = x;
    kept = place.point / 3;
  } else {
    const std::size_t k = place.segment * 3;
    const Cubic curve = piece.Segment(place.segment);
    piece.points.resize(k + 1);
    if (IsStraight(curve)) {
      piece.points.insert(piece.points.end(), {curve.p0, x, x});
    } else {
      const Cubic first = host::SplitCubic(curve, place.t).first;
      piece.points.insert(piece.points.end(), {first.p1, first.p2 + (x - first.p3), x});
    }
    kept = place.segment + 1;  // the split one is measured anew
  }
  piece.notes.resize(kept);
  std::vector<SegmentRun>& runs = piece.runs;
  if (runs.empty() || runs.front().first != 0 || runs.back().end != count) {
    runs.clear();
    if (kept > 0) runs.push_back({0, kept, {}, false});
  } else {
    while (!runs.empty() && runs.back().first >= kept) runs.pop_back();
    if (!runs.empty()) {
      runs.back().end = kept;
      runs.back().known = false;
    }
  }
  if (kept > 0) piece.notes.back().measured = false;
  run.points = std::move(piece.points);
  run.notes = std::move(piece.notes);
  run.runs = std::move(runs);
}

/// Whether the part from the place on keeps the piece's storage: where more of an open piece
/// lies after the place than before it, and where a loop has the room after it for what it
/// brings round to the place again.
bool MostlyAfter(const CurveSlot& piece, const Place& place) {
  const std::size_t first = place.vertex ? place.point / 3 : place.segment;
  const std::size_t count = piece.notes.size();
  if (first >= count) return false;
  if (!piece.closed) return count - first > first;
  const std::size_t head_points = place.vertex ? place.point : place.segment * 3 + 3;
  const std::size_t head_notes = place.vertex ? first : first + 1;
  return piece.points.BackRoom() >= head_points && piece.notes.BackRoom() >= head_notes;
}

/// The piece from the place on, starting exactly on x (a loop comes round to the place again),
/// in an empty run that takes over the piece's storage: what AppendFrom would give, with only
/// what a loop brings round copied. A loop whose storage is shared is copied once, already
/// turned, with room before it for `front_points` points and `front_notes` notes. Only the
/// piece's flags and links may be read after it.
void TakeFrom(CurveSlot& piece, const Place& place, Point2D x, Run& run,
              std::size_t front_points = 0, std::size_t front_notes = 0) {
  const std::size_t count = piece.notes.size();
  std::size_t k = place.point;
  std::size_t first = place.point / 3;
  std::array<Point2D, 3> start{x, x, x};  // the first points from the place on
  std::size_t start_size = 1;
  std::array<Point2D, 3> end{x, x, x};  // a loop's last points, up to the place
  std::size_t end_size = 1;
  if (!place.vertex) {
    k = place.segment * 3;
    first = place.segment;
    start_size = end_size = 3;
    const Cubic curve = piece.Segment(place.segment);
    if (IsStraight(curve)) {
      start[2] = curve.p3;
      end[0] = curve.p0;
    } else {
      const auto [before, after] = host::SplitCubic(curve, place.t);
      start[1] = after.p1 + (x - after.p0);
      start[2] = after.p2;
      end[0] = before.p1;
      end[1] = before.p2 + (x - before.p3);
    }
  }
  // The first one starts exactly on x, and is measured anew; so is a loop's last, which ends
  // there.
  std::vector<SegmentRun> runs;
  runs.reserve(piece.runs.size() + 2);
  AppendRuns(piece, first, count, true, false, 0, runs);
  if (piece.closed) {
    const std::size_t head_notes = place.vertex ? first : first + 1;
    AppendRuns(piece, 0, head_notes, false, true, count - first, runs);
    // Round to the place: the points after the start up to it, then its last ones.
    const std::size_t head_points = place.vertex ? (k == 0 ? 0 : k - 1) : k;
    if (piece.points.Shared() && piece.notes.Shared()) {
      const TrimmableArray<Point2D>& points = std::as_const(piece.points);
      const std::span<const SegmentNote> notes = piece.notes;
      const std::size_t size = points.size();
      const bool round = !place.vertex || k > 0;
      const std::span<const Point2D> all(points.data(), size);
      TrimmableArray<Point2D> turned;
      turned.AssignParts(
          {std::span<const Point2D>(start.data(), start_size), all.subspan(k + start_size),
           round ? all.subspan(1, head_points) : std::span<const Point2D>(),
           std::span<const Point2D>(end.data(), round ? end_size : 0)},
          front_points, size - (round ? head_points + end_size : 0));
      const std::span<const SegmentNote> all_notes(notes.data(), count);
      TrimmableArray<SegmentNote> turned_notes;
      turned_notes.AssignParts({all_notes.subspan(first), all_notes.first(head_notes)}, front_notes,
                               count - head_notes);
      if (head_notes > 0) turned_notes.back().measured = false;
      turned_notes.front().measured = false;
      run.points = std::move(turned);
      run.notes = std::move(turned_notes);
      run.runs = std::move(runs);
      return;
    }
    if (!place.vertex || k > 0) {
      piece.points.AppendOwn(1, 1 + head_points);
      piece.points.insert(piece.points.end(), end.begin(), end.begin() + end_size);
    }
    piece.notes.AppendOwn(0, head_notes);
    if (head_notes > 0) piece.notes.back().measured = false;
  }
  std::copy(start.begin(), start.begin() + start_size, piece.points.begin() + k);
  piece.points.DropFront(k);
  piece.notes.DropFront(first);
  if (!piece.notes.empty()) piece.notes.front().measured = false;
  run.points = std::move(piece.points);
  run.notes = std::move(piece.notes);
  run.runs = std::move(runs);
}

/// Continues a run with one that starts on its last point. The longer one keeps its storage
/// where it can: what comes before it goes into the room its front left.
void Continue(Run& run, Run& next) {
  if (next.points.empty()) return;
  const std::size_t before = run.points.empty() ? 0 : run.points.size() - 1;
  const std::size_t shift = run.notes.size();
  if (next.points.FrontRoom() >= before && next.notes.FrontRoom() >= shift &&
      next.points.size() > run.points.size()) {
    next.points.Prepend(run.points.begin(), run.points.begin() + static_cast<long>(before));
    next.notes.Prepend(run.notes.begin(), run.notes.end());
    for (SegmentRun& r : next.runs) {
      r.first += shift;
      r.end += shift;
    }
    next.runs.insert(next.runs.begin(), run.runs.begin(), run.runs.end());
    run = std::move(next);
    return;
  }
  run.points.insert(run.points.end(), next.points.begin() + (run.points.empty() ? 0 : 1),
                    next.points.end());
  run.notes.insert(run.notes.end(), next.notes.begin(), next.notes.end());
  for (const SegmentRun& r : next.runs) {
    run.runs.push_back({r.first + shift, r.end + shift, r.box, r.known});
  }
}

/// Room for a run to grow by this many points and segments, with some to spare.
void MakeRoom(Run& run, std::size_t points, std::size_t notes) {
  auto room = [](auto& values, std::size_t more) {
    if (values.capacity() < values.size() + more) {
      values.reserve(values.size() + more + (values.size() + more) / 4);
    }
  };
  room(run.points, points);
  room(run.notes, notes);
}

/// The piece from the place on; a loop comes round to the place again.
void AppendFrom(const CurveSlot& piece, const Place& place, Point2D x, bool skip_start, Run& run) {
  AppendTail(piece, place, x, skip_start, run);
  if (piece.closed) AppendHead(piece, place, x, true, run);
}

void Exchange(CurveSlot& a, const Place& place_a, CurveSlot& b, const Place& place_b, Point2D x,
              CrossingState& state, CurveSlot& cut_off) {
  // A from the crossing on is cut off; A continues along B from the crossing; B ends there.
  // Each piece's storage goes with its longer part; the shorter is copied.
  Run cut;
  Run joined;
  if (MostlyAfter(a, place_a)) {
    if (a.closed) {
      joined.points.assign(1, x);
    } else {
      AppendHead(a, place_a, x, false, joined);
    }
    TakeFrom(a, place_a, x, cut);
  } else {
    cut.points.reserve(a.points.size() + 3);
    cut.notes.reserve(a.notes.size() + 1);
    cut.runs.reserve(a.runs.size() + 2);
    AppendFrom(a, place_a, x, false, cut);
    TakeBefore(a, place_a, x, joined);
  }
  Run rest;
  if (MostlyAfter(b, place_b)) {
    if (b.closed) {
      rest.points.assign(1, x);
    } else {
      AppendHead(b, place_b, x, false, rest);
    }
    Run from_b;
    // Room before it for the run that it continues.
    TakeFrom(b, place_b, x, from_b, joined.points.empty() ? 0 : joined.points.size() - 1,
             joined.notes.size());
    Continue(joined, from_b);
  } else {
    MakeRoom(joined, b.points.size() + 3, b.notes.size() + 1);
    AppendFrom(b, place_b, x, true, joined);
    TakeBefore(b, place_b, x, rest);
  }
  // The ends that must meet again: B's way in with A's way out at the crossing, and the seam of
  // a loop cut open for the first time (for a loop cut at its seam, that is its way in with the
  // way out along B).
  const std::uint32_t at_crossing = state.NewLink();
  const std::uint32_t a_seam = a.closed ? state.NewLink() : 0;
  const std::uint32_t b_seam = b.closed ? state.NewLink() : 0;
  const bool b_cut_at_seam = b.closed;

  cut_off.points = std::move(cut.points);
  cut_off.notes = std::move(cut.notes);
  cut_off.runs = std::move(cut.runs);
  cut_off.start_link = at_crossing;
  cut_off.end_link = a.closed ? a_seam : a.end_link;

  const std::uint32_t a_start = a.closed ? a_seam : a.start_link;
  const std::uint32_t b_start = b.closed ? b_seam : b.start_link;
  const std::uint32_t b_end = b.closed ? b_seam : b.end_link;
  a.points = std::move(joined.points);
  a.notes = std::move(joined.notes);
  a.runs = std::move(joined.runs);
  a.start_link = a_start;
  // A loop cut at its seam is all in A now, and its way in meets A's way out.
  a.end_link = b_cut_at_seam ? at_crossing : b_end;

  b.points = std::move(rest.points);
  b.notes = std::move(rest.notes);
  b.runs = std::move(rest.runs);
  b.start_link = b_start;
  b.end_link = at_crossing;
  for (CurveSlot* piece : {&a, &b, &cut_off}) {
    piece->dirty = true;
    // A piece whose two ends must meet is a loop again.
    piece->closed = piece->start_link == piece->end_link;
    if (piece->closed) piece->start_link = piece->end_link = 0;
  }
}

/// The linear parameter of a point on a straight segment: by x, or by y when x does not change.
double LinearParameter(const Cubic& c, Point2D p) {
  if (!host::IsEqualReal(c.p0.x, c.p3.x)) return (p.x - c.p0.x) / (c.p3.x - c.p0.x);
  return (p.y - c.p0.y) / (c.p3.y - c.p0.y);
}

Box2D ControlBox(const Cubic& c) {
  Box2D box = host::MinMaxOfPoints(c.p0, c.p1);
  host::ExtendBBox(c.p2, box);
  host::ExtendBBox(c.p3, box);
  return box;
}

/// The boxes of segments and of runs of them hold at least a point of the piece, so they are
/// never empty: the scans grow and compare them without the empty box's tests.
Box2D GrownBox(const Box2D& box, double margin) {
  return {{box.min.x - margin, box.min.y - margin}, {box.max.x + margin, box.max.y + margin}};
}

bool BoxesMeet(const Box2D& a, const Box2D& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

/// Where a segment's crossings can lie: its exact box once measured (else its control points'
/// box), grown by the solver's tolerance and by room for the distance, a share of the curves'
/// size, within which the solver takes a point to lie on both and snaps it to an end. Segments
/// whose reaches miss have no crossing.
/// The piece's points and notes are read as spans, taken once for all its segments.
[[gnu::always_inline]] inline Box2D SegmentReach(std::span<const Point2D> points,
                                                 std::span<const SegmentNote> notes,
                                                 std::size_t segment) {
  const SegmentNote& note = notes[segment];
  const std::size_t k = 3 * segment;
  const Box2D box = note.measured
                        ? note.box
                        : ControlBox({points[k], points[k + 1], points[k + 2], points[k + 3]});
  const double size = std::max({1.0, box.Width(), box.Height()});
  return GrownBox(box, kCurveTolerance + 1e-6 * size);
}

/// Every crossing of one segment of A with B, in ascending parameter on A. A crossing at the
/// segment's end is its own, too: the next segment's solver may not see it.
/// The crossings of two curved segments, solved once for each pair of points.
std::span<const host::SegmentHit> SolveCurvePair(const Cubic& sa, const Cubic& sb,
                                                 CrossingState& state) {
  const CrossingState::PairKey key{sa.p0, sa.p1, sa.p2, sa.p3, sb.p0, sb.p1, sb.p2, sb.p3};
  return state.solved.Get(key,
                          [&] { return host::IntersectCurveSegments(sa, sb, kCurveTolerance); });
}

/// A crossing of two straight segments near an end of one, where that end lies on the other
/// within kOnStraightEdge, is taken at the end: that end's ways in and out then tell whether the
/// two cross there, as they do where the next segment runs on along the other. Taken at the point
/// that the solver found, a hair before the vertex, it would be a crossing even where the next
/// segment runs together with the other. Only a crossing within kCurveTolerance of the end moves:
/// farther along, two segments that meet at so shallow an angle may cross again before it.
host::SegmentHit SnappedToVertex(host::SegmentHit hit, const Cubic& sa, const Cubic& sb) {
  const bool a_end = hit.t_first >= 0.5;
  const Point2D a_vertex = a_end ? sa.p3 : sa.p0;
  const bool b_end = hit.t_second >= 0.5;
  const Point2D b_vertex = b_end ? sb.p3 : sb.p0;
  const Point2D found = hit.point;
  auto near = [&](Point2D vertex, const Cubic& other) {
    return host::PointDistance(vertex, found) <= kCurveTolerance &&
           DistanceToSegment(vertex, other.p0, other.p3) <= kOnStraightEdge;
  };
  if (near(a_vertex, sb)) {
    hit.t_first = a_end ? 1.0 : 0.0;
    hit.point = a_vertex;
  }
  if (near(b_vertex, sa)) {
    hit.t_second = b_end ? 1.0 : 0.0;
    if (hit.t_first > 0.0 && hit.t_first < 1.0) hit.point = b_vertex;
  }
  return hit;
}

const std::vector<Candidate>& CandidatesOn(const Cubic& sa, bool a_straight, const Box2D& a_box,
                                           const PieceView& b, const std::vector<std::size_t>& near,
                                           const std::vector<Box2D>& b_boxes,
                                           CrossingState& state) {
  // Filled anew for every segment, in lists kept in the state so that their room is taken once;
  // the result stays valid until the next call.
  CrossingState& lists = state;
  std::vector<Candidate>& candidates = lists.found;
  candidates.clear();
  lists.ordered.clear();
  if (a_straight && host::IsSamePoint(sa.p0, sa.p3)) return lists.ordered;  // a point: no crossing
  for (std::size_t n = 0; n < near.size(); ++n) {
    const std::size_t k = near[n];
    if (!BoxesMeet(a_box, b_boxes[n])) continue;
    const Cubic sb = b.Segment(k);
    const bool b_straight = b.StraightAt(k);
    if (b_straight && host::IsSamePoint(sb.p0, sb.p3)) continue;
    if (a_straight && b_straight) {
      const std::vector<host::SegmentHit> hits =
          host::IntersectCubicPair(sa.p0, sa.p3, sb.p0, sb.p3, kOnStraightEdge);
      for (host::SegmentHit hit : hits) {
        // Where they overlap, the solver gives the ends of the shared stretch themselves.
        if (hits.size() == 1) hit = SnappedToVertex(hit, sa, sb);
        candidates.push_back({hit.t_first, hit.t_second, k, hit.point});
      }
      continue;
    }
    for (host::SegmentHit hit : SolveCurvePair(sa, sb, state)) {
      if (a_straight) hit.t_first = std::clamp(LinearParameter(sa, hit.point), 0.0, 1.0);
      if (b_straight) hit.t_second = std::clamp(LinearParameter(sb, hit.point), 0.0, 1.0);
      candidates.push_back({hit.t_first, hit.t_second, k, hit.point});
    }
  }
  if (candidates.empty()) return lists.ordered;
  // Visited in ascending parameter on A; a second candidate at the same place is the same
  // crossing seen from another segment of B.
  std::vector<Candidate>& ordered = lists.ordered;
  double previous = -0.01;
  if (candidates.size() == 1) {  // most segments: the search below would take it alone
    if (candidates.front().ta > previous) ordered.push_back(candidates.front());
    return ordered;
  }
  std::vector<double>& parameters = lists.parameters;
  parameters.clear();
  for (const Candidate& candidate : candidates) parameters.push_back(candidate.ta);
  while (std::optional<std::size_t> next = host::NextCrossingByParameter(parameters, 0, previous)) {
    ordered.push_back(candidates[*next]);
    previous = parameters[*next];
  }
  return ordered;
}

/// Crossings at one point count once, however many of B's segments meet there.
std::size_t DistinctPoints(const std::vector<Candidate>& candidates) {
  std::size_t distinct = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    bool seen = false;
    for (std::size_t m = 0; m < k && !seen; ++m) {
      seen = host::IsSamePoint(candidates[m].point, candidates[k].point);
    }
    if (!seen) ++distinct;
  }
  return distinct;
}

/// Joins what the scans left open, in any order of the slots.
void JoinLeftovers(CurveWorkspace& workspace) {
  std::vector<CurveSlot>& slots = workspace.slots;
  for (std::size_t k = 0; k < slots.size(); ++k) {
    bool joined = true;
    while (joined && !slots[k].closed) {
      joined = false;
      for (std::size_t m = 0; m < slots.size() && !joined; ++m) {
        if (m == k || !slots[k].ContinuedBy(slots[m])) continue;
        slots[k].Join(slots[m]);
        RefreshBox(slots[k]);
        workspace.RemoveCurveSlot(m);
        if (m < k) --k;
        joined = true;
      }
    }
  }
}

}  // namespace

namespace {

/// Room for the pairs that most crossing steps solve, taken at once.
constexpr std::size_t kFirstPairs = 32;

/// Two keys are the same pair only when every bit agrees.
bool SameKey(const CrossingState::PairKey& a, const CrossingState::PairKey& b) {
  auto bytes = [](const CrossingState::PairKey& key) {
    return std::string_view(reinterpret_cast<const char*>(key.data()), sizeof(key));
  };
  return bytes(a) == bytes(b);
}

}  // namespace

std::size_t CrossingState::SolvedPairs::SlotFor(const PairKey& key, std::size_t hash) {
  // Kept at most half full, so that a search ends soon.
  if (2 * (entries_.size() + 1) > table_.size()) {
    if (table_.empty()) {
      entries_.reserve(kFirstPairs);
      hits_.reserve(2 * kFirstPairs);
    }
    table_.assign(std::max<std::size_t>(64, 2 * table_.size()), 0);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      std::size_t slot = entries_[k].hash & mask;
      while (table_[slot] != 0) slot = (slot + 1) & mask;
      table_[slot] = static_cast<std::uint32_t>(k + 1);
    }
  }
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = hash & mask;
  while (table_[slot] != 0) {
    const Entry& entry = entries_[table_[slot] - 1];
    if (entry.hash == hash && SameKey(entry.key, key)) break;
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::span<const host::SegmentHit> CrossingState::SolvedPairs::Add(
    std::size_t slot, const PairKey& key, std::size_t hash,
    const std::vector<host::SegmentHit>& hits) {
  entries_.push_back({key, hash, hits_.size(), hits.size()});
  hits_.insert(hits_.end(), hits.begin(), hits.end());
  table_[slot] = static_cast<std::uint32_t>(entries_.size());
  return Hits(entries_.back());
}

std::size_t CrossingState::StampPairs::Slot(std::uint64_t a, std::uint64_t b) const {
  const std::size_t mask = table_.size() - 1;
  std::uint64_t hash = (a * 0x9E3779B97F4A7C15ULL) ^ b;
  hash = (hash ^ (hash >> 29)) * 0xBF58476D1CE4E5B9ULL;
  std::size_t slot = static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
  while (table_[slot].first != 0 && table_[slot] != std::pair{a, b}) slot = (slot + 1) & mask;
  return slot;
}

bool CrossingState::StampPairs::Contains(std::uint64_t a, std::uint64_t b) const {
  return !table_.empty() && table_[Slot(a, b)].first != 0;
}

void CrossingState::StampPairs::Insert(std::uint64_t a, std::uint64_t b) {
  if (2 * (count_ + 1) > table_.size()) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> old(
        std::max<std::size_t>(64, 2 * table_.size()));
    std::swap(old, table_);
    for (const auto& [first, second] : old) {
      if (first != 0) table_[Slot(first, second)] = {first, second};
    }
  }
  std::pair<std::uint64_t, std::uint64_t>& slot = table_[Slot(a, b)];
  if (slot.first == 0) {
    slot = {a, b};
    ++count_;
  }
}

int TurnSign(Point2D a0, Point2D a1, Point2D b0, Point2D b1) {
  const double cross = (a1.x - a0.x) * (b1.y - b0.y) - (b1.x - b0.x) * (a1.y - a0.y);
  if (host::IsEqualReal(cross, 0.0)) return 0;
  return cross > 0.0 ? 1 : -1;
}

ExchangeResult ExchangeAtFirstCrossing(CurveSlot& a, CurveSlot& b, CrossingState& state,
                                       CurveSlot& cut_off) {
  if (a.SegmentCount() == 0 || b.SegmentCount() == 0) return {};
  // Only B's segments near A, and A's near B, can cross; the boxes of runs of segments pass
  // over the far parts of long pieces at once.
  RefreshBox(a);
  RefreshBox(b);
  const Box2D a_reach = a.box.Grown(kCurveTolerance);
  const Box2D b_reach = b.box.Grown(kCurveTolerance);
  std::vector<std::size_t>& near = state.near;
  std::vector<Box2D>& b_boxes = state.near_boxes;
  near.clear();
  b_boxes.clear();
  const PieceView b_view(b);
  for (const SegmentRun& run : b.runs) {
    if (!BoxesMeet(GrownBox(run.box, kCurveTolerance), a_reach)) continue;
    for (std::size_t k = run.first; k < run.end; ++k) {
      const Box2D box = SegmentReach(b_view.points, b_view.notes, k);
      if (!BoxesMeet(box, a_reach)) continue;
      near.push_back(k);
      b_boxes.push_back(box);
    }
  }
  const PieceView a_view(a);
  for (std::size_t r = 0; r < a.runs.size() && !near.empty(); ++r) {
    if (!BoxesMeet(GrownBox(a.runs[r].box, kCurveTolerance), b_reach)) continue;
    for (std::size_t sa = a.runs[r].first; sa < a.runs[r].end; ++sa) {
      const Box2D a_box = SegmentReach(a_view.points, a_view.notes, sa);
      if (!BoxesMeet(a_box, b_reach)) continue;
      const std::vector<Candidate>& candidates = CandidatesOn(
          a_view.Segment(sa), a_view.StraightAt(sa), a_box, b_view, near, b_boxes, state);
      // No more points than candidates: the count is taken only when it could pass the limit.
      if (candidates.size() > kMaxCrossingsOnSegment &&
          DistinctPoints(candidates) > kMaxCrossingsOnSegment) {
        return {false, CutFailure::kTooManyCrossings};
      }
      for (const Candidate& candidate : candidates) {
        const Place place_a = PlaceOn(a_view, sa, candidate.ta, candidate.point);
        const Place place_b = PlaceOn(b_view, candidate.b_segment, candidate.tb, candidate.point);
        if (!IsCrossing(a_view, place_a, b_view, place_b, candidate.point)) {
          // Pieces that the cut has reached, crossing where one operand's contours cross: what
          // its fill keeps there cannot be told from pieces that are not cut against each other.
          if (OwnContoursCross(a_view, place_a, b_view, place_b, candidate.point)) {
            return {false, CutFailure::kStillCross};
          }
          state.own_contours_meet =
              state.own_contours_meet || OneOperandMeets(a_view, place_a, b_view, place_b);
          continue;
        }
        // The exchange point: a vertex where there is one, else on a straight segment, so that
        // lines stay exactly where they were.
        Point2D x = candidate.point;
        const Cubic segment_a = a_view.Segment(sa);
        const Cubic segment_b = b_view.Segment(candidate.b_segment);
        if (place_a.vertex) {
          x = std::as_const(a.points)[place_a.point];
        } else if (place_b.vertex) {
          x = std::as_const(b.points)[place_b.point];
        } else if (a_view.StraightAt(sa)) {
          x = host::Lerp(segment_a.p0, segment_a.p3, candidate.ta);
        } else if (b_view.StraightAt(candidate.b_segment)) {
          x = host::Lerp(segment_b.p0, segment_b.p3, candidate.tb);
        }
        Exchange(a, place_a, b, place_b, x, state, cut_off);
        return {true};
      }
    }
  }
  if (a.ContinuedBy(b)) {
    a.Join(b);
    b.Clear();
    return {true};
  }
  if (b.ContinuedBy(a)) {
    b.Join(a);
    std::swap(a, b);
    b.Clear();
    return {true};
  }
  return {};
}

bool CutAgainstEachOther(const CurveSlot& a, const CurveSlot& b) {
  return (a.tag == PieceTag::kChanged && !b.passive) || b.tag == PieceTag::kChanged ||
         (a.tag != b.tag && !b.passive);
}

CutFailure SplitCurvePieces(CurveWorkspace& workspace) {
  std::vector<CurveSlot>& slots = workspace.slots;
  workspace.own_contours_meet = false;
  if (slots.size() < 2) return CutFailure::kNone;
  std::size_t segments = 0;
  for (const CurveSlot& slot : slots) segments += slot.SegmentCount();
  // Every scan that changes something uses up a crossing or a join; this bounds them all.
  const std::size_t bound = kWorkspaceSlots * (segments + kWorkspaceSlots) * 8;
  std::size_t steps = 0;
  std::size_t i = 0;
  std::size_t j = 1;
  bool pass_changed = false;
  CrossingState state;
  // Room for the lists of most scans, taken at once rather than step by step.
  constexpr std::size_t kFirstNear = 64;
  state.near.reserve(kFirstNear);
  state.near_boxes.reserve(kFirstNear);
  state.found.reserve(kMaxCrossingsOnSegment);
  state.parameters.reserve(kMaxCrossingsOnSegment);
  state.ordered.reserve(kMaxCrossingsOnSegment);
  for (CurveSlot& slot : slots) slot.stamp = state.NewStamp();
  while (true) {
    if (++steps > bound) {
      workspace.Trace("the crossing step ran out of passes");
      return CutFailure::kTooManyCurves;
    }
    if (j >= slots.size()) {
      if (!pass_changed) {
        do {
          ++i;
        } while (i < slots.size() && slots[i].passive);
        if (i + 1 >= slots.size()) break;
      }
      j = i + 1;
      pass_changed = false;
      continue;
    }
    if (workspace.Full()) return CutFailure::kTooManyCurves;
    CurveSlot& a = slots[i];
    CurveSlot& b = slots[j];
    if (a.Empty() || b.Empty() || !CutAgainstEachOther(a, b) || !host::BoxesOverlap(a.box, b.box)) {
      ++j;
      continue;
    }
    // The exchange depends on the two pieces alone.
    if (state.unchanged_pairs.Contains(a.stamp, b.stamp)) {
      ++j;
      continue;
    }
    const PieceTag tag_a = a.tag;
    CurveSlot cut_off;
    const ExchangeResult result = ExchangeAtFirstCrossing(a, b, state, cut_off);
    if (result.failure != CutFailure::kNone) return result.failure;
    if (!result.changed) {
      state.unchanged_pairs.Insert(a.stamp, b.stamp);
      ++j;
      continue;
    }
    pass_changed = true;
    for (CurveSlot* piece : {&a, &b, &cut_off}) {
      if (piece->NodeCount() < 2) piece->Clear();
      if (!piece->Empty()) RefreshBox(*piece);
      piece->stamp = state.NewStamp();
    }
    a.tag = PieceTag::kChanged;
    if (!cut_off.Empty()) {
      cut_off.tag = tag_a;
      cut_off.passive = false;
      workspace.InsertCurveSlot(std::move(cut_off), j);
    }
    // B is joined to A later, once no crossing of the two is left to use.
    if (slots[j].Empty()) {
      workspace.RemoveCurveSlot(j);
    } else {
      ++j;
    }
    if (slots[i].Empty()) {
      workspace.RemoveCurveSlot(i);
      j = i + 1;
      pass_changed = false;
      if (i + 1 >= slots.size()) break;
    }
  }
  JoinLeftovers(workspace);
  for (CurveSlot& slot : slots) RefreshSlot(slot);
  workspace.own_contours_meet = state.own_contours_meet;
  return CutFailure::kNone;
}

}  // namespace tormid::cutting
