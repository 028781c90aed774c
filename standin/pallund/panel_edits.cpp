// The host's edits of a panel layout under the pick tool: resizing it and moving the edges of
// its strips and panels. Drags are read in the layout's own frame.

#include <algorithm>
#include <cmath>

#include "host/geometry.h"
#include "host/messages.h"
#include "host/panel_info.h"
#include "host/plot_driver.h"
#include "host/point_input.h"
#include "host/state.h"

namespace host {

namespace {

/// A drag in the layout's own, unturned frame.
Point2D LocalDrag(const PanelInfo& layout, Point2D from, Point2D to) {
  const Point2D d = to - from;
  const Point2D turn = AngleToUnitVector(-layout.angle);
  return {turn.x * d.x - turn.y * d.y, turn.y * d.x + turn.x * d.y};
}

/// Moves the boundary between entry `index` and the next by `amount`: the step of `index`
/// grows by it and the next one's (or the rest, for the last) shrinks, neither below 0.
void MoveBoundary(double& step, double* next_step, double rest, double amount) {
  const double room = next_step != nullptr ? *next_step : rest;
  amount = std::clamp(amount, -step, std::max(room, 0.0));
  step += amount;
  if (next_step != nullptr) *next_step -= amount;
}

/// How many pieces of at most `usable` cover `full`, from 1 to `cap`.
int PieceCount(double full, double usable, double reserve, int cap) {
  constexpr double kSlack = 0.00098;  // a hair over a page is still one page
  if (!(usable > 0.0) || IsNearlyEqual(full, usable, 1e-8)) return 1;
  const double count = std::trunc((full - reserve - kSlack) / usable) + 1.0;
  if (!(count >= 1.0)) return 1;
  return static_cast<int>(std::min(count, static_cast<double>(cap)));
}

}  // namespace

void ResizePanelLayout(PanelInfo& layout, Point2D corner, double width, double height,
                       bool mirrored) {
  TraceText("ResizePanelLayout(%g, %g, %g, %g, %d)", corner.x, corner.y, width, height,
            mirrored ? 1 : 0);
  layout.half_width = std::abs(width) / 2.0;
  layout.half_height = std::abs(height) / 2.0;
  if (!layout.strips) return;
  // The layout is divided anew for its size: whole pages, the rest in the bottom strip and the
  // rightmost panel, every panel output.
  const HostState& state = GetHostState();
  const Box2D& page = GetViewRecord().page_box;
  const double reserve = PanelMarginEnabled() ? state.default_overlap : 0.0;
  double usable_width = page.Width() - reserve;
  double usable_length = page.Height() - state.default_overlap;
  if (state.settings.border) {
    usable_width -= 2.0 * state.settings.border_distance;
    usable_length -= 2.0 * state.settings.border_distance;
  }
  const double full_width = 2.0 * layout.half_width;
  const double full_height = 2.0 * layout.half_height;
  layout.strip_count = PieceCount(full_height, usable_length, state.default_overlap, kMaxStrips);
  const int panels = PieceCount(full_width, usable_width, reserve, kMaxPanels);
  for (int k = 0; k < layout.strip_count; ++k) {
    PanelStrip& strip = (*layout.strips)[k];
    strip.step = k == 0 ? 0.0 : usable_length;
    strip.panel_count = panels;
    strip.panels[0] = {0.0, true};
    if (panels > 1) strip.panels[1] = {full_width - usable_width * (panels - 1), true};
    for (int j = 2; j < panels; ++j) strip.panels[j] = {usable_width, true};
  }
}

void MoveStripEdge(PanelInfo& layout, int strip, Point2D from, Point2D to) {
  TraceText("MoveStripEdge(%d)", strip);
  if (!layout.strips || strip < 1 || strip >= layout.strip_count) return;
  StripTable& strips = *layout.strips;
  double used = 0.0;
  for (int k = 0; k < layout.strip_count; ++k) used += strips[k].step;
  // Strips are counted downwards from the top edge: a drag down lengthens the step.
  const double down = -LocalDrag(layout, from, to).y;
  double* next = strip + 1 < layout.strip_count ? &strips[strip + 1].step : nullptr;
  MoveBoundary(strips[strip].step, next, 2.0 * layout.half_height - used, down);
}

void MovePanelEdge(PanelInfo& layout, int strip, int panel, Point2D from, Point2D to) {
  TraceText("MovePanelEdge(%d, %d)", strip, panel);
  if (!layout.strips || strip < 0 || strip >= layout.strip_count) return;
  PanelStrip& row = (*layout.strips)[strip];
  if (panel < 1 || panel >= row.panel_count) return;
  double used = 0.0;
  for (int j = 0; j < row.panel_count; ++j) used += row.panels[j].step;
  // Panels are counted leftwards from the right edge: a drag to the left lengthens the step.
  const double left = -LocalDrag(layout, from, to).x;
  double* next = panel + 1 < row.panel_count ? &row.panels[panel + 1].step : nullptr;
  MoveBoundary(row.panels[panel].step, next, 2.0 * layout.half_width - used, left);
}

}  // namespace host
