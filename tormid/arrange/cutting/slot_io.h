#pragma once
// Between the document and the curve slots: paths read as Bézier point arrays, pieces written
// back as paths, the cutter copied against its sense, and the contours of a compound gathered
// into islands.

#include <memory>
#include <span>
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
/// that later questions about the same contours find them flattened.
std::vector<std::vector<host::Handle>> IslandsByNesting(
    host::Handle compound, const std::shared_ptr<FlatteningCache>& flattenings = nullptr);

/// Copies the object as paths run against their sense into the list; false when a copy failed.
bool CopyCutterReversed(host::Handle list, host::Handle object);

}  // namespace tormid::cutting
