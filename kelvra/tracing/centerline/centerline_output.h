#pragma once
// The centre lines as path objects: each traced polyline of pixel centres is fitted with lines
// and cubics and written as one path, closed when its ends meet. A closed polyline with marked
// points (where loops meet) is fitted in pieces between the marks, and the pieces are joined
// into one closed path again.

#include <cstdint>
#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/tracing/fitting/fit_pipeline.h"

namespace kelvra {

/// What every centre line of one run is fitted and written with.
struct CenterlineOutput {
  PixelMapping mapping;  // the extracted image's top-left corner, n and s
  int noise_level = 2;
  int curve_join = 0;
  bool limit_corners = false;
  double tolerance = 1.0;  // pixels
  WriteTarget target;
};

/// Ends of a polyline this close in x and in y close it.
inline constexpr double kPolylineEndsMeet = 1e-8;

/// Fits and writes one polyline (pixel coordinates). `marks` is empty or holds one value per
/// point, non-zero where a closed polyline is to be split. Fewer than two points make nothing.
/// Below the least fitting tolerance, and where the fit finds no curve for a polyline, the
/// polyline is written as it is, in lines through its points.
Code EmitCenterline(const CenterlineOutput& output, std::span<const host::Point2D> points,
                    std::span<const std::uint8_t> marks = {});

/// One piece of a split polyline: a run of the caller's points, or its own copy for the piece
/// that wraps round the start, and the piece's fitted path.
struct PolylinePiece {
  std::span<const host::Point2D> points;
  std::vector<host::Point2D> owned;
  PathRecord path;
};

/// The pieces of a closed polyline between consecutive marked points, the last one wrapping
/// round to the first mark; none for an open polyline or one with fewer than two marks.
std::vector<PolylinePiece> SplitAtMarks(std::span<const host::Point2D> points, bool closed,
                                        std::span<const std::uint8_t> marks);

/// One path of the pieces' fitted paths in order; each must start where the one before ends
/// (kBadArgument otherwise).
Code JoinPiecesToPath(std::vector<PolylinePiece>& pieces, const WriteTarget& target);

}  // namespace kelvra
