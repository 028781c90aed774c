#include "tormid/arrange/cutting/pieces.h"

#include <optional>
#include <string>

#include "host/geometry.h"
#include "tormid/arrange/cutting/containment.h"

namespace tormid::cutting {

namespace {

/// A box inside another, beyond rounding; a candidate outside the container's box is never
/// inside it.
bool BoxWithin(const Box2D& inner, const Box2D& outer_box) {
  const Box2D outer = WithRounding(outer_box);
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

void MarkPassive(CurveWorkspace& workspace, const Box2D& cutter_box) {
  for (CurveSlot& slot : workspace.slots) {
    slot.passive = slot.tag == PieceTag::kSubject && !host::BoxesOverlap(slot.box, cutter_box);
  }
}

/// Cuts, then checks the count and brings every piece's direction and box up to date.
CutFailure CutAndRefresh(CurveWorkspace& workspace) {
  if (const CutFailure failure = SplitCurvePieces(workspace); failure != CutFailure::kNone) {
    return failure;
  }
  if (workspace.slots.size() > kMaxPiecesAfterCrossing) {
    workspace.Trace("maxnumber of curve overflowed ");
    return CutFailure::kTooManyCurves;
  }
  for (CurveSlot& slot : workspace.slots) RefreshSlot(slot);
  return CutFailure::kNone;
}

/// A segment's exact box once measured, else the box of its run, which holds it.
const Box2D& SegmentBox(const CurveSlot& slot, const SegmentRun& run, std::size_t k) {
  const SegmentNote& note = slot.notes[k];
  return note.measured ? note.box : run.box;
}

/// Whether boxes of segments of the two pieces meet, beyond rounding: where none do, the outlines
/// meet nowhere, and neither piece crosses the other. Boxes of runs pass over most pairs at once.
bool OutlinesMayMeet(const CurveSlot& a, const CurveSlot& b) {
  for (const SegmentRun& run_a : a.runs) {
    const Box2D run_reach = WithRounding(run_a.box);
    for (const SegmentRun& run_b : b.runs) {
      if (!host::BoxesOverlap(run_reach, run_b.box)) continue;
      for (std::size_t i = run_a.first; i < run_a.end; ++i) {
        const Box2D reach = WithRounding(SegmentBox(a, run_a, i));
        if (!host::BoxesOverlap(reach, run_b.box)) continue;
        for (std::size_t k = run_b.first; k < run_b.end; ++k) {
          if (host::BoxesOverlap(reach, SegmentBox(b, run_b, k))) return true;
        }
      }
    }
  }
  return false;
}

/// A closed piece with no area: where two outlines ran together and were cut along both.
bool IsSliver(const CurveSlot& slot) { return slot.direction == 0 && slot.IsClosed(); }

}  // namespace

std::shared_ptr<FlatteningCache> Flattenings(CurveWorkspace& workspace) {
  constexpr std::size_t kMostFlattenings = 50000;
  if (!workspace.flattenings) workspace.flattenings = std::make_shared<FlatteningCache>();
  if (workspace.flattenings->size() > kMostFlattenings) workspace.flattenings->clear();
  return workspace.flattenings;
}

void OrientByDepth(CurveWorkspace& workspace, std::size_t first, bool reversed,
                   const KnownNesting& known) {
  std::vector<CurveSlot>& slots = workspace.slots;
  for (std::size_t k = first; k < slots.size(); ++k) RefreshSlot(slots[k]);
  std::vector<std::optional<Container>> containers(slots.size() - first);
  std::vector<int> depth(slots.size() - first, 0);
  const std::shared_ptr<FlatteningCache> flattenings = Flattenings(workspace);
  for (std::size_t k = first; k < slots.size(); ++k) {
    for (std::size_t m = first; m < slots.size(); ++m) {
      if (m == k || !BoxWithin(slots[k].box, slots[m].box)) continue;
      if (const std::optional<bool> inside = known ? known(k, m) : std::nullopt) {
        if (*inside) ++depth[k - first];
        continue;
      }
      std::optional<Container>& container = containers[m - first];
      if (!container) container.emplace(slots[m], flattenings);
      if (VoteInside(*container, slots[k].points, BoxArea(slots[k].box), false) == Vote::kInside) {
        ++depth[k - first];
      }
    }
  }
  for (std::size_t k = first; k < slots.size(); ++k) {
    CurveSlot& slot = slots[k];
    int wanted = depth[k - first] % 2 == 0 ? 1 : -1;
    if (reversed) wanted = -wanted;
    if (slot.direction == -wanted) ReverseSlot(slot);
  }
}

Nesting NestingCounters(const CurveWorkspace& workspace) {
  const std::vector<CurveSlot>& slots = workspace.slots;
  Nesting nesting{std::vector<int>(slots.size(), 0), std::vector<int>(slots.size(), 0),
                  std::vector<int>(slots.size(), 0)};
  std::vector<Container> containers(slots.size());
  std::vector<bool> built(slots.size(), false);
  auto container = [&](std::size_t k) -> const Container& {
    if (!built[k]) {
      containers[k] = Container(slots[k], workspace.flattenings);
      built[k] = true;
    }
    return containers[k];
  };
  enum class Inside { kNo, kYes, kUnsure };
  auto inside = [&](std::size_t outer, std::size_t inner) {
    if (!BoxWithin(slots[inner].box, slots[outer].box)) return Inside::kNo;
    if (BoxArea(slots[inner].box) > BoxArea(WithRounding(slots[outer].box))) return Inside::kNo;
    // The vote takes the two for pieces that do not cross, as the cut leaves those that it cut
    // against each other (of two pieces that take part, either may come first), unless it met an
    // operand's own contours meeting, which it does not cut.
    if (workspace.own_contours_meet && CutAgainstEachOther(slots[outer], slots[inner]) &&
        OutlinesMayMeet(slots[outer], slots[inner]) &&
        CrossesOutline(container(outer), slots[inner].points)) {
      return Inside::kUnsure;
    }
    return CurveSlotInside(container(outer), slots[outer], slots[inner]) ? Inside::kYes
                                                                         : Inside::kNo;
  };
  auto count = [&](Inside answer, std::size_t outer, std::size_t inner) {
    const int share = slots[outer].direction == 1 ? 1 : -1;
    if (answer == Inside::kYes) nesting.counters[inner] += share;
    if (answer == Inside::kUnsure) {
      (share > 0 ? nesting.unsure_outlines : nesting.unsure_holes)[inner] += share;
    }
  };
  for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
    if (slots[i].passive) continue;
    for (std::size_t j = i + 1; j < slots.size(); ++j) {
      if (slots[j].passive) continue;
      const Inside i_in_j = inside(j, i);
      count(i_in_j, j, i);
      if (i_in_j != Inside::kYes) count(inside(i, j), i, j);
    }
  }
  return nesting;
}

namespace {

/// Whether a piece that takes part may be kept and may not, as the pieces that it still crosses
/// lie around it or not: outlines are kept with the sum `outline_sum` around them, holes with one
/// more.
bool KeepingInDoubt(const CurveWorkspace& workspace, const Nesting& nesting, int outline_sum) {
  for (std::size_t k = 0; k < workspace.slots.size(); ++k) {
    const CurveSlot& slot = workspace.slots[k];
    if (slot.passive || slot.direction == 0) continue;
    if (nesting.Doubtful(k, slot.direction == 1 ? outline_sum : outline_sum + 1)) return true;
  }
  return false;
}

}  // namespace

CutFailure DifferencePieces(CurveWorkspace& workspace, Box2D& subject_box,
                            const Box2D& cutter_box) {
  MarkPassive(workspace, cutter_box);
  if (const CutFailure failure = CutAndRefresh(workspace); failure != CutFailure::kNone) {
    return failure;
  }
  Flattenings(workspace);
  const Nesting nesting = NestingCounters(workspace);
  // An outline is kept inside nothing, a hole inside one outline.
  if (KeepingInDoubt(workspace, nesting, 0)) return CutFailure::kStillCross;
  const std::vector<int>& counters = nesting.counters;
  std::vector<CurveSlot> kept;
  kept.reserve(workspace.slots.size());
  subject_box = Box2D::Empty();
  for (std::size_t k = 0; k < workspace.slots.size(); ++k) {
    CurveSlot& slot = workspace.slots[k];
    const bool removed =
        !slot.passive && ((slot.direction == 1 && counters[k] != 0) ||
                          (slot.direction == -1 && counters[k] != 1) || IsSliver(slot));
    if (removed) continue;
    host::ExtendBBox(slot.box, subject_box);
    slot.tag = PieceTag::kSubject;
    for (SegmentNote& note : slot.notes) note.origin = Origin::kSubject;
    kept.push_back(std::move(slot));
  }
  workspace.slots = std::move(kept);
  return CutFailure::kNone;
}

CutFailure IntersectPieces(CurveWorkspace& workspace, const Box2D& other_box) {
  MarkPassive(workspace, other_box);
  if (const CutFailure failure = CutAndRefresh(workspace); failure != CutFailure::kNone) {
    return failure;
  }
  Flattenings(workspace);
  const Nesting nesting = NestingCounters(workspace);
  // An outline is kept inside one outline, a hole inside two.
  if (KeepingInDoubt(workspace, nesting, 1)) return CutFailure::kStillCross;
  const std::vector<int>& counters = nesting.counters;
  std::vector<CurveSlot> kept;
  kept.reserve(workspace.slots.size());
  for (std::size_t k = 0; k < workspace.slots.size(); ++k) {
    CurveSlot& slot = workspace.slots[k];
    const bool removed = slot.passive || (slot.direction == 1 && counters[k] != 1) ||
                         (slot.direction == -1 && counters[k] != 2) || IsSliver(slot);
    if (removed) {
      if (workspace.trace) {
        std::string line = "i=" + std::to_string(k) + " notest=" + std::to_string(slot.passive) +
                           " dir=" + std::to_string(slot.direction) +
                           " enclose=" + std::to_string(counters[k]);
        workspace.Trace(line.c_str());
        line = "remove: i=" + std::to_string(k) +
               "  stackTop=" + std::to_string(workspace.slots.size() - 1);
        workspace.Trace(line.c_str());
      }
      continue;
    }
    kept.push_back(std::move(slot));
  }
  workspace.slots = std::move(kept);
  return CutFailure::kNone;
}

}  // namespace tormid::cutting
