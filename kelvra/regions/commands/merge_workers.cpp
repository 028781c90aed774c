#include "kelvra/regions/commands/merge_workers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/commands/empty_results.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/loops/even_odd_loops.h"
#include "kelvra/regions/overlap_removal.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

using host::Handle;

/// The merge commands write their results unfilled, as part of the command's change.
constexpr bool kUndoable = true;
constexpr int kResultFillWord = 0;

void BusyStep() { host::SetBusyState(host::BusyState::kStep); }

WriteTarget Into(Handle layer) { return {layer, kUndoable, kResultFillWord}; }

/// Outlines counter-clockwise with one level of holes, when nesting.
Code Orient(RegionList& list, MergeOptions options) {
  if (!options.nesting) return Code::kDone;
  if (const Code code = OrientRegionTree(list, Winding::kOutlinesCounterClockwise); Failed(code)) {
    return code;
  }
  FlattenRegionChildren(list);
  return Code::kDone;
}

/// Appends the object's regions as its picture shows them: loops that cross or touch
/// themselves come apart into simple ones, nested again as the conversion nests; without
/// nesting those of such an object are oriented by their depth, so that they read even-odd.
/// True when the object had such a loop.
Result<bool> AddObjectRegions(Handle object, RegionList& list, MergeOptions options) {
  Result<RegionList> read = ReadEntityRegions(object, options.mode());
  if (!read) return read.code();
  RegionList added = std::move(*read);
  const Result<bool> untangled =
      UntangleObjectLoops(added, options.nesting ? NestRegions : NestRegionsBySize, HostProgress());
  if (!untangled) return untangled.code();
  if (*untangled && !options.nesting) {
    if (const Code code = OrientRegionTree(added, Winding::kOutlinesCounterClockwise);
        Failed(code)) {
      return code;
    }
  }
  list.splice(std::move(added));
  return *untangled;
}

/// One operand: its closed regions, oriented, and its open paths apart.
struct Operand {
  RegionList closed;
  RegionList open;
  bool tangled = false;  // some loop of it crossed or touched itself
};

Result<Operand> ReadOperand(Handle object, MergeOptions options) {
  Operand operand;
  const Result<bool> tangled = AddObjectRegions(object, operand.closed, options);
  if (!tangled) return tangled.code();
  operand.tangled = *tangled;
  operand.open = SeparateOpenPaths(operand.closed);
  if (operand.closed.empty()) return Code::kBadArgument;
  if (const Code code = Orient(operand.closed, options); Failed(code)) return code;
  return operand;
}

using TwoListOperation = Result<RegionList> (*)(Operand& a, Operand& b);

bool HasClosedRegion(const RegionList& list) {
  for (const RegionRecord* region : list) {
    if (!region->open) return true;
  }
  return false;
}

/// Reads both operands, combines them and writes the result with the open paths that stay.
/// Where an operand's loops came apart, so may the result's where they touched. A result
/// without a closed shape that the operands say must have one is a failure, and nothing of the
/// drawing is replaced.
Code CombineTwoObjects(host::MergeKind kind, Handle a, Handle b, Handle layer, MergeOptions options,
                       TwoListOperation operation) {
  Result<Operand> first = ReadOperand(a, options);
  if (!first) return first.code();
  Result<Operand> second = ReadOperand(b, options);
  if (!second) return second.code();
  BusyStep();
  Result<RegionList> result = operation(*first, *second);
  if (!result) return result.code();
  if (!HasClosedRegion(*result)) {
    const Result<bool> possible = EmptyResultPossible(kind, first->closed, second->closed);
    if (!possible) return possible.code();
    if (!*possible) return Code::kGeometryError;
  }
  if (first->tangled || second->tangled) {
    if (const Code code = UntangleResultLoops(*result, HostProgress()); Failed(code)) return code;
  }
  BusyStep();
  const Result<Handle> written = WriteRegionsAsPath(*result, Into(layer));
  return written ? Code::kDone : written.code();
}

Code WeldGroup(RegionRecord& group, RegionList& open_groups, MergeOptions options, bool tangled) {
  RegionList members = std::move(group.children);
  RegionList open = SeparateOpenPaths(members);
  AddOpenPathsToGroup(group.key, open, open_groups);
  if (members.empty()) return Code::kBadArgument;
  if (const Code code = Orient(members, options); Failed(code)) return code;
  BusyStep();
  const Code code = UnionRegionList(members, {HostProgress()});
  const Code untangled =
      Succeeded(code) && tangled ? UntangleResultLoops(members, HostProgress()) : Code::kDone;
  group.children = std::move(members);
  return Failed(untangled) ? untangled : code;
}

}  // namespace

Code WeldSelection(Handle result_layer, MergeOptions options, std::optional<double> trap_width) {
  RegionList groups;
  std::vector<AttributeKey> tangled;  // the groups that some tangled object joined
  for (Handle object : host::SelectedObjects()) {
    const AttributeKey key = KeyOf(result_layer ? result_layer : host::GetEntityLayer(object));
    RegionList added;
    const Result<bool> untangled = AddObjectRegions(object, added, options);
    if (!untangled) return untangled.code();
    if (*untangled) tangled.push_back(key);
    AddToAttributeGroup(added, key, groups);
  }
  BusyStep();
  RegionList open_groups;
  for (RegionRecord* group : groups) {
    const bool joined = std::find(tangled.begin(), tangled.end(), group->key) != tangled.end();
    if (const Code code = WeldGroup(*group, open_groups, options, joined); Failed(code)) {
      return code;
    }
  }
  if (trap_width) {
    BusyStep();
    if (const Code code =
            RemoveRegionOverlaps(OverlapMode::kTrap, *trap_width, groups, HostProgress());
        Failed(code)) {
      return code;
    }
  }
  MergeGroupLists(open_groups, groups);
  BusyStep();
  return WriteAttributeGroups(groups, kUndoable, kResultFillWord);
}

Code CutoutObjects(Handle a, Handle b, Handle layer, MergeOptions options) {
  return CombineTwoObjects(
      host::MergeKind::kCutout, a, b, layer, options, [](Operand& x, Operand& y) {
        Result<RegionList> out = SubtractRegionLists(x.closed, y.closed, {HostProgress()});
        if (out) out->splice(std::move(x.open));
        return out;
      });
}

/// A set operation on the closed regions that keeps the open paths of both objects.
template <auto kSetOperation>
Result<RegionList> KeepingBothOpenPaths(Operand& x, Operand& y) {
  Result<RegionList> out = kSetOperation(x.closed, y.closed, {HostProgress()});
  if (!out) return out;
  out->splice(std::move(x.open));
  out->splice(std::move(y.open));
  return out;
}

Code CommonOfObjects(Handle a, Handle b, Handle layer, MergeOptions options) {
  return CombineTwoObjects(host::MergeKind::kCommon, a, b, layer, options,
                           KeepingBothOpenPaths<IntersectRegionLists>);
}

Code XorOfObjects(Handle a, Handle b, Handle layer, MergeOptions options) {
  return CombineTwoObjects(host::MergeKind::kXor, a, b, layer, options,
                           KeepingBothOpenPaths<XorRegionLists>);
}

Code MaskObjects(Handle a, Handle b, bool spread, double width) {
  const MergeOptions nesting{true};
  Result<RegionList> two = GroupTwoObjects(b, a, nesting.mode());
  if (!two) return two.code();
  RegionList read = std::move(*two);
  BusyStep();
  RegionList groups;
  while (std::unique_ptr<RegionRecord> group = read.pop_front()) {
    if (const Code code = Orient(group->children, nesting); Failed(code)) return code;
    RegionList open = SeparateOpenPaths(group->children);
    if (group->children.empty()) continue;
    if (const Code code = UnionRegionList(group->children, {HostProgress()}); Failed(code))
      return code;
    groups.push_back(std::move(group));
  }
  if (groups.size() < 2) return Code::kEmpty;
  BusyStep();
  if (const Code code = MaskRegionGroups(spread, width, groups, HostProgress()); Failed(code))
    return code;
  BusyStep();
  return WriteAttributeGroups(groups, kUndoable, kResultFillWord);
}

Code SeparateLoopsOfSelection(Handle layer, MergeOptions options) {
  RegionList list;
  bool tangled = false;
  for (Handle object : host::SelectedObjects()) {
    const Result<bool> untangled = AddObjectRegions(object, list, options);
    if (!untangled) return untangled.code();
    tangled = tangled || *untangled;
  }
  RegionList open = SeparateOpenPaths(list);
  if (list.empty()) return Code::kNoClosedShape;
  if (const Code code = Orient(list, options); Failed(code)) return code;
  host::SetBusyState(host::BusyState::kStart);
  if (const Code code = SeparateLoopsInList(list, {HostProgress()}); Failed(code)) return code;
  if (tangled) {
    if (const Code code = UntangleLoopList(list, HostProgress()); Failed(code)) return code;
  }
  list.splice(std::move(open));
  BusyStep();
  const Result<Handle> written = WriteRegionsAsPath(list, Into(layer));
  return written ? Code::kDone : written.code();
}

}  // namespace kelvra
