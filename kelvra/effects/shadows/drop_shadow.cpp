#include "kelvra/effects/shadows/drop_shadow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/export.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/effects/shadows/shadow_colour_layer.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/attribute_groups.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/offset/region_offset.h"
#include "kelvra/regions/offset/region_tree_offset.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_rotation.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"

namespace kelvra {

namespace {

constexpr double kShadowOffsetTolerance = 0.0001;
constexpr int kShadowFillWord = 0;

bool IsStyle(const host::DropShadowParams& params, DropStyle style) {
  return params.dropStyle == static_cast<std::int16_t>(style);
}

/// The tree offset by d, its shape kept: grown on the right side, shrunk on the left.
Result<RegionList> OffsetTree(const RegionList& regions, double d, OffsetSide side) {
  const OffsetArguments args{d,     kShadowOffsetTolerance, side, CornerMode::kMitre, false,
                             false, HostProgress()};
  return OffsetRegionTreeCopy(BandedOffset::kNo, regions, args);
}

Result<RegionList> Grow(const RegionList& regions, double d) {
  return OffsetTree(regions, d, OffsetSide::kRight);
}

Result<RegionList> Shrink(const RegionList& regions, double d) {
  return OffsetTree(regions, d, OffsetSide::kLeft);
}

/// A copy of the tree translated by v.
Result<RegionList> MovedCopy(const RegionList& regions, Point2D v) {
  RegionList copy = CopyRegionList(CopyDepth::kWholeTree, regions);
  if (const Code code =
          RotateRegionTree(RotateDirection::kForward, false, -v, Matrix2{}, 1.0, copy);
      Failed(code)) {
    return code;
  }
  return copy;
}

/// The regions with a band inside them: their own outlines, and reversed within them the
/// outlines shrunk by the width.
Code MakeOutlineBand(double width, RegionList& regions) {
  const OffsetArguments args{
      width, kShadowOffsetTolerance, OffsetSide::kLeft, CornerMode::kMitre, false,
      false, HostProgress()};
  Result<RegionList> inner = OffsetRegionTree(BandedOffset::kNo, regions, args);
  if (!inner) return inner.code();
  if (const Code code = ReverseRegionList(*inner); Failed(code)) return code;
  regions.splice(std::move(*inner));
  return Code::kDone;
}

/// The style 5 shadow: the moved shapes less the shapes' growth, from a source moved by the drop.
Result<RegionList> AfterMoveShadow(const host::DropShadowParams& params, Point2D drop,
                                   RegionList& regions) {
  Point2D w = -drop;
  if (Failed(NormalizeVector(w))) return Code::kDegenerate;
  w = w * params.spreadWidth;
  Result<RegionList> moved = MovedCopy(regions, -w);
  if (!moved.ok()) return moved.code();
  // The smaller signed component, narrowed as the record's single-precision growth.
  const double growth = std::abs(static_cast<float>(std::min(w.x, w.y)));
  Result<RegionList> grown = Grow(regions, growth);
  if (!grown.ok()) return grown.code();
  Result<RegionList> source = MovedCopy(*moved, drop);
  if (!source.ok()) return source.code();
  Result<RegionList> difference = SubtractRegionLists(*source, *moved, {HostProgress()});
  if (!difference.ok()) return difference.code();
  Result<RegionList> shadow = SubtractRegionLists(*difference, *grown, {HostProgress()});
  if (!shadow.ok()) return shadow.code();
  regions = std::move(*difference);
  return shadow;
}

Result<RegionList> SpreadShadow(const host::DropShadowParams& params, Point2D drop,
                                const RegionList& regions) {
  Result<RegionList> grown = Grow(regions, params.spreadWidth);
  if (!grown.ok()) return grown.code();
  if (!grown->empty()) {
    if (const Code code = UnionRegionList(*grown, {HostProgress()}); Failed(code)) return code;
  }
  Result<RegionList> source = MovedCopy(*grown, drop);
  if (!source.ok()) return source.code();
  switch (static_cast<DropStyle>(params.dropStyle)) {
    case DropStyle::kBehind:
      return SubtractRegionLists(*source, regions, {HostProgress()});
    case DropStyle::kWelded:
      return UnionOfTwoRegionLists(regions, *source, {HostProgress()});
    case DropStyle::kUnder: {
      Result<RegionList> shrunk = Shrink(regions, params.spreadWidth);
      if (!shrunk.ok()) return shrunk.code();
      return SubtractRegionLists(*source, *shrunk, {HostProgress()});
    }
    case DropStyle::kGap:
    case DropStyle::kOutline:
    case DropStyle::kOutlineSources:
      return SubtractRegionLists(*source, *grown, {HostProgress()});
    case DropStyle::kSpreadWelded:
      return UnionOfTwoRegionLists(*grown, *source, {HostProgress()});
    case DropStyle::kAfterMove:
      break;
  }
  return Code::kBadArgument;
}

/// The selected objects by colour group; `replaced` gets the objects that gave a closed shape,
/// the only ones an outline style may delete.
Code GroupSelection(RegionList& groups, std::vector<host::Handle>& replaced) {
  for (host::Handle object : host::SelectedObjects()) {
    Result<EntityRegions> found = SplitEntityRegions(object, ConversionMode::kContainment);
    if (!found) return found.code();
    RegionList& regions = found->closed;
    if (!regions.empty()) replaced.push_back(object);
    regions.splice(std::move(found->open));
    AddToAttributeGroup(regions, KeyOf(host::GetEntityLayer(object)), groups);
  }
  return Code::kDone;
}

Code DeleteReplacedSources(const std::vector<host::Handle>& replaced) {
  for (host::Handle object : replaced) {
    if (!DeleteReplacedObject(object)) return Code::kHostCallFailed;
  }
  return Code::kDone;
}

Code ShadowOfGroups(host::DropShadowParams& params, RegionList& groups, bool undoable,
                    RegionList& shadows) {
  for (RegionRecord* group : groups) {
    if (const Code code = DropShadowOfGroup(params, group->children, shadows); Failed(code)) {
      return code;
    }
    if (!IsStyle(params, DropStyle::kOutlineSources) || group->children.empty()) continue;
    if (const Code code = MakeOutlineBand(params.outlineWidth, group->children); Failed(code)) {
      return code;
    }
    const WriteTarget target{static_cast<host::Handle>(group->key), undoable, kShadowFillWord};
    const Result<host::Handle> written = WriteRegionsAsPath(group->children, target);
    if (!written.ok()) return written.code();
  }
  return Code::kDone;
}

Code BuildDropShadow(host::DropShadowParams& params, host::Handle shadow_layer, bool undoable) {
  RegionList groups;
  std::vector<host::Handle> replaced;
  if (const Code code = GroupSelection(groups, replaced); Failed(code)) return code;
  params.spreadWidth = std::abs(params.spreadWidth);
  params.outlineWidth = std::abs(params.outlineWidth);
  RegionList shadows;
  if (const Code code = ShadowOfGroups(params, groups, undoable, shadows); Failed(code)) {
    return code;
  }
  if (groups.size() > 1 && !shadows.empty()) {
    if (const Code code = UnionRegionList(shadows, {HostProgress()}); Failed(code)) return code;
  }
  if (IsStyle(params, DropStyle::kOutline) || IsStyle(params, DropStyle::kOutlineSources)) {
    if (const Code code = MakeOutlineBand(params.outlineWidth, shadows); Failed(code)) return code;
  }
  if (IsStyle(params, DropStyle::kOutlineSources)) {
    if (const Code code = DeleteReplacedSources(replaced); Failed(code)) return code;
  }
  const Result<host::Handle> written =
      WriteRegionsAsPath(shadows, {shadow_layer, undoable, kShadowFillWord});
  return written.ok() ? Code::kDone : written.code();
}

}  // namespace

Code DropShadowOfGroup(const host::DropShadowParams& params, RegionList& group_regions,
                       RegionList& shadows) {
  const Point2D drop{params.dropX, params.dropY};
  RegionList open = SeparateOpenPaths(group_regions);
  if (group_regions.empty()) return Code::kDone;
  if (params.dropStyle < static_cast<std::int16_t>(DropStyle::kBehind) ||
      params.dropStyle > static_cast<std::int16_t>(DropStyle::kOutlineSources)) {
    return Code::kBadArgument;
  }
  if (const Code code = OrientRegionTree(group_regions, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  FlattenRegionTree(group_regions);
  host::SetBusyState(host::BusyState::kStep);
  Result<RegionList> shadow = IsStyle(params, DropStyle::kAfterMove)
                                  ? AfterMoveShadow(params, drop, group_regions)
                                  : SpreadShadow(params, drop, group_regions);
  if (!shadow.ok()) return shadow.code();
  host::SetBusyState(host::BusyState::kStep);
  shadows.splice(std::move(*shadow));
  return Code::kDone;
}

Code DropShadowBody(host::DropShadowParams& params, host::Handle shadow_layer, bool undoable) {
  const Code code = BuildDropShadow(params, shadow_layer, undoable);
  ReportStatus(code);
  return code;
}

}  // namespace kelvra

SARVELLO_EXPORT int HF_DropShadow(host::FuncStatus* status, host::DropShadowParams* params) {
  using kelvra::Code;
  return kelvra::RunCommand(status, [&]() -> int {
    host::TraceText("HF_DropShadow");
    // This command answers with its code rather than 1 or 0.
    if (kelvra::Bound().state->selection_count == 0) {
      kelvra::Refuse(*status);
      return static_cast<int>(Code::kDone);
    }
    if (host::IsNearlyEqual(params->dropX, 0.0, kelvra::kNoDrop) &&
        host::IsNearlyEqual(params->dropY, 0.0, kelvra::kNoDrop)) {
      // Nothing is done, and the status word says so rather than keeping an older outcome.
      kelvra::Refuse(*status);
      return static_cast<int>(Code::kBadArgument);
    }
    kelvra::CommandFrame frame(*status, kelvra::OnFailure::kAbortChange);
    const std::optional<host::Handle> layer = kelvra::ShadowColourLayer(params->colorId);
    const Code code = layer ? kelvra::DropShadowBody(*params, *layer, true) : Code::kBadArgument;
    if (!layer) kelvra::ReportStatus(code);
    // The shadow reaches beyond the selection by the drop and the spread.
    const double spread = std::abs(params->spreadWidth);
    host::Box2D& box = frame.redraw_box();
    if (!box.IsEmpty()) {
      box.min -= {std::abs(params->dropX) + spread, std::abs(params->dropY) + spread};
      box.max += {std::abs(params->dropX) + spread, std::abs(params->dropY) + spread};
    }
    frame.Finish(code, kelvra::Report::kNo);
    return static_cast<int>(code);
  });
}
