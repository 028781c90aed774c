#include "kelvra/effects/stripes/stripe_frame.h"

#include <utility>

#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

using host::Handle;

/// The stripe results belong to the command's change and are filled shapes.
constexpr bool kUndoable = true;
constexpr int kResultFillWord = 1;
constexpr Point2D kOrigin{0.0, 0.0};
constexpr double kNoScale = 1.0;

void BusyStep() { host::SetBusyState(host::BusyState::kStep); }

Handle LayerOf(const RegionRecord& group) { return static_cast<Handle>(group.key); }

Code WriteInto(const RegionRecord& group, const RegionList& regions) {
  const Result<Handle> written =
      WriteRegionsAsPath(regions, WriteTarget{LayerOf(group), kUndoable, kResultFillWord});
  return written ? Code::kDone : written.code();
}

/// A group's members as outlines with their direct holes, outlines counter-clockwise.
Result<RegionList> PreparedMembers(RegionRecord& group) {
  RegionList regions = std::move(group.children);
  FlattenRegionTree(regions);
  if (const Code code = OrientRegionTree(regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  return regions;
}

/// A group's members welded into one set of regions. The result is written as one compound,
/// where members that overlap would cancel each other's common area; and a cut through
/// overlapping members would leave their outlines crossing inside the shape.
Result<RegionList> WeldedMembers(RegionRecord& group) {
  Result<RegionList> regions = PreparedMembers(group);
  if (!regions || regions->empty()) return regions;
  if (const Code code = UnionRegionList(*regions, {HostProgress()}); Failed(code)) return code;
  return regions;
}

bool DeleteSelectedSources() {
  for (Handle object : host::SelectedObjects()) {
    if (!DeleteReplacedObject(object)) return false;
  }
  return true;
}

}  // namespace

Result<RegionList> StripeGroupsOfSelection() {
  RegionList groups;
  for (Handle object : host::SelectedObjects()) {
    const AttributeKey key = KeyOf(host::GetEntityLayer(object));
    if (const Code code =
            AddEntityToAttributeGroup(object, key, groups, ConversionMode::kContainment);
        Failed(code)) {
      return code;
    }
  }
  for (const RegionRecord* group : groups) {
    if (HasOpenRegions(group->children)) return Code::kBadArgument;
  }
  return groups;
}

Result<Box2D> GroupsExtent(const RegionList& groups) {
  Box2D extent = Box2D::Empty();
  for (const RegionRecord* group : groups) {
    if (group->children.empty()) continue;
    const Result<Box2D> box = RegionListBBox(group->children);
    if (!box) return box.code();
    ExtendBBox(*box, extent);
  }
  if (extent.IsEmpty()) return Code::kEmpty;
  return extent;
}

Code TurnGroups(RegionList& groups, const Matrix2& m) {
  for (RegionRecord* group : groups) {
    if (group->children.empty()) continue;
    if (const Code code = RotateRegionTree(RotateDirection::kForward, false, kOrigin, m, kNoScale,
                                           group->children);
        Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

Code CutAndWriteGroups(RegionList& groups, const RegionList& cutters, const TurnBack& back) {
  for (RegionRecord* group : groups) {
    Result<RegionList> regions = WeldedMembers(*group);
    if (!regions) return regions.code();
    Result<RegionList> rest = SubtractRegionLists(*regions, cutters, {HostProgress()});
    if (!rest) return rest.code();
    if (back.turned && !rest->empty()) {
      if (const Code code =
              RotateRegionTree(RotateDirection::kInverse, false, kOrigin, back.m, kNoScale, *rest);
          Failed(code)) {
        return code;
      }
    }
    if (const Code code = WriteInto(*group, *rest); Failed(code)) return code;
    BusyStep();
  }
  return Code::kDone;
}

Code WriteGroupsUnchanged(RegionList& groups) {
  for (RegionRecord* group : groups) {
    Result<RegionList> regions = PreparedMembers(*group);
    if (!regions) return regions.code();
    if (const Code code = WriteInto(*group, *regions); Failed(code)) return code;
  }
  return Code::kDone;
}

int RunStripeCommand(host::FuncStatus& status, const std::function<Code()>& worker) {
  if (Bound().state->selection_count == 0) return Refuse(status);
  CommandFrame frame(status, OnFailure::kAbortChange);
  const Code code = worker();
  if (Failed(code)) return frame.Finish(code);
  if (!DeleteSelectedSources()) return frame.Finish(Code::kHostCallFailed, Report::kNo);
  return frame.Finish(Code::kDone);
}

}  // namespace kelvra
