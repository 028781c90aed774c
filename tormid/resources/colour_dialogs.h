/*
 * Describes two dialogs as static tables of controls, each handed out by reference from its own
 * function. Both tables draw their ids from one shared set of constants, and those ids are what
 * ties a control in a table to the code that reads or fills it. The order of the entries pairs
 * each label with the control listed after it.
 */
#pragma once
// The templates of the two colour dialogs: the colour specs, and the load-colour dialog beside
// a vinyl library.

#include "host/dialogs.h"

namespace tormid::resources {

namespace colour_control {
// Shared by all the labels, so a single label can't be picked out by its id.
inline constexpr int kStatic = -1;
inline constexpr int kColourList = 600;
inline constexpr int kLibraryList = 601;
// The base of five consecutive ids. The offsets are 0 for the name, 1 for the notes, 2 for the
// vendor, 3 for the type and 4 for the part number.
inline constexpr int kNameEdit = host::item_control::kFirstEdit;  // items 0 to 4 follow on
inline constexpr int kDelete = 500;
inline constexpr int kNew = 501;
inline constexpr int kLoad = 502;
inline constexpr int kChange = 503;
// Add and Remove reuse 500 and 501, the ids of Delete and New. This works because the two pairs
// sit in different dialogs, so a handler must know which dialog it serves before it acts on either
// number.
inline constexpr int kAdd = 500;
inline constexpr int kRemove = 501;
inline constexpr int kVendorCombo = host::item_control::kFirstComboBox;
inline constexpr int kTypeCombo = kVendorCombo + 1;
}  // namespace colour_control

inline const host::DialogTemplate& ColorNameTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = colour_control;
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const host::DialogTemplate dialog{
      "ColorName",
      "Color Specs",
      {
          {ControlKind::kListBox, id::kColourList, "", style::kNotify | style::kMultipleSelection},
          {ControlKind::kStatic, id::kStatic, "Color Name:", 0},
          {ControlKind::kEdit, id::kNameEdit, "", 0},
          {ControlKind::kStatic, id::kStatic, "Notes:", 0},
          {ControlKind::kEdit, id::kNameEdit + 1, "", style::kMultiLine},
          {ControlKind::kStatic, id::kStatic, "Vendor:", 0},
          {ControlKind::kEdit, id::kNameEdit + 2, "", 0},
          {ControlKind::kStatic, id::kStatic, "Type:", 0},
          {ControlKind::kEdit, id::kNameEdit + 3, "", 0},
          {ControlKind::kStatic, id::kStatic, "Part #:", 0},
          {ControlKind::kEdit, id::kNameEdit + 4, "", 0},
          {ControlKind::kButton, id::kDelete, "Delete", 0},
          {ControlKind::kButton, id::kNew, "New", 0},
          {ControlKind::kButton, id::kLoad, "Load", 0},
          {ControlKind::kButton, id::kChange, "Change", 0},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      }};
  return dialog;
}

// The list of current colours has the same id, 600, as the list in `ColorNameTemplate`. Both lists
// here allow multiple selection, but only the current colours carry `kNotify`; the library list
// does not. The vendor and type boxes are drop-down lists, so their values are picked and not
// typed.
inline const host::DialogTemplate& LoadColorTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace id = colour_control;
  static const host::DialogTemplate dialog{
      "LoadColor",
      "Load Color From Library",
      {
          {ControlKind::kStatic, id::kStatic, "Current Colors", 0},
          {ControlKind::kListBox, id::kColourList, "", style::kNotify | style::kMultipleSelection},
          {ControlKind::kStatic, id::kStatic, "Library Colors", 0},
          {ControlKind::kListBox, id::kLibraryList, "", style::kMultipleSelection},
          {ControlKind::kStatic, id::kStatic, "Vendor:", 0},
          {ControlKind::kComboBox, id::kVendorCombo, "", style::kDropDownList},
          {ControlKind::kStatic, id::kStatic, "Type:", 0},
          {ControlKind::kComboBox, id::kTypeCombo, "", style::kDropDownList},
          {ControlKind::kButton, id::kAdd, "<- Add", 0},
          {ControlKind::kButton, id::kRemove, "Remove", 0},
          {ControlKind::kButton, host::kIdCancel, "Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "OK", style::kDefaultButton},
      }};
  return dialog;
}

}  // namespace tormid::resources
