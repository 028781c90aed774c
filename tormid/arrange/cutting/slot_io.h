#pragma once
// Between the document and the curve slots: paths read as Bézier point arrays, pieces written
// back as paths, the cutter copied against its sense, and the contours of a compound gathered
// into islands.

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/entity.h"
#include "tormid/arrange/cutting/curve_slot.h"

namespace tormid::cutting {

/// A path's nodes as a Bézier point array: a line node adds the previous point and its own point
/// twice, a curve node its two control points and its end.
std::vector<Point2D> EntityToBezierPoints(host::Handle path);

/// Whether a path's first and last points agree: only closed paths take part.
bool IsClosedContour(host::Handle path);
bool IsClosedContour(std::span<const Point2D> points);

/// Appends a slot for the path with its points (as EntityToBezierPoints reads them), the tag's
/// origin and the path's box; false when the workspace is full.
bool LoadCurveSlot(host::Handle path, std::vector<Point2D> points, PieceTag tag,
                   CurveWorkspace& workspace);
/// The same with the slot's direction (1 or -1) and box given.
bool LoadCurveSlot(std::vector<Point2D> points, PieceTag tag, int direction, const Box2D& box,
                   CurveWorkspace& workspace);

/// Writes one piece as a new path at the end of the list. A piece of fewer than 4 points is
/// dropped with a trace line, a single segment whose ends meet silently. False when a building
/// call failed.
bool StoreCoordPath(host::Handle list, std::span<const Point2D> points);
bool StoreCurveSlots(const CurveWorkspace& workspace, host::Handle list);

/// Whether the candidate path lies inside the container path (the same path is not).
bool EntityInsideEntity(host::Handle container, host::Handle candidate);

/// The contours of a compound of paths by islands: each contour that lies inside no other and
/// holds none alone, and each outer contour with every contour inside it, the inner ones first
/// and the outer one last. With `flattenings`, the contours' curves are flattened through it, so
/// that later questions about the same contours find them flattened; with `answers`, what it
/// found of one contour inside another is kept there; with `read`, each contour's points (as
/// EntityToBezierPoints reads them), by its path.
std::vector<std::vector<host::Handle>> IslandsByNesting(
    host::Handle compound, const std::shared_ptr<FlatteningCache>& flattenings = nullptr,
    std::unordered_map<std::uint64_t, NestingAnswer>* answers = nullptr,
    std::unordered_map<host::Handle, std::vector<Point2D>>* read = nullptr);

/// Copies the object as paths run against their sense into the list; false when a copy failed.
bool CopyCutterReversed(host::Handle list, host::Handle object);

/// A path of the cutter read against its sense where it lies: the points and the box that its
/// copy by CopyCutterReversed would have.
struct ReversedPath {
  host::Handle path = host::kNoHandle;
  std::vector<Point2D> points;
  Box2D box;
};

/// A cutter that is a path or a compound of paths, read against its sense without a copy.
struct ReversedCutter {
  bool compound = false;
  std::vector<ReversedPath> paths;
  Box2D box;  // of all its paths, as the compound's copy would have it
};

/// The cutter read as CopyCutterReversed and EntityToBezierPoints would read its copy, without
/// the copy; nothing where it must be copied: it is not a path or a compound of paths, or one of
/// its paths has a node other than a line or a curve after its start, a point that is not
/// finite, or a last point that is not exactly its first.
std::optional<ReversedCutter> ReadCutterReversed(host::Handle object);

}  // namespace tormid::cutting
