#pragma once
// The template of the photo cut's dialog. The items are the stripe spacing, the darkness, the
// template's width and height (shown only), the result's width and height, the direction and
// the invert check box, bound by kind: edits 100 to 105 with their unit fields 200 to 204, the
// radio buttons 300 and 301, the check box 400.

#include "host/dialogs.h"

namespace kelvra::resources {

namespace photocut_control {
inline constexpr int kStatic = -1;
inline constexpr int kSpacing = host::item_control::kFirstEdit;
inline constexpr int kDarkness = kSpacing + 1;
inline constexpr int kTemplateWidth = kSpacing + 2;
inline constexpr int kTemplateHeight = kSpacing + 3;
inline constexpr int kResultWidth = kSpacing + 4;
inline constexpr int kResultHeight = kSpacing + 5;
inline constexpr int kSpacingUnit = host::item_control::kFirstUnitField;
inline constexpr int kHorizontal = host::item_control::kFirstRadioButton;
inline constexpr int kVertical = kHorizontal + 1;
inline constexpr int kInvert = host::item_control::kFirstCheckBox;
}  // namespace photocut_control

inline const host::DialogTemplate& PhotoCutTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = photocut_control;
  static const host::DialogTemplate dialog{
      "PHOTOCUT",
      "Picture Cut Option",
      {
          {ControlKind::kStatic, id::kStatic, "Stripe spacing:", 0},
          {ControlKind::kEdit, id::kSpacing, "", 0},
          {ControlKind::kEdit, id::kSpacingUnit, "", style::kDisabled},
          {ControlKind::kStatic, id::kStatic, "Darkness:", 0},
          {ControlKind::kEdit, id::kDarkness, "", 0},
          {ControlKind::kStatic, id::kStatic, "%", 0},
          {ControlKind::kStatic, id::kStatic, "Template  width:", 0},
          {ControlKind::kEdit, id::kTemplateWidth, "", style::kDisabled},
          {ControlKind::kEdit, id::kSpacingUnit + 1, "", style::kDisabled},
          {ControlKind::kStatic, id::kStatic, "Template height:", 0},
          {ControlKind::kEdit, id::kTemplateHeight, "", style::kDisabled},
          {ControlKind::kEdit, id::kSpacingUnit + 2, "", style::kDisabled},
          {ControlKind::kStatic, id::kStatic, "Result width:", 0},
          {ControlKind::kEdit, id::kResultWidth, "", 0},
          {ControlKind::kEdit, id::kSpacingUnit + 3, "", style::kDisabled},
          {ControlKind::kStatic, id::kStatic, "Result height:", 0},
          {ControlKind::kEdit, id::kResultHeight, "", 0},
          {ControlKind::kEdit, id::kSpacingUnit + 4, "", style::kDisabled},
          {ControlKind::kRadioButton, id::kHorizontal, "Horizontal", 0},
          {ControlKind::kRadioButton, id::kVertical, "Vertical", 0},
          {ControlKind::kCheckBox, id::kInvert, "Invert picture", 0},
          {ControlKind::kButton, host::kIdCancel, "&Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "&OK", style::kDefaultButton},
      },
      {}};
  return dialog;
}

}  // namespace kelvra::resources
