/*
 * Builds one pen stroke by walking the crossings, taking turns between a step along a hatch line
 * and a step down an outline until no free crossing can be reached. Steps along a line follow the
 * sorted list; steps along an outline follow the ring that links its crossings. Each crossing
 * passed is marked used, which keeps later strokes off it, so the crossings must be set free
 * before the first stroke. A connector is drawn straight where ChordWithinPen allows it; otherwise
 * the outline piece is copied in, when there is one.
 */
#include "kelvra/effects/pen_fill/fill_stroke.h"

#include <algorithm>
#include <cmath>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/region_reverse.h"

namespace kelvra {

namespace {

constexpr double kNoChordLength = 1e-8;
// In squared length, since it is compared with a product of two distances: control points 0.005 to
// either side of the chord give -0.000025 and still count as one side, which takes the larger
// share.
constexpr double kOneSideSlack = -0.0001;
constexpr double kOneSideShare = 3.0 / 4.0;
constexpr double kTwoSidesShare = 4.0 / 9.0;
constexpr double kStrokeZeroLength = 1e-8;

bool OnSameLine(const FillCrossing& a, const FillCrossing& b) {
  return a.on_line.slot == b.on_line.slot;
}

/// Lines are laid from the top down, so a later line element is a lower line.
bool NotAbove(const FillCrossing& candidate, const FillCrossing& from) {
  return candidate.on_line.slot >= from.on_line.slot;
}

bool Qualifies(const FillCrossing& candidate, const FillCrossing& from) {
  return candidate.is(CrossingState::kFree) && NotAbove(candidate, from);
}

// The list is a ring: after its last record comes the first again.
FillCrossing* ListNext(FillCrossing* crossing) {
  return static_cast<FillCrossing*>(crossing->next);
}

/// The outline between two crossings, in the direction of the walk; none when the outline
/// gives no piece there.
Result<std::optional<PathRecord>> OutlinePiece(const FillCrossing& from, const OutlineTarget& to) {
  const PathRecord& outline = from.outline_path();
  // The piece is cut in the outline's own direction, so a backward walk swaps the ends here and
  // turns the piece round afterwards.
  const bool forward = to.step == OutlineStep::kForward;
  const FillCrossing& first = forward ? from : *to.crossing;
  const FillCrossing& last = forward ? *to.crossing : from;
  Result<std::optional<PathRecord>> piece =
      ExtractSubPath(outline, false, first.on_outline, first.point, last.on_outline, last.point);
  if (!piece || !*piece) return piece;
  if (!forward) {
    if (const Code code = ReversePath(**piece); Failed(code)) return code;
  }
  return piece;
}

}  // namespace

FillCrossing* NextFreeCrossing(FillCrossing* from) {
  FillCrossing* crossing = from;
  do {
    if (crossing->is(CrossingState::kFree)) return crossing;
    crossing = ListNext(crossing);
  } while (crossing != from);
  return nullptr;
}

// Expects the forward neighbour as a and the backward one as b. On equal ranks a wins, as when an
// outline has just two crossings and both neighbours are the same record.
OutlineTarget EarlierInFillOrder(FillCrossing* a, FillCrossing* b) {
  if (b->rank < a->rank) return {b, OutlineStep::kBackward};
  return {a, OutlineStep::kForward};
}

OutlineTarget NextCrossingAlongOutline(const FillCrossing& crossing) {
  FillCrossing* forward = crossing.outline_next;
  FillCrossing* backward = crossing.outline_prev;
  // A crossing alone on its outline is its own neighbour and leads nowhere.
  const bool take_forward = forward != &crossing && Qualifies(*forward, crossing);
  const bool take_backward = backward != &crossing && Qualifies(*backward, crossing);
  if (take_forward && take_backward) return EarlierInFillOrder(forward, backward);
  if (take_forward) return {forward, OutlineStep::kForward};
  if (take_backward) return {backward, OutlineStep::kBackward};
  return {};
}

double CubicChordDeviation(const Cubic& curve) {
  Point2D chord = curve.p0 - curve.p3;
  const double length = Length(chord);
  // Ends that coincide give no direction to divide by, so the x axis stands in.
  chord = length <= kNoChordLength ? Point2D{1.0, 0.0} : chord / length;
  const double d1 = Cross2D(chord, curve.p0 - curve.p1);
  const double d2 = Cross2D(curve.p3 - curve.p2, chord);
  const double largest = std::max(std::fabs(d1), std::fabs(d2));
  // d1 measures the first control point from the chord with the opposite sign to d2, so the
  // two lie on one side when their product is negative.
  const bool one_side = -d1 * d2 > kOneSideSlack;
  return largest * (one_side ? kOneSideShare : kTwoSidesShare);
}

bool ChordWithinPen(const FillCrossing& a, const FillCrossing& b, int parity, double threshold,
                    ChordCaches& caches) {
  if (a.outline != b.outline || a.on_outline.slot != b.on_outline.slot) return false;
  const Result<ElementRef> element = ElementAt(a.outline_path(), a.on_outline.slot);
  if (!element.ok()) return false;
  if (element->type == ElementType::kLine) return true;
  if (element->type != ElementType::kCubic) return false;
  // Parity changes with each hatch line, so connectors on the two sides keep separate entries, and
  // a curve followed down one side is measured once.
  ChordCache& cache = caches[static_cast<std::size_t>(parity)];
  if (cache.outline != a.outline || cache.slot != a.on_outline.slot) {
    cache = {a.outline, a.on_outline.slot, CubicChordDeviation(element->cubic())};
  }
  // The bound is for the whole curve and is scaled by the stretch of t between the ends: 0.04 over
  // t from 0.2 to 0.5 gives 0.012, within a threshold of 0.02.
  return threshold > std::fabs(a.on_outline.t - b.on_outline.t) * cache.bound;
}

// Nothing checks that the segments join, so from must be the stroke's present end.
void StrokeBuilder::AppendLine(Point2D from, Point2D to) { segments_.push_back(Line{from, to}); }

Code StrokeBuilder::AppendPiece(const PathRecord& piece) {
  Result<std::vector<Segment>> segments = ReadSegments(piece);
  if (!segments.ok()) return segments.code();
  segments_.insert(segments_.end(), segments->begin(), segments->end());
  return Code::kDone;
}

Result<PathRecord> StrokeBuilder::Take() {
  Result<PathRecord> path = WritePath(segments_);
  segments_.clear();
  if (!path.ok()) return path;
  // The boxes are made once the stroke is back in the drawing's frame.
  path->element_boxes.clear();
  path->box = Box2D{};
  return path;
}

Result<std::unique_ptr<ContourRecord>> FinishStroke(PathRecord stroke) {
  const Result<ZeroLengthOutcome> removed = RemoveZeroLengthElements(kStrokeZeroLength, stroke);
  if (!removed.ok()) return removed.code();
  if (*removed == ZeroLengthOutcome::kNothingLeft) return std::unique_ptr<ContourRecord>();
  auto contour = std::make_unique<ContourRecord>();
  contour->path = std::make_unique<PathRecord>(std::move(stroke));
  contour->fill_stroke = true;
  return contour;
}

Result<std::unique_ptr<ContourRecord>> AssembleFillStroke(const FillPathParams& params,
                                                          FillCrossing* start,
                                                          const FillCrossingList& list) {
  if (list.empty() || list.front() == list.back()) return Code::kBadArgument;
  // InitFillPathParams sets the overlap to half the pen width, which makes this the full width.
  const double threshold = 2.0 * params.line_overlap;
  ChordCaches caches;
  int parity = 0;
  StrokeBuilder stroke;
  FillCrossing* at = start;
  // Marked before anything is drawn, so a start that leads nowhere is not offered again and the
  // caller's loop comes to an end.
  at->set(CrossingState::kUsed);
  // A start whose successor lies on another line begins with the outline instead.
  bool along_line = OnSameLine(*ListNext(at), *at);
  for (;;) {
    if (along_line) {
      FillCrossing* ahead = ListNext(at);
      // The serpentine ends at the list's first record.
      if (ahead == list.front() || !ahead->is(CrossingState::kFree) || !OnSameLine(*ahead, *at)) {
        break;
      }
      stroke.AppendLine(at->point, ahead->point);
      parity ^= 1;
      at = ahead;
    } else {
      const OutlineTarget target = NextCrossingAlongOutline(*at);
      if (target.step == OutlineStep::kNone) break;
      if (ChordWithinPen(*at, *target.crossing, parity, threshold, caches)) {
        stroke.AppendLine(at->point, target.crossing->point);
      } else {
        Result<std::optional<PathRecord>> piece = OutlinePiece(*at, target);
        if (!piece) return piece.code();
        if (!*piece) {
          // No piece to follow: go straight.
          stroke.AppendLine(at->point, target.crossing->point);
        } else if (const Code code = stroke.AppendPiece(**piece); Failed(code)) {
          return code;
        }
      }
      at = target.crossing;
    }
    at->set(CrossingState::kUsed);
    along_line = !along_line;
  }
  // Nothing was drawn: success without a contour, so that the caller goes on to the next start.
  if (stroke.empty()) return std::unique_ptr<ContourRecord>();
  Result<PathRecord> path = stroke.Take();
  if (!path.ok()) return path.code();
  return FinishStroke(std::move(*path));
}

}  // namespace kelvra
