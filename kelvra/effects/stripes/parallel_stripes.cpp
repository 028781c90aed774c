/*
 * Turns the groups so that the stripes run square to an axis, divides the turned extent into equal
 * stripes and gaps, and subtracts one of the two sets as rectangles. The layout fixes the widths,
 * a single walk along the axis places the cutters, and the shared cutting step turns what remains
 * back into the drawing's frame.
 */
#include "kelvra/effects/stripes/parallel_stripes.h"

#include <cmath>

#include "kelvra/effects/stripes/stripe_frame.h"
#include "kelvra/kernel/trace.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

struct StripeLayout {
  double stripe = 0.0;
  double gap = 0.0;
};

/// Stripe and gap widths along a band of length T.
Result<StripeLayout> LayOut(const ParallelStripeOptions& options, double length) {
  const double n = options.stripes;
  StripeLayout layout;
  if (options.by_percent) {
    // n stripes and n - 1 gaps fill the length exactly, the gap being a fraction of the stripe.
    // For n = 3, fraction 0.5 and length 8, the divisor is 4, so stripes are 2 and gaps 1.
    layout.stripe = length / ((n - 1.0) * (options.gap_percent + 1.0) + 1.0);
    layout.gap = options.gap_percent * layout.stripe;
  } else {
    layout.gap = options.gap_size;
    if (layout.gap > length) return Code::kBadArgument;
    layout.stripe = (length - (n - 1.0) * layout.gap) / n;
  }
  // Catches gaps that fit singly but not together: length 8 with two gaps of 5 gives a stripe of
  // -2/3.
  const bool sound = std::isfinite(layout.stripe) && std::isfinite(layout.gap) &&
                     layout.stripe >= 0.0 && layout.gap >= 0.0;
  if (!sound) return Code::kBadArgument;
  return layout;
}

/// The rectangle from `from` to `to` along the axis, across the whole extent.
Code AddBand(bool along_x, double from, double to, const Box2D& extent, RegionList& boxes) {
  if (!(to > from)) return Code::kDone;
  const Point2D min = along_x ? Point2D{from, extent.min.y} : Point2D{extent.min.x, from};
  const Point2D max = along_x ? Point2D{to, extent.max.y} : Point2D{extent.max.x, to};
  Result<std::unique_ptr<RegionRecord>> box = MakeRectangleRegion(min, max);
  if (!box) return box.code();
  boxes.push_back(std::move(*box));
  return Code::kDone;
}

}  // namespace

Result<RegionList> StripeGapBoxes(const ParallelStripeOptions& options, Box2D extent) {
  RegionList boxes;
  const int n = options.stripes;
  // Returns before the layout, which divides by n.
  if (n <= 1) return boxes;
  extent = extent.Grown(kStripeExtentMargin);
  const bool along_x = options.along_x;
  const double length = along_x ? extent.Width() : extent.Height();
  double pos = along_x ? extent.min.x : extent.min.y;
  const Result<StripeLayout> layout = LayOut(options, length);
  if (!layout) return layout.code();
  Trace("In getstripe boxes: isinvert = %d", options.invert);

  const double period = layout->gap + layout->stripe;
  const bool invert = options.invert != 0;
  // Not inverted, the cutters are the gaps, which begin one stripe in.
  if (!invert) pos += layout->stripe;
  const double band = invert ? layout->stripe : layout->gap;
  // Places n - 1 bands. With stripe 2, gap 1, n = 3 and a start at 0, the gaps are 2 to 3 and 5 to
  // 6; inverted, the stripes are 0 to 2 and 3 to 5.
  for (int i = 0; i + 1 < n; ++i) {
    if (const Code code = AddBand(along_x, pos, pos + band, extent, boxes); Failed(code)) {
      return code;
    }
    pos += period;
  }
  // There is one more stripe than gaps, so the last, 6 to 8 in that example, is added here.
  if (invert) {
    if (const Code code = AddBand(along_x, pos, pos + layout->stripe, extent, boxes);
        Failed(code)) {
      return code;
    }
  }
  return boxes;
}

Code StripeGroups(const ParallelStripeOptions& options, RegionList& groups,
                  const EffectWriter& writer) {
  options.progress.Step();
  const Result<StripeFrame> frame = TurnIntoStripeFrame(groups, options.angle);
  if (!frame) return frame.code();
  const Result<RegionList> boxes = StripeGapBoxes(options, frame->extent);
  if (!boxes) return boxes.code();
  options.progress.Step();
  // Moves the members out of each group, so the groups are spent afterwards.
  return CutGroups(groups, *boxes, frame->back, options.progress, writer);
}

}  // namespace kelvra
