/*
 * Puts the stroke width and the choice of objects before the user and copies the answers into the
 * caller's record. The template is built once, on the first call; the runner ties two local copies
 * to the items, executes the dialog and reads them back after OK.
 */
#include "kelvra/regions/stroke/stroke_dialog.h"

#include <array>
#include <cmath>

#include "host/windowing.h"
#include "kelvra/kernel/module.h"

namespace kelvra {

namespace {

/// Item order: the source buttons, then the width.
enum Item : int { kSourceItem = 0, kWidthItem = 1, kItemCount = 2 };
constexpr int kSourceButtons = 2;

}  // namespace

const host::DialogTemplate& StrokeOptionTemplate() {
  using host::ControlKind;
  namespace style = host::control_style;
  namespace item = host::item_control;
  constexpr int kStatic = -1;
  static const host::DialogTemplate dialog{
      "STROKEOPTION",
      "Stroke Options",
      {
          {ControlKind::kStatic, kStatic, "Stroke width:", 0},
          {ControlKind::kEdit, item::kFirstEdit, "", 0},
          {ControlKind::kEdit, item::kFirstUnitField, "", style::kDisabled},
          {ControlKind::kRadioButton, item::kFirstRadioButton, "Stroke selected objects only", 0},
          {ControlKind::kRadioButton, item::kFirstRadioButton + 1,
           "Stroke all objects in visible color layers", 0},
          {ControlKind::kButton, host::kIdCancel, "&Cancel", 0},
          {ControlKind::kButton, host::kIdOk, "&OK", style::kDefaultButton},
      }};
  return dialog;
}

int StrokeOptionsDialog(host::StrokeParams& params) {
  host::TModule* module = Bound().module.get();
  // Without a bound module no dialog can run, and the 0 returned looks to the caller like Cancel.
  if (module == nullptr) return 0;
  host::TWindow* parent = module->GetParentObject(Bound().state->frame_window);
  std::array<host::ItemDataInfo, kItemCount> items;
  std::int16_t source = params.all_objects;
  double width = params.width;
  host::InitItemDataPair(items[kSourceItem], kSourceButtons, host::ItemValueType::kShort, &source);
  host::InitItemData(items[kWidthItem], host::ItemKind::kEdit, host::ItemValueType::kDoubleWithUnit,
                     &width);
  host::TKVGenericDialog dialog(parent, StrokeOptionTemplate(), items);
  if (module->ExecDialog(dialog) != host::kIdOk) return 0;
  host::ReadItemData(items[kSourceItem], &source);
  host::ReadItemData(items[kWidthItem], &width);
  params.all_objects = source;
  // The stroke code halves this value and compares the half with a small positive limit, so the
  // sign has to go: -2 is stored as 2 and gives a half width of 1, while a half of -1 would count
  // as too thin for a band.
  params.width = std::fabs(width);
  return 1;
}

}  // namespace kelvra
