#include "kelvra/regions/offset/loops/untangle_path.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/cut_join.h"
#include "kelvra/kernel/path/element_split.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/sub_path.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/loops/self_crossings.h"
#include "kelvra/regions/region_measure.h"

namespace kelvra {

namespace {

/// Crossings this close, at positions within the parameter tolerance on both passages, are one.
constexpr double kCoincidentDistance = 1e-8;

/// A piece that starts where two or more passages coincide: a loop may close at its start.
bool IsCandidate(const PieceRecord& piece) { return piece.loop_start; }

/// The meetings of the path with itself, thinned, kept where `at` cuts, with a record for every
/// passage and sorted along the path; an empty list when none is left.
Result<CrossingList> PassagesOf(const ContourRecord* contour, UntangleAt at) {
  Result<CrossingList> crossings = at == UntangleAt::kCrossings
                                       ? FindRealSelfCrossings(contour, kCoincidentDistance)
                                       : FindThinnedSelfCrossings(contour, kCoincidentDistance);
  if (!crossings.ok() || crossings->empty()) return crossings;
  CrossingList& list = *crossings;
  if (const Code code = AddTwinCrossingsInOrder(list); Failed(code)) return code;
  return crossings;
}

/// Whether every passage of a list lies where the first does.
bool AllAtOnePoint(const PathRecord& path, const CrossingList& crossings) {
  for (const CrossingRecord* crossing : crossings) {
    if (!PositionsCoincide(path, crossings.front()->position_a(), crossing->position_a(),
                           kCoincidentParameter)) {
      return false;
    }
  }
  return true;
}

/// The meetings of two paths, thinned as a path's meetings with itself are, each record on the
/// first path with a twin on the second.
struct MutualPassages {
  CrossingList on_a;
  CrossingList on_b;
};
Result<MutualPassages> PassagesBetween(const ContourRecord* a, const ContourRecord* b,
                                       const Progress& progress) {
  Result<CrossingList> found = IntersectContours(a, b, progress);
  if (!found.ok()) return found.code();
  CrossingList& list = *found;
  ThinCrossingList(list, kCoincidentDistance);
  MutualPassages passages;
  while (std::unique_ptr<CrossingRecord> crossing = list.pop_front()) {
    std::unique_ptr<CrossingRecord> twin = SwappedCrossing(*crossing);
    CrossingRecord* own = passages.on_a.push_back(std::move(crossing));
    twin->twin = own;
    own->twin = passages.on_b.push_back(std::move(twin));
  }
  return passages;
}

/// Closes each loop exactly, gives it its signed area and joins its contours into one path.
Code FinishLoops(RegionList& loops, const Progress& progress) {
  for (RegionRecord* loop : loops) {
    ContourRecord* first = loop->contours.front();
    ContourRecord* last = loop->contours.back();
    if (!first || first->path->points.empty() || last->path->points.empty()) {
      return Code::kUndecided;
    }
    if (const Code code = MovePathEnd(*last->path, first->path->points.front()); Failed(code)) {
      return code;
    }
    // Measured once joined: the join runs the contours' elements on in order, which gives the
    // area over them. A join that fails leaves them as they were.
    const Code joined = JoinContourList(loop->contours, progress);
    const Result<ContourMeasure> measure = ContourArea(loop->contours);
    if (!measure.ok()) return measure.code();
    loop->area = measure->area;
    if (Failed(joined)) return joined;
  }
  return Code::kDone;
}

/// Where a walk stands: the pieces still to be walked, the chain of the loop being built, the
/// top of the loop-start candidates and the piece reached last.
struct LoopWalk {
  PieceList& working;
  PieceList& discard;
  RegionList& loops;
  const Progress& progress;
  PieceList chain;
  PieceRecord* top = nullptr;
  PieceRecord* current = nullptr;

  bool InWorkingList(const PieceRecord* piece) const {
    for (const PieceRecord* p : working) {
      if (p == piece) return true;
    }
    return false;
  }

  /// Goes on along the link at the current piece's end, taking that piece into the chain.
  Code StepOn() {
    PieceRecord* next = current->cross_to;
    if (working.empty() || !next || !next->path || !InWorkingList(next)) {
      return Code::kUndecided;  // the chain breaks off before it closes
    }
    current = next;
    std::unique_ptr<PieceRecord> taken = working.remove(current);
    if (IsCandidate(*current)) {
      current->cross_from = top;
      top = current;
    }
    chain.push_back(std::move(taken));
    return Code::kDone;
  }

  /// Cuts the loop that begins with `start` off the end of the chain and makes it a region.
  void CloseLoopAt(PieceRecord* start) {
    top = start->cross_from;
    PieceList loop = chain.split_before(start);
    loops.push_back(LoopToRegion(loop));
    discard.splice(std::move(loop));
  }

  /// Walks from the first piece of the working list until its chain is used up.
  Code WalkFrom() {
    std::unique_ptr<PieceRecord> first = working.pop_front();
    PieceRecord* start = chain.push_back(std::move(first));
    PieceRecord* saved = start->cross_from;
    start->cross_from = nullptr;
    top = start;
    current = start;
    while (true) {
      progress.Step();
      if (PieceRecord* found = FindLoopStart(top, *current)) {
        CloseLoopAt(found);
        if (chain.empty()) break;
      }
      if (const Code code = StepOn(); Failed(code)) return code;
    }
    // The walk's pieces are gone: the pieces on either side of it are linked to each other.
    if (saved && current->cross_to) {
      saved->cross_to = current->cross_to;
      current->cross_to->cross_from = saved;
    }
    return Code::kDone;
  }
};

}  // namespace

Result<std::optional<RegionList>> UntanglePathToRegions(UntangleNesting nesting,
                                                        RegionRecord* region, UntangleAt at,
                                                        const Progress& progress) {
  if (!region || region->contours.empty()) return Code::kEmpty;
  ContourRecord& contour = *region->contours.front();
  if (!contour.path) return Code::kEmpty;
  if (const Code code = SplitInflectedCubics(*contour.path); Failed(code)) return code;
  Result<CrossingList> passages = PassagesOf(&contour, at);
  if (!passages.ok()) return passages.code();
  if (passages->empty()) return std::optional<RegionList>();

  Result<PathPieces> cut = SplitPathAtSelfCrossings(contour, *passages);
  if (!cut.ok()) return cut.code();
  if (const Code code = SetTwinArrivingPieces(*passages); Failed(code)) return code;
  if (const Code code = LinkPiecesAtCrossings(*passages); Failed(code)) return code;
  std::vector<PieceList> rings;
  rings.push_back(std::move(cut->pieces));
  Result<RegionList> loops = BuildLoopRegions(std::move(rings), progress);
  if (!loops.ok()) return loops.code();
  if (const Code code = FinishLoops(*loops, progress); Failed(code)) return code;
  if (nesting == UntangleNesting::kBySize) {
    if (const Code code = NestRegionsBySize({RegionRelation, progress}, *loops); Failed(code)) {
      return code;
    }
  }
  return std::optional<RegionList>(std::move(*loops));
}

Result<RegionList> UntangleRegionsTogether(RegionList regions, const Progress& progress) {
  std::vector<ContourRecord*> contours;
  for (RegionRecord* region : regions) {
    if (region->contours.empty() || !region->contours.front()->path) return Code::kEmpty;
    ContourRecord* contour = region->contours.front();
    if (const Code code = SplitInflectedCubics(*contour->path); Failed(code)) return code;
    contours.push_back(contour);
  }
  if (contours.empty()) return Code::kEmpty;

  // Every passage through a meeting, listed on the path it lies on, its twin on the other.
  std::vector<CrossingList> passages(contours.size());
  for (std::size_t i = 0; i < contours.size(); ++i) {
    Result<CrossingList> own = PassagesOf(contours[i], UntangleAt::kEveryMeeting);
    if (!own.ok()) return own.code();
    passages[i] = std::move(*own);
  }
  for (std::size_t i = 0; i < contours.size(); ++i) {
    for (std::size_t j = i + 1; j < contours.size(); ++j) {
      Result<MutualPassages> between = PassagesBetween(contours[i], contours[j], progress);
      if (!between.ok()) return between.code();
      passages[i].splice(std::move(between->on_a));
      passages[j].splice(std::move(between->on_b));
    }
  }

  std::vector<PieceList> rings;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    if (passages[i].empty()) continue;
    SortCrossingList(CrossingSide::kA, passages[i]);
    Result<PathPieces> cut = SplitPathAtSelfCrossings(*contours[i], passages[i]);
    if (!cut.ok()) return cut.code();
    rings.push_back(std::move(cut->pieces));
  }
  if (rings.empty()) return regions;
  for (CrossingList& list : passages) {
    if (const Code code = SetTwinArrivingPieces(list); Failed(code)) return code;
  }
  for (CrossingList& list : passages) {
    if (const Code code = LinkPiecesAtCrossings(list); Failed(code)) return code;
  }
  Result<RegionList> loops = BuildLoopRegions(std::move(rings), progress);
  if (!loops.ok()) return loops.code();
  if (const Code code = FinishLoops(*loops, progress); Failed(code)) return code;
  for (const CrossingList& list : passages) {
    std::unique_ptr<RegionRecord> region = regions.pop_front();
    if (list.empty()) loops->push_back(std::move(region));  // it meets nothing: as it was
  }
  return loops;
}

Result<PathPieces> SplitPathAtSelfCrossings(const ContourRecord& contour, CrossingList& crossings) {
  if (crossings.empty() || !contour.path) return Code::kBadArgument;
  const PathRecord& path = *contour.path;
  PathPieces cut;
  const bool at_one_point = AllAtOnePoint(path, crossings);
  for (CrossingRecord* from : crossings) {
    CrossingRecord* to = CrossingList::wrap_next(from);
    auto piece = std::make_unique<PieceRecord>();
    piece->used = true;
    if (at_one_point && to == crossings.front()) {
      // From the last passage the piece runs round the whole path back to the first.
      Result<PathRecord> whole = CutPathBetween(path, from->position_a(), from->point);
      if (!whole.ok()) return whole.code();
      piece->path = std::make_unique<PathRecord>(std::move(*whole));
    } else if (PositionsCoincide(path, from->position_a(), to->position_a(),
                                 kCoincidentParameter)) {
      cut.zero_length = true;
    } else {
      Result<std::optional<PathRecord>> stretch =
          ExtractSubPath(path, false, from->position_a(), from->point, to->position_a(), to->point);
      if (!stretch) return stretch.code();
      if (!*stretch) return Code::kBadArgument;
      piece->path = std::make_unique<PathRecord>(std::move(**stretch));
    }
    to->piece_a = cut.pieces.push_back(std::move(piece));
  }
  return cut;
}

Code SetTwinArrivingPieces(CrossingList& crossings) {
  for (CrossingRecord* crossing : crossings) {
    if (!crossing->twin) return Code::kBadArgument;
    crossing->piece_b = crossing->twin->piece_a;
  }
  return Code::kDone;
}

Result<RegionList> BuildLoopRegions(std::vector<PieceList> rings, const Progress& progress) {
  for (PieceList& ring : rings) {
    for (PieceRecord* piece : ring) {
      piece->used = true;
      piece->loop_start = false;
    }
  }
  // A piece of no length follows the passages that coincide at its start.
  for (PieceList& ring : rings) {
    for (PieceRecord* piece : ring) {
      if (piece->path) continue;
      PieceList::wrap_next(piece)->loop_start = true;
      if (piece->cross_to) piece->cross_to->loop_start = true;
    }
  }
  PieceList pieces;
  for (PieceList& ring : rings) pieces.splice(std::move(ring));
  if (pieces.empty()) return Code::kEmpty;

  PieceList working, discard;
  while (std::unique_ptr<PieceRecord> piece = pieces.pop_front()) {
    if (piece->path) {
      working.push_back(std::move(piece));
      continue;
    }
    // A piece of no length is cut out of the chain of links.
    if (piece->cross_from) piece->cross_from->cross_to = piece->cross_to;
    if (piece->cross_to) piece->cross_to->cross_from = piece->cross_from;
    discard.push_back(std::move(piece));
  }

  RegionList loops;
  while (!working.empty()) {
    LoopWalk walk{working, discard, loops, progress, {}, nullptr, nullptr};
    if (const Code code = walk.WalkFrom(); Failed(code)) return code;
  }
  return loops;
}

PieceRecord* FindLoopStart(PieceRecord* top, const PieceRecord& current) {
  if (!current.path || current.path->points.empty()) return nullptr;
  const Point2D end = current.path->points.back();
  for (PieceRecord* piece = top; piece; piece = piece->cross_from) {
    if (piece->path && !piece->path->points.empty() &&
        DistSquared(piece->path->points.front(), end) < kLoopClosesSq) {
      return piece;
    }
  }
  return nullptr;
}

std::unique_ptr<RegionRecord> LoopToRegion(PieceList& chain) {
  auto region = std::make_unique<RegionRecord>();
  for (PieceRecord* piece : chain) {
    if (!piece->path) continue;
    auto contour = std::make_unique<ContourRecord>();
    ExtendBBox(piece->path->box, region->box);
    contour->path = std::move(piece->path);
    region->contours.push_back(std::move(contour));
  }
  region->open = false;
  return region;
}

}  // namespace kelvra
