#include "kelvra/effects/knife/knife_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "host/selection.h"
#include "kelvra/kernel/module.h"

namespace kelvra {

namespace {

// The piece count grows by one step of this many screen units past the first ones.
constexpr double kScreenLengthFree = 300.0;
constexpr double kScreenLengthStep = 120.0;
constexpr double kBasePieces = 2.0;
constexpr double kPieceScale = 0.35;
// How much more a diagonal line is cut: up to this ratio of the long to the short-long span.
constexpr double kSlopeRatioLimit = 2.0;
constexpr double kSlopeFactor = 2.2;
constexpr double kSpanFloor = 0.001;

bool LayerIsHidden(host::Handle layer) {
  const host::ColourDetail* colour = host::GetColorEntry(host::GetOwnerList(layer));
  return colour && colour->state == host::ColorState::kHidden;
}

}  // namespace

int KnifePieceCount(host::Point2D p, host::Point2D q, double view_scale) {
  const host::Point2D v = q - p;
  const double length = std::hypot(v.x, v.y);
  if (length < kKnifeShortLine) return 1;
  const double a = std::abs(v.x);
  const double b = std::abs(v.y);
  const double spread = std::max(std::max(a, b) - std::min(a, b), kSpanFloor);
  const double big = std::max(std::max(a, b), kSpanFloor);
  const double ratio = std::min(big / spread, kSlopeRatioLimit);
  const double slope_steps = std::ceil((ratio - 1.0) * kSlopeFactor) + 1.0;
  const double screen_steps =
      std::max(1.0, (length * view_scale - kScreenLengthFree) / kScreenLengthStep + kBasePieces);
  const double count = std::round(screen_steps * slope_steps * kPieceScale);
  constexpr double kMostPieces = std::numeric_limits<std::uint16_t>::max();
  return static_cast<int>(std::clamp(count, 1.0, kMostPieces));
}

std::vector<host::Box2D> KnifeLinePieces(host::Point2D p, host::Point2D q, double view_scale) {
  const int count = KnifePieceCount(p, q, view_scale);
  const host::Point2D step = (q - p) / count;
  std::vector<host::Box2D> pieces;
  pieces.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The last piece ends exactly at the second point.
    const host::Point2D end = i + 1 == count ? q : p + step * (i + 1);
    pieces.push_back(host::MinMaxOfPoints(p + step * i, end));
  }
  return pieces;
}

void SelectAllForKnife() {
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) {
    if (LayerIsHidden(layer)) continue;
    for (host::Handle object : host::Members(layer)) {
      if (host::GetEntityRecord(object).group == 0) host::AddToSelection(object);
    }
  }
  if (Bound().state->display_mode != host::DisplayMode::kDrawing) return;
  for (host::Handle group : host::Members(host::lists::kGroups)) host::AddToSelection(group);
}

void DeselectUntouchedObjects(const std::vector<host::Box2D>& pieces) {
  std::vector<host::Handle> untouched;
  for (host::Handle object : host::SelectedObjects()) {
    const host::Box2D box = host::GetEntityBox(object);
    const bool reached = std::any_of(pieces.begin(), pieces.end(), [&](const host::Box2D& piece) {
      return !box.IsEmpty() && host::BoxesOverlap(piece, box);
    });
    if (!reached) untouched.push_back(object);
  }
  for (host::Handle object : untouched) host::RemoveFromSelection(object);
}

}  // namespace kelvra
