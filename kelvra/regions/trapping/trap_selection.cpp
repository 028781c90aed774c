/*
 * Gathers objects into groups keyed by their layer, resolves the overlaps between the groups and
 * writes the result back. TrapSelection settles the mode and width first, then collects and
 * orients the groups, welds each one, hands them to the overlap removal and finally brings back
 * the open paths that were set aside. Group order follows the layers or the palette, depending on
 * the options. A failure at any step returns its code at once.
 */
#include "kelvra/regions/trapping/trap_selection.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "kelvra/kernel/list.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/overlap_removal.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

using host::Handle;
using host::TrapMode;
using host::TrappingParams;

/// The trapped colours are written as part of the command's change, unfilled.
constexpr bool kUndoable = true;
constexpr int kResultFillWord = 0;

bool LayerVisible(Handle layer) {
  const host::ColourDetail* entry = host::GetColorEntry(host::GetOwnerList(layer));
  return !entry || entry->state != host::ColorState::kHidden;
}

Handle ColourLayer(std::int16_t palette_entry) {
  const Handle colour = host::GetColorValue(static_cast<std::size_t>(palette_entry));
  return colour ? host::GetLayerForColor(host::lists::kDrawingLayers, colour) : host::kNoHandle;
}

/// The layers taking part, in order: every visible colour layer, or the two chosen colours'
/// layers, each once.
std::vector<Handle> TakingLayers(const TrappingParams& params) {
  std::vector<Handle> layers;
  if (params.all_colours) {
    for (Handle layer : host::Members(host::lists::kDrawingLayers)) {
      if (LayerVisible(layer)) layers.push_back(layer);
    }
    return layers;
  }
  // The first colour's layer precedes the second's. Choosing the same colour twice, say 3 and 3,
  // yields its layer once; otherwise the loops over these layers would add its objects twice.
  for (const std::int16_t entry : {params.first_colour, params.second_colour}) {
    const Handle layer = ColourLayer(entry);
    if (!layer || !LayerVisible(layer)) continue;
    if (!layers.empty() && layers.front() == layer) continue;
    layers.push_back(layer);
  }
  return layers;
}

Code AddObject(Handle object, Handle layer, RegionList& groups) {
  return AddEntityToAttributeGroup(object, KeyOf(layer), groups, ConversionMode::kContainment);
}

/// Every object of the layers taking part becomes the selection, in layer order.
Code CollectLayerObjects(const TrappingParams& params, RegionList& groups) {
  host::ClearSelection();
  for (Handle layer : TakingLayers(params)) {
    for (Handle object : host::Members(layer)) {
      // The key is the layer the object itself reports, not the one being walked.
      if (const Code code = AddObject(object, host::GetEntityLayer(object), groups); Failed(code)) {
        return code;
      }
      host::AddToSelection(object);
    }
  }
  return Code::kDone;
}

Code CollectSelectedObjects(const TrappingParams& params, RegionList& groups) {
  // With all colours the groups arise in selection order and are then sorted by palette position.
  // With two chosen colours the outer loop over the layers already gives the order, and selected
  // objects on other layers are left out.
  if (params.all_colours) {
    for (Handle object : host::SelectedObjects()) {
      if (const Code code = AddObject(object, host::GetEntityLayer(object), groups); Failed(code)) {
        return code;
      }
    }
    SortGroupsByColor(groups);
    return Code::kDone;
  }
  for (Handle layer : TakingLayers(params)) {
    for (Handle object : host::SelectedObjects()) {
      if (host::GetEntityLayer(object) != layer) continue;
      if (const Code code = AddObject(object, layer, groups); Failed(code)) return code;
    }
  }
  return Code::kDone;
}

// The regions hang below their group as children, so each group's tree is oriented and flattened
// by itself, and the group list keeps its order.
Code OrientGroups(RegionList& groups) {
  for (RegionRecord* group : groups) {
    if (const Code code = OrientRegionTree(group->children, Winding::kOutlinesCounterClockwise);
        Failed(code)) {
      return code;
    }
    FlattenRegionTree(group->children);
  }
  return Code::kDone;
}

/// Each group's open paths set aside, each group with closed shapes left welded.
Result<RegionList> WeldedGroups(RegionList& groups, RegionList& open_groups) {
  RegionList working;
  // Each group is taken out of the source list, so after a full run that list is empty. A group of
  // open paths alone is dropped here, its paths living on under the same key in open_groups;
  // welding its empty list would give kEmpty.
  while (std::unique_ptr<RegionRecord> group = groups.pop_front()) {
    RegionList open = SeparateOpenPaths(group->children);
    AddOpenPathsToGroup(group->key, open, open_groups);
    if (group->children.empty()) continue;
    if (const Code code = UnionRegionList(group->children, {HostProgress()}); Failed(code))
      return code;
    working.push_back(std::move(group));
  }
  return working;
}

}  // namespace

// The layer's colour is its owner list, and the first palette position holding that colour wins.
std::uint16_t ColorListIndex(Handle layer) {
  const Handle colour = host::GetOwnerList(layer);
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    if (host::GetColorValue(i) == colour) return static_cast<std::uint16_t>(i);
  }
  return kNoColourIndex;
}

void SortGroupsByColor(RegionList& groups) {
  RegionList sorted;
  const auto index_of = [](const RegionRecord& group) {
    return ColorListIndex(static_cast<Handle>(group.key));
  };
  // A group goes before the first one whose index is not below its own.
  while (std::unique_ptr<RegionRecord> group = groups.pop_front()) {
    // Because equal indices also satisfy the test, a later group goes in front of an earlier one
    // of the same index: indices 4, 1, 4 come out as 1, 4, 4 with the last-added 4 ahead of the
    // first.
    sorted.insert_sorted(std::move(group),
                         [&](const RegionRecord& added, const RegionRecord& existing) {
                           return index_of(added) <= index_of(existing);
                         });
  }
  groups = std::move(sorted);
}

Code CollectTrapGroups(const TrappingParams& params, RegionList& groups) {
  const Code code = params.all_objects ? CollectLayerObjects(params, groups)
                                       : CollectSelectedObjects(params, groups);
  if (Failed(code)) return code;
  if (!params.orient) return Code::kDone;
  return OrientGroups(groups);
}

Code TrapSelection(TrappingParams& params) {
  // The magnitude is tested, so a negative width beyond the limit keeps its mode and its sign.
  // This must run before the next test, which then sets a width too small to trap to exactly 0.
  // Both changes land in the caller's record.
  if ((params.mode == TrapMode::kTrap || params.mode == TrapMode::kSpread) &&
      std::fabs(params.width) <= kNoTrapWidth) {
    params.mode = TrapMode::kKnockOut;
  }
  if (params.mode == TrapMode::kKnockOut) params.width = 0.0;
  // The weld and the overlap step need oriented outlines, so the flag is set whatever the caller
  // passed.
  params.orient = 1;

  RegionList groups;
  if (const Code code = CollectTrapGroups(params, groups); Failed(code)) return code;
  if (groups.empty()) return Code::kDone;
  RegionList open_groups;
  Result<RegionList> working = WeldedGroups(groups, open_groups);
  if (!working) return working.code();
  // The cast carries the number over, so the two enumerations must keep matching values.
  const auto mode = static_cast<OverlapMode>(params.mode);
  if (const Code code = RemoveRegionOverlaps(mode, params.width, *working, HostProgress());
      Failed(code)) {
    return code;
  }
  // Open paths return after the overlap removal and therefore take no part in it. The merge also
  // comes before the empty test, so that a drawing of open paths alone is still written.
  MergeGroupLists(open_groups, *working);
  if (working->empty()) return Code::kDone;
  return WriteAttributeGroups(*working, kUndoable, kResultFillWord);
}

}  // namespace kelvra
