#include "kelvra/effects/kerning/ink_spacing.h"

#include <algorithm>
#include <cmath>

#include "kelvra/effects/knife/cut_regions.h"
#include "kelvra/kernel/primitives/distances.h"

namespace kelvra {

namespace {

/// The window's half-width starts at this share of the two letters' widths together ...
constexpr double kWindowShareOfWidths = 0.1;
/// ... and grows by this factor until it spans each letter from the gap to its far side.
constexpr double kWindowGrowth = 1.5;
/// The ink spacing's share of the reference size, at full ink.
constexpr double kInkShareOfSize = 0.12;
/// The share of the reference size's excess over the letters' mean width.
constexpr double kExcessShare = 0.03;
/// The cut reaches this share of the letter's height beyond its top and bottom, so that flat
/// tops and bottoms are crossed rather than touched.
constexpr double kCutReachShare = 0.01;
constexpr double kCutReachFloor = 1e-6;

enum class Keep { kRightOfCut, kLeftOfCut };

/// The signed area of a region and everything beneath it.
double TreeArea(const RegionRecord& region) {
  double area = region.area;
  for (const RegionRecord* child : region.children) area += TreeArea(*child);
  return area;
}

struct WindowInk {
  double area = 0.0;  // signed, as the regions store it
  double window = 0.0;
};

/// The pieces on the kept side: those whose near side lies on the cut.
WindowInk InkOfKeptPieces(const RegionList& pieces, double cut_x, Keep keep, double height) {
  WindowInk ink;
  Box2D kept;
  for (const RegionRecord* piece : pieces) {
    const double to_min = std::abs(piece->box.min.x - cut_x);
    const double to_max = std::abs(piece->box.max.x - cut_x);
    if (keep == Keep::kRightOfCut ? to_min > to_max : to_max > to_min) continue;
    ink.area += TreeArea(*piece);
    ExtendBBox(piece->box, kept);
  }
  if (!kept.IsEmpty()) ink.window = height * kept.Width();
  return ink;
}

/// The ink of one letter on the kept side of the vertical line at cut_x; none when the cut
/// fails.
std::optional<WindowInk> InkBesideCut(Letter& letter, double cut_x, Keep keep,
                                      const Progress& progress) {
  const Box2D& box = letter.box;
  const double reach = std::max(kCutReachShare * box.Height(), kCutReachFloor);
  Result<std::optional<RegionList>> pieces = CutRegionsByLine(
      {cut_x, box.min.y - reach}, {cut_x, box.max.y + reach}, letter.regions, progress);
  if (!pieces) return std::nullopt;
  if (*pieces) return InkOfKeptPieces(**pieces, cut_x, keep, box.Height());
  // A line that crosses no outline leaves every region whole on one side or the other.
  return InkOfKeptPieces(letter.regions, cut_x, keep, box.Height());
}

WindowInk WholeLetter(const Letter& letter) {
  WindowInk ink;
  for (const RegionRecord* region : letter.regions) ink.area += TreeArea(*region);
  ink.window = letter.box.Height() * letter.box.Width();
  return ink;
}

/// The share of ink over both letters' boxes, when the windows cannot tell.
double InkOverBoxes(const Letter& left, const Letter& right) {
  const double boxes =
      left.box.Height() * left.box.Width() + right.box.Height() * right.box.Width();
  if (!(boxes > 0.0)) return 0.0;
  const double area = WholeLetter(left).area + WholeLetter(right).area;
  return std::min(std::abs(area) / boxes, 1.0);
}

bool IsShare(const std::optional<double>& f) { return f && *f > 0.0 && *f <= 1.0; }

}  // namespace

std::optional<double> InkFraction(Letter& left, Letter& right, const GapPoints& at, double reach,
                                  const Progress& progress) {
  const double left_cut = at.on_left.x - reach;
  std::optional<WindowInk> left_ink =
      left_cut > left.box.min.x ? InkBesideCut(left, left_cut, Keep::kRightOfCut, progress)
                                : WholeLetter(left);
  const double right_cut = at.on_right.x + reach;
  std::optional<WindowInk> right_ink =
      right_cut < right.box.max.x ? InkBesideCut(right, right_cut, Keep::kLeftOfCut, progress)
                                  : WholeLetter(right);
  if (!left_ink || !right_ink) return std::nullopt;
  const double window = left_ink->window + right_ink->window;
  if (!(window > 0.0)) return std::nullopt;
  const double f = std::abs((left_ink->area + right_ink->area) / window);
  if (!(f > 0.0) || !std::isfinite(f)) return std::nullopt;
  return f;
}

double InkSpacing(Letter& left, Letter& right, const GapPoints& at, double reference_size,
                  KerningMode mode, const Progress& progress) {
  const double widths = left.box.Width() + right.box.Width();
  const double excess = reference_size - widths / 2.0;
  double reach = widths * kWindowShareOfWidths;
  // A window of no width would never grow.
  while (reach > 0.0 &&
         (at.on_left.x + reach < left.box.max.x || at.on_right.x - reach > right.box.min.x)) {
    reach *= kWindowGrowth;
  }
  std::optional<double> f = InkFraction(left, right, at, reach, progress);
  if (!IsShare(f)) f = InkFraction(left, right, at, reach * kWindowGrowth, progress);
  if (!IsShare(f)) f = InkOverBoxes(left, right);
  const double spacing = kInkShareOfSize * reference_size * SafeSqrt(*f) + kExcessShare * excess;
  return std::max(spacing, 0.0) * InkSpacingFactor(mode);
}

}  // namespace kelvra
