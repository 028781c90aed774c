#pragma once
// Dialogs. The host's own option dialogs fill in their values and accept, or are cancelled and
// write nothing. A module's own dialogs are TKVGenericDialog objects: controls without pixels
// that keep their texts, rows, selections and positions, built from a template and driven by
// messages through a response table, as a window system would drive them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/entity.h"
#include "host/params/centerline.h"
#include "host/params/outline.h"
#include "host/params/panel_setup.h"
#include "host/params/round_corner.h"
#include "host/params/trapping.h"
#include "host/params/vectorize.h"
#include "host/point_input.h"
#include "host/windowing.h"

namespace host {

inline constexpr std::size_t kTabStopCount = 10;

/// The tab stops of a text import: each width is the distance from the stop before (the first
/// from the line's start), in inches; and the text-import option word.
struct TabStopsSettings {
  int import_option = 0;
  std::array<double, kTabStopCount> widths{};
};

/// The angle prompt (degrees), showing `angle`; the angle accepted, none when cancelled.
std::optional<double> AskAngle(double angle);

/// False when the user cancelled; the settings are then unchanged.
bool RunTabStopsDialog(TabStopsSettings& settings);

/// The automatic panel layout: what to cover (0 the drawing, 1 each colour layer, 2 the
/// drawing as well) and the margin round it. False when cancelled.
bool RunAutoPanelDialog(int& choice, double& margin);
/// The registration mark's style, as the index of its radio button, and its size. 0 when
/// cancelled.
int RunRegMarkDialog(int& radio_index, double& size);
bool RunPlotterSetupDialog(PanelSetupParams& setup);
/// The outline options of the outline and inline commands, in the command's own record.
/// False when cancelled.
bool RunOutlineDialog(OutlineParams& params);
bool RunDeviceSetupDialog(PanelSetupParams& setup);
/// The trapping options in the command's own record; `colour_names` holds every palette
/// entry's name followed by "|". False when cancelled.
/// The Vectorize options: the record as the user leaves it; false when cancelled.
bool RunVectorizeDialog(int frame_window, VectorizeParams& params, int setting);
/// The Centerlining options: the record as the user leaves it; false when cancelled.
bool RunCenterliningDialog(int frame_window, CenterlineParams& params, int setting);

bool RunTrappingDialog(int frame_window, TrappingParams& params, const std::string& colour_names,
                       int setting);
/// The file to save or open; none when cancelled. `filter` is "Name (*.ext)|*.ext|".
std::optional<std::filesystem::path> RunSaveFileDialog(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& initial_name);
std::optional<std::filesystem::path> RunOpenFileDialog(const std::string& title,
                                                       const std::string& filter);
/// The Difference option: whether the cutter stays (non-zero) or goes with the subject.
/// False when cancelled; the word is then unchanged.
bool RunDifferenceDialog(int frame_window, std::int16_t& keep_cutter);
/// The round corner options in the command's own record: how the radius is given and the
/// stored radius. False when cancelled; the record is then unchanged.
bool RunRoundCornerDialog(int frame_window, RoundCornerParams& params);
/// The mode word of the align commands: how a node moves onto the line. False when cancelled;
/// the word is then unchanged.
bool RunAlignDialog(int frame_window, std::int16_t& mode);

// ---------------------------------------------------------------------------------------------
// Messages of a module's dialog. A response table is keyed by the window message as it is, by
// kControlNotification + id for a control's notification, by kChildNotification + code for a
// child control's own notification, and by kChildResponse for the product's child response.

namespace dialog_message {
inline constexpr int kSetRedraw = 0x000B;
inline constexpr int kPaint = 0x000F;
inline constexpr int kDrawItem = 0x002B;
inline constexpr int kTimer = 0x0113;
inline constexpr int kHScroll = 0x0114;  // wparam names the scroll bar
inline constexpr int kLButtonDown = 0x0201;
inline constexpr int kChildResponse = 0x5104;
inline constexpr int kControlNotification = 0x8000;
inline constexpr int kChildNotification = 0x9000;
}  // namespace dialog_message

constexpr int CommandKey(int control) { return dialog_message::kControlNotification + control; }
constexpr int ChildKey(int code) { return dialog_message::kChildNotification + code; }

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

/// Notification codes, carried in DialogMessage::lparam_high of a control notification.
namespace notification {
inline constexpr int kButtonClicked = 0;
inline constexpr int kListSelectionChange = 1;
inline constexpr int kComboSelectionChange = 1;
inline constexpr int kComboCloseUp = 8;
inline constexpr int kEditUpdate = 0x0400;  // EN_UPDATE
}  // namespace notification

/// The child response names its source in lparam_low and the item in wparam: the item index of
/// an edit, the list box's id minus 600, the scroll bar's id minus 800.
namespace child_source {
inline constexpr int kEdit = 100;
inline constexpr int kListBox = 600;
inline constexpr int kScrollBar = 800;
}  // namespace child_source
/// Set in a list box's item word for a report that is not a change of selection (a scroll).
inline constexpr int kNotSelectionChange = 0x8000;

/// What an owner-drawn control's WM_DRAWITEM asks for, in DialogMessage::lparam_low; wparam
/// names the control.
namespace draw_item_action {
inline constexpr int kDrawEntire = 1;
inline constexpr int kSelect = 2;
inline constexpr int kFocus = 4;
}  // namespace draw_item_action

struct DialogMessage {
  int key = 0;  // the message, or the notification's key as above
  int wparam = 0;
  int lparam_low = 0;
  int lparam_high = 0;
};

// ---------------------------------------------------------------------------------------------
// Templates: which controls a dialog has. The modules keep theirs among their resources.

enum class ControlKind {
  kStatic,
  kEdit,
  kButton,
  kCheckBox,
  kRadioButton,
  kListBox,
  kComboBox,
  kScrollBar
};

namespace control_style {
inline constexpr unsigned kDefaultButton = 0x01;
inline constexpr unsigned kMultiLine = 0x02;
inline constexpr unsigned kNotify = 0x04;             // a list box that reports its selection
inline constexpr unsigned kMultipleSelection = 0x08;  // multiple and extended selection
inline constexpr unsigned kDropDownList = 0x10;
inline constexpr unsigned kDisabled = 0x20;
inline constexpr unsigned kOwnerDraw = 0x40;
}  // namespace control_style

/// A rectangle in a dialog, right and bottom exclusive.
struct DialogRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ControlTemplate {
  ControlKind kind = ControlKind::kStatic;
  int id = 0;
  std::string text;
  unsigned style = 0;
  DialogRect place{};  // in design units; only owner-drawn controls need it
};

struct DialogTemplate {
  std::string name;
  std::string caption;
  std::vector<ControlTemplate> controls;
  DialogRect place{};  // in design units
};

// ---------------------------------------------------------------------------------------------
// Items: the controls that the generic dialog fills from values and reads back on OK. Items
// take control ids by kind, in item order: the n-th edit item is control 100 + n (a double
// with unit also has the unit field 200 + m), the buttons of radio groups count on from 300,
// check boxes from 400 and combo boxes from 700.

/// The first control id of each kind of item.
namespace item_control {
inline constexpr int kFirstEdit = 100;
inline constexpr int kFirstUnitField = 200;
inline constexpr int kFirstRadioButton = 300;
inline constexpr int kFirstCheckBox = 400;
inline constexpr int kFirstComboBox = 700;
}  // namespace item_control

enum class ItemKind : int { kEdit = 1, kRadioGroup = 2, kCheckBox = 3, kComboBox = 7 };
enum class ItemValueType : int { kFlag = 1, kShort = 2, kDoubleWithUnit = 5, kText = 8 };

/// A caller's variable that gives an item its first value, or receives the value read back.
using ItemVariable =
    std::variant<std::monostate, bool*, std::int16_t*, int*, double*, std::string*>;

struct ItemDataInfo {
  ItemKind kind = ItemKind::kEdit;
  ItemValueType type = ItemValueType::kText;
  int buttons = 1;                // of a radio group
  std::vector<std::string> rows;  // of a combo box
  double number = 0.0;            // every value but text: a flag, a number, a button or a row index
  std::string text;               // a text value
};

/// Describes one control and takes its first value from the variable (none: 0 or empty).
void InitItemData(ItemDataInfo& item, ItemKind kind, ItemValueType type,
                  ItemVariable variable = {});
/// Describes a radio group of `buttons` buttons; the value is the checked button's index.
void InitItemDataPair(ItemDataInfo& item, int buttons, ItemValueType type, ItemVariable variable);
/// Describes a combo box from a list text whose rows each end with "@", and its selected row.
void InitItemDataList(ItemDataInfo& item, std::string_view list_text, int selected);
/// The same from rows that are taken whole, whatever characters they hold.
void InitItemDataList(ItemDataInfo& item, std::vector<std::string> rows, int selected);
/// Copies the value that OK read back into the variable.
void ReadItemData(const ItemDataInfo& item, ItemVariable variable);

// ---------------------------------------------------------------------------------------------
// Windows and controls.

class TKVGenericDialog;

/// A window object. A dialog has a window handle only while it runs.
class TWindow {
 public:
  explicit TWindow(TWindow* parent = nullptr) : parent_(parent) {}
  virtual ~TWindow() = default;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindow* parent() const { return parent_; }
  int handle() const { return handle_; }

 protected:
  void set_handle(int handle) { handle_ = handle; }

 private:
  TWindow* parent_;
  int handle_ = 0;
};

/// One control of a dialog, made from its template line.
class TControl {
 public:
  TControl(TKVGenericDialog& dialog, const ControlTemplate& control);
  virtual ~TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  int id() const { return id_; }
  ControlKind kind() const { return kind_; }
  bool HasStyle(unsigned style) const { return (style_ & style) != 0; }
  /// Where the template puts the control, in pixels.
  const DialogRect& place() const { return place_; }
  bool enabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }

  /// The text of an edit, button or static; setting an edit's text to a new one notifies the
  /// dialog (EN_UPDATE, and the child response when the edit is an item).
  const std::string& text() const { return text_; }
  void SetText(std::string text);

  /// Check boxes and radio buttons.
  bool checked() const { return checked_; }
  void SetCheck(bool checked) { checked_ = checked; }

 protected:
  TKVGenericDialog& dialog() const { return dialog_; }

 private:
  TKVGenericDialog& dialog_;
  int id_;
  ControlKind kind_;
  unsigned style_;
  DialogRect place_;
  bool enabled_;
  std::string text_;
  bool checked_ = false;
};

/// A list box: rows, each selected or not, and the first visible row. Row calls with a row
/// out of range do nothing and answer -1.
class TListBox : public TControl {
 public:
  using TControl::TControl;

  int GetCount() const { return static_cast<int>(rows_.size()); }
  /// Appends the row; gives its index.
  int AddString(std::string row);
  /// Inserts the row before `index`, or last for -1; gives its index.
  int InsertString(std::string row, int index);
  int DeleteString(int index);
  void ClearList();
  std::string GetString(int index) const;

  int SetSel(int index, bool selected);
  /// Selects or deselects the rows named; a count of -1 means every row.
  void SetSelIndexes(std::span<const std::int16_t> rows, int count, bool select);
  int GetSelCount() const;
  /// The selected rows in order, at most `maximum` of them.
  std::vector<std::int16_t> GetSelIndexes(int maximum) const;
  int GetTopIndex() const { return top_; }
  void SetTopIndex(int index);

  /// What the user does: selects exactly these rows (of a single-selection list, the first),
  /// or scrolls; the dialog is told.
  void UserSelect(std::span<const int> rows);
  void UserScroll(int top);

 private:
  std::vector<std::string> rows_;
  std::vector<bool> selected_;
  int top_ = 0;
};

/// A drop-down list of rows with one selected row (-1 for none).
class TKVComboBox : public TControl {
 public:
  using TControl::TControl;

  int GetCount() const { return static_cast<int>(rows_.size()); }
  int AddString(std::string row);
  void ClearList();
  std::string GetString(int index) const;
  int GetSelIndex() const { return selected_; }
  /// -1 deselects; a row out of range does nothing and answers -1.
  int SetSelIndex(int index);

  /// What the user does: picks a row; the dialog is told the selection changed and the list
  /// closed up.
  void UserSelect(int row);

 private:
  std::vector<std::string> rows_;
  int selected_ = -1;
};

/// The product's scroll bar: a position within a range. Its own notifications (line and page
/// steps, the thumb) move it and send the child response with its index, the id minus 800.
class TKVScrollBar : public TControl {
 public:
  enum Code : int { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbTrack = 5 };
  static constexpr int kPageStep = 10;

  using TControl::TControl;

  int index() const { return id() - child_source::kScrollBar; }
  int position() const { return position_; }
  void SetRange(int minimum, int maximum);
  /// Clamped into the range.
  void SetPosition(int position);
  /// Its own notifications, kChildNotification + code; the thumb goes to `wparam`.
  void Notify(const DialogMessage& message);

  void LineUp() { Move(position_ - 1); }
  void LineDown() { Move(position_ + 1); }
  void PageUp() { Move(position_ - kPageStep); }
  void PageDown() { Move(position_ + kPageStep); }
  void ThumbTrack(int position) { Move(position); }

 private:
  void Move(int position);
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Painting. There are no pixels: what a dialog paints is only recorded, for tests.

struct DeviceContext {
  int window = 0;
};

/// Design units to pixels; the stand-in's screen has one pixel to the unit.
int ScaleX(int units);
int ScaleY(int units);
DialogRect SetScaledRect(int left, int top, int right, int bottom);
void FillRectColor(DeviceContext& context, const DialogRect& rect, Rgb colour);
/// The rectangle's outline in the selected pen.
void FrameRectangle(DeviceContext& context, const DialogRect& rect);
/// Inverts the rectangle's pixels; twice gives them back.
void InvertRect(DeviceContext& context, const DialogRect& rect);
/// Draws a loaded icon with its top left corner at (x, y); nothing for no icon.
void DrawIcon(DeviceContext& context, int x, int y, IconHandle icon);
/// Draws a bitmap resource of the module with its top left corner at (x, y).
void DrawBitmapResource(DeviceContext& context, std::string_view name, int x, int y);

// ---------------------------------------------------------------------------------------------

/// The data-driven dialog of the product: controls from a template, items bound to some of
/// them, and a response table. Whatever has no entry in the table gets the default processing:
/// OK transfers the items and ends the dialog with IDOK, Cancel ends it with IDCANCEL.
class TKVGenericDialog : public TWindow {
 public:
  TKVGenericDialog(TWindow* parent, const DialogTemplate& dialog_template,
                   std::span<ItemDataInfo> items);
  ~TKVGenericDialog() override;

  const DialogTemplate& dialog_template() const { return template_; }
  /// The class-name slot.
  virtual std::string ClassName() const { return "TKVGenericDialog"; }
  /// Called once the window exists: fills the item controls from the items, then enables.
  virtual void SetupWindow();
  /// Enables and disables controls as the dialog's state requires.
  virtual void CheckEnability() {}

  /// Hands a message to its entry of the response table, else to DefaultProcessing.
  void Dispatch(DialogMessage& message);
  void DefaultProcessing(DialogMessage& message);
  /// Reads the controls into the items and ends the dialog with IDOK.
  void Ok(DialogMessage& message);
  void Cancel(DialogMessage& message);
  /// The base handling of the child response: nothing beyond the default processing.
  void WMChildResponse(DialogMessage& message);

  /// The value of an item while the dialog runs: its number, button or row, or the number in
  /// an edit's text; none when the text holds no number.
  std::optional<double> GetItemValue(int item) const;
  std::string GetItemText(int item) const;
  void SetItemValue(int item, double value);
  void SetItemValue(int item, std::string_view text);
  int item_count() const { return static_cast<int>(items_.size()); }

  TControl* Control(int id) const;
  TListBox* CreateListBoxObject(int id) const;
  TKVScrollBar* ScrollBarObject(int id) const;
  /// The combo box of an item, or null.
  TKVComboBox* ItemComboBox(int item) const;
  /// The item that a control belongs to, or -1.
  int ItemOfControl(int id) const;
  void EnableControl(int id, bool enabled);

  /// Sends a control notification, or the child response, to this dialog.
  void SendNotification(int control, int code);
  void SendChildResponse(int source, int item_word);

  bool SetTimer(int id, int milliseconds);
  void KillTimer(int id);
  bool HasTimer(int id) const;

  DeviceContext BeginPaint() const { return {handle()}; }
  void EndPaint(DeviceContext&) const {}
  DeviceContext GetWindowDC() const { return {handle()}; }

  // The life of the window, as the module object's ExecDialog runs it.
  void Create(int handle);
  void Destroy();
  bool is_running() const { return handle() != 0 && !ended_; }
  void EndDialog(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }
  /// Plays one user action on a control; false when no enabled control could take it.
  bool Play(const DialogAction& action);

 protected:
  template <class Dialog>
  void Respond(int key, void (Dialog::*handler)(DialogMessage&)) {
    responses_.push_back({key, [this, handler](DialogMessage& message) {
                            (static_cast<Dialog*>(this)->*handler)(message);
                          }});
  }

 private:
  struct Binding {
    int control = 0;  // the edit, first radio button, check box or combo box
    int unit_field = 0;
  };
  struct Response {
    int key = 0;
    std::function<void(DialogMessage&)> handler;
  };
  void BindItems();
  void ShowItem(int item);
  void TransferItems();
  bool PlayOnControl(TControl& control, const DialogAction& action);
  void PressRadioButton(TControl& button);

  const DialogTemplate& template_;
  std::span<ItemDataInfo> items_;
  std::vector<Binding> bindings_;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<Response> responses_;
  std::vector<int> timers_;
  bool ended_ = false;
  int result_ = 0;
  int depth_ = 0;
};

}  // namespace host
