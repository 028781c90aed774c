#include "kelvra/regions/set_operations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/box_grid.h"
#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/two_region_boolean.h"
#include "kelvra/regions/region_box_index.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_reverse.h"

namespace kelvra {

namespace {

/// The regions that the weld's walk has accumulated, with their boxes packed apart from them:
/// finding those that a new region's box meets reads no region record. Each entry keeps the
/// region's place in the list; regions put in front take places below all others, those put
/// at the back places above. The entries lie in order of their boxes' left sides, so that a
/// search reads only those that begin within the widest box's width of the new one. New
/// entries gather in a short run of their own, in the same order, which joins the long one
/// when it has grown to its square root: a letter put among thousands then moves a few dozen
/// entries, not half of them.
class Accumulator {
 public:
  bool empty() const { return list_.empty(); }
  void clear() {
    list_.clear();
    entries_.clear();
    recent_.clear();
  }
  RegionList Release() {
    entries_.clear();
    recent_.clear();
    return std::move(list_);
  }

  /// Takes out, in their order, the regions whose boxes meet `box`.
  RegionList TakeMeeting(const Box2D& box) {
    meeting_.clear();
    FindMeeting(entries_, box);
    FindMeeting(recent_, box);
    std::sort(meeting_.begin(), meeting_.end(),
              [](const Entry* a, const Entry* b) { return a->place < b->place; });
    RegionList taken;
    for (Entry* entry : meeting_)
      taken.push_back(list_.remove(std::exchange(entry->region, nullptr)));
    taken_ += meeting_.size();
    if (taken_ > (entries_.size() + recent_.size()) / 2) Compact();
    return taken;
  }

  void PushFront(RegionList regions) {
    const std::int64_t first = front_ - static_cast<std::int64_t>(regions.size());
    front_ = first;
    std::int64_t place = first;
    for (RegionRecord* region : regions) Add({region->box, place++, region});
    regions.splice(std::move(list_));
    list_ = std::move(regions);
  }

  void PushBack(RegionList regions) {
    for (RegionRecord* region : regions) Add({region->box, back_++, region});
    list_.splice(std::move(regions));
  }

 private:
  struct Entry {
    Box2D box;
    std::int64_t place = 0;
    RegionRecord* region = nullptr;  // null once taken
  };
  static bool LeftOf(const Entry& a, const Entry& b) { return a.box.min.x < b.box.min.x; }

  /// Notes the live entries of a run whose boxes meet `box`.
  void FindMeeting(std::vector<Entry>& run, const Box2D& box) {
    auto at = run.begin();
    if (!read_all_) {
      const double from = box.min.x - (2.0 * widest_ + 1.0);
      at = std::partition_point(run.begin(), run.end(),
                                [&](const Entry& entry) { return entry.box.min.x < from; });
    }
    for (; at != run.end(); ++at) {
      if (!read_all_ && at->box.min.x > box.max.x) break;
      if (at->region && BoxesOverlap(at->box, box)) meeting_.push_back(&*at);
    }
  }
  void Add(const Entry& entry) {
    const Box2D& box = entry.box;
    // A box that is not finite has no place in the order; every search then reads all.
    if (!std::isfinite(box.min.x) || !std::isfinite(box.max.x)) read_all_ = true;
    if (!box.IsEmpty()) widest_ = std::max(widest_, box.max.x - box.min.x);
    // Once every search reads all, the order no longer matters.
    if (read_all_) {
      recent_.push_back(entry);
      return;
    }
    recent_.insert(std::upper_bound(recent_.begin(), recent_.end(), entry, LeftOf), entry);
    if (recent_.size() * recent_.size() > entries_.size()) {
      // The long run's entries came first, so they stay ahead of new ones that start level.
      const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
      entries_.insert(entries_.end(), recent_.begin(), recent_.end());
      std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), LeftOf);
      recent_.clear();
    }
  }
  void Compact() {
    const auto taken = [](const Entry& entry) { return !entry.region; };
    std::erase_if(entries_, taken);
    std::erase_if(recent_, taken);
    taken_ = 0;
  }

  RegionList list_;
  std::vector<Entry> entries_;
  std::vector<Entry> recent_;  // the newest entries, in the same order, few beside entries_
  std::vector<Entry*> meeting_;
  std::size_t taken_ = 0;
  std::int64_t front_ = 0;
  std::int64_t back_ = 0;
  double widest_ = 0.0;
  bool read_all_ = false;
};

/// How far every element of an outline keeps from a hole's box when the weld may nest the hole
/// in it without the two-region operation: twice the widest tolerance that the operation's
/// crossing search (its element boxes grown by kPathIntersectionTolerance) and its nesting
/// (boxes and midpoints compared to kRunTogetherBoxTolerance) give a pair, so that rounding in
/// the box comparisons cannot bring the two within reach of either.
constexpr double kHoleClearance =
    2.0 * std::max(kRunTogetherBoxTolerance, kPathIntersectionTolerance);

/// The depths that the union's selection leaves marked on an outline and its hole.
constexpr std::int32_t kOutlineDepth = 0;
constexpr std::int32_t kHoleDepth = 1;

/// Whether the operation, rebuilding the outline's tree with the new hole, gives the outline's
/// holes back to it as they are, in their order: each is one contour without children, that
/// the tolerant test (the operation's nesting) finds inside the outline, so that the two do not
/// coincide either, and whose box keeps apart from the others' and clear of the new hole's by
/// kHoleClearance, so that no two of them are tested against each other, crossed or taken for
/// copies of one shape.
bool HolesStayAsTheyAre(const RegionRecord& outline, const RegionRecord& hole) {
  const Box2D reach = hole.box.Grown(kHoleClearance);
  for (const RegionRecord* own : outline.children) {
    if (!(own->area > 0.0) || !own->children.empty()) return false;
    if (own->contours.empty() || own->contours.front() != own->contours.back()) return false;
    if (BoxesOverlap(own->box, reach)) return false;
    for (const RegionRecord* other = outline.children.next_of(own); other;
         other = outline.children.next_of(other)) {
      if (BoxRelation(own->box, other->box) != BoxRelationKind::kApart) return false;
    }
  }
  for (const RegionRecord* own : outline.children) {
    const Result<Relation> relation = TolerantRegionInRegion(*own, outline);
    if (!relation || *relation != Relation::kInside) return false;
  }
  return true;
}

/// Whether the union of `hole` with the one outline its box reaches would only nest the hole in
/// it, unchanged, and the outline and its holes unchanged too. The outline and the new hole are
/// single closed contours with element boxes, and the hole has no children. No element box of
/// the outline comes within kHoleClearance of an element box of the hole: the crossing search
/// meets no pair of elements, so there is no crossing, and every point of the hole lies that far
/// from the outline, so the quick and the tolerant containment tests read its midpoints alike;
/// boxes that nest under the quick test's tolerance nest under the wider one too. What is left
/// is whether the outline holds the hole, which the operation asks of RegionInRegion too, and an
/// outline that holds the hole does not coincide with it, so the operation's settling of
/// coincident outlines leaves the two alone. A failed test says no: the operation then runs and
/// meets the failure itself.
bool HoleClearlyWithin(const RegionRecord& hole, const RegionRecord& outline) {
  if (!(hole.area > 0.0) || !(outline.area < 0.0) || !hole.children.empty()) return false;
  if (!ElementsKeepClearOf(outline, hole, kHoleClearance)) return false;
  const Result<Relation> relation = RegionInRegion(outline, hole, nullptr);
  if (!relation || *relation != Relation::kHolds) return false;
  return outline.children.empty() || HolesStayAsTheyAre(outline, hole);
}

/// Chains the regions into the list as OrderByBoxDistance does, `near_of(k, box, near)` putting
/// into `near` the places, ascending, of the regions whose boxes may meet `box`, region k's,
/// itself and those already chained allowed: each is tested.
template <class NearOf>
void ChainByBoxDistance(std::vector<std::unique_ptr<RegionRecord>>& regions, NearOf near_of,
                        RegionList& list) {
  // The regions left keep their order, so the first of them on a tie is the lowest number.
  std::vector<bool> left(regions.size(), true);
  std::size_t first_left = 0;
  std::vector<std::int32_t> near;
  std::size_t current = 0;
  for (std::size_t placed = 1;; ++placed) {
    left[current] = false;
    list.push_back(std::move(regions[current]));
    if (placed == regions.size()) break;
    const Box2D& box = list.back()->box;
    near_of(current, box, near);
    std::optional<std::size_t> chosen;
    double farthest = -1.0;
    for (const std::int32_t j : near) {
      if (!left[j] || !BoxesOverlap(box, regions[j]->box)) continue;
      const double distance = BoxDistance(*list.back(), *regions[j]);
      if (!chosen || distance > farthest) {
        chosen = j;
        farthest = distance;
      }
    }
    while (!left[first_left]) ++first_left;
    current = chosen.value_or(first_left);
  }
}

/// SplitOverlappingRegions, and then OrderByBoxDistance of the regions it keeps, with the
/// meetings of every pair of boxes found once, on a grid or through an index, for both: the
/// regions taken out, in order.
RegionList SplitAndChain(RegionList& list) {
  std::vector<std::unique_ptr<RegionRecord>> regions = TakeRegions(list);
  std::vector<Box2D> boxes;
  boxes.reserve(regions.size());
  for (const std::unique_ptr<RegionRecord>& region : regions) boxes.push_back(region->box);
  // Few regions, or boxes that cannot be indexed, go the plain way.
  if (regions.size() < kIndexedRegionCount ||
      !std::all_of(boxes.begin(), boxes.end(), IndexableBox)) {
    for (std::unique_ptr<RegionRecord>& region : regions) list.push_back(std::move(region));
    RegionList isolated = SplitOverlappingRegions(list);
    OrderByBoxDistance(list);
    return isolated;
  }
  // Indexable boxes are not empty, so the grid's and the index's meeting is BoxesOverlap, which
  // both ask.
  std::optional<BoxMeetings> on_grid = MeetingsOnGrid(boxes);
  const BoxMeetings meetings = on_grid ? std::move(*on_grid) : BoxIndex(boxes).QueryEach(boxes);
  constexpr std::int32_t kIsolated = -1;
  std::vector<std::int32_t> kept_place(regions.size(), kIsolated);
  std::vector<std::size_t> place_in_list;  // of each kept region
  std::vector<std::unique_ptr<RegionRecord>> kept;
  RegionList isolated;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const std::span<const std::int32_t> met = meetings.Of(i);
    const bool meets_another = std::any_of(
        met.begin(), met.end(), [i](std::int32_t j) { return static_cast<std::size_t>(j) != i; });
    if (!meets_another) {
      isolated.push_back(std::move(regions[i]));
      continue;
    }
    kept_place[i] = static_cast<std::int32_t>(kept.size());
    place_in_list.push_back(i);
    kept.push_back(std::move(regions[i]));
  }
  if (kept.empty()) return isolated;
  // The kept regions keep their order, so the meetings of each, taken to their places among
  // them, stay ascending.
  ChainByBoxDistance(
      kept,
      [&](std::size_t current, const Box2D& /*box*/, std::vector<std::int32_t>& near) {
        near.clear();
        for (const std::int32_t j : meetings.Of(place_in_list[current])) {
          if (kept_place[j] != kIsolated) near.push_back(kept_place[j]);
        }
      },
      list);
  return isolated;
}

/// The weld's walk over a queue of regions: each is combined with the accumulated result. A
/// region that only touches the result at one point waits at the back of the queue for the
/// others, once round; the marker is the first region sent back. Only the accumulated regions
/// that its box meets are handed to the operation; the result goes in front of the others,
/// and what the operation passed by behind them, as the operation orders a whole list.
Code CombineQueue(BooleanKind kind, RegionList& queue, Accumulator& accumulator,
                  const Progress& progress) {
  const RegionRecord* marker = nullptr;
  while (std::unique_ptr<RegionRecord> x = queue.pop_front()) {
    progress.Step();
    if (accumulator.empty()) {
      if (x.get() == marker) marker = nullptr;
      accumulator.PushBack(RegionList(std::move(x)));
      continue;
    }
    RegionList reached = accumulator.TakeMeeting(x->box);
    if (kind == BooleanKind::kUnion && !reached.empty() && reached.front() == reached.back() &&
        HoleClearlyWithin(*x, *reached.front())) {
      // As the operation leaves them: the hole below the outline after its own holes, all marked
      // with their depths and without piece lists, and the hole as a fresh copy of it starts.
      RegionRecord& outline = *reached.front();
      outline.walk_mark = kOutlineDepth;
      outline.piece_list = 0;
      for (RegionRecord* own : outline.children) {
        own->walk_mark = kHoleDepth;
        own->piece_list = 0;
      }
      x->walk_mark = kHoleDepth;
      x->crossed = false;
      x->group_position = 0;
      x->piece_list = 0;
      if (x.get() == marker) marker = nullptr;
      outline.children.push_back(std::move(x));
      accumulator.PushFront(std::move(reached));
      continue;
    }
    RegionList passed_by;
    Result<Contact> contact = Contact::kApart;
    if (!reached.empty())
      contact = TwoRegionBoolean(kind, x.get(), reached, {&passed_by, progress});
    if (!contact) {
      accumulator.clear();
      return contact.code();
    }
    accumulator.PushFront(std::move(reached));
    accumulator.PushBack(std::move(passed_by));
    if (*contact == Contact::kTouchAtOnePoint && !queue.empty() && x.get() != marker) {
      if (!marker) marker = x.get();
      queue.push_back(std::move(x));
      continue;
    }
    if (x.get() == marker) marker = nullptr;
    if (*contact != Contact::kCombined) accumulator.PushBack(RegionList(std::move(x)));
    // Combined: x's area now belongs to the accumulator, and x is freed here.
  }
  return Code::kDone;
}

Code CombineList(BooleanKind kind, RegionList& list, const Progress& progress) {
  if (list.empty()) return Code::kEmpty;
  if (list.front() == list.back()) return Code::kDone;
  RegionList isolated = SplitAndChain(list);
  Accumulator accumulator;
  const Code code = CombineQueue(kind, list, accumulator, progress);
  list = accumulator.Release();
  list.splice(std::move(isolated));
  return code;
}

/// b's regions lent in turn to the difference, while anything of the accumulator is left.
Code SubtractEach(RegionList& b_reversed, RegionList& accumulator, const Progress& progress) {
  for (RegionRecord* cutter : b_reversed) {
    if (accumulator.empty()) break;
    if (const Result<Contact> contact =
            TwoRegionBoolean(BooleanKind::kDifference, cutter, accumulator, {nullptr, progress});
        !contact) {
      return contact.code();
    }
  }
  return Code::kDone;
}

}  // namespace

Code UnionRegionList(RegionList& list, const SetOperationOptions& options) {
  return CombineList(BooleanKind::kUnion, list, options.progress);
}

Code SeparateLoopsInList(RegionList& list, const SetOperationOptions& options) {
  return CombineList(BooleanKind::kLoopSeparation, list, options.progress);
}

Result<RegionList> UnionOfTwoRegionLists(const RegionList& a, const RegionList& b,
                                         const SetOperationOptions& options) {
  if (a.empty() && b.empty()) return Code::kEmpty;
  if (a.empty()) return CopyRegionList(CopyDepth::kWholeTree, b);
  if (b.empty()) return CopyRegionList(CopyDepth::kWholeTree, a);
  RegionList both = CopyRegionList(CopyDepth::kWholeTree, a);
  both.splice(CopyRegionList(CopyDepth::kWholeTree, b));
  if (const Code code = UnionRegionList(both, options); Failed(code)) return code;
  return both;
}

Result<RegionList> SubtractRegionLists(const RegionList& a, const RegionList& b,
                                       const SetOperationOptions& options) {
  if (a.empty()) return RegionList{};
  if (b.empty()) return CopyRegionList(CopyDepth::kWholeTree, a);
  RegionList pieces = CopyRegionList(CopyDepth::kWholeTree, a);
  RegionList cutters = CopyRegionList(CopyDepth::kWholeTree, b);
  // Reversed, b's outlines act as holes.
  if (const Code code = ReverseRegionList(cutters); Failed(code)) return code;
  RegionList result;
  while (std::unique_ptr<RegionRecord> region = pieces.pop_front()) {
    options.progress.Step();
    RegionList accumulator(std::move(region));
    if (const Code code = SubtractEach(cutters, accumulator, options.progress); Failed(code)) {
      return code;
    }
    result.splice(std::move(accumulator));
  }
  return result;
}

Result<RegionList> IntersectRegionLists(RegionList& a, const RegionList& b,
                                        const SetOperationOptions& options) {
  if (a.empty() || b.empty()) return Code::kEmpty;
  RegionList result;
  for (RegionRecord* region : a) {
    options.progress.Step();
    RegionList copy = CopyRegionList(CopyDepth::kWholeTree, b);
    while (std::unique_ptr<RegionRecord> s = copy.pop_front()) {
      RegionList common(std::move(s));
      const Result<Contact> contact =
          TwoRegionBoolean(BooleanKind::kIntersection, region, common, {nullptr, options.progress});
      if (!contact) return contact.code();
      // Apart or touching at one point: nothing in common.
      if (*contact == Contact::kCombined) result.splice(std::move(common));
    }
  }
  return result;
}

Result<RegionList> XorRegionLists(const RegionList& a, const RegionList& b,
                                  const SetOperationOptions& options) {
  if (a.empty() && b.empty()) return Code::kEmpty;
  if (a.empty()) return CopyRegionList(CopyDepth::kWholeTree, b);
  if (b.empty()) return CopyRegionList(CopyDepth::kWholeTree, a);
  Result<RegionList> result = SubtractRegionLists(a, b, options);
  if (!result) return result.code();
  Result<RegionList> other = SubtractRegionLists(b, a, options);
  if (!other) return other.code();
  result->splice(std::move(*other));
  return result;
}

double BoxDistance(const RegionRecord& a, const RegionRecord& b) {
  return DistSquared(a.box.max, b.box.max) + DistSquared(a.box.min, b.box.min);
}

RegionList SplitOverlappingRegions(RegionList& list) {
  // Sweeping the boxes in order of their left sides meets every pair whose boxes meet; the
  // marks, and so the result, are those of comparing every pair.
  std::vector<RegionRecord*> regions;
  for (RegionRecord* region : list) regions.push_back(region);
  std::vector<std::size_t> by_left(regions.size());
  std::iota(by_left.begin(), by_left.end(), std::size_t{0});
  std::stable_sort(by_left.begin(), by_left.end(), [&](std::size_t a, std::size_t b) {
    return regions[a]->box.min.x < regions[b]->box.min.x;
  });
  std::vector<bool> meets_another(regions.size(), false);
  for (std::size_t i = 0; i < by_left.size(); ++i) {
    const RegionRecord& a = *regions[by_left[i]];
    for (std::size_t j = i + 1; j < by_left.size() && regions[by_left[j]]->box.min.x <= a.box.max.x;
         ++j) {
      if (host::BoxesOverlap(a.box, regions[by_left[j]]->box)) {
        meets_another[by_left[i]] = meets_another[by_left[j]] = true;
      }
    }
  }
  RegionList kept, isolated;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    (meets_another[i] ? kept : isolated).push_back(list.remove(regions[i]));
  }
  list = std::move(kept);
  return isolated;
}

void OrderByBoxDistance(RegionList& list) {
  if (list.empty() || list.front() == list.back()) return;
  std::vector<std::unique_ptr<RegionRecord>> regions = TakeRegions(list);
  const std::optional<BoxIndex> index = IndexRegionBoxes(regions);
  ChainByBoxDistance(
      regions,
      [&](std::size_t /*current*/, const Box2D& box, std::vector<std::int32_t>& near) {
        if (index) {
          index->Query(box, near);
        } else {
          near.resize(regions.size());
          std::iota(near.begin(), near.end(), 0);
        }
      },
      list);
}

}  // namespace kelvra
