/*
 * Each function here builds its dialog or name list purely from constants and calls nothing that
 * draws or opens a window. The three template functions keep their result in a function-local
 * static, built on the first call and handed out by const reference from then on, while the name
 * list is made anew on each call. The control numbers declared first tie a template's items to the
 * code that handles them, so a number changed here changes for both sides.
 */
#pragma once
// The templates of the distortion dialogs (the options, the perspective view and the cylinder)
// and the names of the icons and bitmaps they draw. Places are in design units: left, top,
// right, bottom.

#include <string>
#include <vector>

#include "host/dialogs.h"

namespace kelvra::resources {

namespace distortion_control {
// Shared by all the labels of the distortion dialog, so the number cannot single out one of them.
inline constexpr int kStatic = -1;
inline constexpr int kTypeCombo = host::item_control::kFirstComboBox;
inline constexpr int kVerticalOnly = host::item_control::kFirstRadioButton;
// The two radio buttons are numbered consecutively from the host's first radio button, as the two
// check boxes are from its first check box.
inline constexpr int kBothDirections = kVerticalOnly + 1;
inline constexpr int kKeepLines = host::item_control::kFirstCheckBox;
inline constexpr int kPreview = kKeepLines + 1;
inline constexpr int kStripBar = host::child_source::kScrollBar;
inline constexpr int kTypeBar = kStripBar + 1;
// The same number as view_control::kReset. The two do not meet, because no template takes controls
// from both namespaces.
inline constexpr int kLeftArrow = 500;
inline constexpr int kRightArrow = 501;
}  // namespace distortion_control

/// The scroll bars and the Reset button of the two view dialogs.
namespace view_control {
// The number of a dialog's first bar; the others count up from it in template order. The
// perspective dialog uses +0 to +3 for X, Y, Z and Zoom, the cylinder +0 to +2 for View Point,
// Zoom and Angle.
inline constexpr int kFirstBar = host::child_source::kScrollBar;
inline constexpr int kReset = 500;
}  // namespace view_control

/// The icons of the type strip and the bitmaps of the large picture: "DT0" to "DT25".
inline constexpr const char* kTypePictureFormat = "DT%d";
// A count, not the last number: 26 pictures are numbered 0 to 25.
inline constexpr int kTypePictureCount = 26;
inline constexpr const char* kVerticalOnlyBitmap = "BM900";
inline constexpr const char* kBothDirectionsBitmap = "BM906";
inline constexpr const char* kLeftArrowBitmap = "LEFTFASTARROW";
inline constexpr const char* kRightArrowBitmap = "RIGHTFASTARROW";

/// Every icon and bitmap name that the distortion dialogs load.
inline std::vector<std::string> DistortionResourceNames() {
  // The type pictures come first, so a picture's index in the list equals its type number, and the
  // four fixed names follow at 26 to 29.
  std::vector<std::string> names;
  names.reserve(kTypePictureCount + 4);
  // The prefix is spelled out again here instead of coming from kTypePictureFormat, so a change of
  // the naming has to be made in both places.
  for (int type = 0; type < kTypePictureCount; ++type) names.push_back("DT" + std::to_string(type));
  names.insert(names.end(),
               {kVerticalOnlyBitmap, kBothDirectionsBitmap, kLeftArrowBitmap, kRightArrowBitmap});
  return names;
}

// The radio buttons have empty captions; their texts are separate labels placed beside them. The
// type bar fits exactly between its arrow buttons: left arrow 110 to 120, bar 120 to 180, right
// arrow 180 to 190, all from 80 to 89. Moving one of the three means moving the others. Cancel and
// OK have no place of their own.
inline const host::DialogTemplate& DistortionTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = distortion_control;
  static const host::DialogTemplate dialog{
      "Distortion",
      "Distortion Options",
      {
          {ControlKind::kComboBox, id::kTypeCombo, "", style::kDropDownList, {10, 10, 102, 92}},
          {ControlKind::kRadioButton, id::kVerticalOnly, "", 0, {10, 102, 20, 112}},
          {ControlKind::kStatic, id::kStatic, "Vertical distortion only", 0, {20, 116, 100, 126}},
          {ControlKind::kRadioButton, id::kBothDirections, "", 0, {10, 135, 20, 145}},
          {ControlKind::kStatic,
           id::kStatic,
           "Vertical and horizontal distortion",
           0,
           {20, 149, 100, 159}},
          {ControlKind::kCheckBox,
           id::kKeepLines,
           "Do not bend straight lines",
           0,
           {108, 95, 200, 105}},
          {ControlKind::kCheckBox, id::kPreview, "Preview", 0, {108, 107, 200, 117}},
          {ControlKind::kScrollBar, id::kStripBar, "", 0, {10, 80, 102, 89}},
          {ControlKind::kScrollBar, id::kTypeBar, "", 0, {120, 80, 180, 89}},
          {ControlKind::kButton, id::kLeftArrow, "", style::kOwnerDraw, {110, 80, 120, 89}},
          {ControlKind::kButton, id::kRightArrow, "", style::kOwnerDraw, {180, 80, 190, 89}},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      },
      {22, 21, 227, 188}};
  return dialog;
}

// Only the scroll bars have places, in rows 12 units apart and 9 high: tops at 4, 16, 28 and 40. A
// further bar at the same pitch would start at 52 and take the number kFirstBar + 4.
inline const host::DialogTemplate& PerspectiveTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = view_control;
  // view_control has no number for labels, so the function brings its own.
  constexpr int kStatic = -1;
  static const host::DialogTemplate dialog{
      "PERSPECTIVE",
      "Perspective View",
      {
          {ControlKind::kStatic, kStatic, "X:", 0},
          {ControlKind::kScrollBar, id::kFirstBar, "", 0, {34, 4, 90, 13}},
          {ControlKind::kStatic, kStatic, "Y:", 0},
          {ControlKind::kScrollBar, id::kFirstBar + 1, "", 0, {34, 16, 90, 25}},
          {ControlKind::kStatic, kStatic, "Z:", 0},
          {ControlKind::kScrollBar, id::kFirstBar + 2, "", 0, {34, 28, 90, 37}},
          {ControlKind::kStatic, kStatic, "Zoom:", 0},
          {ControlKind::kScrollBar, id::kFirstBar + 3, "", 0, {34, 40, 90, 49}},
          {ControlKind::kButton, id::kReset, "Reset", 0},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      },
      {162, 81, 263, 167}};
  return dialog;
}

// No item here has a place; only the dialog itself does. The labels before and after a bar name
// its two ends, as Up and Down do for the first, so the item order carries meaning.
inline const host::DialogTemplate& CylinderTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = view_control;
  constexpr int kStatic = -1;
  static const host::DialogTemplate dialog{
      "CYLINDER",
      "Cylinder",
      {
          {ControlKind::kStatic, kStatic, "View Point", 0},
          {ControlKind::kStatic, kStatic, "Up", 0},
          {ControlKind::kScrollBar, id::kFirstBar, "", 0},
          {ControlKind::kStatic, kStatic, "Down", 0},
          {ControlKind::kStatic, kStatic, "Zoom", 0},
          {ControlKind::kStatic, kStatic, "In", 0},
          {ControlKind::kScrollBar, id::kFirstBar + 1, "", 0},
          {ControlKind::kStatic, kStatic, "Out", 0},
          {ControlKind::kStatic, kStatic, "Angle", 0},
          {ControlKind::kStatic, kStatic, "Small", 0},
          {ControlKind::kScrollBar, id::kFirstBar + 2, "", 0},
          {ControlKind::kStatic, kStatic, "Large", 0},
          {ControlKind::kButton, id::kReset, "Reset", 0},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      },
      {45, 45, 160, 145}};
  return dialog;
}

}  // namespace kelvra::resources
