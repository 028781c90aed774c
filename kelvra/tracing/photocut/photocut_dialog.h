#pragma once
// The photo cut's dialog: the stripe spacing, the darkness, the template's size (shown only),
// the result's size, the stripes' direction and whether the picture is inverted. The result's
// width and height follow each other in the template's proportion as either is typed.

#include <span>

#include "host/dialogs.h"
#include "host/params/photocut.h"

namespace kelvra {

/// The dialog's items, in this order.
enum PhotoCutItem : int {
  kSpacingItem = 0,
  kDarknessItem = 1,  // percent: 100 - the record's lightness
  kTemplateWidthItem = 2,
  kTemplateHeightItem = 3,
  kResultWidthItem = 4,
  kResultHeightItem = 5,
  kDirectionItem = 6,  // 0 horizontal, 1 vertical
  kInvertItem = 7,
  kPhotoCutItemCount = 8
};

class TKVPhotoCutDialog : public host::TKVGenericDialog {
 public:
  /// `width` and `height` are the result size shown first, the template's.
  TKVPhotoCutDialog(host::TWindow* parent, std::span<host::ItemDataInfo> items, double width,
                    double height);

  std::string ClassName() const override { return "TKVPhotoCutDialog"; }

 private:
  void ResultWidthChanged(host::DialogMessage& message);
  void ResultHeightChanged(host::DialogMessage& message);
  /// Shows the other result size in the template's proportion to the one typed, when that one
  /// changed.
  void FollowTyped(int typed);

  double last_width_;
  double last_height_;
};

/// Runs the dialog on the record for a box of `width` by `height` until its values are
/// accepted: 1 with the record updated, 0 when cancelled (the record unchanged). A spacing or
/// result width of zero or less shows message 41 and the dialog again, as the record was.
int RunPhotoCutDialog(host::PhotoCutParams& params, double width, double height);

}  // namespace kelvra
