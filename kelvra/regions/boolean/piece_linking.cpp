/*
 * Follows cut pieces from junction to junction into closed contours, then nests the new regions
 * and keeps those at the depths an operation wants. LinkPieces asks for a free piece, walks one
 * contour from it and repeats until none is left; taking a piece moves its path into the new
 * contour and sets its `used` flag, which steers later junctions and ends the search.
 * SelfUnionOfTree crosses, splits, links and walks one tree, in that order, and RemoveSelfOverlaps
 * hands the outcome to RebuildByDepth. The signed areas must be set by then, since they decide
 * both nesting depth and what is kept.
 */
#include "kelvra/regions/boolean/piece_linking.h"

#include <cmath>
#include <optional>
#include <utility>

#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_classification.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

bool IsHole(const RegionRecord& region) { return region.area > 0; }

PieceRecord* Next(const PieceRecord* piece) { return PieceList::wrap_next(piece); }

/// Counts the pieces that hang anywhere in the trees, as the bound of every walk.
std::size_t CountPieces(const RegionRecord& region, const PieceStore& store) {
  std::size_t count = 0;
  if (const PieceList* pieces = store.Find(region)) count += pieces->size();
  for (const RegionRecord* child : region.children) count += CountPieces(*child, store);
  return count;
}

/// A contour under construction.
class WalkedContour {
 public:
  explicit WalkedContour(const PieceRecord& start)
      : start_point_(start.path->points.front()), box_(start.path->box) {}

  // Resets the start point and box but not the contours, so it may be called only before the first
  // Take.
  void Restart(const PieceRecord& start) {
    start_point_ = start.path->points.front();
    box_ = start.path->box;
  }
  Point2D start_point() const { return start_point_; }

  void Take(PieceRecord& piece) {
    // The box is read first, because the path leaves the piece below; afterwards only the piece's
    // links and flags are of use.
    ExtendBBox(piece.path->box, box_);
    auto contour = std::make_unique<ContourRecord>();
    contour->path = std::move(piece.path);
    contours_.push_back(std::move(contour));
    piece.used = true;
  }

  std::unique_ptr<RegionRecord> Close() {
    auto region = NewRegionNode(std::move(contours_), {}, false);
    region->box = box_;
    return region;
  }

 private:
  // A copy, since the start piece's path is moved away by the first Take while the closing test
  // still needs the point.
  Point2D start_point_;
  Box2D box_;
  ContourList contours_;
};

struct Continuation {
  PieceRecord* piece = nullptr;
  bool coincidence = false;
};

/// The way on from P's end: the only free one, or the one the junction's classification picks.
Result<Continuation> ChooseContinuation(PieceRecord& p, std::int16_t& pending) {
  PieceRecord* next = Next(&p);
  PieceRecord* across = p.cross_to;
  if (next->used && across->used) return Code::kUndecided;
  // A forced way is not classified: `pending` keeps its value and coincidence is reported as
  // false, so such a junction never makes the walk move its start.
  if (next->used) return Continuation{across, false};
  if (across->used) return Continuation{next, false};
  if (!next->cross_from) return Code::kNoWayOn;
  const Result<Classification> junction =
      ClassifyPieceJunction(p, *next, *next->cross_from, *across, kJunctionTolerance, pending);
  if (!junction.ok()) return junction.code();
  switch (junction->kind) {
    // A cross switches to the other contour, a touch stays on this one.
    case MeetingKind::kCross:
      return Continuation{across, junction->coincidence};
    case MeetingKind::kTouch:
      return Continuation{next, junction->coincidence};
  }
  return Code::kBadElement;
}

/// Where a walk that would start inside a coincident stretch really starts: the first piece
/// along the start's contour whose end junction is no coincidence. Gives the new start and,
/// when a classification chose it, the way on from there.
struct MovedStart {
  PieceRecord* start = nullptr;
  PieceRecord* continuation = nullptr;    // null: choose afresh from the new start
  std::int16_t pending = kNoPendingSide;  // what the last classification left open
};
Result<MovedStart> MoveStartOffStretch(PieceRecord& start, PieceRecord* first_choice,
                                       std::size_t bound) {
  PieceRecord* p = Next(&start);
  for (std::size_t step = 0; step <= bound; ++step) {
    // Round the whole contour without an end to the stretch: start where it was.
    if (p == &start) return MovedStart{&start, first_choice};
    // Each junction is judged afresh here, as the walk has not arrived through the pieces before
    // it.
    std::int16_t pending = kNoPendingSide;
    const bool next_free = !Next(p)->used, across_free = !p->cross_to->used;
    if (!next_free && !across_free) return Code::kUndecided;
    // With one way free, that free piece itself becomes the start, and the walk chooses again at
    // its end.
    if (next_free != across_free) return MovedStart{next_free ? Next(p) : p->cross_to, nullptr};
    const Result<Continuation> way = ChooseContinuation(*p, pending);
    if (!way.ok()) return way.code();
    // If the junctions after the start and after P1 are coincident and the one after P2 is not, P2
    // becomes the start. Its way on and pending side go along, so the walk need not classify that
    // junction again.
    if (!way->coincidence) return MovedStart{p, way->piece, pending};
    // Forward along the contour, over used pieces, never past the start.
    do {
      p = Next(p);
    } while (p != &start && p->used);
  }
  return Code::kNoWayOn;
}

/// Walks one closed contour from a free start piece.
Result<std::unique_ptr<RegionRecord>> WalkContour(PieceRecord* start, std::size_t bound,
                                                  const Progress& progress) {
  WalkedContour walked(*start);
  std::int16_t pending = kNoPendingSide;
  PieceRecord* p = start;
  bool at_start = true;
  bool start_moved = false;  // the start moves off a stretch once; a second stretch is walked
  // Allows bound + 1 passes: one for each piece that can be taken, and one that moving the start
  // may spend without taking any.
  for (std::size_t step = 0; step <= bound; ++step) {
    progress.Step();
    if (!p->cross_to) return Code::kNoWayOn;
    // Closing needs both a link to the start piece and an end point that meets the start point. It
    // is tested before choosing a way, because once the start is taken ChooseContinuation would
    // count it as used. A lone piece that follows itself and ends where it began closes on the
    // first pass.
    const bool next_to_start = Next(p) == start || p->cross_to == start;
    if (next_to_start &&
        DistSquared(p->path->points.back(), walked.start_point()) < kWalkClosesSq) {
      walked.Take(*p);
      return walked.Close();
    }
    Result<Continuation> way = ChooseContinuation(*p, pending);
    if (!way.ok()) return way.code();
    PieceRecord* continuation = way->piece;
    if (at_start && way->coincidence && !start_moved) {
      start_moved = true;
      const Result<MovedStart> moved = MoveStartOffStretch(*p, continuation, bound);
      if (!moved.ok()) return moved.code();
      start = p = moved->start;
      walked.Restart(*start);
      pending = moved->pending;
      // Without a chosen way the new start goes through the link and closing tests like any other
      // piece.
      if (!moved->continuation) continue;
      continuation = moved->continuation;
    }
    walked.Take(*p);
    at_start = false;
    p = continuation;
  }
  return Code::kNoWayOn;
}

void CopyUnmarkedInto(const RegionRecord& region, const PieceStore& store, RegionList& out) {
  // A region without contours gives no copy, but its children are still visited below.
  if (!store.Find(region) && !region.contours.empty()) {
    out.push_back(CopyRegion(CopyDepth::kRegionsOnly, region));
  }
  for (const RegionRecord* child : region.children) CopyUnmarkedInto(*child, store, out);
}

}  // namespace

PieceRecord* FindUnusedPiece(RegionRecord& region, const PieceStore& store) {
  if (region.walk_mark != kTakesPart) return nullptr;
  if (PieceList* pieces = store.Find(region)) {
    for (PieceRecord* piece : *pieces) {
      if (!piece->used) return piece;
    }
  }
  for (RegionRecord* child : region.children) {
    if (PieceRecord* found = FindUnusedPiece(*child, store)) return found;
  }
  // Pieces are never set free again here, so an exhausted subtree can stay marked; this keeps the
  // repeated searches of LinkPieces short.
  region.walk_mark = kLeftOut;
  return nullptr;
}

PieceRecord* FindUnusedPieceInList(RegionList& regions, const PieceStore& store) {
  for (RegionRecord* region : regions) {
    if (PieceRecord* found = FindUnusedPiece(*region, store)) return found;
  }
  return nullptr;
}

Result<RegionList> LinkPieces(RegionRecord& tree_b, RegionList* list_a, const PieceStore& store,
                              const Progress& progress) {
  std::size_t bound = CountPieces(tree_b, store);
  if (list_a) {
    for (const RegionRecord* region : *list_a) bound += CountPieces(*region, store);
  }
  // Searched anew after each contour, because one walk may use up pieces of several regions in
  // both operands.
  auto next_start = [&]() -> PieceRecord* {
    if (PieceRecord* found = FindUnusedPiece(tree_b, store)) return found;
    return list_a ? FindUnusedPieceInList(*list_a, store) : nullptr;
  };
  RegionList walked;
  for (PieceRecord* start = next_start(); start; start = next_start()) {
    Result<std::unique_ptr<RegionRecord>> region = WalkContour(start, bound, progress);
    if (!region.ok()) return region.code();
    walked.push_back(std::move(*region));
  }
  return walked;
}

RegionList CopyUnmarkedRegions(const RegionRecord& tree, const PieceStore& store) {
  RegionList copies;
  CopyUnmarkedInto(tree, store, copies);
  return copies;
}

void MarkDepth(std::int32_t depth, RegionList& regions) {
  for (RegionRecord* region : regions) {
    region->walk_mark = depth;
    // An outline at 0 has its holes at 1, and an outline in such a hole is at 0 again. An outline
    // directly inside an outline is at 1 and its holes at 2, so union drops both and intersection
    // keeps both.
    MarkDepth(IsHole(*region) ? depth - 1 : depth + 1, region->children);
  }
}

void SelectByDepth(std::int32_t outline_depth, std::int32_t hole_depth, RegionRecord& root) {
  RegionList work = std::move(root.children);
  RegionList kept;
  while (std::unique_ptr<RegionRecord> region = work.pop_front()) {
    // Compares the marks left by MarkDepth, which must have run on the whole tree; they are not
    // renumbered when a parent goes.
    const bool stays =
        IsHole(*region) ? region->walk_mark == hole_depth : region->walk_mark == outline_depth;
    if (stays) {
      kept.push_back(std::move(region));
      continue;
    }
    // Its children are judged in its place, before the rest of this level.
    RegionList children = std::move(region->children);
    children.splice(std::move(work));
    work = std::move(children);
  }
  // Children of a kept region are filtered only now, while those of a dropped one have already
  // been judged on this level.
  for (RegionRecord* region : kept) SelectByDepth(outline_depth, hole_depth, *region);
  root.children = std::move(kept);
}

Result<KeptDepths> DepthsKeptBy(BooleanKind kind) {
  switch (kind) {
    case BooleanKind::kUnion:
    case BooleanKind::kDifference:
      return KeptDepths{0, 1};
    case BooleanKind::kIntersection:
      return KeptDepths{1, 2};
    case BooleanKind::kLoopSeparation:
      break;
  }
  return Code::kBadArgument;
}

Result<RegionList> RebuildByDepth(BooleanKind kind, RegionList regions, const Progress& progress) {
  const Result<KeptDepths> depths = DepthsKeptBy(kind);
  if (!depths.ok()) return depths.code();
  auto root = NewRegionNode({}, {}, false);
  while (std::unique_ptr<RegionRecord> region = regions.pop_front()) {
    // Written as a negated comparison so that a NaN area is dropped too.
    if (!(std::fabs(region->area) > kRebuildMinimumArea)) continue;
    if (const Code code = JoinContourList(region->contours, progress); Failed(code)) return code;
    if (const Code code =
            InsertRegionIntoTree({RegionInRegion, progress}, std::move(region), *root);
        Failed(code)) {
      return code;
    }
  }
  // Depths follow from the finished nesting, so marking waits until every region is in the tree.
  // The root only holds the top level and gets no depth itself.
  MarkDepth(0, root->children);
  SelectByDepth(depths->outline, depths->hole, *root);
  return std::move(root->children);
}

Result<std::optional<RegionList>> SelfUnionOfTree(RegionRecord& region, const Progress& progress) {
  Result<CrossingList> crossings = CrossTreeWithTree(&region, &region, progress);
  if (!crossings.ok()) return crossings.code();
  // An empty optional tells the caller that the region stands as it is, unlike a list that happens
  // to hold no regions.
  if (crossings->empty()) return std::optional<RegionList>();
  PieceStore store;
  if (const Code code = SplitTreeAtCrossings(region, *crossings, *crossings, store); Failed(code)) {
    store.Free(region);
    store.FreeTree(region.children);
    return code;
  }
  const Code code = LinkPiecesAtCrossings(*crossings);
  // A linking failure is carried in `walked` rather than returned at once, so that the pieces are
  // still freed below.
  Result<RegionList> walked =
      Failed(code) ? Result<RegionList>(code) : LinkPieces(region, nullptr, store, progress);
  if (walked.ok()) {
    for (RegionRecord* piece_region : *walked) {
      const Result<ContourMeasure> measure = ContourArea(piece_region->contours);
      if (Failed(measure.code())) {
        walked = measure.code();
        break;
      }
      // A code that is neither ok nor a failure gives area 0, and RebuildByDepth then drops the
      // region.
      piece_region->area = measure.ok() ? measure->area : 0.0;
    }
  }
  // Must come before the store is freed: having no piece list there is what tells an uncut region
  // from a cut one.
  if (walked.ok()) walked->splice(CopyUnmarkedRegions(region, store));
  store.Free(region);
  store.FreeTree(region.children);
  if (!walked) return walked.code();
  return std::optional<RegionList>(std::move(*walked));
}

Code RemoveSelfOverlaps(RegionList& regions, const Progress& progress) {
  if (regions.empty()) return Code::kEmpty;
  RegionList done;
  while (std::unique_ptr<RegionRecord> region = regions.pop_front()) {
    Result<std::optional<RegionList>> union_of = SelfUnionOfTree(*region, progress);
    if (!union_of.ok()) {
      regions.clear();
      // The caller gets back only the finished regions; the one that failed was already popped and
      // is freed on return.
      regions = std::move(done);
      return union_of.code();
    }
    if (!union_of->has_value()) {
      // Without crossings the region moves over with its children, and neither the minimum area
      // nor the depth selection is applied to it.
      done.push_back(std::move(region));
      continue;
    }
    Result<RegionList> rebuilt =
        RebuildByDepth(BooleanKind::kUnion, std::move(**union_of), progress);
    if (!rebuilt.ok()) {
      regions.clear();
      regions = std::move(done);
      return rebuilt.code();
    }
    done.splice(std::move(*rebuilt));
  }
  regions = std::move(done);
  return Code::kDone;
}

}  // namespace kelvra
