#include "kelvra/regions/overlap_removal.h"

#include <algorithm>
#include <utility>

#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/set_operations.h"
#include "kelvra/regions/trapping/trap_wedges.h"

namespace kelvra {

namespace {

/// The trap band's offset works to this tolerance, the spread's to the next.
constexpr double kTrapOffsetTolerance = 1e-5;
constexpr double kSpreadOffsetTolerance = 1e-4;
/// The spread's width grows by this share of the first width from colour to colour, at most by
/// the cap.
constexpr double kSpreadStepShare = 0.05;
constexpr double kLargestSpreadStep = 0.01;

/// The set operations refuse empty operands; here an empty operand is an empty result.
Result<RegionList> Common(RegionList& a, const RegionList& b, const Progress& progress) {
  if (a.empty() || b.empty()) return RegionList{};
  return IntersectRegionLists(a, b, {progress});
}

Result<RegionList> Joined(const RegionList& a, const RegionList& b, const Progress& progress) {
  if (a.empty() && b.empty()) return RegionList{};
  return UnionOfTwoRegionLists(a, b, {progress});
}

/// The regions grown outward by the width, cleaned of slivers and welded into one tree.
Result<RegionList> Grown(const RegionList& regions, double width, double tolerance,
                         const Progress& progress) {
  const OffsetArguments args{width, tolerance, OffsetSide::kRight, CornerMode::kRound, false,
                             false, progress};
  Result<RegionList> offset = OffsetRegionsAndHoles(BandedOffset::kNo, regions, args);
  if (!offset) return offset.code();
  RegionList grown = std::move(*offset);
  RemoveSmallRegions(kSmallestOverlapArea, grown);
  if (grown.empty()) return grown;
  if (const Code code = NestRegions({RegionRelation, progress}, grown); Failed(code)) return code;
  FlattenRegionTree(grown);
  if (const Code code = UnionRegionList(grown, {progress}); Failed(code)) return code;
  return grown;
}

/// Replaces a group's regions.
void SetRegions(RegionRecord& group, RegionList regions) { group.children = std::move(regions); }

/// The earlier group g keeps what lies outside the later group e, and a band of the width
/// along e's edge inside it.
Code TrapAgainst(RegionRecord& g, const RegionRecord& e, double width, const Progress& progress) {
  Result<RegionList> outside = SubtractRegionLists(g.children, e.children, {progress});
  if (!outside) return outside.code();
  if (outside->empty()) {
    g.children.clear();
    return Code::kDone;
  }
  Result<RegionList> band = Grown(*outside, width, kTrapOffsetTolerance, progress);
  if (!band) return band.code();
  Result<RegionList> kept = Common(g.children, *band, progress);
  if (!kept) return kept.code();
  SetRegions(g, std::move(*kept));
  return Code::kDone;
}

/// Groups taken off the head of the working list one by one, each resolved against the groups
/// still there, and collected in order.
class OverlapRun {
 public:
  OverlapRun(RegionList working, double width, const Progress& progress)
      : working_(std::move(working)), width_(width), progress_(progress) {}

  Code Trap() {
    while (std::unique_ptr<RegionRecord> g = working_.pop_front()) {
      progress_.Step();
      for (const RegionRecord* e : working_) {
        if (g->children.empty()) break;
        if (const Code code = TrapAgainst(*g, *e, width_, progress_); Failed(code)) return code;
      }
      if (!g->children.empty()) {
        for (const RegionRecord* e : working_) {
          const Code code =
              CutTrapWedges(WedgeMode::kTrap, width_, e->children, g->children, progress_);
          if (Failed(code)) return code;
        }
      }
      Keep(std::move(g));
    }
    return Code::kDone;
  }

  Code KnockOut() {
    while (std::unique_ptr<RegionRecord> g = working_.pop_front()) {
      progress_.Step();
      for (const RegionRecord* e : working_) {
        Result<RegionList> rest = SubtractRegionLists(g->children, e->children, {progress_});
        if (!rest) return rest.code();
        SetRegions(*g, std::move(*rest));
      }
      Keep(std::move(g));
    }
    return Code::kDone;
  }

  /// `originals` holds the groups as given, in order, while the working groups change.
  Code Spread(const RegionList& originals) {
    const double step = std::min(width_ * kSpreadStepShare, kLargestSpreadStep);
    double width = width_;
    const RegionRecord* original = originals.front();
    while (std::unique_ptr<RegionRecord> g = working_.pop_front()) {
      progress_.Step();
      const RegionRecord* s = originals.next_of(original);
      for (RegionRecord* e : working_) {
        if (!s) break;
        if (const Code code = SpreadInto(*g, *s, *e, originals, width); Failed(code)) return code;
        s = originals.next_of(s);
      }
      Keep(std::move(g));
      width += step;
      original = originals.next_of(original);
    }
    return Code::kDone;
  }

  RegionList TakeResult() { return std::move(result_); }

 private:
  /// The overlap of g with the later colour s, grown into g by the width and cleared of the
  /// colours stacked above s, goes from g to e.
  Code SpreadInto(RegionRecord& g, const RegionRecord& s, RegionRecord& e,
                  const RegionList& originals, double width) {
    Result<RegionList> overlap = Common(g.children, s.children, progress_);
    if (!overlap) return overlap.code();
    if (overlap->empty()) return Code::kDone;
    Result<RegionList> grown = Grown(*overlap, width, kSpreadOffsetTolerance, progress_);
    if (!grown) return grown.code();
    Result<RegionList> spread = Common(g.children, *grown, progress_);
    if (!spread) return spread.code();
    for (const RegionRecord* above = originals.next_of(&s); above;
         above = originals.next_of(above)) {
      Result<RegionList> rest = SubtractRegionLists(*spread, above->children, {progress_});
      if (!rest) return rest.code();
      spread = std::move(rest);
    }
    Result<RegionList> rest = SubtractRegionLists(g.children, s.children, {progress_});
    if (!rest) return rest.code();
    SetRegions(g, std::move(*rest));
    if (const Code code = CutTrapWedges(WedgeMode::kSpread, width, s.children, *spread, progress_);
        Failed(code)) {
      return code;
    }
    Result<RegionList> joined = Joined(e.children, *spread, progress_);
    if (!joined) return joined.code();
    SetRegions(e, std::move(*joined));
    return Code::kDone;
  }

  void Keep(std::unique_ptr<RegionRecord> group) {
    if (!group->children.empty()) result_.push_back(std::move(group));
  }

  RegionList working_;
  RegionList result_;
  double width_;
  const Progress progress_;
};

/// Numbers the groups by their position, so that they can be told apart afterwards.
void MarkPositions(RegionList& groups) {
  std::int32_t position = 0;
  for (RegionRecord* group : groups) group->group_position = position++;
}

RegionRecord* GroupAtPosition(RegionList& groups, std::int32_t position) {
  for (RegionRecord* group : groups) {
    if (group->group_position == position) return group;
  }
  return nullptr;
}

}  // namespace

Code RemoveRegionOverlaps(OverlapMode mode, double width, RegionList& groups,
                          const Progress& progress) {
  if (mode != OverlapMode::kTrap && mode != OverlapMode::kSpread &&
      mode != OverlapMode::kKnockOut) {
    return Code::kBadArgument;
  }
  RegionList working = CopyRegionList(CopyDepth::kWholeTree, groups);
  MarkPositions(working);
  if (working.empty()) return Code::kDone;
  OverlapRun run(std::move(working), width, progress);
  Code code = Code::kDone;
  switch (mode) {
    case OverlapMode::kTrap:
      code = run.Trap();
      break;
    case OverlapMode::kKnockOut:
      code = run.KnockOut();
      break;
    case OverlapMode::kSpread: {
      RegionList originals = CopyRegionList(CopyDepth::kWholeTree, groups);
      code = run.Spread(originals);
      break;
    }
  }
  if (Failed(code)) return code;
  groups = run.TakeResult();
  return Code::kDone;
}

Code MaskRegionGroups(bool spread, double width, RegionList& groups, const Progress& progress) {
  const RegionRecord* first = groups.front();
  if (!first || !groups.next_of(first)) return Code::kEmpty;
  RegionList copy = CopyRegionList(CopyDepth::kWholeTree, groups);
  MarkPositions(copy);
  if (!spread) {
    RegionRecord& f = *copy.front();
    RegionRecord& s = *copy.next_of(&f);
    // Both from the groups as they were.
    Result<RegionList> outside = SubtractRegionLists(f.children, s.children, {progress});
    if (!outside) return outside.code();
    Result<RegionList> overlap = Common(f.children, s.children, progress);
    if (!overlap) return overlap.code();
    SetRegions(f, std::move(*outside));
    SetRegions(s, std::move(*overlap));
  } else {
    if (const Code code = RemoveRegionOverlaps(OverlapMode::kSpread, width, copy, progress);
        Failed(code)) {
      return code;
    }
    // The second group survives the spread, as it only gains; the first may be gone.
    RegionRecord* s = GroupAtPosition(copy, 1);
    if (!s) return Code::kGeometryError;
    Result<RegionList> masked = Common(groups.front()->children, s->children, progress);
    if (!masked) return masked.code();
    SetRegions(*s, std::move(*masked));
  }
  groups = std::move(copy);
  return Code::kDone;
}

}  // namespace kelvra
