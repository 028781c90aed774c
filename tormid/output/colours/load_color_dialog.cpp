/*
 * Lets the user edit a working copy of a colour list beside the colours of one vendor and type.
 * The working nodes and the rows of the current list change together, since drawing and removal
 * find a node from its row. A new vendor refills the types, and either choice refills the library
 * colours, after which the marks are redrawn and the buttons updated. Nothing reaches the caller's
 * list until Ok swaps in a finished copy.
 */
#include "tormid/output/colours/load_color_dialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tormid/output/colours/colour_rows.h"
#include "tormid/resources/colour_dialogs.h"

namespace tormid::colours {

namespace {

namespace id = resources::colour_control;
using host::CommandKey;
using host::DialogMessage;

// These two are positions in the `items` span, so they must match the order in which the caller
// builds it: vendors first, then types.
constexpr int kVendorItem = 0;
constexpr int kTypeItem = 1;

// Both columns end at 208 but start at different heights, so unscaled the first has room for 11
// rows of 16 and the second, starting at 89, for 7.
constexpr MarkColumn kCurrentColumn{{3, 29, 54, 206}, 4, 20, 31, 208};
constexpr MarkColumn kLibraryColumn{{279, 87, 330, 208}, 280, 296, 89, 208};

// The constructor binds its list references through this, so a missing control throws there
// instead of leaving a null pointer to be checked at each use.
host::TListBox& ListOf(const host::TKVGenericDialog& dialog, int control) {
  host::TListBox* list = dialog.CreateListBoxObject(control);
  if (list == nullptr) throw std::logic_error("the load-colour template lacks a list box");
  return *list;
}

/// The library's colours as unlocked nodes for DrawRowMarks, last first, since it turns rows
/// into nodes from the end.
ColorNodes AsNodes(const std::vector<const VinylColorRecord*>& colours) {
  ColorNodes nodes;
  // Three colours A, B, C are shown in rows 0 to 2 but stored as C, B, A; row 0 then turns into
  // node 2, which is A.
  for (auto colour = colours.rbegin(); colour != colours.rend(); ++colour) {
    ColorInfoNode node;
    node.colour = (*colour)->colour;
    nodes.push_back(std::move(node));
  }
  return nodes;
}

}  // namespace

TKVLoadColorDialog::TKVLoadColorDialog(host::TWindow* parent, ColorNodes& nodes,
                                       std::int16_t& count, std::int16_t& capacity,
                                       std::int16_t palette_count, const VinylLibrary& library,
                                       std::span<host::ItemDataInfo> items)
    : TKVGenericDialog(parent, resources::LoadColorTemplate(), items),
      current_list_(ListOf(*this, id::kColourList)),
      library_list_(ListOf(*this, id::kLibraryList)),
      callers_nodes_(nodes),
      callers_count_(count),
      callers_capacity_(capacity),
      palette_count_(palette_count),
      library_(library) {
  // The sum is formed as int and clamped, since the capacity is a 16-bit number that count plus
  // the growth could pass.
  AllocateColorInfos(&working_, &working_capacity_,
                     static_cast<std::int16_t>(std::min<int>(count + kNodeGrowth, INT16_MAX)));
  for (std::int16_t index = 0; index < count && index < working_capacity_; ++index) {
    working_[index] = nodes[index];
    ++working_count_;
  }
  Respond(CommandKey(host::kIdOk), &TKVLoadColorDialog::Ok);
  Respond(CommandKey(id::kAdd), &TKVLoadColorDialog::AddButtonMsg);
  Respond(CommandKey(id::kRemove), &TKVLoadColorDialog::RemoveButtonMsg);
  Respond(CommandKey(id::kVendorCombo), &TKVLoadColorDialog::SelectVendor);
  Respond(CommandKey(id::kTypeCombo), &TKVLoadColorDialog::SelectType);
  Respond(host::dialog_message::kPaint, &TKVLoadColorDialog::WMPaint);
  Respond(host::dialog_message::kChildResponse, &TKVLoadColorDialog::WMChildResponse);
}

void TKVLoadColorDialog::SetupWindow() {
  // The base class sets up the combo boxes first; the types are then filled from the chosen
  // vendor, and the colours from both choices.
  TKVGenericDialog::SetupWindow();
  if (host::TKVComboBox* types = ItemComboBox(kTypeItem)) PrepareType(*types);
  ShowNodeNames(current_list_, working_, working_count_);
  PrepareColor();
  CheckEnability();
}

int TKVLoadColorDialog::VendorIndex() const {
  // No choice becomes -1, for which TypesOf and ColoursOf return an empty list.
  return static_cast<int>(GetItemValue(kVendorItem).value_or(-1));
}

int TKVLoadColorDialog::TypeIndex() const {
  return static_cast<int>(GetItemValue(kTypeItem).value_or(-1));
}

void TKVLoadColorDialog::PrepareType(host::TKVComboBox& types) {
  types.ClearList();
  for (const VinylTypeRecord* type : library_.TypesOf(VendorIndex())) types.AddString(type->name);
  // Choosing the first type at once means a vendor change also yields colours to show; -1 clears
  // the choice when the vendor has no types.
  types.SetSelIndex(types.GetCount() > 0 ? 0 : -1);
}

void TKVLoadColorDialog::PrepareColor() {
  library_list_.ClearList();
  for (const VinylColorRecord* colour : library_.ColoursOf(VendorIndex(), TypeIndex())) {
    library_list_.AddString(colour->name);
  }
  library_list_.SetSel(0, true);
}

void TKVLoadColorDialog::SelectVendor(DialogMessage& /*message*/) {
  if (host::TKVComboBox* types = ItemComboBox(kTypeItem)) PrepareType(*types);
  PrepareColor();
  host::DeviceContext context = GetWindowDC();
  DrawLibColorList(context);
  CheckEnability();
}

void TKVLoadColorDialog::SelectType(DialogMessage& /*message*/) {
  PrepareColor();
  host::DeviceContext context = GetWindowDC();
  DrawLibColorList(context);
  CheckEnability();
}

// If "Red" and "Red0" are taken, the result is "Red1". The name is shortened by the number of
// digits before they are appended, so the digits survive even when the name fills the field.
// Deleted nodes still in the working list are compared too.
std::string TKVLoadColorDialog::UniqueName(const std::string& name) const {
  if (!NameUsed(working_, working_count_, name)) return name;
  for (int number = 0;; ++number) {
    const std::string digits = std::to_string(number);
    std::string candidate = FitField(name, kNameLength - digits.size()) + digits;
    if (!NameUsed(working_, working_count_, candidate)) return candidate;
  }
}

void TKVLoadColorDialog::AddButtonMsg(DialogMessage& /*message*/) {
  const std::vector<const VinylColorRecord*> colours =
      library_.ColoursOf(VendorIndex(), TypeIndex());
  const std::string vendor = ItemComboBox(kVendorItem)->GetString(VendorIndex());
  const std::string type = ItemComboBox(kTypeItem)->GetString(TypeIndex());
  for (std::int16_t row : library_list_.GetSelIndexes(library_list_.GetCount())) {
    // A selected row is used directly as an index here: the library list is filled in library
    // order, not reversed.
    if (row < 0 || static_cast<std::size_t>(row) >= colours.size()) continue;
    GrowColorNodeRecord(&working_, working_count_, &working_capacity_);
    // When the array could not grow, this colour is skipped and the nodes already added stay.
    if (working_count_ >= working_capacity_) continue;
    const VinylColorRecord& colour = *colours[row];
    ColorInfoNode node;
    node.palette_key = -1;
    // Each node is stored before the next row is handled, so two selected colours with the same
    // name also get different names.
    node.name = UniqueName(colour.name);
    node.colour = colour.colour;
    node.vendor = FitField(vendor, kVendorLength);
    node.type = FitField(type, kTypeLength);
    if (!colour.information.empty()) {
      // The reader joins part number and notes with this separator. Text without one is taken
      // whole as the part number and the notes stay empty.
      const std::size_t tab = colour.information.find(kInformationSeparator);
      node.part_number = FitField(colour.information.substr(0, tab), kPartNumberLength);
      if (tab != std::string::npos) {
        node.notes = FitField(colour.information.substr(tab + 1), kNotesLength);
      }
    }
    node.locked = false;
    node.state = NodeState::kNew;
    // Row 0 belongs to the highest node index: with 3 nodes the new one gets index 3, which turns
    // into row 0 of 4. The name is inserted before the node is moved from below.
    current_list_.InsertString(node.name, 0);
    working_[working_count_++] = std::move(node);
  }
  host::DeviceContext context = GetWindowDC();
  DrawCurrColorList(context);
  CheckEnability();
}

void TKVLoadColorDialog::RemoveButtonMsg(DialogMessage& /*message*/) {
  // The -1 means there is no node to follow, so the returned index is not needed.
  RemoveSelectedColours(current_list_, working_, working_count_, palette_count_, -1);
  host::DeviceContext context = GetWindowDC();
  DrawCurrColorList(context);
  CheckEnability();
}

void TKVLoadColorDialog::Ok(DialogMessage& message) {
  TKVGenericDialog::Ok(message);
  // Built aside and handed over whole, so that running out of memory leaves the caller's list.
  ColorNodes nodes = callers_nodes_;
  std::int16_t count = 0;
  std::int16_t capacity = callers_capacity_;
  // Deleted palette colours are copied as well, with their state, so the caller can see which ones
  // to drop.
  for (std::int16_t index = 0; index < working_count_; ++index) {
    GrowColorNodeRecord(&nodes, count, &capacity);
    if (count >= capacity) continue;
    nodes[count++] = working_[index];
  }
  // All copying that can throw is done by now. The swap and the two assignments put list, count
  // and capacity in place together.
  callers_nodes_.swap(nodes);
  callers_count_ = count;
  callers_capacity_ = capacity;
}

void TKVLoadColorDialog::WMChildResponse(DialogMessage& message) {
  TKVGenericDialog::WMChildResponse(message);
  if (message.lparam_low == host::child_source::kListBox) {
    // Runs before the marks are drawn and the buttons updated, so that both see the corrected
    // selection.
    if (message.wparam == 0) DeselectDeleted(current_list_, working_);
    host::DeviceContext context = GetWindowDC();
    if (message.wparam == 0 || message.wparam == host::kNotSelectionChange) {
      DrawCurrColorList(context);
    } else {
      DrawLibColorList(context);
    }
    CheckEnability();
  }
  DefaultProcessing(message);
}

void TKVLoadColorDialog::CheckEnability() {
  // Both buttons depend on a selection alone, so each handler that changes a list or its selection
  // calls this last.
  EnableControl(id::kAdd, library_list_.GetSelCount() > 0);
  EnableControl(id::kRemove, current_list_.GetSelCount() > 0);
}

void TKVLoadColorDialog::DrawCurrColorList(host::DeviceContext& context) const {
  DrawRowMarks(context, kCurrentColumn, current_list_, working_, working_count_);
}

void TKVLoadColorDialog::DrawLibColorList(host::DeviceContext& context) const {
  // The nodes are rebuilt for each drawing from the current choice. The reader stops at 32767
  // colours, so their number fits the 16-bit count below.
  const ColorNodes rows = AsNodes(library_.ColoursOf(VendorIndex(), TypeIndex()));
  DrawRowMarks(context, kLibraryColumn, library_list_, rows,
               static_cast<std::int16_t>(rows.size()));
}

void TKVLoadColorDialog::WMPaint(DialogMessage& message) {
  host::DeviceContext context = BeginPaint();
  DrawCurrColorList(context);
  DrawLibColorList(context);
  EndPaint(context);
  DefaultProcessing(message);
}

}  // namespace tormid::colours
