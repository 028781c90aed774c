// The controls of a module's dialog: texts, checks, rows, selections and positions, and the
// notifications that the user's changes send to the dialog.

#include <algorithm>

#include "host/dialogs.h"

namespace host {

namespace {

// A negative index fails here as surely as one past the end, so the -1 that means no selection
// needs no separate test by callers; with three rows only 0 to 2 pass.
bool InRange(int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

}  // namespace

// An edit starts empty whatever text its template carries; its text comes later, when the dialog
// shows the item bound to it.
TControl::TControl(TKVGenericDialog& dialog, const ControlTemplate& control)
    : dialog_(dialog),
      id_(control.id),
      kind_(control.kind),
      style_(control.style),
      place_(SetScaledRect(control.place.left, control.place.top, control.place.right,
                           control.place.bottom)),
      enabled_((control.style & control_style::kDisabled) == 0),
      text_(control.kind == ControlKind::kEdit ? std::string() : control.text) {}

// Setting the text already held sends nothing, which also ends the recursion when an edit's own
// handler writes the same text back. The new text is stored before the notifications, so handlers
// read the new value.
void TControl::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (kind_ != ControlKind::kEdit) return;
  dialog_.SendNotification(id_, notification::kEditUpdate);
  // Only an edit bound to an item sends the second message, which carries the item's index rather
  // than the control's id.
  if (const int item = dialog_.ItemOfControl(id_); item >= 0) {
    dialog_.SendChildResponse(child_source::kEdit, item);
  }
}

int TListBox::AddString(std::string row) { return InsertString(std::move(row), -1); }

// An index outside 0 to the row count appends: with three rows, -1 and 7 both become 3. rows_ and
// selected_ must grow and shrink together, since one index serves both.
int TListBox::InsertString(std::string row, int index) {
  if (index < 0 || static_cast<std::size_t>(index) > rows_.size()) index = GetCount();
  rows_.insert(rows_.begin() + index, std::move(row));
  selected_.insert(selected_.begin() + index, false);
  return index;
}

// Returns the number of rows left, or -1 for a row that does not exist.
int TListBox::DeleteString(int index) {
  if (!InRange(index, rows_.size())) return -1;
  rows_.erase(rows_.begin() + index);
  selected_.erase(selected_.begin() + index);
  // Deleting the last of three rows while it is the top row moves the top to 1. The inner max
  // keeps the upper bound at 0 for an emptied list, as clamp needs ordered bounds.
  top_ = std::clamp(top_, 0, std::max(0, GetCount() - 1));
  return GetCount();
}

void TListBox::ClearList() {
  rows_.clear();
  selected_.clear();
  top_ = 0;
}

std::string TListBox::GetString(int index) const {
  return InRange(index, rows_.size()) ? rows_[index] : std::string();
}

// Returns 0 when the row exists and -1 otherwise. Unlike UserSelect it sends the dialog no
// message.
int TListBox::SetSel(int index, bool selected) {
  if (!InRange(index, selected_.size())) return -1;
  if (selected && !HasStyle(control_style::kMultipleSelection)) {
    std::fill(selected_.begin(), selected_.end(), false);
  }
  selected_[index] = selected;
  return 0;
}

void TListBox::SetSelIndexes(std::span<const std::int16_t> rows, int count, bool select) {
  if (count < 0) {
    std::fill(selected_.begin(), selected_.end(), select);
    return;
  }
  // The count is cut to the rows really handed over; rows that are not in the list are skipped by
  // SetSel.
  const std::size_t n = std::min(rows.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < n; ++i) SetSel(rows[i], select);
}

int TListBox::GetSelCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// Rows come in ascending order, and a maximum of zero or less gives an empty result.
std::vector<std::int16_t> TListBox::GetSelIndexes(int maximum) const {
  std::vector<std::int16_t> rows;
  for (std::size_t row = 0; row < selected_.size() && static_cast<int>(rows.size()) < maximum;
       ++row) {
    if (selected_[row]) rows.push_back(static_cast<std::int16_t>(row));
  }
  return rows;
}

void TListBox::SetTopIndex(int index) {
  if (InRange(index, rows_.size())) top_ = index;
}

// The user's choice replaces the whole selection, so an empty span clears it and still reports to
// the dialog.
void TListBox::UserSelect(std::span<const int> rows) {
  std::fill(selected_.begin(), selected_.end(), false);
  for (int row : rows) {
    if (!InRange(row, selected_.size())) continue;
    selected_[row] = true;
    // A single-selection list takes the first valid row: of 9, 2, 1 in a list of five, row 2.
    if (!HasStyle(control_style::kMultipleSelection)) break;
  }
  if (HasStyle(control_style::kNotify)) {
    dialog().SendNotification(id(), notification::kListSelectionChange);
  }
  // This response goes out with or without kNotify; its item word is the list's offset from
  // kListBox, not its id.
  dialog().SendChildResponse(child_source::kListBox, id() - child_source::kListBox);
}

// The added flag lets a handler tell a scroll from a selection. The response is sent even when the
// top row was out of range and stayed as it was.
void TListBox::UserScroll(int top) {
  SetTopIndex(top);
  dialog().SendChildResponse(child_source::kListBox,
                             (id() - child_source::kListBox) | kNotSelectionChange);
}

int TKVComboBox::AddString(std::string row) {
  rows_.push_back(std::move(row));
  return GetCount() - 1;
}

void TKVComboBox::ClearList() {
  rows_.clear();
  selected_ = -1;
}

std::string TKVComboBox::GetString(int index) const {
  return InRange(index, rows_.size()) ? rows_[index] : std::string();
}

// -1 clears the selection; any other bad index leaves it alone and also returns -1.
int TKVComboBox::SetSelIndex(int index) {
  if (index == -1 || InRange(index, rows_.size())) {
    selected_ = index;
    return index;
  }
  return -1;
}

// The row is stored first, so both handlers read the new selection; choosing the row already
// selected notifies again.
void TKVComboBox::UserSelect(int row) {
  if (!InRange(row, rows_.size())) return;
  selected_ = row;
  dialog().SendNotification(id(), notification::kComboSelectionChange);
  dialog().SendNotification(id(), notification::kComboCloseUp);
}

// Bounds may come in either order: 10 and 0 give 0 to 10, and a position of 12 is then pulled back
// to 10.
void TKVScrollBar::SetRange(int minimum, int maximum) {
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
  SetPosition(position_);
}

void TKVScrollBar::SetPosition(int position) {
  position_ = std::clamp(position, minimum_, maximum_);
}

// The scroll code travels as an offset in the message key; only a thumb drag also uses wparam, as
// the position.
void TKVScrollBar::Notify(const DialogMessage& message) {
  switch (message.key - dialog_message::kChildNotification) {
    case kLineUp:
      LineUp();
      break;
    case kLineDown:
      LineDown();
      break;
    case kPageUp:
      PageUp();
      break;
    case kPageDown:
      PageDown();
      break;
    case kThumbTrack:
      ThumbTrack(message.wparam);
      break;
    default:
      break;
  }
}

// The position is clamped before the response goes out, so the handler sees the final value.
void TKVScrollBar::Move(int position) {
  SetPosition(position);
  dialog().SendChildResponse(child_source::kScrollBar, index());
}

}  // namespace host
