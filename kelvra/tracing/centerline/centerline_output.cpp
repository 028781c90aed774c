/*
 * Turns one traced polyline into one path object. EmitCenterline decides whether the polyline is
 * closed, drops the repeated end point and asks SplitAtMarks for pieces. Without pieces the
 * polyline is fitted and written whole; with them each piece is fitted as an open line, and
 * JoinPiecesToPath writes them as a single contour. Points stay in pixels up to the fit or the
 * line fallback, where the mapping takes them to the drawing.
 */
#include "kelvra/tracing/centerline/centerline_output.h"

#include <cmath>
#include <memory>

#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/region_record.h"
#include "kelvra/tracing/vectorize_options.h"

namespace kelvra {

namespace {

PolylineFit FitOf(const CenterlineOutput& output, bool closed) {
  PolylineFit fit;
  fit.noise_level = output.noise_level;
  fit.curve_join = output.curve_join;
  fit.limit_corners = output.limit_corners;
  fit.tolerance = output.tolerance;
  fit.closed = closed;
  fit.mapping = output.mapping;
  return fit;
}

/// The polyline as lines through its points (a closed one back to its start), in drawing
/// coordinates.
PathRecord PolylinePath(std::span<const host::Point2D> points, bool closed,
                        const PixelMapping& mapping) {
  PathRecord path;
  // Needs at least one point; EmitCenterline passes no fewer than two.
  host::Point2D from = PixelToDrawing(mapping, points.front());
  const auto line_to = [&](host::Point2D pixel) {
    const host::Point2D to = PixelToDrawing(mapping, pixel);
    // Points that fall on the same drawing position add no zero-length line.
    if (to.x == from.x && to.y == from.y) return;
    AppendSegment(path, Line{from, to});
    from = to;
  };
  for (std::size_t i = 1; i < points.size(); ++i) line_to(points[i]);
  // The caller has removed the repeated end point, so the closing line has to be added here.
  if (closed) line_to(points.front());
  return path;
}

/// The fitted path of a polyline; below the least fitting tolerance, or where the fit finds no
/// curve for it, the polyline itself.
Result<PathRecord> FitCentreLine(const CenterlineOutput& output,
                                 std::span<const host::Point2D> points, bool closed) {
  if (output.tolerance < kExactTraceTolerance) return PolylinePath(points, closed, output.mapping);
  Result<PathRecord> fitted = FitPolylineCurves(FitOf(output, closed), points);
  // Only lack of memory is passed on as a failure; any other fitting error falls back to straight
  // lines, so that one awkward polyline does not end the run.
  if (fitted || fitted.code() == Code::kOutOfMemory) return fitted;
  return PolylinePath(points, closed, output.mapping);
}

}  // namespace

Code EmitCenterline(const CenterlineOutput& output, std::span<const host::Point2D> points,
                    std::span<const std::uint8_t> marks) {
  if (points.size() <= 1) return Code::kDone;
  const bool closed = std::abs(points.front().x - points.back().x) <= kPolylineEndsMeet &&
                      std::abs(points.front().y - points.back().y) <= kPolylineEndsMeet;
  // From here the flag alone says that the line is closed. A B C D A becomes A B C D, and its five
  // marks are cut to four below.
  if (closed) points = points.first(points.size() - 1);
  // Two coincident points count as closed and shrink to one, which makes no path.
  if (points.size() < 2) return Code::kDone;
  if (!marks.empty()) marks = marks.first(points.size());
  std::vector<PolylinePiece> pieces = SplitAtMarks(points, closed, marks);
  if (pieces.empty()) {
    const Result<PathRecord> path = FitCentreLine(output, points, closed);
    if (!path) return path.code();
    if (path->slot_count() < 2) return Code::kDone;
    const Result<host::Handle> made = CreatePathEntity(*path, output.target, !closed);
    return made ? Code::kDone : made.code();
  }
  for (PolylinePiece& piece : pieces) {
    // Fitted as open even though the whole is closed, because a piece runs from mark to mark.
    Result<PathRecord> path = FitCentreLine(output, piece.points, false);
    if (!path) return path.code();
    piece.path = std::move(*path);
  }
  return JoinPiecesToPath(pieces, output.target);
}

std::vector<PolylinePiece> SplitAtMarks(std::span<const host::Point2D> points, bool closed,
                                        std::span<const std::uint8_t> marks) {
  std::vector<PolylinePiece> pieces;
  // Marks that do not cover all the points are treated as no marks at all.
  if (!closed || marks.size() < points.size()) return pieces;
  std::size_t first_mark = 0;
  while (first_mark < points.size() && marks[first_mark] == 0) ++first_mark;
  if (first_mark == points.size()) return pieces;
  std::size_t from = first_mark;
  for (std::size_t i = first_mark + 1; i < points.size(); ++i) {
    if (marks[i] == 0) continue;
    // Both marked ends belong to the piece, so neighbours share a point and can be joined. With
    // six points and marks at 1 and 4, this piece is 1 to 4 and the wrapping one is 4, 5, 0, 1.
    pieces.push_back({points.subspan(from, i - from + 1), {}, {}});
    from = i;
  }
  // A single mark gives no piece, and the caller fits the loop whole.
  if (pieces.empty()) return pieces;
  PolylinePiece wrap;
  wrap.owned.assign(points.begin() + static_cast<std::ptrdiff_t>(from), points.end());
  wrap.owned.insert(wrap.owned.end(), points.begin(),
                    points.begin() + static_cast<std::ptrdiff_t>(first_mark) + 1);
  pieces.push_back(std::move(wrap));
  // The owned copy has its final address only now that the piece sits in the list.
  pieces.back().points = pieces.back().owned;
  // Moving the list keeps the wrapping piece's span valid; copying it would leave the copy's span
  // pointing into the original's points.
  return pieces;
}

// Takes the paths out of the pieces, which are not to be used for output again.
Code JoinPiecesToPath(std::vector<PolylinePiece>& pieces, const WriteTarget& target) {
  ContourList contours;
  for (PolylinePiece& piece : pieces) {
    auto contour = std::make_unique<ContourRecord>();
    contour->path = std::make_unique<PathRecord>(std::move(piece.path));
    contours.push_back(std::move(contour));
  }
  const Result<host::Handle> made = WriteContourPath(contours, target, false);
  return made ? Code::kDone : made.code();
}

}  // namespace kelvra
