#include "kelvra/regions/offset/loops/offset_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"

namespace kelvra {

namespace {

std::int16_t Sense(const CrossingRecord& record) { return record.loop_word & kSenseMask; }
bool Has(const CrossingRecord& record, CrossingMark bit) { return (record.loop_word & bit) != 0; }
void Set(CrossingRecord& record, CrossingMark bit) {
  record.loop_word = static_cast<std::int16_t>(record.loop_word | bit);
}

/// How far the path at the record's passage runs toward the offset side of the other passage.
/// The tangents are those already read for the record, when they were.
Result<double> TurnAt(const PathRecord& path, std::span<const ElementRef> elements,
                      std::span<const PassageTangents> tangents, const CrossingRecord& record,
                      OffsetSide side) {
  if (const PassageTangents* read = FindPassageTangents(tangents, &record)) {
    return Dot2D(OffsetNormal(read->on_b, side), read->on_a);
  }
  const Result<Point2D> own = TangentAt(path, elements, record.position_a(), record.element_a);
  if (!own.ok()) return own.code();
  const Result<Point2D> other = TangentAt(path, elements, record.position_b(), record.element_b);
  if (!other.ok()) return other.code();
  return Dot2D(OffsetNormal(*other, side), *own);
}
Result<double> TurnAt(const PathRecord& path, const CrossingRecord& record, OffsetSide side) {
  return TurnAt(path, {}, {}, record, side);
}

/// The true self-crossings of the contour, thinned by the distance, once the cubics that change
/// side are split.
Result<CrossingList> RealSelfCrossings(ContourRecord& contour, double coincident_distance) {
  if (const Code code = SplitInflectedCubics(*contour.path); Failed(code)) return code;
  return FindRealSelfCrossings(&contour, coincident_distance);
}

/// The same with the elements of the path as it then stands, for the loops' stretches, and the
/// tangents read at the crossings kept by them.
struct ListedCrossings {
  CrossingList crossings;
  std::vector<PassageTangents> tangents;
  std::vector<ElementRef> elements;
};
Result<ListedCrossings> RealSelfCrossingsListed(ContourRecord& contour,
                                                double coincident_distance) {
  Result<std::vector<ElementRef>> elements = SplitInflectedCubicsAndList(*contour.path);
  if (!elements.ok()) return elements.code();
  Result<KeptSelfCrossings> found =
      FindRealSelfCrossingsAndTangents(&contour, coincident_distance, *elements);
  if (!found.ok()) return found.code();
  return ListedCrossings{std::move(found->crossings), std::move(found->tangents),
                         std::move(*elements)};
}

void GrowRegionBox(RegionRecord& region) {
  for (const ContourRecord* contour : region.contours) {
    if (contour->path) ExtendBBox(contour->path->box, region.box);
  }
}

/// A region of the contours, with its box; `open` as given.
std::unique_ptr<RegionRecord> RegionOf(ContourList contours, bool open) {
  auto region = std::make_unique<RegionRecord>();
  region->contours = std::move(contours);
  region->open = open;
  GrowRegionBox(*region);
  return region;
}

/// A stretch of the path between two positions, or none when the path cannot give one there
/// (a long-form path that does not close where the stretch would cross its end).
Result<std::optional<PathRecord>> Stretch(const PathRecord& path, bool ordered, PathPosition from,
                                          Point2D from_point, PathPosition to, Point2D to_point) {
  return ExtractSubPath(path, ordered, from, from_point, to, to_point);
}

/// A path whose many stretches are cut over its elements, listed once.
class StretchSource {
 public:
  /// A source over the path's elements as ListElements gave them.
  StretchSource(const PathRecord& path, std::vector<ElementRef> elements)
      : path_(path), elements_(std::move(elements)) {}

  const PathRecord& path() const { return path_; }

  /// A loop's stretches written one behind the other, as its joined pieces.
  SubPathChain Chain() const { return SubPathChain(path_, std::span<const ElementRef>(elements_)); }

 private:
  const PathRecord& path_;
  std::vector<ElementRef> elements_;
};

/// True when the stretch written last has no length: two passages at one point, such as the end
/// of one element and the start of the next where three strands meet, bound only a point, which
/// in a loop would become a line of no length.
bool LastStretchHasNoLength(const SubPathChain& loop) {
  // Lengths only add up: a first element already longer than a point settles it.
  if (const Result<Segment> first = loop.LastPieceFirstSegment(); first.ok()) {
    const double length = SegmentLength(*first);
    if (length * length > kPointsMeetSq) return false;
  }
  const Result<std::vector<Segment>> segments = loop.LastPieceSegments();
  if (!segments.ok()) return false;
  double length = 0.0;
  for (const Segment& segment : *segments) length += SegmentLength(segment);
  return length * length <= kPointsMeetSq;
}

/// Writes the stretch between two passages behind the loop's stretches, unless both lie on one
/// slot at parameters within the tolerance or the stretch has no length. False when no stretch
/// can be made there.
Result<bool> AppendPassageStretch(bool ordered, const CrossingRecord& from,
                                  const CrossingRecord& to, double tolerance, SubPathChain& loop) {
  if (from.slot_a == to.slot_a && host::IsNearlyEqual(from.t_a, to.t_a, tolerance)) return true;
  const Result<bool> made = loop.Append(ordered, from.position_a(), from.point, to.position_a(),
                                        to.point, {from.element_a, to.element_a});
  if (!made.ok() || !*made) return made;
  if (LastStretchHasNoLength(loop)) loop.DropLastPiece();
  return true;
}

bool LoopCloses(const SubPathChain& loop) {
  const std::vector<Point2D>& points = loop.path().points;
  return !points.empty() && DistSquared(points.front(), points.back()) < kOffsetLoopClosesSq;
}

/// Walks the loop that starts at R's passage: from each passage to the next one along the path,
/// then across to the other passage of the crossing reached, until R is reached again. Each
/// passage may start and end one piece. None when the walk cannot go on or does not close.
Result<std::optional<SubPathChain>> WalkMarkedLoop(const StretchSource& source, bool open,
                                                   double tolerance, CrossingRecord& start,
                                                   const Progress& progress) {
  const PathRecord& path = source.path();
  CrossingRecord* next = CrossingList::wrap_next(&start);
  SubPathChain loop = source.Chain();
  Result<bool> made = AppendPassageStretch(open, start, *next, tolerance, loop);
  if (!made.ok()) return made.code();
  if (!*made) return std::optional<SubPathChain>();
  Set(start, kStartedPiece);
  Set(*next, kEndedPiece);

  bool closed = true;  // a loop of the one piece from R back to R
  bool may_remark = true;
  CrossingRecord* at = next->twin;
  while (at != &start) {
    if (!at) return std::optional<SubPathChain>();
    progress.Step();
    CrossingRecord* following = CrossingList::wrap_next(at);
    const bool may_start =
        !Has(*at, kStartedPiece) && !Has(*following, kEndedPiece) && Sense(*at) == kTurnsToSide;
    if (may_start && Sense(*following) == kTurnsAway) {
      made = AppendPassageStretch(false, *at, *following, tolerance, loop);
      if (!made.ok()) return made.code();
      if (!*made) return std::optional<SubPathChain>();
      Set(*at, kStartedPiece);
      Set(*following, kEndedPiece);
      may_remark = true;
      at = following->twin;
      if (at == &start) closed = loop.piece_count() > 0 && LoopCloses(loop);
      continue;
    }
    if (may_start && Sense(*following) == kTurnsToSide && may_remark && following->twin) {
      // Two passages close together along the path may have been marked by a turn too slight
      // to judge: they exchange their marks once.
      CrossingRecord* other = following->twin;
      const bool following_first = !PositionAfter(following->position_a(), other->position_a());
      const Result<double> reach =
          following_first
              ? LengthBetweenPositions(path, following->position_a(), other->position_a())
              : LengthBetweenPositions(path, other->position_a(), following->position_a());
      if (!reach.ok()) return reach.code();
      if (kRemarkReach * tolerance > *reach) {
        following->loop_word = kTurnsAway;
        other->loop_word = kTurnsToSide;
        may_remark = false;
        continue;
      }
    }
    return std::optional<SubPathChain>();
  }
  if (!closed || loop.piece_count() == 0) return std::optional<SubPathChain>();
  return std::optional<SubPathChain>(std::move(loop));
}

/// The loop closed exactly, as a region, or none when it is too small to keep.
Result<std::unique_ptr<RegionRecord>> LoopRegion(double source_area, double tolerance,
                                                 SubPathChain loop, const Progress& progress) {
  if (const Code code = loop.MoveEnd(loop.path().points.front()); Failed(code)) return code;
  // The stretches stand joined as they were written; joining counts as a step of the work.
  if (loop.piece_count() > 1) progress.Step();
  ContourList contours;
  if (const Code code = AppendPathAsContour(std::move(loop.path()), contours); Failed(code)) {
    return code;
  }
  const Result<ContourMeasure> measure = ContourArea(contours);
  if (!measure.ok()) return measure.code();
  const double area = measure->area;
  if (std::fabs(area) <= kLoopAreaShare * std::fabs(source_area) ||
      std::fabs(area) <= kLoopAreaTolerances * tolerance * tolerance) {
    return std::unique_ptr<RegionRecord>();
  }
  std::unique_ptr<RegionRecord> region = RegionOf(std::move(contours), false);
  region->area = area;
  return region;
}

/// The loops that keep to the offset side: each starts at a passage marked toward the side
/// whose next passage along the path is marked away from it.
Result<RegionList> CollectMarkedLoops(double source_area, double tolerance, CrossingList& crossings,
                                      bool open, const StretchSource& source,
                                      const Progress& progress) {
  RegionList loops;
  // A walk that finds no loop, or one too small to keep, hands its passages back as they were:
  // where strands cross in a knot smaller than the tolerance, such a walk may have taken and
  // re-marked passages that the true loop through the knot needs.
  std::vector<std::int16_t> before;
  // Each walk remembers a mark for every record: room for them all at once.
  before.reserve(crossings.size());
  auto remember = [&] {
    before.clear();
    for (const CrossingRecord* record : crossings) before.push_back(record->loop_word);
  };
  auto restore = [&] {
    std::size_t i = 0;
    for (CrossingRecord* record : crossings) record->loop_word = before[i++];
  };
  for (CrossingRecord* start : crossings) {
    CrossingRecord* next = CrossingList::wrap_next(start);
    if (Has(*start, kStartedPiece) || Has(*next, kEndedPiece) || Sense(*start) != kTurnsToSide ||
        Sense(*next) != kTurnsAway) {
      continue;
    }
    remember();
    Result<std::optional<SubPathChain>> walked =
        WalkMarkedLoop(source, open, tolerance, *start, progress);
    if (!walked.ok()) return walked.code();
    if (!walked->has_value()) {
      restore();
      continue;
    }
    Result<std::unique_ptr<RegionRecord>> loop =
        LoopRegion(source_area, tolerance, std::move(**walked), progress);
    if (!loop.ok()) return loop.code();
    if (*loop) {
      loops.push_back(std::move(*loop));
    } else {
      restore();
    }
  }
  return loops;
}

/// The stretch of an open path from its start to its end that skips its loops; none when the
/// path leaves or arrives on the wrong side of a crossing.
Result<std::unique_ptr<RegionRecord>> CollectOpenPathPart(bool open, const PathRecord& path,
                                                          CrossingList& crossings,
                                                          const Progress& progress) {
  if (crossings.empty()) {
    ContourList whole;
    if (const Code code = AppendPathAsContour(path, whole); Failed(code)) return code;
    return RegionOf(std::move(whole), true);
  }
  CrossingRecord* first = crossings.front();
  CrossingRecord* last = crossings.back();
  if (first->loop_word == kTurnsToSide) return std::unique_ptr<RegionRecord>();

  ContourList pieces;
  auto append = [&](PathPosition from, Point2D from_point, PathPosition to,
                    Point2D to_point) -> Result<bool> {
    Result<std::optional<PathRecord>> stretch = Stretch(path, open, from, from_point, to, to_point);
    if (!stretch.ok()) return stretch.code();
    if (!stretch->has_value()) return false;
    if (const Code code = AppendPathAsContour(std::move(**stretch), pieces); Failed(code)) {
      return code;
    }
    return true;
  };
  Result<bool> made = append({0, 0.0}, path.points.front(), first->position_a(), first->point);
  if (!made.ok()) return made.code();
  bool walked = *made;
  Set(*first, kEndedPiece);
  CrossingRecord* at = first->twin;
  while (walked && at != last) {
    CrossingRecord* following = at ? CrossingList::wrap_next(at) : nullptr;
    if (!following || Has(*following, kEndedPiece) || Has(*following, kStartedPiece) ||
        Has(*at, kStartedPiece) || at->loop_word == kTurnsAway ||
        following->loop_word == kTurnsToSide) {
      walked = false;
      break;
    }
    made = append(at->position_a(), at->point, following->position_a(), following->point);
    if (!made.ok()) return made.code();
    walked = *made;
    Set(*at, kStartedPiece);
    Set(*following, kEndedPiece);
    at = following->twin;
  }
  if (!walked || last->loop_word == kTurnsAway) return std::unique_ptr<RegionRecord>();

  const Result<std::int32_t> last_element = LastElementStart(path);
  if (!last_element.ok()) return last_element.code();
  made = append(last->position_a(), last->point, {*last_element, 1.0}, path.points.back());
  if (!made.ok()) return made.code();
  if (!*made) return std::unique_ptr<RegionRecord>();
  Set(*last, kStartedPiece);
  if (const Code code = JoinContourList(pieces, progress); Failed(code)) return code;
  return RegionOf(std::move(pieces), true);
}

/// The contour as it stands, as the one region of a resolution that found no crossing.
Result<RegionList> UncrossedRegion(const ContourList& contours, bool open) {
  ContourList copy = CopyContourList(contours);
  const Result<ContourMeasure> measure = ContourArea(copy);
  if (!measure.ok()) return measure.code();
  std::unique_ptr<RegionRecord> region = RegionOf(std::move(copy), open);
  region->area = measure->area;
  return RegionList(std::move(region));
}

/// A parameter of the uncut element moved onto the part of it that a trim kept.
double OnKeptPart(double t, double kept_from, double kept_to) {
  const double span = kept_to - kept_from;
  if (span <= 0.0) return 0.0;
  return std::fmin(1.0, std::fmax(0.0, (t - kept_from) / span));
}

/// Moves the parameters of the records on a trimmed element onto its kept part.
void MoveOntoKeptPart(CrossingList& crossings, std::int32_t slot, double kept_from,
                      double kept_to) {
  for (CrossingRecord* record : crossings) {
    if (record->slot_a == slot) record->t_a = OnKeptPart(record->t_a, kept_from, kept_to);
    if (record->slot_b == slot) record->t_b = OnKeptPart(record->t_b, kept_from, kept_to);
  }
}

enum class KeptPart { kHead, kTail };

/// Trims the element at `slot` to the part before (head) or after (tail) t, ending or starting
/// at `point`, and gives it its new box.
Code TrimElement(PathRecord& path, std::int32_t slot, double t, Point2D point, KeptPart kept) {
  const Result<ElementInfo> info = ElementAtSlot(path, slot);
  if (!info.ok()) return info.code();
  if (info->type != ElementType::kLine && info->type != ElementType::kArc) {
    return Code::kBadElement;  // offset paths hold lines and arcs
  }
  if (info->type == ElementType::kArc && (t < 0.0 || t > 1.0)) return Code::kBadArgument;
  const Result<ElementRef> stored = ElementAt(path, slot);
  if (!stored.ok()) return stored.code();
  const Segment element = SegmentOf(*stored);
  Segment part = element;
  if (const Line* line = element.line()) {
    part = kept == KeptPart::kHead ? Line{line->start, point} : Line{point, line->end};
  } else {
    const auto [head, tail] = element.SplitAt(t, point);
    part = kept == KeptPart::kHead ? head : tail;
  }
  // The head keeps the element's start, the tail its end: both are the stored nodes.
  if (const Code code = OverwriteSegment(path, slot, part); Failed(code)) return code;
  if (path.has_element_boxes()) {
    path.element_boxes[static_cast<std::size_t>(info->number)] = part.Bounds();
  }
  return Code::kDone;
}

/// Adds a stretch of the path to the one being rebuilt, behind it or in front of it.
Code AddStretch(const PathRecord& path, bool open, PathPosition from, Point2D from_point,
                PathPosition to, Point2D to_point, bool in_front,
                std::optional<PathRecord>& built) {
  Result<std::optional<PathRecord>> stretch = Stretch(path, open, from, from_point, to, to_point);
  if (!stretch.ok()) return stretch.code();
  if (!stretch->has_value()) return Code::kBadArgument;
  if (!built) {
    built = std::move(**stretch);
    return Code::kDone;
  }
  Result<PathRecord> joined =
      in_front ? JoinPaths(&**stretch, &*built) : JoinPaths(&*built, &**stretch);
  if (!joined.ok()) return Succeeded(joined.code()) ? Code::kBadArgument : joined.code();
  built = std::move(*joined);
  return Code::kDone;
}

}  // namespace

Result<RegionList> UntangleOffsetLoopsTwoSided(double source_area, double tolerance,
                                               ContourList& contours, OffsetSide side, bool open,
                                               const Progress& progress) {
  if (contours.empty() || !contours.front()->path) return Code::kEmpty;
  ContourRecord& contour = *contours.front();
  Result<ListedCrossings> crossings = RealSelfCrossingsListed(contour, kTwoSidedCoincidentDistance);
  if (!crossings.ok()) return crossings.code();
  if (crossings->crossings.empty()) return UncrossedRegion(contours, open);

  CrossingList& list = crossings->crossings;
  if (const Code code = AddTwinCrossingsInOrder(list); Failed(code)) return code;
  const PathRecord& path = *contour.path;
  if (const Code code =
          MarkCrossingTurns(path, crossings->elements, crossings->tangents, side, list);
      Failed(code)) {
    return code;
  }

  std::unique_ptr<RegionRecord> stretch;
  if (open) {
    Result<std::unique_ptr<RegionRecord>> found = CollectOpenPathPart(open, path, list, progress);
    if (!found.ok()) return found.code();
    stretch = std::move(*found);
  }
  const StretchSource source(path, std::move(crossings->elements));
  Result<RegionList> loops =
      CollectMarkedLoops(source_area, tolerance, list, open, source, progress);
  if (!loops.ok()) return loops.code();
  if (stretch) loops->push_back(std::move(stretch));
  return loops;
}

Result<bool> UntangleOffsetLoops(ContourList& contours, OffsetSide side, bool open) {
  if (contours.empty() || !contours.front()->path) return Code::kEmpty;
  ContourRecord& contour = *contours.front();
  Result<CrossingList> crossings = RealSelfCrossings(contour, kRepairCoincidentDistance);
  if (!crossings.ok()) return crossings.code();
  if (crossings->empty()) return false;

  CrossingList& list = *crossings;
  PathRecord& path = *contour.path;
  if (const Code code = AddTwinCrossingsInOrder(list); Failed(code)) return code;
  if (const Code code = ClassifyOffsetLoops(path, list); Failed(code)) return code;
  if (const Code code = KeepWrongWayLoops(path, list, side); Failed(code)) return code;
  if (const Code code = TrimCornerLoops(list, path); Failed(code)) return code;
  if (!list.empty() && list.front() != list.back()) {
    if (const Code code = RebuildWithoutLoops(list, path, open); Failed(code)) return code;
  }
  return true;
}

Code UpdateRegionBoxes(RegionList& regions) {
  if (regions.empty()) return Code::kEmpty;
  GrowRegionBox(*regions.front());
  return Code::kDone;
}

Code AppendPathAsContour(PathRecord path, ContourList& contours) {
  auto contour = std::make_unique<ContourRecord>();
  contour->path = std::make_unique<PathRecord>(std::move(path));
  contours.push_back(std::move(contour));
  return Code::kDone;
}

Code MarkCrossingTurns(const PathRecord& path, OffsetSide side, CrossingList& crossings) {
  return MarkCrossingTurns(path, {}, side, crossings);
}

Code MarkCrossingTurns(const PathRecord& path, std::span<const ElementRef> elements,
                       OffsetSide side, CrossingList& crossings) {
  return MarkCrossingTurns(path, elements, {}, side, crossings);
}

Code MarkCrossingTurns(const PathRecord& path, std::span<const ElementRef> elements,
                       std::span<const PassageTangents> tangents, OffsetSide side,
                       CrossingList& crossings) {
  // The path is the same for every record: an invalid one is left to the evaluation to refuse.
  if (PathIsInvalid(path)) elements = {};
  for (CrossingRecord* record : crossings) record->loop_word = 0;
  for (CrossingRecord* record : crossings) {
    if (Sense(*record) != 0 || !record->twin) continue;
    const Result<double> turn = TurnAt(path, elements, tangents, *record, side);
    if (!turn.ok()) return turn.code();
    const bool to_side = *turn > kTurnThreshold;
    record->loop_word = to_side ? kTurnsToSide : kTurnsAway;
    record->twin->loop_word = to_side ? kTurnsAway : kTurnsToSide;
  }
  return Code::kDone;
}

Code ClassifyOffsetLoops(const PathRecord& path, CrossingList& crossings) {
  const std::int32_t n = path.slot_count();
  const auto reach = static_cast<std::int32_t>(kShortLoopShare * n);
  const bool enough_elements = path.element_count >= kNeighbourLoopMinimumElements;
  const Result<std::int32_t> last_element = LastElementStart(path);
  auto class_of = [&](const CrossingRecord& record) {
    const CrossingRecord& next = *CrossingList::wrap_next(&record);
    if (&next != record.twin) return LoopClass::kNone;
    if (next.slot_a < record.slot_a) {  // the loop runs over the path's end
      if (reach >= n - record.slot_a + next.slot_a) return LoopClass::kShort;
      if (enough_elements && last_element.ok() && record.slot_a == *last_element &&
          next.slot_a == 0) {
        return LoopClass::kNeighbours;
      }
      return LoopClass::kNone;
    }
    if (reach >= next.slot_a - record.slot_a) return LoopClass::kShort;
    const Result<std::int32_t> following = NextElementStart(path, record.slot_a);
    if (enough_elements && following.ok() && *following == next.slot_a) {
      return LoopClass::kNeighbours;
    }
    return LoopClass::kNone;
  };
  for (CrossingRecord* record : crossings) {
    record->loop_word = static_cast<std::int16_t>(class_of(*record));
  }
  for (CrossingRecord* record : crossings) {
    // The twins are left behind: each loop is one record from here on.
    record->twin = nullptr;
    if (record->loop_word == static_cast<std::int16_t>(LoopClass::kNone)) crossings.remove(record);
  }
  return Code::kDone;
}

Code KeepWrongWayLoops(const PathRecord& path, CrossingList& crossings, OffsetSide side) {
  for (CrossingRecord* record : crossings) {
    const Result<double> turn = TurnAt(path, *record, side);
    if (!turn.ok()) return turn.code();
    if (!(*turn < 0.0)) crossings.remove(record);
  }
  return Code::kDone;
}

Code TrimCornerLoops(CrossingList& crossings, PathRecord& path) {
  bool trimmed = false;
  for (CrossingRecord* record : crossings) {
    if (record->loop_word != static_cast<std::int16_t>(LoopClass::kNeighbours)) continue;
    const std::int32_t head_slot = record->slot_a, tail_slot = record->slot_b;
    const double head_t = record->t_a, tail_t = record->t_b;
    std::unique_ptr<CrossingRecord> done = crossings.remove(record);
    if (const Code code = TrimElement(path, head_slot, head_t, done->point, KeptPart::kHead);
        Failed(code)) {
      return code;
    }
    MoveOntoKeptPart(crossings, head_slot, 0.0, head_t);
    if (const Code code = TrimElement(path, tail_slot, tail_t, done->point, KeptPart::kTail);
        Failed(code)) {
      return code;
    }
    MoveOntoKeptPart(crossings, tail_slot, tail_t, 1.0);
    trimmed = true;
  }
  if (!trimmed) return Code::kDone;
  return path.has_element_boxes() ? RecomputePathBBox(path) : ComputeElementBBoxes(path);
}

Code RebuildWithoutLoops(const CrossingList& crossings, PathRecord& path, bool open) {
  if (crossings.empty()) return Code::kBadArgument;
  const Result<std::int32_t> last_element = LastElementStart(path);
  if (!last_element.ok()) return last_element.code();
  const PathPosition path_start{0, 0.0}, path_end{*last_element, 1.0};
  std::optional<PathRecord> built;
  for (const CrossingRecord* loop : crossings) {
    const CrossingRecord* next = CrossingList::wrap_next(loop);
    // Each record stands for the loop from its passage to its twin's; the crossing point is
    // the point of both.
    const PathPosition exit = loop->position_b();
    Code code = Code::kDone;
    if (!PositionAfter(exit, next->position_a())) {
      code =
          AddStretch(path, open, exit, loop->point, next->position_a(), next->point, false, built);
    } else if (PositionAfter(exit, next->position_b())) {
      code = AddStretch(path, open, exit, loop->point, path_end, path.points.back(), false, built);
      if (Succeeded(code)) {
        code = AddStretch(path, open, path_start, path.points.front(), next->position_a(),
                          next->point, true, built);
      }
    } else {
      code =
          AddStretch(path, open, exit, loop->point, next->position_b(), next->point, false, built);
    }
    if (Failed(code)) return code;
  }
  if (!built) return Code::kBadArgument;
  path = std::move(*built);
  return Code::kDone;
}

}  // namespace kelvra
