#include "kelvra/effects/stripes/stripe_command.h"

#include <algorithm>
#include <cstdint>

#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/offset/loops/even_odd_loops.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

using host::Handle;

/// The stripe results belong to the command's change and are filled shapes.
constexpr bool kUndoable = true;
constexpr int kResultFillWord = 1;
constexpr std::int16_t kWholePercent = 100;

Code WriteInto(void* /*data*/, std::int32_t key, const RegionList& regions) {
  const Result<Handle> written = WriteRegionsAsPath(
      regions, WriteTarget{static_cast<Handle>(key), kUndoable, kResultFillWord});
  return written ? Code::kDone : written.code();
}

bool DeleteSelectedSources() {
  for (Handle object : host::SelectedObjects()) {
    if (!DeleteReplacedObject(object)) return false;
  }
  return true;
}

/// The object's regions as its picture fills them: a loop that crosses or touches itself, or
/// runs back over its own edge, is taken apart into simple loops and nested again. Read as
/// drawn, the weld and the cut would turn the lobes of such a loop wound the other way into
/// holes, or lose them. An object with an open path is read as it is, to be refused.
Result<RegionList> PicturedRegions(Handle object) {
  Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kContainment);
  if (!regions || HasOpenRegions(*regions)) return regions;
  const Result<bool> untangled = UntangleObjectLoops(*regions, NestRegions, HostProgress());
  if (!untangled) return untangled.code();
  return regions;
}

}  // namespace

Result<RegionList> StripeGroupsOfSelection() {
  RegionList groups;
  for (Handle object : host::SelectedObjects()) {
    Result<RegionList> regions = PicturedRegions(object);
    if (!regions) return regions.code();
    AddToAttributeGroup(*regions, KeyOf(host::GetEntityLayer(object)), groups);
  }
  for (const RegionRecord* group : groups) {
    if (HasOpenRegions(group->children)) return Code::kBadArgument;
  }
  return groups;
}

EffectWriter GroupLayerWriter() { return {&WriteInto, nullptr}; }

std::int16_t ClampPercent(std::int16_t percent) {
  return std::clamp<std::int16_t>(percent, 0, kWholePercent);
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
