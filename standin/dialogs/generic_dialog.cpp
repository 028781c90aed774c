// The product's data-driven dialog: controls made from a template, items bound to them by kind,
// and messages handed through the response table.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "host/dialogs.h"
#include "host/messages.h"

namespace host {

namespace {

using item_control::kFirstCheckBox;
using item_control::kFirstComboBox;
using item_control::kFirstEdit;
using item_control::kFirstRadioButton;
using item_control::kFirstUnitField;
// The same label goes into the unit field of each item that has one; the number itself is not
// converted.
constexpr const char* kUnitText = "in";
/// A handler that keeps sending itself messages is cut off here rather than overflowing.
constexpr int kMaxMessageDepth = 64;
// Used when a timer action gives a number below 1.
constexpr int kDefaultTimerTicks = 1;

// PlayOnControl casts by kind without a check, so each kind must be built here as the class it is
// cast to there.
std::unique_ptr<TControl> MakeControl(TKVGenericDialog& dialog, const ControlTemplate& control) {
  switch (control.kind) {
    case ControlKind::kListBox:
      return std::make_unique<TListBox>(dialog, control);
    case ControlKind::kComboBox:
      return std::make_unique<TKVComboBox>(dialog, control);
    case ControlKind::kScrollBar:
      return std::make_unique<TKVScrollBar>(dialog, control);
    default:
      return std::make_unique<TControl>(dialog, control);
  }
}

std::string FormatNumber(double value, ItemValueType type) {
  if (type == ItemValueType::kShort || type == ItemValueType::kFlag) {
    return std::to_string(std::llround(value));
  }
  char buffer[64];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, so an untouched edit returns its value exactly through ParseNumber. It also ignores
  // the locale, so the decimal sign is always a point.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

/// The number that a text holds, blanks around it allowed; none for anything else.
std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars does not accept a leading plus sign, so it is taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12 mm" is no number. from_chars also reads "inf" and
  // "nan", which the finite test turns away.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

/// A 16-bit item keeps a whole number within its range.
double FitToType(double value, ItemValueType type) {
  // Rounding comes before the limits: -2.5 becomes -3 and 40000 becomes 32767. Values of other
  // types pass through unchanged.
  if (type != ItemValueType::kShort) return value;
  const double rounded = std::round(value);
  return std::clamp(rounded, double{std::numeric_limits<std::int16_t>::min()},
                    double{std::numeric_limits<std::int16_t>::max()});
}

/// A list box takes a selection of rows or a scroll to a top row.
bool PlayOnListBox(TListBox& list, const DialogAction& action) {
  // An empty row list is a valid selection and clears the list; other kinds of action return
  // false, so the caller can report that nothing took them.
  if (action.kind == DialogAction::Kind::kSelect) {
    list.UserSelect(action.rows);
  } else if (action.kind == DialogAction::Kind::kScroll) {
    list.UserScroll(static_cast<int>(action.number));
  } else {
    return false;
  }
  return true;
}

/// A combo box selects a row given by its place or, when set, by its text.
bool PlayOnComboBox(TKVComboBox& combo, const DialogAction& action) {
  // Stays -1 for an unknown text, an empty row list or an unsuitable kind of action, all of which
  // the range test below refuses.
  int row = -1;
  if (action.kind == DialogAction::Kind::kSelect && !action.rows.empty()) {
    row = action.rows.front();
  } else if (action.kind == DialogAction::Kind::kSet) {
    // The loop stops once row is set, so the first of several equal rows wins.
    for (int at = 0; at < combo.GetCount() && row < 0; ++at) {
      if (combo.GetString(at) == action.text) row = at;
    }
  }
  if (row < 0 || row >= combo.GetCount()) return false;
  combo.UserSelect(row);
  return true;
}

/// A scroll bar takes a scroll code, or when set a drag of its thumb, to a position.
bool PlayOnScrollBar(TKVScrollBar& bar, const DialogAction& action) {
  if (action.kind != DialogAction::Kind::kScroll && action.kind != DialogAction::Kind::kSet) {
    return false;
  }
  // A set action carries a position but no scroll code, so it is played as a thumb drag.
  const int code = action.kind == DialogAction::Kind::kSet ? TKVScrollBar::kThumbTrack
                                                           : static_cast<int>(action.scroll);
  // The action enters through Notify, as a scroll message would, so the bar does its own clamping
  // and reporting. The number matters only for a thumb drag.
  bar.Notify({ChildKey(code), static_cast<int>(action.number), 0, 0});
  return true;
}

}  // namespace

// The controls must exist before BindItems looks them up. The items remain the caller's, and
// TransferItems writes the results into them, so they must outlive the dialog.
TKVGenericDialog::TKVGenericDialog(TWindow* parent, const DialogTemplate& dialog_template,
                                   std::span<ItemDataInfo> items)
    : TWindow(parent), template_(dialog_template), items_(items) {
  for (const ControlTemplate& control : template_.controls) {
    controls_.push_back(MakeControl(*this, control));
  }
  BindItems();
}

TKVGenericDialog::~TKVGenericDialog() = default;

// Items find their controls by kind and order, not by name: an edit, a check box and another edit
// get kFirstEdit, kFirstCheckBox and kFirstEdit + 1. Reordering items of one kind therefore binds
// them to other controls.
void TKVGenericDialog::BindItems() {
  int edits = 0;
  int unit_fields = 0;
  int radio_buttons = 0;
  int check_boxes = 0;
  int combo_boxes = 0;
  for (const ItemDataInfo& item : items_) {
    Binding binding;
    switch (item.kind) {
      case ItemKind::kEdit:
        binding.control = kFirstEdit + edits++;
        if (item.type == ItemValueType::kDoubleWithUnit) {
          // Unit fields have their own count, so if only the second edit has a unit, it still gets
          // the first unit field.
          binding.unit_field = kFirstUnitField + unit_fields++;
        }
        break;
      case ItemKind::kRadioGroup:
        binding.control = kFirstRadioButton + radio_buttons;
        // A group uses one id for each button, so after a group of three the next one starts three
        // ids on. Even a group with no button count takes one id, which keeps groups from sharing
        // a start.
        radio_buttons += std::max(1, item.buttons);
        break;
      case ItemKind::kCheckBox:
        binding.control = kFirstCheckBox + check_boxes++;
        break;
      case ItemKind::kComboBox:
        binding.control = kFirstComboBox + combo_boxes++;
        break;
    }
    // A missing control is only traced. The binding is still stored, because bindings_ and items_
    // are read with the same index.
    if (Control(binding.control) == nullptr) {
      TraceText("dialog %s has no control %d for item %zu", template_.name.c_str(), binding.control,
                bindings_.size());
    }
    bindings_.push_back(binding);
  }
}

// Enabling is decided last, once every item has been shown, so it can depend on their values.
void TKVGenericDialog::SetupWindow() {
  for (int item = 0; item < item_count(); ++item) ShowItem(item);
  CheckEnability();
}

void TKVGenericDialog::ShowItem(int item) {
  const ItemDataInfo& info = items_[item];
  const Binding& binding = bindings_[item];
  // Zero marks an item without a unit field.
  if (binding.unit_field != 0) {
    if (TControl* unit = Control(binding.unit_field)) unit->SetText(kUnitText);
  }
  if (info.kind == ItemKind::kComboBox) {
    if (TKVComboBox* combo = ItemComboBox(item)) {
      // Clearing first keeps the rows from doubling when the dialog is set up again, and leaves no
      // selection if the item's number fits no row.
      combo->ClearList();
      for (const std::string& row : info.rows) combo->AddString(row);
      combo->SetSelIndex(static_cast<int>(info.number));
    }
    return;
  }
  if (info.type == ItemValueType::kText) {
    SetItemValue(item, info.text);
  } else {
    SetItemValue(item, info.number);
  }
}

// Handlers may change controls, whose notifications come back here, so calls nest; depth_ counts
// the levels still open.
void TKVGenericDialog::Dispatch(DialogMessage& message) {
  if (depth_ >= kMaxMessageDepth) {
    TraceText("dialog %s: message 0x%X dropped, handlers nested too deeply", template_.name.c_str(),
              static_cast<unsigned>(message.key));
    return;
  }
  ++depth_;
  // The first entry with the key wins and replaces the default processing. A handler registered
  // for the OK command must therefore call Ok itself if the dialog is to close.
  const auto entry = std::find_if(responses_.begin(), responses_.end(),
                                  [&](const Response& r) { return r.key == message.key; });
  if (entry != responses_.end()) {
    // A copy: the handler may register no more, but it must survive whatever it starts.
    const auto handler = entry->handler;
    handler(message);
  } else {
    DefaultProcessing(message);
  }
  --depth_;
}

// Only the OK and Cancel commands have a default; other messages without a handler are dropped.
void TKVGenericDialog::DefaultProcessing(DialogMessage& message) {
  if (message.key == CommandKey(kIdOk)) {
    Ok(message);
  } else if (message.key == CommandKey(kIdCancel)) {
    Cancel(message);
  }
}

// The items are written before the dialog ends, so they hold the results when the caller sees
// kIdOk. Cancel skips the transfer, and the items keep their values.
void TKVGenericDialog::Ok(DialogMessage& /*message*/) {
  TransferItems();
  EndDialog(kIdOk);
}

void TKVGenericDialog::Cancel(DialogMessage& /*message*/) { EndDialog(kIdCancel); }

// DefaultProcessing does not call this, so a child response without a registered handler has no
// effect.
void TKVGenericDialog::WMChildResponse(DialogMessage& /*message*/) {}

// Text edits fill the item's text and all others its number. An edit whose text is no number
// leaves the old number in place and does not stop the dialog from closing.
void TKVGenericDialog::TransferItems() {
  for (int item = 0; item < item_count(); ++item) {
    ItemDataInfo& info = items_[item];
    if (info.kind == ItemKind::kEdit && info.type == ItemValueType::kText) {
      info.text = GetItemText(item);
    } else if (const auto value = GetItemValue(item)) {
      // The limits are applied to the item only: a short edit may still show 40000 while 32767 is
      // stored.
      info.number = FitToType(*value, info.type);
    } else {
      TraceText("dialog %s: item %d holds no number, keeps %g", template_.name.c_str(), item,
                info.number);
    }
  }
}

// Each kind is reduced to one number: an edit's parsed text, 1 or 0 for a check box, the row index
// of a combo box, the place of the checked button in a radio group. None means a bad item, a
// missing control or a text that is no number.
std::optional<double> TKVGenericDialog::GetItemValue(int item) const {
  if (item < 0 || item >= item_count()) return std::nullopt;
  const Binding& binding = bindings_[item];
  TControl* control = Control(binding.control);
  if (control == nullptr) return std::nullopt;
  switch (items_[item].kind) {
    case ItemKind::kEdit:
      return ParseNumber(control->text());
    case ItemKind::kCheckBox:
      return control->checked() ? 1.0 : 0.0;
    case ItemKind::kComboBox:
      return ItemComboBox(item)->GetSelIndex();
    case ItemKind::kRadioGroup:
      // Buttons count from 0 and the first checked one wins; a group with none checked gives -1.
      for (int button = 0; button < items_[item].buttons; ++button) {
        if (TControl* at = Control(binding.control + button); at && at->checked()) return button;
      }
      return -1.0;
  }
  return std::nullopt;
}

std::string TKVGenericDialog::GetItemText(int item) const {
  if (item < 0 || item >= item_count()) return {};
  const ItemDataInfo& info = items_[item];
  TControl* control = Control(bindings_[item].control);
  if (control == nullptr) return {};
  // The raw text is returned, even where GetItemValue would find no number in it.
  if (info.kind == ItemKind::kEdit) return control->text();
  if (info.kind == ItemKind::kComboBox) {
    const TKVComboBox* combo = ItemComboBox(item);
    // With nothing selected the index is -1, for which GetString gives an empty text.
    return combo->GetString(combo->GetSelIndex());
  }
  const auto value = GetItemValue(item);
  return value ? FormatNumber(*value, info.type) : std::string();
}

// An edit is set through SetText, so a changed value notifies the dialog just as typing would; a
// handler that sets its own item relies on the equal-text test there to stop.
void TKVGenericDialog::SetItemValue(int item, double value) {
  if (item < 0 || item >= item_count()) return;
  const ItemDataInfo& info = items_[item];
  const Binding& binding = bindings_[item];
  TControl* control = Control(binding.control);
  if (control == nullptr) return;
  switch (info.kind) {
    case ItemKind::kEdit:
      control->SetText(FormatNumber(value, info.type));
      break;
    case ItemKind::kCheckBox:
      control->SetCheck(value != 0.0);
      break;
    case ItemKind::kComboBox:
      // A row that does not exist leaves the present selection; -1 clears it.
      ItemComboBox(item)->SetSelIndex(static_cast<int>(value));
      break;
    case ItemKind::kRadioGroup:
      for (int button = 0; button < info.buttons; ++button) {
        if (TControl* at = Control(binding.control + button)) {
          // One pass checks the chosen button and clears the others, so a value outside the group,
          // such as -1, clears them all.
          at->SetCheck(button == static_cast<int>(value));
        }
      }
      break;
  }
}

// For anything but an edit the text must be a number: "2" selects the third row of a combo box,
// while the wording of a row is ignored.
void TKVGenericDialog::SetItemValue(int item, std::string_view text) {
  if (item < 0 || item >= item_count()) return;
  if (items_[item].kind == ItemKind::kEdit) {
    if (TControl* control = Control(bindings_[item].control)) control->SetText(std::string(text));
    return;
  }
  if (const auto value = ParseNumber(text)) SetItemValue(item, *value);
}

// The pointer stays owned by the dialog and must not be deleted or outlive it. An unknown id gives
// null, which callers have to test.
TControl* TKVGenericDialog::Control(int id) const {
  for (const auto& control : controls_) {
    if (control->id() == id) return control.get();
  }
  return nullptr;
}

// Null when the id is unknown or belongs to another kind of control, as dynamic_cast passes a null
// pointer through.
TListBox* TKVGenericDialog::CreateListBoxObject(int id) const {
  return dynamic_cast<TListBox*>(Control(id));
}

TKVScrollBar* TKVGenericDialog::ScrollBarObject(int id) const {
  return dynamic_cast<TKVScrollBar*>(Control(id));
}

TKVComboBox* TKVGenericDialog::ItemComboBox(int item) const {
  if (item < 0 || item >= item_count() || items_[item].kind != ItemKind::kComboBox) return nullptr;
  return dynamic_cast<TKVComboBox*>(Control(bindings_[item].control));
}

// A radio group answers for all its buttons: with three buttons from id 20, ids 20 to 22 lead to
// the same item. Controls bound to no item give -1.
int TKVGenericDialog::ItemOfControl(int id) const {
  for (int item = 0; item < item_count(); ++item) {
    const Binding& binding = bindings_[item];
    const int buttons = items_[item].kind == ItemKind::kRadioGroup ? items_[item].buttons : 1;
    if (id >= binding.control && id < binding.control + buttons) return item;
  }
  return -1;
}

void TKVGenericDialog::EnableControl(int id, bool enabled) {
  if (TControl* control = Control(id)) control->Enable(enabled);
}

// Nothing is sent once the dialog has stopped running, so a handler that ends it and then changes
// a control starts no further handlers.
void TKVGenericDialog::SendNotification(int control, int code) {
  if (!is_running()) return;
  DialogMessage message{CommandKey(control), control, 0, code};
  Dispatch(message);
}

void TKVGenericDialog::SendChildResponse(int source, int item_word) {
  if (!is_running()) return;
  DialogMessage message{dialog_message::kChildResponse, item_word, source, 0};
  Dispatch(message);
}

// No clock runs behind this: the interval is only traced, and ticks come from timer actions in
// Play. Setting a timer again does not list it twice.
bool TKVGenericDialog::SetTimer(int id, int milliseconds) {
  TraceText("dialog %s: timer %d every %d ms", template_.name.c_str(), id, milliseconds);
  if (!HasTimer(id)) timers_.push_back(id);
  return true;
}

void TKVGenericDialog::KillTimer(int id) { std::erase(timers_, id); }

bool TKVGenericDialog::HasTimer(int id) const {
  return std::find(timers_.begin(), timers_.end(), id) != timers_.end();
}

// Resetting the end flag and result lets the same dialog object be run again.
void TKVGenericDialog::Create(int handle) {
  ended_ = false;
  result_ = 0;
  set_handle(handle);
}

void TKVGenericDialog::Destroy() {
  timers_.clear();
  set_handle(0);
}

// The first result stands; a later call, such as a cancel after OK, changes nothing. The handle
// stays until Destroy.
void TKVGenericDialog::EndDialog(int result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  timers_.clear();
}

// Returns whether the action was taken, not whether it changed anything; click and timer actions
// skip the control lookup below.
bool TKVGenericDialog::Play(const DialogAction& action) {
  if (!is_running()) return false;
  switch (action.kind) {
    case DialogAction::Kind::kClick: {
      DialogMessage click{dialog_message::kLButtonDown, 0, static_cast<int>(action.point.x),
                          static_cast<int>(action.point.y)};
      Dispatch(click);
      return true;
    }
    case DialogAction::Kind::kTimer: {
      if (!HasTimer(action.control)) return false;
      const int ticks = action.number >= 1.0 ? static_cast<int>(action.number) : kDefaultTimerTicks;
      // A tick's handler may kill the timer or end the dialog, so both are tested before each
      // tick: a number of 3 gives at most three ticks.
      for (int tick = 0; tick < ticks && HasTimer(action.control) && is_running(); ++tick) {
        DialogMessage timer{dialog_message::kTimer, action.control, 0, 0};
        Dispatch(timer);
      }
      return true;
    }
    case DialogAction::Kind::kColour:
      return false;
    default:
      break;
  }
  TControl* control = Control(action.control);
  // A disabled control refuses the action, as it would refuse a user.
  if (control == nullptr || !control->enabled()) return false;
  return PlayOnControl(*control, action);
}

bool TKVGenericDialog::PlayOnControl(TControl& control, const DialogAction& action) {
  using Kind = DialogAction::Kind;
  switch (control.kind()) {
    case ControlKind::kEdit:
      if (action.kind != Kind::kSet) return false;
      // SetText sends the edit's notifications itself, so none is sent here; setting the same text
      // counts as taken but stays silent.
      control.SetText(action.text);
      return true;
    case ControlKind::kButton:
      if (action.kind != Kind::kPress) return false;
      SendNotification(control.id(), notification::kButtonClicked);
      return true;
    case ControlKind::kCheckBox:
      if (action.kind == Kind::kPress) {
        // The check changes before the notification, so the handler reads the new state.
        control.SetCheck(!control.checked());
      } else if (action.kind == Kind::kSet) {
        control.SetCheck(action.number != 0.0);
      } else {
        return false;
      }
      SendNotification(control.id(), notification::kButtonClicked);
      return true;
    case ControlKind::kRadioButton:
      if (action.kind != Kind::kPress && action.kind != Kind::kSelect) return false;
      PressRadioButton(control);
      return true;
    case ControlKind::kListBox:
      return PlayOnListBox(static_cast<TListBox&>(control), action);
    case ControlKind::kComboBox:
      return PlayOnComboBox(static_cast<TKVComboBox&>(control), action);
    case ControlKind::kScrollBar:
      return PlayOnScrollBar(static_cast<TKVScrollBar&>(control), action);
    case ControlKind::kStatic:
      return false;
  }
  return false;
}

// Within a group the press is turned into a value, so that SetItemValue also clears the other
// buttons: id 22 in a group starting at 20 sets value 2.
void TKVGenericDialog::PressRadioButton(TControl& button) {
  const int item = ItemOfControl(button.id());
  if (item >= 0) {
    SetItemValue(item, button.id() - bindings_[item].control);
  } else {
    // A button that belongs to no item has no known group, so it is checked and its neighbours are
    // left alone.
    button.SetCheck(true);
  }
  SendNotification(button.id(), notification::kButtonClicked);
}

}  // namespace host
