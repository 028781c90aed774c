/*
 * Keeps the box and direction of a piece in step with its points while pieces are copied, joined
 * and reversed, measuring again only what changed. Joining and reversing mark a piece dirty, and
 * an appended segment whose end moved loses its `measured` flag and its run's `known` flag.
 * RefreshBox later measures those segments and unites the run boxes; RefreshSlot then sums the
 * notes' integrals into a direction. Between a change and the refresh, box and direction are out
 * of date. The functions that take bare points measure everything from scratch, without notes.
 */
#include "tormid/arrange/cutting/curve_slot.h"

#include <algorithm>
#include <utility>

#include "host/geometry.h"

namespace tormid::cutting {

namespace {
constexpr std::size_t kBlockUnit = 500;
constexpr std::size_t kBytesPerNodeTwice = 96;
/// Areas within this of none have no direction.
constexpr double kNoArea = 1e-8;
}  // namespace

double DistanceToSegment(Point2D p, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const double length = host::VectorLengthSquared(d);
  // Clamping keeps the foot of the perpendicular on the segment, so beyond an end the distance is
  // to that end. A segment of no length is measured from `a`, which avoids dividing by zero.
  const double t = length == 0.0 ? 0.0 : std::clamp(host::Dot2D(p - a, d) / length, 0.0, 1.0);
  return host::PointDistance(a + d * t, p);
}

std::size_t PointBlockBytes(std::size_t node_count) {
  // For 10 nodes, 960 / 500 gives 1, plus 1, so 1000 bytes; for 125 nodes, 12000 is an exact
  // multiple and gives 12500.
  return (node_count * kBytesPerNodeTwice / kBlockUnit + 1) * kBlockUnit;
}

void CurveSlot::Join(const CurveSlot& next) {
  // `next` must hold at least its start point, which is left out because this piece's last point
  // takes its place. The first appended segment may thus begin a hair elsewhere, so it is measured
  // anew.
  points.insert(points.end(), next.points.begin() + 1, next.points.end());
  // It starts on this one's end.
  AppendSegments(next, 0, next.notes.size(), true, false, notes, runs);
  end_link = next.end_link;
  dirty = true;
  // The outer ends now carry the same number, so they are the two sides of one cut and the piece
  // is a loop.
  if (end_link == start_link) {
    closed = true;
    start_link = end_link = 0;
  }
}

bool CurveSlot::IsStraight(std::size_t index) const {
  const std::size_t k = index * 3;
  return host::IsSamePoint(points[k], points[k + 1]) &&
         host::IsSamePoint(points[k + 2], points[k + 3]);
}

CurveSlot CurveSlot::CopyWithRoom(CurveSlot& from) {
  // With the arrays moved out, copying the slot copies only its other fields and runs. The arrays
  // then go back to `from` and are copied once, straight into the larger storage.
  TrimmableArray<Point2D> points = std::move(from.points);
  TrimmableArray<SegmentNote> notes = std::move(from.notes);
  CurveSlot copy = from;
  from.points = std::move(points);
  from.notes = std::move(notes);
  copy.points.AssignWithRoom(from.points);
  copy.notes.AssignWithRoom(from.notes);
  return copy;
}

void CurveSlot::Clear() {
  points.clear();
  notes.clear();
  runs.clear();
  closed = false;
  start_link = end_link = 0;
  // Tag, stamp and passive keep their values; the old box and direction last until the next
  // refresh.
  dirty = true;
}

namespace {

// Here `k` is the index of the segment's first point, not the segment's number as in
// CurveSlot::IsStraight.
bool IsStraightAt(std::span<const Point2D> points, std::size_t k) {
  return host::IsSamePoint(points[k], points[k + 1]) &&
         host::IsSamePoint(points[k + 2], points[k + 3]);
}

/// Grows the box by segment k's exact box (its end alone for a straight one).
void ExtendBySegment(std::span<const Point2D> points, std::size_t k, bool straight, Box2D& box) {
  if (straight) {
    // The box must already hold the segment's start, as the callers see to.
    host::ExtendBBox(points[k + 3], box);
  } else {
    host::ExtendBBox(host::GetCurveBox({points[k], points[k + 1], points[k + 2], points[k + 3]}),
                     box);
  }
}

void AddSegmentMeasure(std::span<const Point2D> points, std::size_t k, bool straight,
                       host::SegmentMeasureSums& sums) {
  if (straight) {
    host::LineSegmentMeasure(points[k], points[k + 3], sums);
  } else {
    host::CurveSegmentMeasure({points[k], points[k + 1], points[k + 2], points[k + 3]}, sums);
  }
}

/// Measures segment k into its note: the box and the integral that CurveSlotBox and SignedYdx
/// give for its four points, with its straightness taken once.
void MeasureSegment(std::span<const Point2D> points, std::size_t k, SegmentNote& note) {
  const bool straight = IsStraightAt(points, k);
  Box2D box;
  host::ExtendBBox(points[k], box);
  ExtendBySegment(points, k, straight, box);
  host::SegmentMeasureSums sums;
  AddSegmentMeasure(points, k, straight, sums);
  note.box = box;
  note.ydx = sums.Integral();
  note.straight = straight;
  note.measured = true;
}

/// Whether the runs cover the notes, one after the other.
bool RunsCover(const std::vector<SegmentRun>& runs, std::size_t count) {
  std::size_t next = 0;
  for (const SegmentRun& run : runs) {
    if (run.first != next || run.end <= run.first) return false;
    next = run.end;
  }
  // An empty list covers nothing, even for a count of 0.
  return next == count && !runs.empty();
}

}  // namespace

void AppendSegments(const CurveSlot& from, std::size_t first, std::size_t end, bool remeasure_first,
                    bool remeasure_last, TrimmableArray<SegmentNote>& notes,
                    std::vector<SegmentRun>& runs) {
  if (first >= end) return;
  // Taken before the insertion, so that it numbers the first appended note.
  const std::size_t offset = notes.size();
  notes.insert(notes.end(), from.notes.begin() + static_cast<long>(first),
               from.notes.begin() + static_cast<long>(end));
  if (remeasure_first) notes[offset].measured = false;
  if (remeasure_last) notes[offset + (end - first) - 1].measured = false;
  AppendRuns(from, first, end, remeasure_first, remeasure_last, offset, runs);
}

void AppendRuns(const CurveSlot& from, std::size_t first, std::size_t end, bool remeasure_first,
                bool remeasure_last, std::size_t offset, std::vector<SegmentRun>& runs) {
  if (first >= end) return;
  const std::size_t shift = offset - first;  // wraps where first > offset; sums come out right
  if (from.runs.empty() || from.runs.front().first != 0 ||
      from.runs.back().end != from.notes.size()) {
    // Without runs that span the source's notes, the whole stretch becomes one run whose box is
    // still to be found.
    runs.push_back({first + shift, end + shift, {}, false});
    return;
  }
  // Finds the first run that starts after `first`, then steps back to the one holding it; the
  // first run starting at 0 makes that step valid. With runs 0-4, 4-8, 8-10 and segments 5 to 9
  // appended at 0, the new runs are 0-3 and 3-4.
  auto run = std::upper_bound(from.runs.begin(), from.runs.end(), first,
                              [](std::size_t k, const SegmentRun& r) { return k < r.first; });
  for (--run; run != from.runs.end() && run->first < end; ++run) {
    const std::size_t a = std::max(run->first, first);
    const std::size_t b = std::min(run->end, end);
    const bool whole = a == run->first && b == run->end;
    const bool changed = (remeasure_first && a == first) || (remeasure_last && b == end);
    // A clipped run's old box could be too large, and a moved end could lie outside it, so either
    // makes the box unknown.
    runs.push_back({a + shift, b + shift, run->box, run->known && whole && !changed});
  }
}

Box2D CurveSlotBox(std::span<const Point2D> points) {
  Box2D box;
  if (points.empty()) return box;
  host::ExtendBBox(points[0], box);
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    ExtendBySegment(points, k, IsStraightAt(points, k), box);
  }
  return box;
}

double SignedYdx(std::span<const Point2D> points) {
  host::SegmentMeasureSums sums;
  for (std::size_t k = 0; k + 3 < points.size(); k += 3) {
    AddSegmentMeasure(points, k, IsStraightAt(points, k), sums);
  }
  return sums.Integral();
}

int CurveSlotDirection(std::span<const Point2D> points) {
  const double s = SignedYdx(points);
  // With y upwards, a counter-clockwise unit square gets -1 from its top edge and 0 from the
  // others, hence the negative sign for 1.
  if (s < -kNoArea) return 1;
  if (s > kNoArea) return -1;
  return 0;
}

void ReverseSlot(CurveSlot& slot) {
  std::reverse(slot.points.begin(), slot.points.end());
  std::reverse(slot.notes.begin(), slot.notes.end());
  // The same runs, counted from the other end: their boxes stay as they were.
  const std::size_t count = slot.notes.size();
  if (RunsCover(slot.runs, count)) {
    std::reverse(slot.runs.begin(), slot.runs.end());
    for (SegmentRun& run : slot.runs)
      run = {count - run.end, count - run.first, run.box, run.known};
  } else {
    slot.runs.clear();
  }
  // Running backwards flips the sign of dx, so the integrals need no new measuring.
  for (SegmentNote& note : slot.notes) note.ydx = -note.ydx;
  slot.dirty = true;
  slot.direction = -slot.direction;
}

void RefreshBox(CurveSlot& slot) {
  if (!slot.dirty) return;
  slot.dirty = false;
  slot.direction_known = false;
  const std::size_t count = slot.SegmentCount();
  if (slot.notes.size() != count) slot.notes.resize(count);
  // 10 segments give runs of 4, 4 and 2; 100 segments give ten runs of 10.
  const std::size_t per_run = SegmentsPerRun(count);
  if (!RunsCover(slot.runs, count)) {
    slot.runs.clear();
    slot.runs.reserve((count + per_run - 1) / per_run);
    for (std::size_t first = 0; first < count; first += per_run) {
      slot.runs.push_back({first, std::min(count, first + per_run), {}, false});
    }
  }
  // Neighbours that fit in one run together become one, so that cuts leave few short runs.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < slot.runs.size(); ++k) {
    const SegmentRun& run = slot.runs[k];
    if (kept > 0) {
      SegmentRun& last = slot.runs[kept - 1];
      if (run.end - last.first <= per_run) {
        last.end = run.end;
        // A merged box is known only if both were; otherwise it is rebuilt below from the notes,
        // which may still be measured.
        last.known = last.known && run.known;
        if (last.known) host::ExtendBBox(run.box, last.box);
        continue;
      }
    }
    if (kept != k) slot.runs[kept] = run;
    ++kept;
  }
  slot.runs.resize(kept);
  Box2D box;
  // A piece of a single point has no runs, yet its box still holds that point.
  if (!slot.points.empty()) host::ExtendBBox(slot.points[0], box);
  for (SegmentRun& run : slot.runs) {
    if (!run.known) {
      Box2D run_box;
      // Reading through const leaves shared points shared; only the notes, which are written, take
      // their own copy.
      const std::span<const Point2D> points(std::as_const(slot.points).data(), slot.points.size());
      SegmentNote* const notes = slot.notes.data();
      for (std::size_t k = run.first; k < run.end; ++k) {
        SegmentNote& note = notes[k];
        if (!note.measured) MeasureSegment(points, 3 * k, note);
        host::ExtendBBox(note.box, run_box);
      }
      run.box = run_box;
      run.known = true;
    }
    host::ExtendBBox(run.box, box);
  }
  slot.box = box;
}

void RefreshSlot(CurveSlot& slot) {
  // Must come first: it drops an outdated direction and leaves each note measured for the sum.
  RefreshBox(slot);
  if (slot.direction_known) return;
  slot.direction_known = true;
  // Summed in the order of the segments: the sign near no area depends on it.
  double ydx = 0.0;
  for (const SegmentNote& note : slot.notes) ydx += note.ydx;
  slot.direction = ydx < -kNoArea ? 1 : (ydx > kNoArea ? -1 : 0);
}

}  // namespace tormid::cutting
