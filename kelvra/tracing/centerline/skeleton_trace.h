#pragma once
// The centre lines of a thinned image: its one-pixel skeletons are walked into polylines of
// pixel centres, one polyline per line between end points and junctions, each handed to the
// centre-line output as it is found.
//
// A traced pixel moves from the skeleton block to the done block, so every pixel belongs to one
// line; a line that starts or ends beside a done pixel runs on to that pixel's centre, so that
// lines meet. Only corners become points: a straight run of pixels adds none between its ends.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/tracing/centerline/skeleton_walk.h"
#include "kelvra/tracing/centerline/stage_progress.h"
#include "kelvra/tracing/centerline/stroke_ends.h"
#include "kelvra/tracing/centerline/thinning.h"

namespace kelvra {

/// Receives each traced polyline (pixel coordinates) and what marks its points (empty for
/// none); a failure stops the tracing.
using PolylineSink =
    std::function<Code(std::span<const host::Point2D> points, std::span<const std::uint8_t> marks)>;

/// Traces every skeleton line: first from the end points, then from the junctions, then the
/// rest (the closed loops), each scan in block order. A lone pixel makes no line. With `done`
/// the caller's pixels of lines already made; without, an empty block of its own. The first
/// failure of the sink is returned. With `radii` (of the strokes before thinning) the free ends
/// of each line are straightened (stroke_ends.h).
Code TraceSkeleton(BitBlock& skeleton, BitBlock* done, const PolylineSink& sink,
                   StageProgress* progress = nullptr, const StrokeRadii* radii = nullptr);

}  // namespace kelvra
