#pragma once
// The options dialog of the distortion command: the type chosen in three ways that follow each
// other (the type list, a strip of type icons to click and scroll, and a type scroll bar), a
// large picture of the chosen type, two arrows that step through the types by timer, and the
// direction, keep-lines and preview options.

#include <cstdint>
#include <span>

#include "host/dialogs.h"

namespace kelvra {

/// The dialog's items, in this order.
enum DistortOptionItem : int {
  kTypeItem = 0,       // the type list; its row is the type minus 1
  kDirectionItem = 1,  // 0 vertical distortion only, 1 vertical and horizontal
  kKeepLinesItem = 2,  // do not bend straight lines
  kPreviewItem = 3,    // preview
  kDistortItemCount = 4
};

/// The icons lie in a grid of 3 rows of 9 columns, type index i at row i / 9 and column i % 9;
/// the strip shows 5 columns from its scroll position. Positions are design units.
class TKVDistortDialog : public host::TKVGenericDialog {
 public:
  static constexpr int kTypeCount = 26;
  static constexpr int kColumnsShown = 5;
  static constexpr int kTimerMilliseconds = 600;
  /// Ticks after which an arrow's timer stops: one full cycle through the types.
  static constexpr int kTimerTicks = kTypeCount;

  TKVDistortDialog(host::TWindow* parent, std::span<host::ItemDataInfo> items);

  std::string ClassName() const override { return "TKVDistortDialog"; }
  void SetupWindow() override;

  /// The strip: a white framed area with the visible icons, each framed, the highlighted type
  /// inverted.
  void DrawDistortIcon(host::DeviceContext& context);
  /// Moves the highlight to the type scroll bar's type and draws that type's large picture.
  void DrawDistortImage(host::DeviceContext& context);

  /// The square of a type's icon, when its column is in the strip as it is scrolled now.
  std::optional<host::DialogRect> IconSquare(int type_index) const;

 private:
  void CheckType(host::DialogMessage& message);
  void WMLButtonDown(host::DialogMessage& message);
  void LeftLoop(host::DialogMessage& message);
  void RightLoop(host::DialogMessage& message);
  void WMTimer(host::DialogMessage& message);
  void WMDrawItem(host::DialogMessage& message);
  void WMPaint(host::DialogMessage& message);
  void WMChildResponse(host::DialogMessage& message);

  /// Scrolls the strip so that the type's column shows, as far as the rule goes: a column past
  /// the fifth is brought to the strip's right end, any other puts the strip at its start.
  void FollowStrip(int type_index);
  void DrawPictureAndStrip();
  int TypeIndex() const;

  host::TKVScrollBar& type_bar_;
  host::TKVScrollBar& strip_bar_;
  int columns_ = 9;
  int highlighted_ = 0;
  int first_column_ = 0;
  int ticks_ = 0;
};

/// Runs the options dialog on the type (1 to 26), the direction, the keep-lines and the preview
/// words of the command's record. OK: the four are written back, and 1. Cancelled: 0, the words
/// unchanged.
int RunDistortOptions(int frame_window, std::int16_t* type, std::int16_t* direction,
                      std::int16_t* keep_lines, std::int16_t* preview);

}  // namespace kelvra
