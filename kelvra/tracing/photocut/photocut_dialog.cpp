/*
 * Shows the photo cut's settings, keeps the two result sizes in proportion while the user types,
 * and writes accepted values back to the record. `RunPhotoCutDialog` copies the record into local
 * variables, binds the dialog's items to them and reads them back after OK. The record is written
 * after the checks have passed, so a cancelled or refused round leaves it as it was. While the
 * dialog is open, its two edit handlers pass typed sizes to `FollowTyped`.
 */
#include "kelvra/tracing/photocut/photocut_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/geometry.h"
#include "host/message_numbers.h"
#include "host/messages.h"
#include "host/state.h"
#include "host/windowing.h"
#include "kelvra/kernel/module.h"
#include "kelvra/resources/photocut_dialog.h"

namespace kelvra {

namespace {

namespace id = resources::photocut_control;
// Serves both as the distance from zero that still counts as zero and as the smallest change of a
// typed size that is followed.
constexpr double kSameValue = 1e-8;
constexpr std::int16_t kFullPercent = 100;
constexpr int kDirectionButtons = 2;

/// A size or spacing that the dialog accepts: above zero.
bool IsPositive(double value) {
  return value >= 0.0 && !host::IsNearlyEqual(value, 0.0, kSameValue);
}

}  // namespace

// The remembered sizes start as the template's, which the result fields show first, so an update
// that reports those same values changes nothing.
TKVPhotoCutDialog::TKVPhotoCutDialog(host::TWindow* parent, std::span<host::ItemDataInfo> items,
                                     double width, double height)
    : TKVGenericDialog(parent, resources::PhotoCutTemplate(), items),
      last_width_(width),
      last_height_(height) {
  Respond(host::CommandKey(id::kResultWidth), &TKVPhotoCutDialog::ResultWidthChanged);
  Respond(host::CommandKey(id::kResultHeight), &TKVPhotoCutDialog::ResultHeightChanged);
}

void TKVPhotoCutDialog::ResultWidthChanged(host::DialogMessage& message) {
  // Other notifications of the field skip the proportion step, but every message still goes on to
  // the default processing.
  if (message.lparam_high == host::notification::kEditUpdate) FollowTyped(kResultWidthItem);
  DefaultProcessing(message);
}

void TKVPhotoCutDialog::ResultHeightChanged(host::DialogMessage& message) {
  if (message.lparam_high == host::notification::kEditUpdate) FollowTyped(kResultHeightItem);
  DefaultProcessing(message);
}

void TKVPhotoCutDialog::FollowTyped(int typed) {
  const bool width_typed = typed == kResultWidthItem;
  // References, so that one body serves both directions and updates the right pair of remembered
  // sizes.
  double& typed_last = width_typed ? last_width_ : last_height_;
  double& other_last = width_typed ? last_height_ : last_width_;
  const std::optional<double> value = GetItemValue(typed);
  // Text that gives no number, a negative number or an unchanged size leaves the other field
  // alone. Zero passes here and is refused after OK.
  if (!value || *value < 0.0 || std::abs(*value - typed_last) <= kSameValue) return;
  const double template_width = GetItemValue(kTemplateWidthItem).value_or(0.0);
  const double template_height = GetItemValue(kTemplateHeightItem).value_or(0.0);
  typed_last = *value;
  // With a template of 200 by 100, a typed width of 50 gives a height of 100 * 50 / 200 = 25. Both
  // sizes are remembered before the other field is written, so an update from that field with the
  // same value stops at the check above instead of bouncing back.
  other_last = width_typed ? template_height * *value / template_width
                           : template_width * *value / template_height;
  SetItemValue(width_typed ? kResultHeightItem : kResultWidthItem, other_last);
}

int RunPhotoCutDialog(host::PhotoCutParams& params, double width, double height) {
  host::TModule* module = Bound().module.get();
  // Without a module no dialog can run, and the caller sees the same 0 as for a cancel.
  if (module == nullptr) return 0;
  host::TWindow* parent = module->GetParentObject(Bound().state->frame_window);
  for (;;) {
    // These are set afresh from the record in every round, which discards refused entries. The
    // items hold their addresses, so they have to outlive the dialog of that round.
    double spacing = params.spacing;
    // The dialog speaks of darkness, the record of lightness: a lightness of 30 is shown as 70.
    auto darkness = static_cast<std::int16_t>(kFullPercent - params.lightness);
    double template_width = width;
    double template_height = height;
    double result_width = width;
    double result_height = height;
    std::int16_t direction = params.direction;
    bool invert = params.invert != 0;
    std::array<host::ItemDataInfo, kPhotoCutItemCount> items;
    using host::ItemKind;
    using host::ItemValueType;
    host::InitItemData(items[kSpacingItem], ItemKind::kEdit, ItemValueType::kDoubleWithUnit,
                       &spacing);
    host::InitItemData(items[kDarknessItem], ItemKind::kEdit, ItemValueType::kShort, &darkness);
    host::InitItemData(items[kTemplateWidthItem], ItemKind::kEdit, ItemValueType::kDoubleWithUnit,
                       &template_width);
    host::InitItemData(items[kTemplateHeightItem], ItemKind::kEdit, ItemValueType::kDoubleWithUnit,
                       &template_height);
    host::InitItemData(items[kResultWidthItem], ItemKind::kEdit, ItemValueType::kDoubleWithUnit,
                       &result_width);
    host::InitItemData(items[kResultHeightItem], ItemKind::kEdit, ItemValueType::kDoubleWithUnit,
                       &result_height);
    host::InitItemDataPair(items[kDirectionItem], kDirectionButtons, ItemValueType::kShort,
                           &direction);
    host::InitItemData(items[kInvertItem], ItemKind::kCheckBox, ItemValueType::kFlag, &invert);
    TKVPhotoCutDialog dialog(parent, items, width, height);
    // Any answer other than OK returns before the record is touched.
    if (module->ExecDialog(dialog) != host::kIdOk) return 0;

    host::ReadItemData(items[kSpacingItem], &spacing);
    host::ReadItemData(items[kDarknessItem], &darkness);
    // The result height is not read back, because the scale below follows from the width alone;
    // the template sizes are not read either.
    host::ReadItemData(items[kResultWidthItem], &result_width);
    host::ReadItemData(items[kDirectionItem], &direction);
    host::ReadItemData(items[kInvertItem], &invert);
    if (!IsPositive(spacing) || !IsPositive(result_width)) {
      host::ShowMessageNumber(host::Message::kSizeNotPositive);
      continue;
    }
    // A darkness out of range is corrected without a message, unlike a bad size: 130 becomes 100
    // and is stored as lightness 0.
    darkness = std::clamp<std::int16_t>(darkness, 0, kFullPercent);
    params.spacing = spacing;
    params.lightness = static_cast<std::int16_t>(kFullPercent - darkness);
    // A result width of 50 for a box 200 wide stores a scale of 0.25.
    params.result_scale = result_width / width;
    // Anything but 1 is stored as 0, the same reading of the direction as in `VerticalStripes`.
    params.direction = direction == 1 ? 1 : 0;
    params.invert = invert ? 1 : 0;
    return 1;
  }
}

}  // namespace kelvra
