#include "kelvra/regions/boolean/two_region_boolean.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/level_box_index.h"
#include "kelvra/regions/boolean/shared_meetings.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

/// Coincident outlines have boxes that agree this closely, and areas within this fraction.
constexpr double kTwinBoxTolerance = 1e-6;
constexpr double kTwinAreaFraction = 1e-4;
/// The share by which a walked region's area may exceed its box's through rounding.
constexpr double kWalkedBoxSlack = 1e-6;

bool IsHole(const RegionRecord& region) { return region.area > 0; }
bool IsOutline(const RegionRecord& region) { return region.area < 0; }

/// Whether a relation to B puts a region in B's covered part: inside it, or on a coinciding
/// outline when the region is a hole and B an outline.
bool InsideB(Relation relation, const RegionRecord& region, const RegionRecord& b) {
  return relation == Relation::kInside ||
         (relation == Relation::kCoincident && IsHole(region) && IsOutline(b));
}

/// Whether a walked region's area exceeds its box's: more than the box's rounding allows.
bool RoundMoreThanOnce(const RegionRecord& region) {
  const double box_area = region.box.Width() * region.box.Height();
  return std::fabs(region.area) > box_area * (1.0 + kWalkedBoxSlack) + kWalkedMinimumArea;
}

bool SimilarAreas(const RegionRecord& a, const RegionRecord& b) {
  const double scale = std::fmax(std::fabs(a.area), std::fabs(b.area));
  return std::fabs(std::fabs(a.area) - std::fabs(b.area)) <= kTwinAreaFraction * scale;
}

bool Twins(const RegionRecord& a, const RegionRecord& b) {
  return BoxesAgree(a.box, b.box, kTwinBoxTolerance) && SimilarAreas(a, b);
}

/// Whether two regions of one sign stand for one shape: they coincide, or they lie on each other
/// within the junction tolerance all along. The walk gives such copies back whole, as no meeting
/// of theirs is a true crossing, and then neither lies inside the other. Kept side by side, two
/// outlines would cover the shape twice, and two holes, as the counters of a letter and of its
/// copy a hair above, would both fall to a depth that drops them, filling the counter.
Result<bool> OneShape(const RegionRecord& a, const RegionRecord& b) {
  if (Twins(a, b)) {
    const Result<Relation> relation = RegionInRegion(a, b);
    if (!relation.ok()) return relation.code();
    if (*relation == Relation::kCoincident) return true;
  }
  return RunTogether(a, b, kJunctionTolerance);
}

/// Two regions that OneShape takes for one shape have boxes that agree this closely.
constexpr double kOneShapeBoxReach = std::max(kTwinBoxTolerance, kJunctionTolerance);

/// A contour's elements, listed once for the steps that read them: none where the contour has no
/// path or its elements do not list, and each step then lists them, and fails, as it would alone.
class ListedElements {
 public:
  explicit ListedElements(const ContourRecord& contour) {
    if (contour.path) listed_.emplace(ListElements(*contour.path));
  }
  const std::vector<ElementRef>* get() const {
    return listed_ && listed_->ok() ? &**listed_ : nullptr;
  }

 private:
  std::optional<Result<std::vector<ElementRef>>> listed_;
};

/// One run of the operation: the operand lists it sorts the A regions into, the crossings and
/// the piece lists it hangs on the regions. Every list it still holds is freed at its end; B's
/// piece lists always are.
class BooleanRun {
 public:
  BooleanRun(BooleanKind kind, RegionRecord& b, RegionList& a, const TwoRegionOptions& options)
      : kind_(kind), b_(b), a_(a), set_aside_(options.set_aside), progress_(options.progress) {}
  ~BooleanRun() {
    store_.Free(b_);
    store_.FreeTree(b_.children);
  }
  BooleanRun(const BooleanRun&) = delete;
  BooleanRun& operator=(const BooleanRun&) = delete;

  Result<Contact> Run();

 private:
  bool SplitByBox();
  Code PrepareOperandRegions();
  Code CrossAgainstB(RegionRecord& region, CrossingList& found);
  Code WalkPieces();
  Code SortUncutForUnion();
  Code SortUncutForDifference();
  Result<bool> WholeInsideB(const RegionRecord& region, bool cut) const;
  template <class Place>
  Code SortHoles(RegionRecord& region, bool region_inside_b, Place place);
  Code Combine();
  Code SettleCoincidentOutlines(RegionRecord& parent);
  Code PlaceOutsideHoles();
  void FreeWithPieces(std::unique_ptr<RegionRecord> region) {
    FreeRegionWithPieces(std::move(region), store_);
  }
  /// A region handed back to the caller carries no piece list.
  void HandBack(RegionList& list) { store_.FreeTree(list); }
  /// Hands back the result, then the regions whose boxes missed B, which stayed in A untouched
  /// and so carry no pieces, and then those that B's contours missed: in that order into A.
  void HandBackInto(RegionList& result) {
    HandBack(result);
    HandBack(apart_);
    result.splice(std::move(a_));
    a_ = std::move(result);
    HandBackApart();
  }
  /// The regions that B's contours missed, at the end of A or set aside for the caller.
  void HandBackApart() { (set_aside_ ? *set_aside_ : a_).splice(std::move(apart_)); }

  BooleanKind kind_;
  RegionRecord& b_;
  RegionList& a_;
  RegionList* set_aside_;
  const Progress progress_;
  PieceStore store_;
  // A keeps the regions whose boxes miss B's in their places; apart_ gathers those that meet
  // B's box but neither cross B nor nest with it.
  RegionList work_, apart_, nested_;
  CrossingList crossings_;
  RegionList result_, candidates_, outside_;
  // B's contours listed once for the regions tested against it, while B stays as it is.
  mutable std::optional<ContourElements> b_listed_;
  ContourElements* BListed() const { return b_listed_ ? &*b_listed_ : nullptr; }
  // The elements of B's own contour, listed once for the crossing searches and B's cut, while B
  // stays as it is.
  std::optional<ListedElements> b_elements_;
  const std::vector<ElementRef>* BElements() const {
    return b_elements_ ? b_elements_->get() : nullptr;
  }
};

Result<Contact> BooleanRun::Run() {
  if (!SplitByBox()) return Contact::kApart;
  if (const Code code = PrepareOperandRegions(); Failed(code)) return code;
  progress_.Step();
  if (crossings_.empty() && nested_.empty()) {
    RegionList none;
    HandBackInto(none);
    return Contact::kApart;
  }
  // Operands that meet at one point only, without either inside the other, are left as they
  // are. Every contour was cut at every crossing, so the walk needs them all: with several
  // outlines meeting at that point none is dropped.
  const bool at_one_point = !crossings_.empty() && CrossingsAtOnePoint(crossings_, kOnePointSq);
  if (at_one_point && nested_.empty() && NoRegionNested(b_, work_)) {
    HandBack(work_);
    work_.splice(std::move(a_));
    a_ = std::move(work_);
    HandBackApart();
    return Contact::kTouchAtOnePoint;
  }
  if (!crossings_.empty()) {
    if (const Code code = WalkPieces(); Failed(code)) return code;
  }
  progress_.Step();
  if (const Code code = Combine(); Failed(code)) return code;
  return Contact::kCombined;
}

bool BooleanRun::SplitByBox() {
  for (RegionRecord* region = a_.front(); region;) {
    RegionRecord* next = a_.next_of(region);
    if (BoxesOverlap(region->box, b_.box)) work_.push_back(a_.remove(region));
    region = next;
  }
  return !work_.empty();
}

/// Crosses one contour of A with B and its holes and cuts it at the crossings found. The
/// contour's elements are listed once for both.
Code BooleanRun::CrossAgainstB(RegionRecord& region, CrossingList& found) {
  region.walk_mark = kLeftOut;
  if (region.contours.empty()) return Code::kDone;
  const ContourRecord& contour = *region.contours.front();
  const ListedElements listed(contour);
  Result<CrossingList> crossings =
      CrossContourWithRegion(&contour, listed.get(), &b_, BElements(), progress_);
  if (!crossings.ok()) return crossings.code();
  if (crossings->empty()) return Code::kDone;
  SortCrossingList(CrossingSide::kA, *crossings);
  FilterCoincidentCrossings(kCoincidentCrossingDistance, kCoincidentCrossingParameter, *crossings);
  Result<PieceList> pieces =
      SplitContourAtCrossings(CrossingSide::kA, contour, *crossings, progress_, listed.get());
  if (!pieces.ok()) return pieces.code();
  store_.Hang(region, std::move(*pieces));
  region.walk_mark = kTakesPart;
  found.splice(std::move(*crossings));
  return Code::kDone;
}

Code BooleanRun::PrepareOperandRegions() {
  RegionList crossed;
  b_listed_.emplace(b_.contours.front());
  if (!b_.contours.empty()) b_elements_.emplace(*b_.contours.front());
  while (std::unique_ptr<RegionRecord> x = work_.pop_front()) {
    progress_.Step();
    CrossingList found;
    if (const Code code = CrossAgainstB(*x, found); Failed(code)) {
      FreeWithPieces(std::move(x));
      return code;
    }
    x->walk_mark = kTakesPart;
    if (found.empty()) {
      const Result<Relation> relation = RegionInRegion(*x, b_, BListed());
      if (!relation.ok()) {
        FreeWithPieces(std::move(x));
        return relation.code();
      }
      if (*relation == Relation::kApart) {
        apart_.push_back(std::move(x));
        continue;
      }
    }
    for (RegionRecord* hole : x->children) {
      hole->walk_mark = kLeftOut;
      if (!host::BoxesOverlap(hole->box, b_.box)) continue;
      if (const Code code = CrossAgainstB(*hole, found); Failed(code)) {
        FreeWithPieces(std::move(x));
        return code;
      }
    }
    if (!found.empty()) {
      crossings_.splice(std::move(found));
      crossed.push_back(std::move(x));
      continue;
    }
    // Nested in B, holding B, or coinciding with it: its holes and itself, as separate regions.
    RegionList holes = std::move(x->children);
    nested_.splice(std::move(holes));
    nested_.push_back(std::move(x));
  }
  b_listed_.reset();
  work_ = std::move(crossed);
  if (crossings_.empty()) return Code::kDone;

  CrossingList used;
  if (const Code code =
          SplitRegionAtCrossings(b_, crossings_, used, store_, progress_, BElements());
      Failed(code)) {
    return code;
  }
  b_.walk_mark = kTakesPart;
  for (RegionRecord* hole : b_.children) {
    hole->walk_mark = kLeftOut;
    if (crossings_.empty()) continue;
    if (const Code code = SplitRegionAtCrossings(*hole, crossings_, used, store_, progress_);
        Failed(code)) {
      return code;
    }
  }
  crossings_.splice(std::move(used));
  return Code::kDone;
}

Code BooleanRun::WalkPieces() {
  if (const Code code = LinkPiecesAtCrossings(crossings_); Failed(code)) return code;
  Result<RegionList> walked = LinkPieces(b_, &work_, store_, progress_);
  if (!walked.ok()) return walked.code();
  // The paths that the measure finds with nothing to remove, which stay as they are until the
  // removal passes over them.
  std::vector<const PathRecord*> kept_whole;
  while (std::unique_ptr<RegionRecord> region = walked->pop_front()) {
    kept_whole.clear();
    const Result<ContourMeasure> measure =
        ContourArea(region->contours, kZeroLengthTolerance, kept_whole);
    if (Failed(measure.code())) return measure.code();
    region->area = measure.ok() ? measure->area : 0.0;
    if (std::fabs(region->area) < kWalkedMinimumArea) continue;
    // A closed contour that goes round once encloses no more than its box. One that encloses
    // more went round several times, hopping between outlines that lie on each other; welding
    // on with it would cross those stretches again and again, and the shape would double in
    // size with every region added.
    if (RoundMoreThanOnce(*region)) return Code::kGeometryError;
    if (const Code code =
            RemoveZeroLengthInContours(kZeroLengthTolerance, region->contours, kept_whole);
        Failed(code)) {
      return code;
    }
    if (region->contours.empty()) continue;
    result_.push_back(std::move(region));
  }
  return Code::kDone;
}

/// Whether a region lies inside B; one that the crossings cut never does.
Result<bool> BooleanRun::WholeInsideB(const RegionRecord& region, bool cut) const {
  if (cut) return false;
  const Result<Relation> relation = RegionInRegion(region, b_, BListed());
  if (!relation.ok()) return relation.code();
  return InsideB(*relation, region, b_);
}

/// Takes every hole out of `region`: a cut hole is freed, a hole of a region inside B is a
/// candidate, and each other goes where `place` puts it by its relation to B.
template <class Place>
Code BooleanRun::SortHoles(RegionRecord& region, bool region_inside_b, Place place) {
  while (std::unique_ptr<RegionRecord> hole = region.children.pop_front()) {
    if (store_.Find(*hole)) {
      FreeWithPieces(std::move(hole));
      continue;
    }
    if (region_inside_b) {
      candidates_.push_back(std::move(hole));
      continue;
    }
    const Result<Relation> relation = RegionInRegion(*hole, b_, BListed());
    if (!relation.ok()) return relation.code();
    place(*relation, std::move(hole));
  }
  return Code::kDone;
}

Code BooleanRun::SortUncutForUnion() {
  while (std::unique_ptr<RegionRecord> x = work_.pop_front()) {
    const bool x_cut = store_.Find(*x) != nullptr;
    const Result<bool> x_inside_b = WholeInsideB(*x, x_cut);
    if (!x_inside_b.ok()) return x_inside_b.code();
    const Code sorted =
        SortHoles(*x, *x_inside_b, [&](Relation relation, std::unique_ptr<RegionRecord> hole) {
          const bool keep =
              InsideB(relation, *hole, b_) || (!x_cut && relation == Relation::kHolds);
          (keep ? candidates_ : outside_).push_back(std::move(hole));
        });
    if (Failed(sorted)) return sorted;
    if (x_cut) {
      FreeWithPieces(std::move(x));
    } else {
      candidates_.push_back(std::move(x));
    }
  }
  return Code::kDone;
}

Code BooleanRun::SortUncutForDifference() {
  while (std::unique_ptr<RegionRecord> x = work_.pop_front()) {
    const bool x_cut = store_.Find(*x) != nullptr;
    const Result<bool> x_inside_b = WholeInsideB(*x, x_cut);
    if (!x_inside_b.ok()) return x_inside_b.code();
    RegionList gathered;
    // A hole that holds B holds what B cut of the shapes inside it too: it is nested with them,
    // so that they count as lying in it.
    const Code sorted =
        SortHoles(*x, *x_inside_b, [&](Relation relation, std::unique_ptr<RegionRecord> hole) {
          const bool keep = InsideB(relation, *hole, b_) || relation == Relation::kHolds;
          (keep ? candidates_ : gathered).push_back(std::move(hole));
        });
    if (Failed(sorted)) return sorted;
    if (x_cut) {
      // The cut region's remaining holes wait in it, as in a wrapper, for the result to exist.
      store_.Free(*x);
      if (gathered.empty()) continue;
      x->children = std::move(gathered);
      outside_.push_back(std::move(x));
      continue;
    }
    if (!gathered.empty()) outside_.push_back(NewRegionNode({}, std::move(gathered), false));
    candidates_.push_back(std::move(x));
  }
  return Code::kDone;
}

/// Outlines that coincide stand for one shape: of one sign it is covered twice, so one copy
/// goes inside the other and takes the children; of opposite signs the two cancel, and what
/// lay inside them moves up to their level.
Code BooleanRun::SettleCoincidentOutlines(RegionRecord& parent) {
  RegionList level = std::move(parent.children);
  RegionList settled;
  std::optional<LevelBoxIndex> index(std::in_place, level, kOneShapeBoxReach);
  while (std::unique_ptr<RegionRecord> region = level.pop_front()) {
    index->Leave(*region);
    // A hole that coincides with its outline cancels it.
    RegionRecord* cancelling = nullptr;
    for (RegionRecord* child : region->children) {
      if (IsHole(*child) == IsHole(*region) || !Twins(*region, *child)) continue;
      const Result<Relation> relation = RegionInRegion(*region, *child);
      if (!relation.ok()) return relation.code();
      if (*relation == Relation::kCoincident) {
        cancelling = child;
        break;
      }
    }
    if (cancelling) {
      std::unique_ptr<RegionRecord> child = region->children.remove(cancelling);
      RegionList inside = std::move(child->children);
      inside.splice(std::move(region->children));
      inside.splice(std::move(level));
      level = std::move(inside);
      index.emplace(level, kOneShapeBoxReach);
      continue;
    }
    // A later sibling of the same sign that coincides goes inside this one.
    for (RegionRecord* sibling : index->Near(*region)) {
      if (IsHole(*sibling) != IsHole(*region)) continue;
      const Result<bool> one_shape = OneShape(*region, *sibling);
      if (!one_shape.ok()) return one_shape.code();
      if (!*one_shape) continue;
      index->Leave(*sibling);
      std::unique_ptr<RegionRecord> twin = level.remove(sibling);
      twin->children.splice(std::move(region->children));
      region->children.push_back(std::move(twin));
      break;
    }
    if (const Code code = SettleCoincidentOutlines(*region); Failed(code)) return code;
    settled.push_back(std::move(region));
  }
  parent.children = std::move(settled);
  return Code::kDone;
}

/// Holes of the A regions that B does not reach stay holes of the region that now holds them.
/// Each result region's contours are listed once for all the holes.
Code BooleanRun::PlaceOutsideHoles() {
  if (outside_.empty()) return Code::kDone;
  // Each such hole lies inside its own region's outline, which the union covers, and no result
  // region lies inside a hole of another: with one region in the result, it holds them all.
  if (RegionRecord* only = result_.front(); only && !result_.next_of(only)) {
    only->children.splice(std::move(outside_));
    return Code::kDone;
  }
  std::vector<ContourElements> listed;
  for (const RegionRecord* region : result_) listed.emplace_back(region->contours.front());
  while (std::unique_ptr<RegionRecord> hole = outside_.pop_front()) {
    RegionRecord* holder = nullptr;
    std::size_t at = 0;
    for (RegionRecord* region : result_) {
      const Result<Relation> relation = RegionInRegion(*hole, *region, &listed[at++]);
      if (!relation.ok()) return relation.code();
      if (*relation == Relation::kInside) {
        holder = region;
        break;
      }
    }
    if (holder) holder->children.push_back(std::move(hole));
  }
  return Code::kDone;
}

Code BooleanRun::Combine() {
  const bool difference = kind_ == BooleanKind::kDifference;
  switch (kind_) {
    case BooleanKind::kUnion:
    case BooleanKind::kIntersection:
    case BooleanKind::kLoopSeparation:
      b_listed_.emplace(b_.contours.front());
      if (const Code code = SortUncutForUnion(); Failed(code)) return code;
      break;
    case BooleanKind::kDifference:
      b_listed_.emplace(b_.contours.front());
      if (const Code code = SortUncutForDifference(); Failed(code)) return code;
      break;
    default:
      return Code::kBadArgument;
  }
  b_listed_.reset();
  candidates_.splice(std::move(nested_));
  candidates_.splice(CopyUnmarkedRegions(b_, store_));
  result_.splice(std::move(candidates_));

  if (kind_ == BooleanKind::kLoopSeparation) {
    for (RegionRecord* region : result_) {
      if (const Code code = JoinContourList(region->contours, progress_); Failed(code)) return code;
    }
    progress_.Step();
    result_.splice(std::move(outside_));
    HandBackInto(result_);
    return Code::kDone;
  }

  {
    // A region that several others are tested against is listed once for them all.
    RingCache rings;
    const RelationTest test{TolerantRegionInRegion, progress_, TolerantRegionInRegion, &rings};
    if (const Code code = NestRegions(test, result_); Failed(code)) return code;
  }
  {
    auto root = NewRegionNode({}, std::move(result_), false);
    const Code code = SettleCoincidentOutlines(*root);
    result_ = std::move(root->children);
    if (Failed(code)) return code;
  }
  if (const Code code = SelectResultRegions(kind_, result_); Failed(code)) return code;
  if (const Code code = JoinContoursInRegionTree(result_, progress_); Failed(code)) return code;

  if (difference) {
    auto root = NewRegionNode({}, std::move(result_), false);
    const Code code = InsertChildGroupsIntoTree({RegionInRegion, progress_}, outside_, *root);
    result_ = std::move(root->children);
    if (Failed(code)) return code;
    outside_.clear();
  }
  if (kind_ != BooleanKind::kIntersection) progress_.Step();
  FlattenRegionChildren(result_);
  if (kind_ == BooleanKind::kUnion) {
    if (const Code code = PlaceOutsideHoles(); Failed(code)) return code;
  }
  if (kind_ == BooleanKind::kIntersection) {
    // What B does not reach has nothing in common with it.
    progress_.Step();
    outside_.clear();
    apart_.clear();
    a_.clear();
  }
  HandBackInto(result_);
  return Code::kDone;
}

}  // namespace

Result<CrossingList> CrossContourWithRegion(const ContourRecord* contour,
                                            const RegionRecord* region, const Progress& progress) {
  return CrossContourWithRegion(contour, nullptr, region, nullptr, progress);
}

Result<CrossingList> CrossContourWithRegion(const ContourRecord* contour,
                                            const std::vector<ElementRef>* listed,
                                            const RegionRecord* region,
                                            const std::vector<ElementRef>* region_listed,
                                            const Progress& progress) {
  if (!contour || !region) return Code::kBadArgument;
  CrossingList crossings;
  auto add = [&](const RegionRecord& with, const std::vector<ElementRef>* with_listed) -> Code {
    if (with.contours.empty()) return Code::kDone;
    Result<CrossingList> found =
        IntersectContours(contour, listed, with.contours.front(), with_listed, progress);
    if (Failed(found.code())) return found.code();
    crossings.splice(std::move(*found));
    return Code::kDone;
  };
  if (const Code code = add(*region, region_listed); Failed(code)) return code;
  for (const RegionRecord* child : region->children) {
    if (const Code code = add(*child, nullptr); Failed(code)) return code;
  }
  return crossings;
}

Code SplitRegionAtCrossings(RegionRecord& region, CrossingList& crossings, CrossingList& used,
                            PieceStore& store, const Progress& progress,
                            const std::vector<ElementRef>* listed) {
  if (crossings.empty()) return Code::kBadArgument;
  region.walk_mark = kLeftOut;
  if (region.contours.empty()) return Code::kDone;
  const ContourRecord* own = region.contours.front();
  CrossingList mine;
  for (CrossingRecord* crossing : crossings) {
    if (crossing->contour_b == own) mine.push_back(crossings.remove(crossing));
  }
  if (mine.empty()) return Code::kDone;
  SortCrossingList(CrossingSide::kB, mine);
  if (const Code code = OrderSharedMeetings(mine); Failed(code)) {
    used.splice(std::move(mine));
    return code;
  }
  Result<PieceList> pieces =
      SplitContourAtCrossings(CrossingSide::kB, *own, mine, progress, listed);
  used.splice(std::move(mine));
  if (!pieces.ok()) return pieces.code();
  store.Hang(region, std::move(*pieces));
  region.walk_mark = kTakesPart;
  return Code::kDone;
}

bool CrossingsAtOnePoint(const CrossingList& crossings, double tolerance_sq) {
  for (const CrossingRecord* crossing : crossings) {
    const auto* next = static_cast<const CrossingRecord*>(crossing->next);
    if (DistSquared(crossing->point, next->point) >= tolerance_sq) return false;
  }
  return true;
}

bool NoRegionNested(const RegionRecord& region_b, const RegionList& list) {
  for (const RegionRecord* region : list) {
    const Result<Relation> relation = RegionInRegion(*region, region_b);
    if (!relation.ok() || *relation == Relation::kInside || *relation == Relation::kHolds) {
      return false;
    }
  }
  return true;
}

Code SelectResultRegions(BooleanKind kind, RegionList& list) {
  const Result<KeptDepths> depths = DepthsKeptBy(kind);
  if (!depths.ok()) return depths.code();
  auto root = NewRegionNode({}, std::move(list), false);
  MarkDepth(0, root->children);
  SelectByDepth(depths->outline, depths->hole, *root);
  list = std::move(root->children);
  return Code::kDone;
}

Result<Contact> TwoRegionBoolean(BooleanKind kind, RegionRecord* region_b, RegionList& list_a,
                                 const TwoRegionOptions& options) {
  if (!region_b || list_a.empty()) return Contact::kApart;
  // The run frees its piece lists as it ends, before a failure empties A.
  const Result<Contact> contact = BooleanRun(kind, *region_b, list_a, options).Run();
  if (!contact) list_a.clear();
  return contact;
}

}  // namespace kelvra
