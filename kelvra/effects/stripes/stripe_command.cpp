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
