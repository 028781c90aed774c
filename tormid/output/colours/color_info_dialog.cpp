/*
 * Lets the user edit colours on a working list of nodes and carries the result to the palette once
 * OK is accepted. SetupWindow fills the list from the palette, the button and edit handlers change
 * nodes, and Ok hands them to ApplyToPalette. Nodes below palette_count_ stand at the index of
 * their palette entry and added ones follow, which lets that last step work by index. The node
 * being shown is current_, an index into the list and not a list box row, or -1 for none.
 */
#include "tormid/output/colours/color_info_dialog.h"

#include <stdexcept>
#include <string>

#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "tormid/exchange/module.h"
#include "tormid/output/colours/colour_rows.h"
#include "tormid/output/colours/do_load_color.h"
#include "tormid/output/colours/set_new_foreground.h"
#include "tormid/resources/colour_dialogs.h"

namespace tormid::colours {

namespace {

namespace id = resources::colour_control;
using host::CommandKey;
using host::DialogMessage;

constexpr const char* kNewColourName = "Color ";
constexpr host::Rgb kWhite{255, 255, 255};
// Unscaled corners; DrawColorBox puts them through SetScaledRect before filling.
constexpr host::DialogRect kSwatchBox{283, 18, 369, 48};
constexpr MarkColumn kMarkColumn{{3, 34, 54, 168}, 4, 20, 35, 166};

/// Item i is edit 100 + i and shows one field of the current node.
enum Item : int { kNameItem = 0, kNotesItem = 1, kVendorItem = 2, kTypeItem = 3, kPartItem = 4 };

// Callers dereference the result unchecked, so they must pass an item from 0 to 4; WMChildResponse
// checks that range before an edit gets here.
std::string* FieldOf(ColorInfoNode& node, int item) {
  switch (item) {
    case kNameItem:
      return &node.name;
    case kNotesItem:
      return &node.notes;
    case kVendorItem:
      return &node.vendor;
    case kTypeItem:
      return &node.type;
    case kPartItem:
      return &node.part_number;
    default:
      return nullptr;
  }
}

// The part number shares the default branch, so a new item needs its own case or its text is cut
// to the part number's length.
std::size_t LengthOf(int item) {
  switch (item) {
    case kNameItem:
      return kNameLength;
    case kNotesItem:
      return kNotesLength;
    case kVendorItem:
      return kVendorLength;
    case kTypeItem:
      return kTypeLength;
    default:
      return kPartNumberLength;
  }
}

host::TListBox& ListOf(const host::TKVGenericDialog& dialog) {
  host::TListBox* list = dialog.CreateListBoxObject(id::kColourList);
  if (list == nullptr) throw std::logic_error("the colour specs template lacks its list box");
  return *list;
}

}  // namespace

// Both indexes start at the caller's colour but then part: current_ follows the selection, while
// colour_to_make_current_ stays a palette index for OK. Selecting another row therefore does not
// change which colour becomes current.
TKVColorInfoDialog::TKVColorInfoDialog(host::TWindow* parent, std::int16_t current,
                                       host::CustomColours* custom_colours,
                                       std::span<host::ItemDataInfo> items)
    : TKVGenericDialog(parent, resources::ColorNameTemplate(), items),
      list_(ListOf(*this)),
      current_(current),
      colour_to_make_current_(current),
      custom_colours_(custom_colours) {
  AllocateColorInfos(&nodes_, &capacity_, kNodeGrowth);
  Respond(CommandKey(host::kIdOk), &TKVColorInfoDialog::Ok);
  Respond(CommandKey(id::kDelete), &TKVColorInfoDialog::DeleteButtonMsg);
  Respond(CommandKey(id::kNew), &TKVColorInfoDialog::NewButtonMsg);
  Respond(CommandKey(id::kLoad), &TKVColorInfoDialog::LoadButtonMsg);
  Respond(CommandKey(id::kChange), &TKVColorInfoDialog::ChangeButtonMsg);
  Respond(host::dialog_message::kPaint, &TKVColorInfoDialog::WMPaint);
  Respond(host::dialog_message::kChildResponse, &TKVColorInfoDialog::WMChildResponse);
}

// The palette is read before the index is checked, because HasCurrent compares with count_, which
// is 0 until then. With five colours, a caller's index of 7 becomes -1.
void TKVColorInfoDialog::SetupWindow() {
  TKVGenericDialog::SetupWindow();
  ReadPalette();
  ShowNodeNames(list_, nodes_, count_);
  // The caller's index may name no colour at all: then none is shown, and OK makes none current.
  if (!HasCurrent()) current_ = colour_to_make_current_ = -1;
  SelectCurrentRow();
  SetColorInfoMsg();
  CheckEnability();
}

void TKVColorInfoDialog::ReadPalette() {
  const std::size_t entries = host::GetColorCount();
  for (std::size_t index = 0; index < entries; ++index) {
    GrowColorNodeRecord(&nodes_, count_, &capacity_);
    // A list that could not grow ends the reading here, before nodes_[count_] would reach past its
    // end.
    if (count_ >= capacity_) break;
    const host::Handle colour = host::GetColorValue(index);
    const host::ColourDetail* entry = host::GetColorEntry(colour);
    // Stops instead of skipping the entry: a gap would shift later nodes away from their palette
    // indexes, and ApplyToPalette would change the wrong colours.
    if (entry == nullptr) break;
    const VinylInfo info = DecodeVinylInfo(entry->information);
    ColorInfoNode& node = nodes_[count_];
    node.palette_key = static_cast<std::int16_t>(index);
    node.name = FitField(entry->name, kNameLength);
    node.colour = entry->rgb;
    node.vendor = info.vendor;
    node.type = info.type;
    node.part_number = info.part_number;
    node.notes = info.notes;
    node.locked = !host::IsColorUnlocked(colour);
    node.state = NodeState::kUntouched;
    ++count_;
  }
  // Only the entries read are mirrored; any beyond stay as they are.
  palette_count_ = count_;
}

void TKVColorInfoDialog::SetColorInfoMsg() {
  for (int item = 0; item < kColourSpecItems; ++item) {
    std::string text;
    if (HasCurrent()) text = *FieldOf(nodes_[current_], item);
    SetItemValue(item, text);
  }
}

// Editing and recolouring need exactly one selected row, while deleting takes several. Handlers
// call this last, after the selection has settled.
void TKVColorInfoDialog::CheckEnability() {
  const int selected = list_.GetSelCount();
  for (int item = 0; item < kColourSpecItems; ++item) {
    EnableControl(id::kNameEdit + item, selected == 1);
  }
  EnableControl(id::kChange, selected == 1);
  EnableControl(id::kDelete, selected > 0);
}

void TKVColorInfoDialog::SelectCurrentRow() {
  if (HasCurrent()) SelectNodes(list_, {static_cast<std::int16_t>(current_)}, true);
}

void TKVColorInfoDialog::DeleteButtonMsg(DialogMessage& /*message*/) {
  if (list_.GetSelCount() > 0) {
    const bool had_current = HasCurrent();
    // A mirrored node has to stay in its place, marked deleted, until OK, since ApplyToPalette
    // finds palette entries by node index.
    current_ = RemoveSelectedColours(list_, nodes_, count_, palette_count_, current_);
    // A colour that went at once is no longer shown.
    if (had_current && !HasCurrent()) SetColorInfoMsg();
    Repaint();
  }
  CheckEnability();
}

void TKVColorInfoDialog::NewButtonMsg(DialogMessage& /*message*/) {
  std::string name;
  // Takes the lowest free number: with "Color 0" and "Color 1" in the list, the new one is "Color
  // 2". Names of deleted nodes still count as used.
  for (int number = 0;; ++number) {
    name = kNewColourName + std::to_string(number);
    if (!NameUsed(nodes_, count_, name)) break;
  }
  GrowColorNodeRecord(&nodes_, count_, &capacity_);
  if (count_ >= capacity_) {
    CheckEnability();
    return;
  }
  ColorInfoNode node;
  node.palette_key = -1;
  node.name = name;
  node.state = NodeState::kNew;
  nodes_[count_++] = std::move(node);
  // The newest node goes in at row 0 though it is last in nodes_, so a node index must not be used
  // as a row.
  list_.InsertString(name, 0);
  current_ = count_ - 1;
  // All five texts, so that the new colour never shows the fields of the one before.
  SetColorInfoMsg();
  SelectAllRows(list_, false);
  SelectCurrentRow();
  Repaint();
  CheckEnability();
}

void TKVColorInfoDialog::LoadButtonMsg(DialogMessage& /*message*/) {
  if (DoLoadColor(handle(), &nodes_, &count_, &capacity_, palette_count_) != 0) {
    ShowNodeNames(list_, nodes_, count_);
    current_ = -1;
    // Searches down for the last node not deleted: of five nodes with node 4 deleted, node 3 is
    // shown. If all are deleted, current_ stays -1 and the edits are emptied.
    for (int index = count_ - 1; index >= 0 && current_ < 0; --index) {
      if (nodes_[index].state != NodeState::kDeleted) current_ = index;
    }
    SelectAllRows(list_, false);
    SelectCurrentRow();
    SetColorInfoMsg();
    Repaint();
  }
  CheckEnability();
}

void TKVColorInfoDialog::ChangeButtonMsg(DialogMessage& /*message*/) {
  if (HasCurrent()) {
    ColorInfoNode& node = nodes_[current_];
    if (const auto chosen = host::ChooseColor(node.colour, custom_colours_)) {
      node.colour = *chosen;
      // This also overwrites kNew on an added node, which is still created on OK because that step
      // goes by index and not by state.
      node.state = NodeState::kChanged;
      Repaint();
    }
  }
  CheckEnability();
}

void TKVColorInfoDialog::WMChildResponse(DialogMessage& message) {
  const int item = message.wparam;
  const bool top_bit = (item & host::kNotSelectionChange) != 0;
  // EditChanged indexes nodes_ with current_ and looks up the field by item, so both are checked
  // here first.
  if (message.lparam_low == host::child_source::kEdit && HasCurrent() && !top_bit && item >= 0 &&
      item < kColourSpecItems) {
    EditChanged(item);
  } else if (message.lparam_low == host::child_source::kListBox) {
    SelectionChanged(!top_bit);
  }
  DefaultProcessing(message);
}

void TKVColorInfoDialog::EditChanged(int item) {
  ColorInfoNode& node = nodes_[current_];
  // The text is cut before it is compared, so typing past a field's limit leaves the node
  // unchanged when the kept part is the same.
  const std::string text = FitField(FitField(GetItemText(item), kEditTextLength), LengthOf(item));
  std::string& field = *FieldOf(node, item);
  if (text == field) return;
  if (item == kNameItem) {
    // The clash is looked for before the list box is touched, so a refused name only needs the
    // edits refilled from the node.
    for (int index = 0; index < count_; ++index) {
      if (index != current_ && nodes_[index].name == text) {
        host::ShowNoticeNumber(host::Notice::kColourNameInUse);
        SetColorInfoMsg();
        return;
      }
    }
    // The row is replaced at the same position to show the new name, and the selection is then set
    // again on the current node.
    const int row = TurnRow(list_, current_);
    list_.DeleteString(row);
    list_.InsertString(text, row);
    SelectAllRows(list_, false);
    SelectCurrentRow();
  }
  field = text;
  node.state = NodeState::kChanged;
}

void TKVColorInfoDialog::SelectionChanged(bool selection_changed) {
  if (selection_changed) {
    // The selection is read before DeselectDeleted runs, whereas CheckEnability below counts the
    // rows left selected after it.
    const std::vector<std::int16_t> selected = SelectedNodes(list_);
    current_ = selected.size() == 1 ? selected.front() : -1;
    DeselectDeleted(list_, nodes_);
  }
  Repaint();
  SetColorInfoMsg();
  CheckEnability();
}

void TKVColorInfoDialog::DrawColorBox(host::DeviceContext& context) const {
  host::FillRectColor(
      context,
      host::SetScaledRect(kSwatchBox.left, kSwatchBox.top, kSwatchBox.right, kSwatchBox.bottom),
      HasCurrent() ? nodes_[current_].colour : kWhite);
  DrawRowMarks(context, kMarkColumn, list_, nodes_, count_);
}

// Draws at once, without waiting for a paint message; WMPaint draws the same content between
// BeginPaint and EndPaint.
void TKVColorInfoDialog::Repaint() {
  host::DeviceContext context = GetWindowDC();
  DrawColorBox(context);
}

void TKVColorInfoDialog::WMPaint(DialogMessage& message) {
  host::DeviceContext context = BeginPaint();
  DrawColorBox(context);
  EndPaint(context);
  DefaultProcessing(message);
}

void TKVColorInfoDialog::Ok(DialogMessage& message) {
  // Only mirrored entries are looked at, so adding new colours does not make it possible to delete
  // all the old ones. Returning before the base Ok leaves the palette untouched.
  bool every_colour_deleted = true;
  for (int index = 0; index < palette_count_; ++index) {
    if (nodes_[index].state != NodeState::kDeleted) every_colour_deleted = false;
  }
  if (every_colour_deleted) {
    host::ShowMessageNumber(host::Message::kLastColour);
    return;
  }
  TKVGenericDialog::Ok(message);
  // Opened before the first palette change and held until the function returns, so it also spans
  // SetNewForeground.
  const host::LayerChangeScope change;
  const int make_current = ApplyToPalette();
  if (make_current >= 0) SetNewForeground(static_cast<std::uint16_t>(make_current), 0);
}

int TKVColorInfoDialog::ApplyToPalette() {
  int deleted_below = 0;
  // Downwards, so that the entries still to be visited keep their indexes.
  for (int index = palette_count_ - 1; index >= 0; --index) {
    const ColorInfoNode& node = nodes_[index];
    const host::Handle colour = host::GetColorValue(static_cast<std::size_t>(index));
    if (node.state == NodeState::kDeleted) {
      host::HideSelectionMarks();
      host::ClearSelection();
      // Only deletions that succeeded and lie strictly below the colour count, as only those move
      // it down.
      if (host::DeleteColorEntry(colour) && index < colour_to_make_current_) ++deleted_below;
    } else if (node.state == NodeState::kChanged) {
      const host::ColourDetail* entry = host::GetColorEntry(colour);
      if (entry == nullptr) continue;
      std::string& text = host::GetHostState().text_buffer;
      text = InformationText(node);
      host::ChangeColorEntry(colour, {node.name, node.colour, text, entry->state});
    }
  }
  // Every node past the mirrored ones is created whatever its state, so a deleted addition must
  // already have left the list.
  for (int index = palette_count_; index < count_; ++index) {
    const ColorInfoNode& node = nodes_[index];
    std::string& text = host::GetHostState().text_buffer;
    text = InformationText(node);
    host::CreateColorLayer(node.name, node.colour, text);
  }
  if (colour_to_make_current_ < 0) return -1;
  // The colour follows its entry past the deletions below it; if it went itself, the one that
  // took its place, or the last.
  const int entries = static_cast<int>(host::GetColorCount());
  // With colour 5 to make current and entries 1 and 3 deleted, the result is 3. If colour 5 was
  // itself the last of six and went alone, five entries remain and the result is 4. Colours
  // created above are included in the count.
  return std::min(colour_to_make_current_ - deleted_below, entries - 1);
}

}  // namespace tormid::colours

SARVELLO_EXPORT int ModifyColorInfos(int parent_window, std::int16_t current,
                                     host::CustomColours* custom_colours) {
  return host::RunRoutine([&] {
    if (!host::ColorSpecsAvailable()) return 0;
    host::TModule* module = tormid::Bound().module.get();
    if (module == nullptr) return 0;
    host::TWindow* parent = module->GetParentObject(parent_window);
    // Declared before the dialog, which receives the items as a span, so that they outlive it.
    std::array<host::ItemDataInfo, tormid::colours::kColourSpecItems> items;
    for (host::ItemDataInfo& item : items) {
      host::InitItemData(item, host::ItemKind::kEdit, host::ItemValueType::kText);
    }
    tormid::colours::TKVColorInfoDialog dialog(parent, current, custom_colours, items);
    return module->ExecDialog(dialog) == host::kIdOk ? 1 : 0;
  });
}
