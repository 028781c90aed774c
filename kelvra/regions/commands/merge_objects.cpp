// The merge command: weld, cutout, common, exclusive or and loop separation of the selection.
// The result replaces the objects it was made of, as one step of the document's undo.

#include <cstdint>
#include <optional>

#include "host/entities.h"
#include "host/export.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/params/merge.h"
#include "host/selection.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/commands/merge_workers.h"
#include "kelvra/regions/region_writers.h"

namespace kelvra {

namespace {

using host::Handle;
using host::MergeKind;
using host::MergeObjectsParams;

const char* KindWord(MergeKind kind) {
  switch (kind) {
    case MergeKind::kWeld:
      return "weld";
    case MergeKind::kCutout:
      return "cutout";
    case MergeKind::kCommon:
      return "common";
    case MergeKind::kXor:
      return "xor";
    case MergeKind::kMasking:
      return "masking";
    case MergeKind::kLoopSeparation:
      return "loop separation";
  }
  return nullptr;
}

bool NeedsTwoObjects(MergeKind kind) {
  return kind == MergeKind::kCutout || kind == MergeKind::kCommon || kind == MergeKind::kXor ||
         kind == MergeKind::kMasking;
}

std::uint32_t SelectionCount() { return Bound().state->selection_count; }

/// The chosen colour's drawing layer; none when no such colour exists.
std::optional<Handle> ResultLayer(const MergeObjectsParams& params) {
  const Handle colour = host::GetColorValue(static_cast<std::size_t>(params.colour));
  const Handle layer =
      colour ? host::GetLayerForColor(host::lists::kDrawingLayers, colour) : host::kNoHandle;
  if (!layer) return std::nullopt;
  return layer;
}

bool AllSelectedShareOneLayer() {
  std::optional<Handle> shared;
  for (Handle object : host::SelectedObjects()) {
    const Handle layer = host::GetEntityLayer(object);
    if (shared && *shared != layer) return false;
    shared = layer;
  }
  return true;
}

/// Deletes the replaced objects; false as soon as the host refuses one.
bool DeleteReplaced(std::initializer_list<Handle> objects) {
  for (Handle object : objects) {
    if (!DeleteReplacedObject(object)) return false;
  }
  return true;
}

/// Runs a worker in the command's frame; on success deletes what it replaced. A refused delete
/// ends the command as a failed document call, without a message.
template <class Work, class Delete>
int RunInFrame(host::FuncStatus& status, Work work, Delete delete_replaced) {
  CommandFrame frame(status, OnFailure::kAbortChange);
  const Code code = work();
  if (Failed(code)) return frame.Finish(code);
  if (!delete_replaced()) return frame.Finish(Code::kHostCallFailed, Report::kNo);
  return frame.Finish(Code::kDone);
}

/// B masked by A. A failure shows no message.
int MaskSelection(host::FuncStatus& status, MergeObjectsParams& params, Handle a, Handle b) {
  // Masking reads whole containment trees, and says so in the record it leaves.
  params.nesting = true;
  CommandFrame frame(status, OnFailure::kAbortChange);
  const Code code = MaskObjects(a, b, params.overlap, params.tolerance);
  if (Failed(code)) return frame.Finish(code, Report::kNo);
  if (!DeleteReplaced({a, b})) return frame.Finish(Code::kHostCallFailed, Report::kNo);
  return frame.Finish(Code::kDone);
}

/// Whether the layers of the selection allow the merge; shows the message when they do not.
bool LayersAllowMerge(MergeKind kind, Handle a, Handle b, bool chosen_colour) {
  const bool layers_differ = b && host::GetEntityLayer(a) != host::GetEntityLayer(b);
  if ((kind == MergeKind::kCommon || kind == MergeKind::kXor) && layers_differ && !chosen_colour) {
    host::ShowErrorNumber(host::ErrorMessage::kDifferentLayers);
    return false;
  }
  if (kind == MergeKind::kLoopSeparation && !AllSelectedShareOneLayer()) {
    host::ShowErrorNumber(host::ErrorMessage::kDifferentLayers);
    return false;
  }
  return true;
}

/// Merges a selection that fits the kind; the results go to the chosen layer when there is one,
/// else to the first object's.
int RunMerge(host::FuncStatus& status, MergeObjectsParams& params, Handle a, Handle b,
             std::optional<Handle> chosen_layer) {
  const MergeKind kind = params.fKind;
  const MergeOptions options{params.nesting};
  const Handle result_layer = chosen_layer.value_or(host::kNoHandle);
  switch (kind) {
    case MergeKind::kWeld: {
      const std::optional<double> trap_width =
          params.overlap ? std::optional<double>(params.tolerance) : std::nullopt;
      return RunInFrame(
          status, [&] { return WeldSelection(result_layer, options, trap_width); },
          [] { return Succeeded(DeleteSelectedObjects()); });
    }
    case MergeKind::kLoopSeparation: {
      const Handle layer = chosen_layer.value_or(host::GetEntityLayer(a));
      return RunInFrame(
          status, [&] { return SeparateLoopsOfSelection(layer, options); },
          [] { return Succeeded(DeleteSelectedObjects()); });
    }
    case MergeKind::kCutout:
    case MergeKind::kCommon:
    case MergeKind::kXor:
      break;
    case MergeKind::kMasking:
      return MaskSelection(status, params, a, b);
  }
  const Handle layer = chosen_layer.value_or(host::GetEntityLayer(a));
  using Worker = Code (*)(Handle, Handle, Handle, MergeOptions);
  const Worker worker = kind == MergeKind::kCutout   ? CutoutObjects
                        : kind == MergeKind::kCommon ? CommonOfObjects
                                                     : XorOfObjects;
  const bool keep_b = kind == MergeKind::kCutout && params.keep_cutter;
  return RunInFrame(
      status, [&] { return worker(a, b, layer, options); },
      [&] {
        return keep_b ? DeleteReplaced({a}) : DeleteReplaced({a, b});
      });
}

int MergeSelection(host::FuncStatus& status, MergeObjectsParams& params) {
  const MergeKind kind = params.fKind;
  if (!KindWord(kind)) return Refuse(status);
  const std::uint32_t count = SelectionCount();
  if (NeedsTwoObjects(kind) ? count != 2 : count < 1) return Refuse(status);

  const Handle a = host::GetSelectionSlot(0);
  const Handle b = count > 1 ? host::GetSelectionSlot(1) : host::kNoHandle;
  const bool chosen_colour = params.result_colour;
  if (!LayersAllowMerge(kind, a, b, chosen_colour)) return Refuse(status);
  std::optional<Handle> chosen_layer;
  if (chosen_colour && kind != MergeKind::kMasking) {  // masking writes into the own layers
    chosen_layer = ResultLayer(params);
    if (!chosen_layer) {
      ReportStatus(Code::kBadArgument);  // no colour with that palette entry
      return Refuse(status);
    }
  }
  return RunMerge(status, params, a, b, chosen_layer);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_MergeObjects(host::FuncStatus* status, host::MergeObjectsParams* params) {
  return kelvra::RunCommand(status, [&] {
    const auto kind = static_cast<int>(params->fKind);
    host::TraceText("para->fKind=%d", kind);
    if (const char* word = kelvra::KindWord(params->fKind)) host::TraceText("%s", word);
    return kelvra::MergeSelection(*status, *params);
  });
}
