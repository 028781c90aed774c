#pragma once
// Loop-first tracing of a thinned image: every closed loop of the skeleton (the border of each
// white hole that the strokes enclose) is walked first as one closed polyline, marked where it
// meets other lines, and only then are the open lines traced, ending on the loops. So the
// loops of an "o", an "a" or an "8" stay closed curves.
//
// The holes are found by filling the white space: the outer space first (inside a frame drawn
// round the content), then each enclosed hole, whose border is collected as it is filled. All
// the work on a hole stays inside the hole's box.

#include <cstdint>

#include "kelvra/kernel/code.h"
#include "kelvra/tracing/centerline/skeleton_trace.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace kelvra {

/// Whether a black pixel of that neighbourhood is where lines meet.
bool IsJunctionMask(std::uint8_t mask);

/// Erases the open branches of a skeleton in place: from every end the walk clears pixels up
/// to the first junction, which stays where the branch did not hold the loop together.
void PruneBranches(BitBlock& block);

/// A box of pixels, end exclusive; empty when nothing is in it.
struct PixelBox {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void Include(std::int32_t x, std::int32_t y);
};

/// The content of rows [first_row, end_row) of a block, in whole bytes grown by one byte and
/// one row all round, with a black frame drawn round it (its lines one row above and below and
/// in the first and last bit of the box's side bytes). Left and right are byte columns, right
/// inclusive; top and bottom rows, bottom exclusive. Top is -1 for a block without content.
struct ContentBox {
  std::int32_t left = 0, top = -1, right = 0, bottom = 0;
  bool empty() const { return top < 0; }
};
ContentBox FrameContent(BitBlock& block, std::int32_t first_row, std::int32_t end_row);

/// Fills the white region (4-connected) of `fill` round the seed with black, and marks its
/// border in `boundary`: the black pixels that end each row of it, and the pixels of
/// `skeleton` in the rows above and below it, one pixel further on each side. What was marked
/// comes back as a box. The region must be walled in (the block's edge counts as a wall).
PixelBox FillHole(BitBlock& fill, BitBlock& boundary, const BitBlock& skeleton, BlockPixel seed);

/// Traces the closed loops of the skeleton (changing it: branches are pruned and regions filled
/// in it), then its open lines; every polyline goes to the sink.
Code TraceLoopsFirst(BitBlock& skeleton, const PolylineSink& sink,
                     StageProgress* progress = nullptr, StageProgress* lines_progress = nullptr,
                     const StrokeRadii* radii = nullptr);

}  // namespace kelvra
