/*
 * Runs the modal options dialog and keeps the type list, the icon strip and the type scroll bar on
 * one chosen type. The list's item value is what gets read on OK, while drawing takes the type
 * from type_bar_, so a handler that changes one sets the other before it draws. highlighted_ and
 * first_column_ record what was last drawn, and the scroll handler compares against them to skip
 * needless repaints. Type numbers run from 1 to 26 outside the dialog and from 0 to 25 inside it;
 * RunDistortOptions converts both ways.
 */
#include "kelvra/distortion/distort_options_dialog.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/messages.h"
#include "host/windowing.h"
#include "kelvra/kernel/module.h"
#include "kelvra/resources/distortion_dialogs.h"

namespace kelvra {

namespace {

namespace id = resources::distortion_control;
using host::CommandKey;
using host::DialogMessage;
using host::DialogRect;

constexpr int kIconRows = 3;
// Icons of 32 units stand 36 apart, which leaves a gap of 4 between neighbours; the fifth shown
// column starts at 24 + 4 * 36 = 168.
constexpr int kIconPitch = 36;
constexpr int kIconSize = 32;
constexpr int kIconLeft = 24;
constexpr int kIconTop = 52;
// The furthest scroll position: with 9 columns and 5 shown, position 4 shows columns 4 to 8. It
// has to change together with columns_ and kColumnsShown.
constexpr int kLastStripColumn = 4;
constexpr int kLastTypeIndex = TKVDistortDialog::kTypeCount - 1;
/// The strip's area and the part of it where a click picks an icon.
constexpr DialogRect kStripArea{20, 48, 204, 160};
constexpr DialogRect kClickArea{24, 52, 196, 152};
constexpr DialogRect kPictureFrame{220, 60, 380, 160};
constexpr int kVerticalOnlyTop = 190;
constexpr int kBothDirectionsTop = 255;
constexpr int kDirectionPicturesLeft = 40;
// The timer number also carries the direction: WMTimer steps back for the left one and forward for
// the right one.
constexpr int kLeftArrowTimer = 0;
constexpr int kRightArrowTimer = 1;
constexpr host::Rgb kWhite{255, 255, 255};

constexpr int kEnvelopeNamesString = 8003;
constexpr int kMoreEnvelopeNamesString = 8004;
constexpr int kDirectionButtons = 2;

// Turns a missing control into an exception, because the dialog keeps its bars as references,
// which cannot be null. It runs in the constructor's initializer list, so a template without
// either bar yields no dialog at all.
host::TKVScrollBar& BarOf(const host::TKVGenericDialog& dialog, int control) {
  host::TKVScrollBar* bar = dialog.ScrollBarObject(control);
  if (bar == nullptr) throw std::logic_error("the distortion template lacks a scroll bar");
  return *bar;
}

// The same name serves the small icon and the large bitmap of a type; the loading call decides
// which kind of resource is meant.
std::string TypePictureName(int type_index) {
  char name[16];
  std::snprintf(name, sizeof name, resources::kTypePictureFormat, type_index);
  return name;
}

DialogRect Scaled(const DialogRect& rect) {
  return host::SetScaledRect(rect.left, rect.top, rect.right, rect.bottom);
}

// Right and bottom edges are excluded, so offsets from the left and top stay below the width and
// height.
bool Contains(const DialogRect& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

TKVDistortDialog::TKVDistortDialog(host::TWindow* parent, std::span<host::ItemDataInfo> items)
    : TKVGenericDialog(parent, resources::DistortionTemplate(), items),
      type_bar_(BarOf(*this, id::kTypeBar)),
      strip_bar_(BarOf(*this, id::kStripBar)) {
  Respond(CommandKey(id::kTypeCombo), &TKVDistortDialog::CheckType);
  Respond(host::dialog_message::kLButtonDown, &TKVDistortDialog::WMLButtonDown);
  Respond(host::dialog_message::kDrawItem, &TKVDistortDialog::WMDrawItem);
  Respond(host::dialog_message::kTimer, &TKVDistortDialog::WMTimer);
  Respond(CommandKey(id::kLeftArrow), &TKVDistortDialog::LeftLoop);
  Respond(CommandKey(id::kRightArrow), &TKVDistortDialog::RightLoop);
  Respond(host::dialog_message::kPaint, &TKVDistortDialog::WMPaint);
  Respond(host::dialog_message::kChildResponse, &TKVDistortDialog::WMChildResponse);
}

// The ranges are set before the positions, so each position is placed within the range it belongs
// to. The strip is scrolled last because it follows the type bar.
void TKVDistortDialog::SetupWindow() {
  TKVGenericDialog::SetupWindow();
  strip_bar_.SetRange(0, kLastStripColumn);
  type_bar_.SetRange(0, kLastTypeIndex);
  type_bar_.SetPosition(TypeIndex());
  FollowStrip(type_bar_.position());
}

int TKVDistortDialog::TypeIndex() const {
  // A list without a value counts as the first type, index 0.
  return static_cast<int>(GetItemValue(kTypeItem).value_or(0));
}

void TKVDistortDialog::FollowStrip(int type_index) {
  // Index 16 is column 7, so the strip goes to 7 - 4 = 3 and shows columns 3 to 7. Index 12 is
  // column 3, and the strip goes to 0.
  const int column = type_index % columns_;
  strip_bar_.SetPosition(column > kLastStripColumn ? column - kLastStripColumn : 0);
}

// Works from the bar's present position, not from the one last drawn. With the strip at 3, index
// 16 (row 1, column 7) gets left 24 + 36 * 4 = 168 and top 52 + 36 = 88, before scaling.
std::optional<DialogRect> TKVDistortDialog::IconSquare(int type_index) const {
  const int first = strip_bar_.position();
  const int column = type_index % columns_;
  if (column < first || column >= first + kColumnsShown) return std::nullopt;
  const int left = kIconLeft + kIconPitch * (column - first);
  const int top = kIconTop + kIconPitch * (type_index / columns_);
  return host::SetScaledRect(left, top, left + kIconSize, top + kIconSize);
}

void TKVDistortDialog::DrawDistortIcon(host::DeviceContext& context) {
  // Records the position being drawn; WMChildResponse compares the bar with it to see whether the
  // strip has really moved.
  first_column_ = strip_bar_.position();
  const DialogRect area = Scaled(kStripArea);
  host::FillRectColor(context, area, kWhite);
  host::FrameRectangle(context, area);
  const host::TModule* module = Bound().module.get();
  for (int row = 0; row < kIconRows; ++row) {
    for (int column = first_column_; column < first_column_ + kColumnsShown; ++column) {
      // The grid has 27 cells for 26 types, so row 2, column 8 gives index 26, past the last type.
      // A cell whose icon handle is 0 stays white and unframed.
      const int index = row * columns_ + column;
      const host::IconHandle icon =
          module != nullptr ? host::LoadIcon(*module, TypePictureName(index)) : 0;
      if (icon == 0) continue;
      // Dereferencing is sound because the loop visits just the columns that IconSquare accepts
      // for the same scroll position.
      const DialogRect square = *IconSquare(index);
      host::DrawIcon(context, square.left, square.top, icon);
      host::FrameRectangle(context, square);
      if (index == highlighted_) host::InvertRect(context, square);
    }
  }
}

void TKVDistortDialog::DrawDistortImage(host::DeviceContext& context) {
  const int type_index = type_bar_.position();
  // Inverting twice restores the pixels, so the first call clears the old highlight and the second
  // sets the new one; if both are the same type, nothing changes. A type scrolled out of the strip
  // has no square and is skipped.
  if (const auto square = IconSquare(highlighted_)) host::InvertRect(context, *square);
  if (const auto square = IconSquare(type_index)) host::InvertRect(context, *square);
  highlighted_ = type_index;
  const DialogRect frame = Scaled(kPictureFrame);
  host::DrawBitmapResource(context, TypePictureName(type_index), frame.left, frame.top);
  host::FrameRectangle(context, frame);
}

void TKVDistortDialog::DrawPictureAndStrip() {
  host::DeviceContext context = GetWindowDC();
  // The strip may have scrolled since it was last drawn, and then the inversions here fall on
  // outdated icons. The full strip repaint that follows covers them and uses the highlighted_ just
  // set.
  DrawDistortImage(context);
  DrawDistortIcon(context);
}

void TKVDistortDialog::CheckType(DialogMessage& message) {
  // Acts once the list closes, so moving through the open list does not redraw the pictures.
  if (message.lparam_high != host::notification::kComboCloseUp) return;
  type_bar_.SetPosition(TypeIndex());
  FollowStrip(type_bar_.position());
  DrawPictureAndStrip();
}

void TKVDistortDialog::WMLButtonDown(DialogMessage& message) {
  const int x = message.lparam_low;
  const int y = message.lparam_high;
  const DialogRect click_area = Scaled(kClickArea);
  if (Contains(click_area, x, y)) {
    const int across = x - click_area.left;
    const int down = y - click_area.top;
    const int pitch = host::ScaleX(kIconPitch);
    const int size = host::ScaleX(kIconSize);
    // The remainder tells an icon from the gap after it. At one pixel per unit, a click 76 across
    // and 38 down leaves 4 and 2, both under 32: column 2, row 1, which with the strip at 0 is
    // index 0 + 2 + 9 = 11.
    if (across % pitch < size && down % pitch < size) {
      const int index = strip_bar_.position() + across / pitch + columns_ * (down / pitch);
      // Refuses the empty last cell of the grid, index 26.
      if (index < kTypeCount) {
        SetItemValue(kTypeItem, index);
        type_bar_.SetPosition(index);
        host::DeviceContext context = GetWindowDC();
        // The clicked icon is already visible, so the strip does not scroll and moving the
        // highlight is enough.
        DrawDistortImage(context);
      }
    }
  }
  DefaultProcessing(message);
}

// Only starts the timer; the first step comes with the first tick, 600 ms later. Another press
// restarts the count of ticks.
void TKVDistortDialog::LeftLoop(DialogMessage& /*message*/) {
  SetTimer(kLeftArrowTimer, kTimerMilliseconds);
  ticks_ = 0;
}

void TKVDistortDialog::RightLoop(DialogMessage& /*message*/) {
  SetTimer(kRightArrowTimer, kTimerMilliseconds);
  ticks_ = 0;
}

void TKVDistortDialog::WMTimer(DialogMessage& message) {
  const int timer = message.wparam;
  if (timer != kLeftArrowTimer && timer != kRightArrowTimer) return;
  // Starts from the current item value, so a type picked between two ticks is where the stepping
  // goes on. Both ends wrap: 0 steps back to 25, and 25 steps on to 0.
  int index = TypeIndex();
  if (timer == kLeftArrowTimer) {
    index = index == 0 ? kLastTypeIndex : index - 1;
  } else {
    index = index == kLastTypeIndex ? 0 : index + 1;
  }
  SetItemValue(kTypeItem, index);
  type_bar_.SetPosition(index);
  FollowStrip(index);
  DrawPictureAndStrip();
  if (++ticks_ >= kTimerTicks) KillTimer(timer);
}

void TKVDistortDialog::WMDrawItem(DialogMessage& message) {
  const int control = message.wparam;
  if (control != id::kLeftArrow && control != id::kRightArrow) return;
  // Reacts to a request to draw the whole button; changes of focus or pressed state alone leave
  // the picture as it is.
  if ((message.lparam_low & host::draw_item_action::kDrawEntire) == 0) return;
  const host::TControl* button = Control(control);
  if (button == nullptr) return;
  host::DeviceContext context = GetWindowDC();
  host::DrawBitmapResource(
      context,
      control == id::kLeftArrow ? resources::kLeftArrowBitmap : resources::kRightArrowBitmap,
      button->place().left, button->place().top);
}

void TKVDistortDialog::WMPaint(DialogMessage& message) {
  host::DeviceContext context = BeginPaint();
  DrawDistortImage(context);
  DrawDistortIcon(context);
  // The two direction pictures do not depend on any choice, so they are drawn on a paint message
  // and by no other handler.
  host::DrawBitmapResource(context, resources::kVerticalOnlyBitmap,
                           host::ScaleX(kDirectionPicturesLeft), host::ScaleY(kVerticalOnlyTop));
  host::DrawBitmapResource(context, resources::kBothDirectionsBitmap,
                           host::ScaleX(kDirectionPicturesLeft), host::ScaleY(kBothDirectionsTop));
  EndPaint(context);
  DefaultProcessing(message);
}

void TKVDistortDialog::WMChildResponse(DialogMessage& message) {
  TKVGenericDialog::WMChildResponse(message);
  if (message.lparam_low != host::child_source::kScrollBar) return;
  if (message.wparam == type_bar_.index()) {
    // A response that reports the type already highlighted needs no work; otherwise the bar leads
    // and the list item follows it.
    if (type_bar_.position() != highlighted_) {
      SetItemValue(kTypeItem, type_bar_.position());
      FollowStrip(type_bar_.position());
      DrawPictureAndStrip();
    }
  } else if (message.wparam == strip_bar_.index()) {
    // Scrolling the strip changes which icons show, not the chosen type, so the large picture
    // stays untouched.
    if (strip_bar_.position() != first_column_) {
      host::DeviceContext context = GetWindowDC();
      DrawDistortIcon(context);
    }
  }
}

int RunDistortOptions(int frame_window, std::int16_t* type, std::int16_t* direction,
                      std::int16_t* keep_lines, std::int16_t* preview) {
  host::TModule* module = Bound().module.get();
  if (module == nullptr) return 0;
  host::TWindow* parent = module->GetParentObject(frame_window);
  // Declared before the dialog, which works on a span of it, so the items outlive the dialog and
  // can still be read after it closes.
  std::array<host::ItemDataInfo, kDistortItemCount> items;
  const std::string names = host::LoadStringNumber(kEnvelopeNamesString) +
                            host::LoadStringNumber(kMoreEnvelopeNamesString);
  // The list row is zero-based: type 5 selects row 4, and index + 1 below turns it back into 5.
  host::InitItemDataList(items[kTypeItem], names, *type - 1);
  host::InitItemDataPair(items[kDirectionItem], kDirectionButtons, host::ItemValueType::kShort,
                         direction);
  host::InitItemData(items[kKeepLinesItem], host::ItemKind::kCheckBox, host::ItemValueType::kFlag,
                     keep_lines);
  host::InitItemData(items[kPreviewItem], host::ItemKind::kCheckBox, host::ItemValueType::kFlag,
                     preview);
  TKVDistortDialog dialog(parent, items);
  // Leaving here on anything but OK skips every write to the caller's words; the type goes through
  // the local index for the same reason.
  if (module->ExecDialog(dialog) != host::kIdOk) return 0;
  std::int16_t index = 0;
  host::ReadItemData(items[kTypeItem], &index);
  host::ReadItemData(items[kDirectionItem], direction);
  host::ReadItemData(items[kKeepLinesItem], keep_lines);
  host::ReadItemData(items[kPreviewItem], preview);
  *type = static_cast<std::int16_t>(index + 1);
  return 1;
}

}  // namespace kelvra
