// Painting in a dialog. There is no screen: what is painted is recorded, so that a test can see
// which marks and swatches a dialog drew.

#include "host/dialogs.h"
#include "standin/dialogs/dialog_answers.h"

namespace {

/// Enough for any dialog's repaints within one test; older items are dropped first.
constexpr std::size_t kPaintLogLimit = 100000;

std::vector<standin::PaintedItem>& PaintLog() {
  static std::vector<standin::PaintedItem> log;
  return log;
}

void Record(standin::PaintedItem item) {
  auto& log = PaintLog();
  if (log.size() >= kPaintLogLimit) log.erase(log.begin(), log.begin() + kPaintLogLimit / 2);
  log.push_back(std::move(item));
}

}  // namespace

namespace standin {

std::vector<PaintedItem> TakePaintedItems() {
  std::vector<PaintedItem> taken;
  taken.swap(PaintLog());
  return taken;
}

}  // namespace standin

namespace host {

int ScaleX(int units) { return units; }
int ScaleY(int units) { return units; }

DialogRect SetScaledRect(int left, int top, int right, int bottom) {
  return {ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom)};
}

void FillRectColor(DeviceContext& context, const DialogRect& rect, Rgb colour) {
  Record({standin::PaintedItem::Kind::kFill, context.window, rect, colour, {}});
}

void FrameRectangle(DeviceContext& context, const DialogRect& rect) {
  Record({standin::PaintedItem::Kind::kFrame, context.window, rect, {}, {}});
}

void InvertRect(DeviceContext& context, const DialogRect& rect) {
  Record({standin::PaintedItem::Kind::kInvert, context.window, rect, {}, {}});
}

void DrawIcon(DeviceContext& context, int x, int y, IconHandle icon) {
  if (icon == 0) return;
  Record({standin::PaintedItem::Kind::kIcon, context.window, {x, y, x, y}, {}, IconName(icon)});
}

void DrawBitmapResource(DeviceContext& context, std::string_view name, int x, int y) {
  Record(
      {standin::PaintedItem::Kind::kBitmap, context.window, {x, y, x, y}, {}, std::string(name)});
}

}  // namespace host
